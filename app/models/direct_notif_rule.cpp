/*
 * Converts direct-notification rules between the configuration form and the structs. A rule hands
 * each entry of "ms" to the method conversion, in both directions. Reading drops what it cannot
 * use, while writing normalizes once more and yields nothing for an incomplete method. A rule
 * whose methods all yield nothing yields nothing itself.
 */
#include "models/direct_notif_rule.h"

#include "models/phone_digits.h"
#include "platform/json_read.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>


DirectNotifMethodM DirectNotifMethodM::fromMap(const Json& map) {
    DirectNotifMethodM method;
    const Json& recipients = jsonField(map, "u");
    if (recipients.is_array()) {
        for (const Json& recipient : recipients) {
            if (recipient.is_null()) continue;
            // A recipient that gives no text becomes an empty string and so takes the same path as
            // one without digits.
            const QString digits = PhoneDigits::digitsOf(jsonLooseText(recipient).value_or(QString()));
            if (digits.isEmpty()) {
                LogA::w(QStringLiteral("[DirectNotifMethodM] a recipient without digits was left out"));
                continue;
            }
            // Compared after the reduction to digits, so two spellings of one number count once,
            // at the place of the first.
            if (!method.u.contains(digits)) method.u.append(digits);
        }
    }
    method.m = jsonLooseText(jsonField(map, "m"));
    const Json& duration = jsonField(map, "du");
    if (duration.is_number()) method.du = jsonLooseInt(duration);  // truncated; out of range reads as absent
    return method;
}

std::optional<Json> DirectNotifMethodM::toMap() const {
    const QString id = m.value_or(QString()).trimmed();
    // Tested before the recipients, so a method with a blank id gives none and does not throw over
    // a bad number.
    if (id.isEmpty()) return std::nullopt;
    QStringList recipients;
    for (const QString& recipient : u) {
        // Reduced again because `u` is a public field and need not have been filled by fromMap.
        const QString digits = PhoneDigits::digitsOf(recipient);
        if (digits.isEmpty()) throw PhoneNumberError(PhoneDigits::noDigitsMessage(recipient).toStdString());
        if (!recipients.contains(digits)) recipients.append(digits);
    }
    if (recipients.isEmpty()) return std::nullopt;
    Json map = Json::object();
    map["m"] = id;
    Json list = Json::array();
    for (const QString& recipient : recipients) list.push_back(recipient);
    map["u"] = std::move(list);
    if (id == QLatin1String("dcal") && du && *du > 0) map["du"] = *du;
    return map;
}

DirectNotifRuleM DirectNotifRuleM::fromMap(const Json& map) {
    DirectNotifRuleM rule;
    const Json& methods = jsonField(map, "ms");
    if (methods.is_array()) {
        for (const Json& method : methods) {
            if (method.is_object()) rule.ms.append(DirectNotifMethodM::fromMap(method));
        }
    }
    rule.t = jsonLooseText(jsonField(map, "t"));
    return rule;
}

std::optional<Json> DirectNotifRuleM::toMap() const {
    const QString type = t.value_or(QString()).trimmed();
    if (type.isEmpty()) return std::nullopt;
    Json methods = Json::array();
    for (const DirectNotifMethodM& method : ms) {
        // A method that gives none is skipped, but a PhoneNumberError passes through and stops the
        // whole rule.
        if (std::optional<Json> written = method.toMap()) methods.push_back(std::move(*written));
    }
    if (methods.empty()) return std::nullopt;
    Json map = Json::object();
    map["t"] = type;
    map["ms"] = std::move(methods);
    return map;
}
