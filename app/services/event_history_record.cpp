/*
 * Turns a raw event map into a typed event and, on request, into the texts shown for it. fromJson
 * maps the wire code through the type table, reads the fields and settles on one effective time
 * from the device's and the server's. The actor and sentence texts are built from those fields at
 * each call, so they follow the current language, while the filter key and day label do not. A
 * badly typed checked field or an out-of-range time fails the whole event; a missing one just
 * leaves its member empty.
 */
#include "services/event_history_record.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "utils/bidi_isolate.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>

namespace detail_event_history_record {

struct TypeRow {
    MQTTEventType type;
    const char* code;
};

// Rows must stand in the order of MQTTEventType, because wireCode uses the enum value as the
// index: DIN_CHANGE is 3 and finds "DI_CHG" in the fourth row. A new type needs its row at the
// same place and a larger array size; a row left out at the end would hold a null code.
constexpr std::array<TypeRow, 19> kTypes{{
    {MQTTEventType::NA, "NA"},
    {MQTTEventType::DOUT_CHANGE, "DO_CHG"},
    {MQTTEventType::OBJECT_CHANGE, "OBJ_CHG"},
    {MQTTEventType::DIN_CHANGE, "DI_CHG"},
    {MQTTEventType::ESP_BOOT, "ESP_BT"},
    {MQTTEventType::ESP_REBOOT, "ESP_RBT"},
    {MQTTEventType::ESP_ONLINE, "ESP_ONL"},
    {MQTTEventType::ESP_OFFLINE, "ESP_OFL"},
    {MQTTEventType::SCHED_RUN, "SCH_RUN"},
    {MQTTEventType::SCHED_RECOVERY, "SCH_RCV"},
    {MQTTEventType::IFTT_RUN, "IFT_RUN"},
    {MQTTEventType::IFTT_CLOUD_SMS_FAILED, "IFT_SMS_FAIL"},
    {MQTTEventType::SCENE_RUN, "SCN_RUN"},
    {MQTTEventType::SS_ARM, "SS_ARM"},
    {MQTTEventType::SS_DISARM, "SS_DSM"},
    {MQTTEventType::SS_TRG, "SS_TRG"},
    {MQTTEventType::SS_SON, "SS_SON"},
    {MQTTEventType::SS_SOF, "SS_SOF"},
    {MQTTEventType::DEBUG, "DBG"},
}};

// Milliseconds from this many on are milliseconds; fewer are seconds.
constexpr qint64 kMillisFrom = 100'000'000'000LL;
// The largest millisecond count a time (microseconds in 64 bits) holds.
constexpr qint64 kMaxMillis = std::numeric_limits<qint64>::max() / 1000;
// A device time below this is taken as coming from a clock not yet set: 5,000 seconds is only
// 5,000,000 ms.
constexpr qint64 kSetClockFromMillis = 1'000'000'000'000LL;

// A positive whole count of seconds or milliseconds as a time; beyond the range fails the record.
std::optional<Instant> fromCount(qint64 count, std::string_view field) {
    if (count <= 0) return std::nullopt;
    // 1,700,000,000 is read as seconds and becomes 1,700,000,000,000 ms, while 1,700,000,000,000
    // is taken as it is. The product cannot overflow, since the count is below 100,000,000,000.
    if (count < kMillisFrom) return Instant::fromMillis(count * 1000);
    if (count > kMaxMillis) throw FormatError(std::string(field));
    return Instant::fromMillis(count);
}

std::optional<Instant> fromReal(double value, std::string_view field) {
    // NaN and the infinities give no time rather than failing the event.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    // The fraction is dropped: 1700000000.9 reads as 1700000000 seconds, and 0.5 becomes 0, which
    // fromCount turns into none.
    const double whole = std::trunc(value);
    // Compared as a real before converting, so no value outside qint64 is ever cast.
    if (whole > static_cast<double>(kMaxMillis)) throw FormatError(std::string(field));
    return fromCount(static_cast<qint64>(whole), field);
}

// Null gives none. Other values are converted to text, not checked for being text as readText
// fields are.
std::optional<QString> textForm(const Json& raw, const char* key) {
    const Json& value = jsonField(raw, key);
    if (value.is_null()) return std::nullopt;
    return jsonTextForm(value);
}

}  // namespace detail_event_history_record

// The texts of events, in the app's language.
class EventTexts {
    // Provides a static tr() with "EventTexts" as its translation context. Translations are looked
    // up under that name, so renaming the class would lose them until the catalogues follow.
    Q_DECLARE_TR_FUNCTIONS(EventTexts)
};

QString wireCode(MQTTEventType type) {
    return QString::fromLatin1(detail_event_history_record::kTypes[static_cast<std::size_t>(type)].code);
}

MQTTEventType eventTypeFromWire(const QString& code) {
    // The match is exact and case-sensitive: "do_chg" gives NA, just as an unknown code does.
    for (const auto& row : detail_event_history_record::kTypes)
        if (code == QLatin1String(row.code)) return row.type;
    return MQTTEventType::NA;
}

_EventStyle eventStyleFor(MQTTEventType type) {
    using T = MQTTEventType;
    using S = _EventSeverity;
    // There is no default case: a type added to the enum without a case here falls through to the
    // plain info style at the end.
    switch (type) {
    case T::SS_TRG:
    case T::SS_SON: return {QStringLiteral("notification_important"), S::critical};
    case T::ESP_OFFLINE: return {QStringLiteral("cloud_off"), S::critical};
    case T::SS_ARM: return {QStringLiteral("shield-fill"), S::warning};
    case T::SS_DISARM: return {QStringLiteral("shield"), S::success};
    case T::SS_SOF: return {QStringLiteral("volume_off"), S::info};
    case T::ESP_ONLINE: return {QStringLiteral("cloud_done"), S::success};
    case T::ESP_BOOT: return {QStringLiteral("power_settings_new"), S::info};
    case T::ESP_REBOOT: return {QStringLiteral("restart_alt"), S::info};
    case T::SCHED_RUN: return {QStringLiteral("schedule"), S::info};
    case T::SCHED_RECOVERY: return {QStringLiteral("history"), S::success};
    case T::IFTT_RUN: return {QStringLiteral("bolt"), S::info};
    case T::IFTT_CLOUD_SMS_FAILED: return {QStringLiteral("chat_error"), S::warning};
    case T::SCENE_RUN: return {QStringLiteral("star_shine"), S::info};
    case T::OBJECT_CHANGE: return {QStringLiteral("edit_note"), S::info};
    case T::DOUT_CHANGE: return {QStringLiteral("lightbulb"), S::info};
    case T::DIN_CHANGE: return {QStringLiteral("sensors"), S::info};
    case T::NA:
    case T::DEBUG: break;
    }
    return {QStringLiteral("info"), S::info};
}

std::optional<Instant> parseEventTimestamp(const Json& value, std::string_view field) {
    using namespace detail_event_history_record;
    // Must come before the integer test, which is also true for unsigned values in nlohmann::json.
    // The limit is checked while the count is still unsigned, so a huge one cannot turn negative
    // in the cast and pass as "no time".
    if (value.is_number_unsigned()) {
        const quint64 count = value.get<quint64>();
        if (count > static_cast<quint64>(kMaxMillis)) throw FormatError(std::string(field));
        return fromCount(static_cast<qint64>(count), field);
    }
    if (value.is_number_integer()) return fromCount(value.get<qint64>(), field);
    if (value.is_number_float()) return fromReal(value.get<double>(), field);
    if (!value.is_string()) return std::nullopt;
    const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    bool whole = false;
    // Whole numbers are tried first to keep them exact, then reals, then ISO text. "1700000000"
    // and "1.7e9" give the same time, and a bare "2024" means 2024 seconds, not a year. Digits too
    // long for 64 bits fail here but read as a real, which then throws.
    const qint64 count = text.toLongLong(&whole);
    if (whole) return fromCount(count, field);
    bool real = false;
    const double number = text.toDouble(&real);
    if (real) return fromReal(number, field);
    return Instant::parseIso(text);
}

std::optional<Instant> selectEventTimestamp(std::optional<Instant> device, std::optional<Instant> server) {
    using namespace detail_event_history_record;
    if (!device) return server;
    const bool setClock = device->millis() >= kSetClockFromMillis;
    // Only a clock running ahead is distrusted. With the server at 12:00:00, a device time of
    // 12:05:00 is kept and 12:05:01 gives way to the server's; a device time hours earlier is kept
    // too, as events may arrive late.
    if (setClock && (!server || *device - *server <= std::chrono::seconds(300))) return device;
    // An unset device clock is still used when the server gives no time.
    return server ? server : device;
}

QString eventActorLabel(const std::optional<QString>& name, const std::optional<QString>& phone) {
    const QString trimmed = name ? name->trimmed() : QString();
    QString digits;
    if (phone)
        for (const QChar c : *phone)
            if (c >= u'0' && c <= u'9') digits.append(c);
    // Only the digits 0 to 9 count, so "+1 (555) 010-1234" gives "1234". Fewer than four digits
    // are left out altogether.
    const QString last4 = digits.size() >= 4 ? digits.right(4) : QString();
    if (!trimmed.isEmpty() && !last4.isEmpty()) return trimmed + QStringLiteral(" · •••• ") + last4;
    if (!last4.isEmpty()) return QStringLiteral("•••• ") + last4;
    return trimmed;
}

QString eventActorFilterKey(const std::optional<QString>& kind, const std::optional<QString>& name,
                            const std::optional<QString>& phone) {
    // The label comes before the kind, so one user acting through the app and by SMS gets a single
    // key. No part is translated, which keeps the key the same in every language.
    const QString label = eventActorLabel(name, phone);
    if (!label.isEmpty()) return label;
    if (kind) return *kind;
    return QStringLiteral("Unknown");
}

QString dtex::toWeekdayDayMonth(Instant time) {
    // The day is taken in the local time zone: 23:30 UTC on Tuesday 5 March is "Wed 6 Mar" at
    // UTC+2.
    const QDate date = QDateTime::fromMSecsSinceEpoch(time.millis()).date();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("ddd d MMM"));
}

_Event _Event::fromJson(const Json& raw) {
    using namespace detail_event_history_record;
    _Event event;
    const Json& type = jsonField(raw, "type");
    const QString typeText = type.is_null() ? QStringLiteral("NA") : jsonTextForm(type);
    event.type = eventTypeFromWire(typeText);
    // Kept so that toEventStr can show a code the table does not know: type "FOO" appears as
    // "FOO".
    if (event.type == MQTTEventType::NA) event.typeText = typeText;

    event.eid = textForm(raw, "eid");
    event.a = textForm(raw, "a");
    event.p = textForm(raw, "p");
    event.r = textForm(raw, "r");
    event.an = textForm(raw, "an");
    event.ap4 = textForm(raw, "ap4");
    event.act = textForm(raw, "act");
    event.entity = textForm(raw, "entity");
    event.op = textForm(raw, "op");

    // A value of the wrong kind throws from here, and the event is given up as a whole, not
    // returned half read.
    event.v1 = readInt(raw, "v1");
    event.v2 = readInt(raw, "v2");
    event.n = readInt(raw, "n");
    event.sec = readInt(raw, "sec");
    event.msg2 = readText(raw, "msg2");
    // Checked for their kind only; their values are not kept.
    (void)readInt(raw, "ev");
    (void)readInt(raw, "index");
    (void)readText(raw, "msg");

    // An unreadable time only leaves the member empty; a number out of range throws.
    event.ts = parseEventTimestamp(jsonField(raw, "ts"), "ts");
    event.ts_server = parseEventTimestamp(jsonField(raw, "ts_server"), "ts_server");
    // With neither time, the effective time is a default Instant. Callers can tell that case only
    // by ts and ts_server both being empty.
    event.effective_ = selectEventTimestamp(event.ts, event.ts_server).value_or(Instant());
    return event;
}

// A missing or unknown route gives an empty text, which actorSummary leaves out.
QString _Event::_routeLabel() const {
    if (r == QLatin1String("local")) return EventTexts::tr("Local connection");
    if (r == QLatin1String("remote")) return EventTexts::tr("Remote connection");
    return {};
}

QString _Event::_platformLabel() const {
    if (p == QLatin1String("android")) return EventTexts::tr("Android app");
    if (p == QLatin1String("ios")) return EventTexts::tr("iOS app");
    if (p == QLatin1String("windows")) return EventTexts::tr("Windows app");
    if (p == QLatin1String("web")) return EventTexts::tr("Web app");
    return EventTexts::tr("App");
}

QString _Event::actorSummary() const {
    // The user's label and the Latin words stand isolated among the translated ones.
    const QString label = isolatedPart(actorLabel());
    QStringList parts;
    // Skipping empty parts here keeps the joined text free of stray separators, so the branches
    // below can add parts without checking them.
    const auto add = [&parts](const QString& part) {
        if (!part.isEmpty()) parts.append(part);
    };
    const QString kind = a.value_or(QString());
    // In English, kind "app" with name "Guest", platform "android" and route "local" gives "Guest
    // · Android app · Local connection".
    if (kind == QLatin1String("app")) {
        add(label), add(_platformLabel()), add(_routeLabel());
    } else if (kind == QLatin1String("web")) {
        add(label), add(EventTexts::tr("Web app")), add(_routeLabel());
    } else if (kind == QLatin1String("local")) {
        // The user's label is left out for this kind even when the record carries a name.
        add(EventTexts::tr("Local web interface")), add(_routeLabel());
    } else if (kind == QLatin1String("remote")) {
        add(label), add(EventTexts::tr("RF remote"));
    } else if (kind == QLatin1String("sms")) {
        add(label), add(isolatedPart(QStringLiteral("SMS")));
    } else if (kind == QLatin1String("iftt")) {
        add(label), add(isolatedPart(QStringLiteral("IFTT")));
    } else if (kind == QLatin1String("schedule")) {
        // From here to "system" the source is not a person, so neither label nor route is added.
        add(EventTexts::tr("Schedule"));
    } else if (kind == QLatin1String("mqtt")) {
        add(QStringLiteral("MQTT"));
    } else if (kind == QLatin1String("modbus")) {
        add(QStringLiteral("Modbus"));
    } else if (kind == QLatin1String("input")) {
        add(EventTexts::tr("Physical input"));
    } else if (kind == QLatin1String("auto")) {
        add(EventTexts::tr("Automatic control"));
    } else if (kind == QLatin1String("system")) {
        add(EventTexts::tr("System"));
    } else {
        // A missing or unknown kind shows the label alone, so the summary is empty when there is
        // none.
        add(label);
    }
    return parts.join(QStringLiteral(" · "));
}

QString _Event::toEventStr() const {
    using T = MQTTEventType;
    // Every inserted part (a name, a number, the repeat count) is isolated in a right-to-left language,
    // so the sentence's words keep their order around it.
    const std::optional<QString> name = msg2 && !msg2->isEmpty() ? std::optional(isolatedPart(*msg2)) : std::nullopt;
    // Used by the schedule and scene sentences: the name if there is one, else v1, else nothing.
    // An empty msg2 counts as no name.
    const QString nameOrNumber = name ? *name : v1 ? isolatedPart(localNumber(*v1)) : QString();
    switch (type) {
    case T::DOUT_CHANGE: {
        // act wins over v2 whenever it is present: "off" with v2 = 1 reads as Off. With neither,
        // the output also reads as Off.
        const bool on = act ? *act == QLatin1String("on") : v2 == 1;
        QString text = (name ? *name : EventTexts::tr("Output") + u' ' + isolatedPart(localOneBased(v1.value_or(0)))) + QStringLiteral(": ") +
                       (on ? EventTexts::tr("On") : EventTexts::tr("Off"));
        // n = 3 and sec = 10 append "×3 · 10s". With n missing or 1 nothing is appended, and sec
        // is ignored.
        const qint64 times = n.value_or(1);
        if (times > 1) {
            QString repeat = QStringLiteral("×") + localNumber(times);
            if (sec.value_or(0) > 0) repeat += QStringLiteral(" · ") + localNumber(*sec) + u's';
            text += u' ' + isolatedPart(repeat);
        }
        return text;
    }
    case T::DIN_CHANGE:
        // Both places are filled by one arg call, so the inserted number is not searched for
        // markers again. Any v2 other than 1, or none, reads as Inactive.
        return EventTexts::tr("Input %1 became %2").arg(isolatedPart(localNumber(v1.value_or(0))), v2 == 1 ? EventTexts::tr("Active") : EventTexts::tr("Inactive"));
    case T::ESP_BOOT: return EventTexts::tr("Device booted") + (name ? QStringLiteral(" - ") + *name : QString());
    case T::ESP_REBOOT: return EventTexts::tr("Device rebooted");
    case T::ESP_ONLINE: return EventTexts::tr("Device online");
    case T::ESP_OFFLINE: return EventTexts::tr("Device offline");
    case T::SCHED_RUN: return EventTexts::tr("Schedule %1 executed").arg(nameOrNumber);
    case T::SCHED_RECOVERY: return EventTexts::tr("Schedule %1 resumed after power loss").arg(nameOrNumber);
    case T::IFTT_RUN: return EventTexts::tr("If-Then rule ran") + (name ? QStringLiteral(": ") + *name : QString());
    case T::IFTT_CLOUD_SMS_FAILED: return EventTexts::tr("Cloud SMS could not be sent");
    case T::SCENE_RUN: return EventTexts::tr("Scenes") + QStringLiteral(": ") + nameOrNumber;
    case T::OBJECT_CHANGE:
        // entity and op are shown as received, untranslated: "scene", "Night" and "delete" give
        // "scene Night: delete".
        return entity.value_or(QStringLiteral("item")) + (name ? u' ' + *name : QString()) + QStringLiteral(": ") +
               op.value_or(QStringLiteral("update"));
    case T::SS_ARM: return EventTexts::tr("Alarm armed");
    case T::SS_DISARM: return EventTexts::tr("Alarm disarmed");
    // The zone comes from msg2, not v1; without it the place in the sentence stays empty.
    case T::SS_TRG: return EventTexts::tr("Zone %1 triggered").arg(isolatedPart(msg2.value_or(QString())));
    case T::SS_SON: return EventTexts::tr("Siren on");
    case T::SS_SOF: return EventTexts::tr("Siren off");
    case T::DEBUG: return wireCode(T::DEBUG);
    case T::NA: break;
    }
    // Reached for NA: the received type text, or "NA" for an event that was not read by fromJson
    // and has none.
    return typeText.value_or(QStringLiteral("NA"));
}

QString _Event::hour_minute_second() const {
    // In the language's digits, as the event's age beside it.
    const QTime time = QDateTime::fromMSecsSinceEpoch(effective_.millis()).time();
    return localTwoDigits(time.hour()) + QLatin1Char(':') + localTwoDigits(time.minute()) + QLatin1Char(':') + localTwoDigits(time.second());
}
