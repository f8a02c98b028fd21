#pragma once

// The one reader of a module's replies to its stored-code lists ("rf.codes_get_all", "ir.get"), for
// every screen that offers those codes (the code pickers, the rule conditions): whether the reply
// reports a failure and with which text, and the codes it carries; and the loading of such a list
// over the road the caller allows.

#include "models/module_vm.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>  // Json parameters by value

#include <optional>

// A code list that could not be loaded; what() is the text to show, in the current language.
class CodeListError : public AppError {
public:
    using AppError::AppError;
};

class CodeListReply {
    Q_DECLARE_TR_FUNCTIONS(CodeListReply)

public:
    // The failure `reply` reports, as the text to show; none for a good reply. In this order:
    // - "error" a map: its "msg", else "message", else "code", as text; an empty map names none;
    // - "error" present but not a map (not null): its text ("timeout", "5");
    // - no "error" and "payload" a map: the payload's "error" read the same way;
    // - nothing named, but the reply or its payload has "success" false or "status" "error":
    //   "Error sending data".
    // So {"error": {}} alone is a good reply.
    static std::optional<QString> failure(const Json& reply);
    // The codes of a good reply: each element of its "params" list that is a map, in order; empty
    // when "params" is not a list.
    static QList<Json> items(const Json& reply);
    // A failure's text without a leading "Exception: ".
    static QString cleanError(QString text);

    // The module's stored codes for `request`, each item map read by `read`, in order. `localOnly`:
    // only over the module's verified local route ("Local connection required" and nothing sent
    // without one), so that raw codes never travel through the cloud; otherwise local while the
    // module's local link is connected and the cloud while its cloud access is enabled. Fails with
    // CodeListError: "Connection error" when no road answered, else the reply's failure text.
    template <typename T, typename Read>
    static Task<QList<T>> fetch(ModuleVM vm, Json request, bool localOnly, Read read) {
        const QList<Json> maps = co_await fetchMaps(std::move(vm), std::move(request), localOnly);
        QList<T> codes;
        codes.reserve(maps.size());
        for (const Json& map : maps) codes.append(read(map));
        co_return codes;
    }
    static Task<QList<Json>> fetchMaps(ModuleVM vm, Json request, bool localOnly);
};
