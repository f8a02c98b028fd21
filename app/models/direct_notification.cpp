/*
 * Validates direct-notification replies strictly and builds patch requests. Both reply readers
 * unwrap "params" and share the same helpers, which throw at the first fault, so no partly read
 * object reaches a caller. The snapshot reader collects the users' phones first, then parses the
 * rules, and finally checks each recipient against those phones. Phones are compared as digits
 * throughout, so both sides must pass through the same normalization. Snapshots built from a local
 * configuration skip all these checks.
 */
#include "models/direct_notification.h"

#include "models/lconfig.h"
#include "models/phone_digits.h"
#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QSet>

#include <cmath>
#include <string>

namespace detail_direct_notification {

const QStringList& eventTypes() {
    static const QStringList types = {QStringLiteral("SS_TRG"), QStringLiteral("SS_ARM"), QStringLiteral("SS_DSM"),
                                      QStringLiteral("SCH_RUN")};
    return types;
}

[[noreturn]] void invalid(const char* what) { throw FormatError(std::string("Invalid ") + what); }

// Returns the very value it was given, so the result lives only as long as the caller's reply.
const Json& _strictStringMap(const Json& value, const char* what) {
    if (!value.is_object()) invalid(what);
    return value;
}

// The type test comes before get_ref, which throws the JSON library's own exception on a mismatch.
// Text of blanks alone is refused as empty.
QString _requiredString(const Json& value, const char* what) {
    if (!value.is_string()) invalid(what);
    const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    if (text.isEmpty()) invalid(what);
    return text;
}

QString _normalizedPhone(const Json& value, const char* what) {
    const QString digits = PhoneDigits::digitsOf(_requiredString(value, what));
    if (digits.isEmpty()) invalid(what);
    return digits;
}

QString eventType(const Json& value) {
    // Already trimmed here, so " SS_ARM " is accepted and returned as "SS_ARM"; the comparison
    // itself is case-sensitive.
    const QString t = _requiredString(value, "direct notification event type");
    if (!eventTypes().contains(t)) throw FormatError("Invalid direct notification event type");
    return t;
}

DirectNotifMethodM _parseRpcMethod(const Json& value) {
    const Json& map = _strictStringMap(value, "direct notification method");
    DirectNotifMethodM method;
    const QString id = _requiredString(jsonField(map, "m"), "direct notification method ID");
    if (id != u"dsms" && id != u"dcal") throw FormatError("Invalid direct notification method ID");
    method.m = id;

    const Json& recipients = jsonField(map, "u");
    if (!recipients.is_array() || recipients.empty() ||
        recipients.size() > static_cast<std::size_t>(DirectNotifSnapshotM::kMaxRecipients))
        throw FormatError("Invalid direct notification recipients");
    for (const Json& recipient : recipients) {
        const QString phone = _normalizedPhone(recipient, "direct notification recipient");
        // `phone` is already digits only, so the same number in two notations is refused as a
        // duplicate.
        if (method.u.contains(phone)) throw FormatError("Duplicate direct notification recipient");
        method.u.append(phone);
    }

    // Asks for the key itself: an absent "du" leaves the duration unset, while an explicit null is
    // present, is no number and is refused.
    if (map.contains("du")) {
        const Json& duration = map["du"];
        // The number test must come first, because get<double> throws on other types. A whole
        // value in decimal form passes: 30.0 is accepted, 30.5 is not.
        const bool whole = duration.is_number() && std::isfinite(duration.get<double>()) &&
                           std::trunc(duration.get<double>()) == duration.get<double>();
        // The order matters here too: `!whole` ends the test before a value that is no number is
        // fetched for the range check.
        if (id != u"dcal" || !whole || duration.get<double>() < 0 ||
            duration.get<double>() > static_cast<double>(DirectNotifSnapshotM::kMaxCallSeconds))
            throw FormatError("Invalid direct notification duration");
        // The range check above keeps this conversion exact. A duration of 0 is kept here,
        // although DirectNotifMethodM::toMap leaves it out when writing.
        method.du = static_cast<qint64>(duration.get<double>());
    }
    return method;
}

// `allowEmpty` separates the two callers: a patch reply may carry no methods, whereas a rule in a
// snapshot must have at least one.
QList<DirectNotifMethodM> _parseRpcMethods(const Json& value, bool allowEmpty) {
    if (!value.is_array() || value.size() > static_cast<std::size_t>(DirectNotifSnapshotM::kMaxMethods) ||
        (value.empty() && !allowEmpty))
        throw FormatError("Invalid direct notification methods");
    QList<DirectNotifMethodM> methods;
    for (const Json& element : value) {
        DirectNotifMethodM method = _parseRpcMethod(element);
        for (const DirectNotifMethodM& seen : methods) {
            // Both ids were set by _parseRpcMethod, so two unset ids cannot meet here.
            if (seen.m == method.m) throw FormatError("Duplicate direct notification method");
        }
        methods.append(std::move(method));
    }
    return methods;
}

const Json& params(const Json& reply, const char* what) {
    // The reply must be known to be an object before a field is looked up in it.
    if (!reply.is_object()) invalid(what);
    return _strictStringMap(jsonField(reply, "params"), what);
}

}  // namespace detail_direct_notification

DirectNotifPatchM::DirectNotifPatchM(QList<DirectNotifMethodM> ms, const QString& t) : t_(t.trimmed()), ms_(std::move(ms)) {
    // Tests the trimmed member, so a type made of blanks is refused as well. The methods are not
    // examined until toRequest.
    if (t_.isEmpty()) throw InvalidArgumentError("type: must not be empty");
}

DirectNotifPatchM DirectNotifPatchM::fromRpcResponse(const Json& reply) {
    using namespace detail_direct_notification;
    const Json& map = params(reply, "direct notification patch response");
    const QString t = eventType(jsonField(map, "t"));
    // An unknown event type is reported before any fault in the methods, since it is read first.
    return DirectNotifPatchM(_parseRpcMethods(jsonField(map, "ms"), true), t);
}

// Writes all methods or fails: one that gives none is not skipped as in DirectNotifRuleM::toMap,
// because the request would then differ from what was asked. A PhoneNumberError from a recipient
// passes through. Without methods, "ms" is still sent as an empty array.
Json DirectNotifPatchM::toRequest() const {
    Json methods = Json::array();
    for (const DirectNotifMethodM& method : ms_) {
        std::optional<Json> written = method.toMap();
        if (!written) throw FormatError("Invalid direct notification method");
        methods.push_back(std::move(*written));
    }
    Json request = Json::object();
    request["method"] = "dnotif.patch";
    request["params"] = Json::object();
    request["params"]["t"] = t_;
    request["params"]["ms"] = std::move(methods);
    return request;
}

DirectNotifRuleM DirectNotifPatchM::toRule() const { return DirectNotifRuleM{t_, ms_}; }

DirectNotifSnapshotM DirectNotifSnapshotM::fromRpcResponse(const Json& reply) {
    using namespace detail_direct_notification;
    const Json& map = params(reply, "direct notification response");
    const Json& users = jsonField(map, "susers");
    const Json& rules = jsonField(map, "dnotifs");
    // Sizes are checked before any element is read. Empty arrays pass, so a module without users
    // and rules gives an empty snapshot, but nine users are refused.
    if (!users.is_array() || users.size() > static_cast<std::size_t>(kMaxSimUsers) || !rules.is_array() ||
        rules.size() > static_cast<std::size_t>(kMaxRules))
        throw FormatError("Direct notification response must contain explicit arrays");

    QList<SimUserM> susers;
    QSet<QString> phones;
    for (const Json& element : users) {
        const Json& user = _strictStringMap(element, "direct notification user");
        SimUserM read;
        read.ph = _normalizedPhone(jsonField(user, "ph"), "direct notification user phone");
        const Json& name = jsonField(user, "n");
        if (!name.is_null() && !name.is_string()) throw FormatError("Invalid direct notification user name");
        if (name.is_string()) {
            const QString trimmed = QString::fromStdString(name.get_ref<const std::string&>()).trimmed();
            // A null or blank name leaves the field unset; a value of another type was refused
            // above.
            if (!trimmed.isEmpty()) read.name = trimmed;
        }
        if (phones.contains(*read.ph)) throw FormatError("Duplicate direct notification user");
        // This set serves twice: it finds repeated users here and backs the recipient check at the
        // end.
        phones.insert(*read.ph);
        susers.append(std::move(read));
    }

    QList<DirectNotifRuleM> dnotifs;
    QSet<QString> types;
    for (const Json& element : rules) {
        const Json& rule = _strictStringMap(element, "direct notification rule");
        DirectNotifRuleM read;
        read.t = eventType(jsonField(rule, "t"));
        read.ms = _parseRpcMethods(jsonField(rule, "ms"), false);
        // Types were trimmed by eventType, so entries differing only in outer blanks collide here.
        if (types.contains(*read.t)) throw FormatError("Duplicate direct notification rule");
        types.insert(*read.t);
        dnotifs.append(std::move(read));
    }

    // Runs after all rules are read, so a malformed later rule is reported before an unknown
    // recipient in an earlier one.
    for (const DirectNotifRuleM& rule : dnotifs) {
        for (const DirectNotifMethodM& method : rule.ms) {
            for (const QString& recipient : method.u) {
                if (!phones.contains(recipient)) throw FormatError("Direct notification recipient is not a SIM user");
            }
        }
    }
    // `rules` is copied into the snapshot, which therefore does not depend on the reply
    // afterwards.
    return DirectNotifSnapshotM(std::move(susers), std::move(dnotifs), rules);
}

DirectNotifSnapshotM DirectNotifSnapshotM::fromLegacyLConfig(const LConfigM& config) {
    // The held rules keep their default, an empty array, even when the configuration has rules.
    return DirectNotifSnapshotM(config.susers ? *config.susers : QList<SimUserM>(),
                                config.dnotifs ? *config.dnotifs : QList<DirectNotifRuleM>());
}

std::optional<DirectNotifRuleM> DirectNotifSnapshotM::ruleFor(const QString& t) const {
    for (const DirectNotifRuleM& rule : dnotifs_) {
        // A rule whose type is unset matches no text, not even an empty one.
        if (rule.t == t) return rule;
    }
    return std::nullopt;
}

bool NotificationSourceStateX::isUnavailable(NotificationSourceState state) {
    // Written as an exclusion, so a state added to the enum counts as unavailable until it is
    // listed here.
    return state != NotificationSourceState::loaded && state != NotificationSourceState::loadedEmpty;
}
