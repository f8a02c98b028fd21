/*
 * Plays an IR code library: codes is the stored list, last the code heard most recently, and
 * learning a mode that ends after one code. "ir.set" arms learning or edits the list, hear() takes
 * in a code and stores it when armed, and "ir.get" and "ir.send" look codes up. Each RPC handler
 * asks for a scripted failure first, so such a call leaves the library unchanged.
 */
#include "fake_module_ir_codes.h"

#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

Json ModuleIrCodes::notification(const Json& code) { return Json::object({{"method", "NotifyIRCode"}, {"params", code}}); }

// The pointer leads into codes and holds just until that list is changed or replaced.
Json* ModuleIrCodes::find(const Json& id) {
    for (Json& code : codes)
        if (code.value("id", Json()) == id) return &code;
    return nullptr;
}

Json ModuleIrCodes::hear(const Json& code) {
    last = code;
    if (learning) {
        Json stored = code;
        stored.update(learnLabels);
        // Set after the labels are laid over the code, so an "id" from either gives way to the new
        // one. The notification below carries the code as heard, without labels.
        stored["id"] = nextId();
        codes.push_back(stored);
        learning = false;
    }
    return notification(code);
}

// One above the highest id held: 1 and 3 give 4, an empty list gives 1. Gaps are not filled, but
// the highest number comes free again once its code is deleted.
qint64 ModuleIrCodes::nextId() const {
    qint64 highest = 0;
    for (const Json& code : codes) highest = std::max<qint64>(highest, code.value("id", qint64(0)));
    return highest + 1;
}

void ModuleIrCodes::install(RpcEndpoint& rpc) {
    // Gives the scripted error for a method, or none. It is a local, so the handlers capture it by
    // copy.
    const auto failure = [this](const char* method) -> std::optional<Json> {
        const QString name = QString::fromLatin1(method);
        int code = failWith.value(name, 0);
        // A queued outcome overrides the standing one for a single call, and 0 means success. With
        // 507 standing and 0, 409 queued, three calls give success, 409 and 507.
        if (QList<int>& next = nextOutcomes[name]; !next.isEmpty()) code = next.takeFirst();
        if (code == 409) return rpcError(409, QStringLiteral("busy"));
        if (code == 507) return rpcError(507, QStringLiteral("IR library full"));
        if (code != 0) return rpcError(code, QStringLiteral("failed"));
        return std::nullopt;
    };
    rpc.on(QStringLiteral("ir.get"), [this, failure](const Json& params) {
        if (std::optional<Json> failed = failure("ir.get")) return *failed;
        // A reply set by the test stands in for the whole lookup, though a scripted failure still
        // goes first.
        if (reply) return *reply;
        if (params.is_object() && params.value("last", 0) == 1) {
            if (!last) return rpcError(404, QStringLiteral("no code"));
            return Json::object({{"params", *last}});
        }
        if (params.is_object() && params.contains("id")) {
            if (Json* code = find(params["id"])) return Json::object({{"params", *code}});
            return rpcError(404, QStringLiteral("not found"));
        }
        return Json::object({{"params", codes}});
    });
    rpc.on(QStringLiteral("ir.send"), [this, failure](const Json& params) {
        if (std::optional<Json> failed = failure("ir.send")) return *failed;
        const bool lastOne = params.is_object() && params.value("last", 0) == 1;
        // With neither "last" nor "id" the params are taken as the code itself, so no lookup is
        // made. Params that are not an object do not count as this and end in the 404 below.
        const bool whole = params.is_object() && !lastOne && !params.contains("id");
        if (whole) {
            sent.append(params);
            return Json::object({{"params", Json::object({{"sent", true}})}});
        }
        if (lastOne ? !last.has_value() : !(params.is_object() && find(params.value("id", Json())))) return rpcError(404, QStringLiteral("not found"));
        sent.append(params);
        return Json::object({{"params", Json::object({{"sent", true}})}});
    });
    rpc.on(QStringLiteral("ir.set"), [this, failure](const Json& params) {
        if (std::optional<Json> failed = failure("ir.set")) return *failed;
        if (!params.is_object()) return rpcError(400, QStringLiteral("bad params"));
        if (params.contains("learn")) {
            learning = params["learn"] == 1;
            // Labels from an earlier arming are cleared, whether this call arms again or, with a
            // value other than 1, disarms.
            learnLabels = Json::object();
            for (const char* key : {"n", "dev", "ky", "bl"})
                if (learning && params.contains(key)) learnLabels[key] = params[key];
            return Json::object({{"params", Json::object({{"learn", learning ? 1 : 0}})}});
        }
        Json labels = Json::object();
        for (const char* key : {"n", "dev", "ky", "bl"})
            if (params.contains(key)) labels[key] = params[key];
        if (params.value("last", 0) == 1) {
            if (!last) return rpcError(404, QStringLiteral("no code"));
            // Works on a copy, so the labels and the id do not reach last.
            Json code = *last;
            code["id"] = nextId();
            code.update(labels);
            codes.push_back(code);
            return Json::object({{"params", code}});
        }
        if (!params.contains("id")) {
            Json code = params;
            code.erase("_ac");  // the caller's tag, not the code's
            code["id"] = nextId();
            codes.push_back(code);
            return Json::object({{"params", code}});
        }
        Json* code = find(params.value("id", Json()));
        if (!code) return rpcError(404, QStringLiteral("not found"));
        if (params.value("del", 0) == 1) {
            // Copied out first, because code points into the list that is replaced below.
            const Json id = (*code)["id"];
            Json kept = Json::array();
            for (const Json& c : codes)
                if (c.value("id", Json()) != id) kept.push_back(c);
            codes = kept;
            return Json::object({{"params", Json::object({{"deleted", id}})}});
        }
        // Writes the sent labels as they are, an empty "ky" or zero "bl" included, and the
        // erasures below then remove those two.
        code->update(labels);
        // An emptied role or the built-in blaster sent takes the label off; one not sent stays.
        if (labels.value("ky", Json()) == "") code->erase("ky");
        if (labels.value("bl", Json()) == 0) code->erase("bl");
        return Json::object({{"params", *code}});
    });
    // mem is read on each call, so a test can change it after install().
    rpc.on(QStringLiteral("diag.get"), [this, failure](const Json&) {
        if (std::optional<Json> failed = failure("diag.get")) return *failed;
        return Json::object({{"params", Json::object({{"mem", mem}})}});
    });
}
