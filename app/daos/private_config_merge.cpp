/*
 * Decides for each private list whether the incoming or the stored copy goes into the document to
 * save. mergePrivateConfigMaps compares revisions read by _versionOf, and when it takes a remote
 * list over a stored one, _mergeSafeRfMetadata pairs the entries by _rfIdentity and fills in
 * missing code fields. The markers one merge writes are what the next merge reads to tell whether
 * a remote copy is older; withoutStoreKeys takes them off again. The functions keep no state of
 * their own.
 */
#include "daos/private_config_merge.h"

#include <QHash>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace detail_private_config_merge {

constexpr const char* kPrivateKeys[] = {"sss", "rfs"};
constexpr const char* kVersionMarker = "__vxnPrivateVersion";
constexpr const char* kLocalMarker = "__vxnPrivateLocal";

bool has(const Json& map, const char* key) { return map.is_object() && map.contains(key); }

// A number as an integer truncated toward zero; none when it does not fit.
std::optional<qint64> truncated(const Json& value) {
    if (value.is_number_integer()) {
        // A larger unsigned value would turn negative in the conversion to qint64.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
            return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // The bounds are -2^63 and 2^63; the upper one is excluded because 2^63 itself does not
        // fit, and converting an out-of-range double is undefined. In range, 7.9 gives 7 and -7.9
        // gives -7.
        if (!std::isfinite(number) || number < -9.2233720368547758e18 || number >= 9.2233720368547758e18)
            return std::nullopt;
        return static_cast<qint64>(number);
    }
    return std::nullopt;
}

}  // namespace detail_private_config_merge

std::optional<qint64> _versionOf(const Json& map) {
    using namespace detail_private_config_merge;
    if (!map.is_object()) return std::nullopt;
    const Json* value = nullptr;
    // A "_c" that is present but unreadable does not fall back to "v_c": {"_c":"x","v_c":5} gives
    // none.
    if (auto c = map.find("_c"); c != map.end() && !c->is_null()) value = &*c;
    else if (auto vc = map.find("v_c"); vc != map.end()) value = &*vc;
    if (!value) return std::nullopt;
    if (value->is_number()) return truncated(*value);
    if (value->is_string()) {
        bool ok = false;
        const qint64 parsed = QString::fromStdString(value->get<std::string>()).trimmed().toLongLong(&ok, 10);
        if (ok) return parsed;
    }
    return std::nullopt;
}

std::optional<QString> _rfIdentity(const Json& entry, const QString& key) {
    using namespace detail_private_config_merge;
    if (!entry.is_object()) return std::nullopt;
    if (auto rid = entry.find("rid"); rid != entry.end() && !rid->is_null()) {
        const QString text = jsonTextForm(*rid);
        // A rid that reads as 0 identifies nothing, so the entry goes on to be identified by its
        // code.
        if (text != QLatin1String("0")) return QStringLiteral("rid:") + text;
    }
    const Json* code = nullptr;
    if (auto c = entry.find("c"); c != entry.end() && !c->is_null()) code = &*c;
    else if (auto longCode = entry.find("code"); longCode != entry.end() && !longCode->is_null()) code = &*longCode;
    if (!code) return std::nullopt;
    // With t 1 and c 25 the identity is "legacy:1:25" for "sss" and "legacy:25" for "rfs"; a
    // missing t is written as null.
    if (key == QLatin1String("sss")) {
        const auto t = entry.find("t");
        return QStringLiteral("legacy:") + (t == entry.end() ? QStringLiteral("null") : jsonTextForm(*t)) +
               QLatin1Char(':') + jsonTextForm(*code);
    }
    return QStringLiteral("legacy:") + jsonTextForm(*code);
}

Json _mergeSafeRfMetadata(const Json& remote, const Json& stored, const QString& key) {
    QHash<QString, const Json*> byIdentity;
    if (stored.is_array()) {
        for (const Json& entry : stored) {
            if (!entry.is_object()) continue;
            // The map points into `stored`, which must outlive it. Of several stored entries with
            // one identity, the last wins.
            if (auto identity = _rfIdentity(entry, key)) byIdentity.insert(*identity, &entry);
        }
    }
    const bool rfs = key == QLatin1String("rfs");
    Json merged = Json::array();
    if (!remote.is_array()) return merged;
    for (const Json& entry : remote) {
        if (!entry.is_object()) {
            merged.push_back(entry);
            continue;
        }
        Json copy = entry;
        const auto identity = _rfIdentity(entry, key);
        if (const Json* match = identity ? byIdentity.value(*identity) : nullptr) {
            // Only absent fields are filled in; one the remote entry holds, even as null, stays.
            // An entry without "c" can match only by its rid or its "code".
            if (!copy.contains("c") && match->contains("c")) copy["c"] = (*match)["c"];
            if (rfs) {
                for (const char* field : {"bt", "pc", "pl"}) {
                    if (!copy.contains(field) && match->contains(field)) copy[field] = (*match)[field];
                }
            }
        }
        merged.push_back(std::move(copy));
    }
    return merged;
}

Json mergePrivateConfigMaps(const Json& incoming, const std::optional<Json>& stored, ConfigTransport transport) {
    using namespace detail_private_config_merge;
    // Starting from the incoming copy drops every other stored field it lacks; only the private
    // lists and the markers are carried over below.
    Json merged = incoming;
    const std::optional<qint64> version = _versionOf(incoming);
    const bool local = transport == ConfigTransport::local;

    if (!stored || !stored->is_object()) {
        // Without a private list there is nothing for the markers to describe, so none are
        // written.
        if (!has(incoming, "sss") && !has(incoming, "rfs")) return merged;
        if (version) merged[kVersionMarker] = *version;
        merged[kLocalMarker] = local;
        return merged;
    }

    std::optional<qint64> privateVersion;
    if (auto marker = stored->find(kVersionMarker); marker != stored->end() && marker->is_number())
        privateVersion = truncated(*marker);
    const bool privateLocal = stored->value(kLocalMarker, Json()) == Json(true);
    // With lists taken at revision 7, an incoming 6 or a copy without a revision is older, while 7
    // and 8 are not. Where the lists have no recorded revision, only lists taken locally are
    // protected, and only from a copy without a revision.
    const bool incomingOlder = privateVersion ? (!version || *version < *privateVersion) : (privateLocal && !version);

    bool taken = false;
    for (const char* key : kPrivateKeys) {
        const bool storedHas = stored->contains(key);
        if (!has(incoming, key)) {
            if (storedHas) merged[key] = (*stored)[key];
        } else if (!local && incomingOlder && storedHas) {
            merged[key] = (*stored)[key];
        } else {
            // The incoming list is already in `merged`. An older remote list also gets here when
            // nothing is stored under that key.
            taken = true;
            if (!local && incoming[key].is_array() && storedHas && (*stored)[key].is_array())
                merged[key] = _mergeSafeRfMetadata(incoming[key], (*stored)[key], QString::fromLatin1(key));
        }
    }

    // One pair of markers covers both lists, so taking either list renews it. If the copy has no
    // revision, the stored one is not carried over, since it would describe lists that were
    // replaced.
    if (taken) {
        if (version) merged[kVersionMarker] = *version;
        merged[kLocalMarker] = local;
    } else {
        // Lists from revision 7 keep marker 7 when a copy of revision 9 arrives without lists, so
        // lists of revision 8 can still replace them later.
        for (const char* marker : {kVersionMarker, kLocalMarker}) {
            if (stored->contains(marker)) merged[marker] = (*stored)[marker];
        }
    }
    return merged;
}

Json withoutStoreKeys(Json stored) {
    using namespace detail_private_config_merge;
    if (!stored.is_object()) return stored;
    for (const char* key : {"t", kVersionMarker, kLocalMarker}) stored.erase(key);
    return stored;
}
