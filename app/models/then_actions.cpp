/*
 * Converts the actions of a rule between JSON and a variant with one struct per kind. fromMap
 * looks the type code up through ThenType and builds the matching struct; toMap visits the variant
 * with Writer, which puts the code back. The codes stand as plain numbers in the ThenType
 * constants, in fromMap and in Writer, and the three must agree. getType depends on the order of
 * the variant's alternatives instead.
 */
#include "models/then_actions.h"

#include "models/if_conditions.h"
#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <algorithm>

const ThenType ThenType::NA{0, "NA"};
const ThenType ThenType::SWITCH{1, "SWITCH"};
const ThenType ThenType::NOTIFY{2, "NOTIFY"};
const ThenType ThenType::SMS{3, "SMS"};
const ThenType ThenType::CALL{4, "CALL"};
const ThenType ThenType::CLOUD_SMS{5, "CLOUD_SMS"};
const ThenType ThenType::SCHED{10, "SCHED"};
const ThenType ThenType::SCENE{11, "SCENE"};
const ThenType ThenType::SECURITY_STATE{12, "SECURITY_STATE"};
const ThenType ThenType::IR_SEND{13, "IR_SEND"};
const ThenType ThenType::RF_SEND{14, "RF_SEND"};
const ThenType ThenType::HTTP_SEND{15, "HTTP_SEND"};
const ThenType ThenType::DELAY{20, "DELAY"};

const QList<ThenType>& ThenType::values() {
    // fromIndex finds only what is listed here; a constant left out would make fromMap refuse its
    // code.
    static const QList<ThenType> all = {NA,    SWITCH,         NOTIFY,  SMS,     CALL,      CLOUD_SMS, SCHED,
                                        SCENE, SECURITY_STATE, IR_SEND, RF_SEND, HTTP_SEND, DELAY};
    return all;
}

ThenType ThenType::fromIndex(qint64 code) {
    for (const ThenType& type : values())
        if (type.code == code) return type;
    return NA;
}

// Only the three-argument constructor of ThenIRSend applies this; a value assigned to `repeats`
// afterwards is not clamped.
qint64 ThenIRSend::clampRepeats(std::optional<qint64> repeats) { return std::clamp<qint64>(repeats.value_or(1), 1, 5); }

namespace detail_then_actions {

std::optional<qint64> intOf(const Json& map, const char* key, const char* alias = nullptr) {
    return IfBase::_to_int_v0(alias ? jsonField(map, key, alias) : jsonField(map, key));
}

// Any value but null as text: a text as it is, anything else its JSON text.
std::optional<QString> textOf(const Json& map, const char* key, const char* alias = nullptr) {
    const Json& value = alias ? jsonField(map, key, alias) : jsonField(map, key);
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    // A number 12 becomes the text "12", so a phone sent as a number is still read.
    return QString::fromUtf8(printJson(value));
}

// An absent "dyn" compares unequal to 1 and so gives false.
bool dynOf(const Json& map) { return intOf(map, "dyn") == 1; }

Json orNull(const std::optional<qint64>& value) { return value ? Json(*value) : Json(); }
Json orNull(const std::optional<QString>& value) { return value ? Json(*value) : Json(); }

// "dyn" 1 when the module writes the message, else the message (null when absent); never both.
void putMessage(Json& map, bool dyn, const std::optional<QString>& message) {
    // A message held together with `dyn` is dropped here, so it does not survive being written and
    // read again.
    if (dyn)
        map["dyn"] = 1;
    else
        map["message"] = orNull(message);
}

QString textOrNull(const std::optional<qint64>& value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

// One overload for each alternative of ThenBase::kind. std::visit needs them all, so a new kind
// does not compile until it has its own.
struct Writer {
    Json operator()(const ThenSwitch& a) const {
        // "i" and "s" are written even when unset, as null; the two times below appear only when
        // set, so a duration of 0 is still sent.
        Json map = Json::object({{"t", 1}, {"i", orNull(a.i)}, {"s", orNull(a.s)}});
        if (a.dur) map["dur"] = *a.dur;
        if (a.del) map["del"] = *a.del;
        return map;
    }
    Json operator()(const ThenNotify& a) const {
        Json map = Json::object({{"t", 2}});
        putMessage(map, a.dyn, a.message);
        return map;
    }
    Json operator()(const ThenSms& a) const {
        Json map = Json::object({{"t", 3}, {"ph", orNull(a.ph)}});
        putMessage(map, a.dyn, a.message);
        return map;
    }
    // "dyn" is fixed at 1 because this kind has no message of its own to send.
    Json operator()(const ThenCloudSms& a) const { return Json::object({{"t", 5}, {"ph", orNull(a.ph)}, {"dyn", 1}}); }
    // "dur" is written even when 0, since 0 has a meaning of its own: the call stays connected.
    Json operator()(const ThenCall& a) const { return Json::object({{"t", 4}, {"ph", orNull(a.ph)}, {"dur", a.dur}}); }
    Json operator()(const ThenSched& a) const { return Json::object({{"t", 10}, {"i", orNull(a.i)}}); }
    Json operator()(const ThenScene& a) const { return Json::object({{"t", 11}, {"i", orNull(a.i)}}); }
    Json operator()(const ThenSecurityState& a) const { return Json::object({{"t", 12}, {"s", orNull(a.s)}}); }
    Json operator()(const ThenIRSend& a) const {
        Json map = Json::object({{"t", 13}, {"irid", orNull(a.codeId)}});
        // A single sending is left implicit: without "rep", fromMap gets 1 back from clampRepeats.
        // The code's display name is not written at all.
        if (a.repeats > 1) map["rep"] = a.repeats;
        return map;
    }
    Json operator()(const ThenRFSend& a) const { return Json::object({{"t", 14}, {"rid", orNull(a.rid)}}); }
    Json operator()(const ThenHttp& a) const {
        Json map = Json::object({{"t", 15}, {"url", a.url}});
        if (!a.bd.isEmpty()) map["bd"] = a.bd;
        return map;
    }
    Json operator()(const ThenDelay& a) const { return Json::object({{"t", 20}, {"del", a.del}}); }
};

}  // namespace detail_then_actions

using namespace detail_then_actions;

ThenBase ThenBase::fromMap(const Json& map) {
    // Checked before any field is read, so that something other than a map fails under the name
    // "thens".
    jsonMap(map, "thens");
    const std::optional<qint64> code = intOf(map, "t", "type");
    // A missing type is looked up as 0, which gives NA, as an unlisted code does; NA has no case
    // below and ends at the throw.
    const ThenType type = ThenType::fromIndex(code.value_or(0));
    switch (type.code) {
    case 1: return ThenSwitch{intOf(map, "i", "id"), intOf(map, "s", "state"), intOf(map, "dur", "duration"),
                              intOf(map, "del", "delay")};
    case 2: return ThenNotify{textOf(map, "message"), dynOf(map)};
    case 3: return ThenSms{textOf(map, "ph", "phone"), textOf(map, "message"), dynOf(map)};
    case 4: return ThenCall{textOf(map, "ph", "phone"), intOf(map, "dur", "duration").value_or(0)};
    case 5: return ThenCloudSms{textOf(map, "ph", "phone")};
    case 10: return ThenSched{intOf(map, "i", "id")};
    case 11: return ThenScene{intOf(map, "i", "id")};
    case 12: return ThenSecurityState{intOf(map, "s", "state")};
    case 13: {
        // The id has three possible keys, tried in order: "irid", "codeId", then "irCodeId" when
        // the first two give null.
        const Json& id = jsonField(map, "irid", "codeId");
        // The constructor call clamps "rep", so a 9 is held as 5 and written back as 5. The name
        // stays unset because the map carries none.
        return ThenIRSend(IfBase::_to_int_v0(id.is_null() ? jsonField(map, "irCodeId") : id), std::nullopt,
                          intOf(map, "rep"));
    }
    case 14: return ThenRFSend{intOf(map, "rid"), std::nullopt};
    case 15: return ThenHttp{textOf(map, "url").value_or(QString()), textOf(map, "bd").value_or(QString())};
    case 20: return ThenDelay{intOf(map, "del", "delay").value_or(0)};
    default: break;
    }
    // Reports the code as received, not the NA it was mapped to: 7 gives "invalid type = NA(7)",
    // no code gives "invalid type = NA(absent)".
    throw FormatError("invalid type = NA(" + (code ? std::to_string(*code) : std::string("absent")) + ")");
}

Json ThenBase::toMap() const { return std::visit(Writer{}, kind); }

ThenType ThenBase::getType() const {
    // Must follow the order of the alternatives in ThenBase::kind, not the order of the codes:
    // CLOUD_SMS (5) stands before CALL (4). Moving or adding an alternative there without the same
    // change here gives wrong types.
    static const ThenType byIndex[] = {ThenType::SWITCH, ThenType::NOTIFY,         ThenType::SMS,
                                       ThenType::CLOUD_SMS, ThenType::CALL,        ThenType::SCHED,
                                       ThenType::SCENE,  ThenType::SECURITY_STATE, ThenType::IR_SEND,
                                       ThenType::RF_SEND, ThenType::HTTP_SEND,     ThenType::DELAY};
    return byIndex[kind.index()];
}

QString ThenBase::toString() const {
    if (const auto* a = as<ThenSwitch>())
        return QStringLiteral("ThenSwitch(id: %1, state: %2, duration: %3, delay: %4)")
            .arg(textOrNull(a->i), textOrNull(a->s), textOrNull(a->dur), textOrNull(a->del));
    if (const auto* a = as<ThenNotify>())
        return QStringLiteral("ThenNotify(message: %1)").arg(a->message.value_or(QStringLiteral("null")));
    if (const auto* a = as<ThenSched>()) return QStringLiteral("ThenSched(id: %1)").arg(textOrNull(a->i));
    if (const auto* a = as<ThenScene>()) return QStringLiteral("ThenScene(id: %1)").arg(textOrNull(a->i));
    if (const auto* a = as<ThenDelay>()) return QStringLiteral("ThenDelay(seconds: %1)").arg(a->del);
    // The remaining kinds print only their type name, for example "SMS" or "HTTP_SEND", so their
    // phone numbers and URLs do not appear in the text.
    return QString::fromLatin1(getType().name);
}
