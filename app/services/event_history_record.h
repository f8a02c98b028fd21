#pragma once

// One event of a module's history as the cloud keeps it: the event types with their wire codes, the
// record read from a raw event map, the time shown for it, who caused it and the sentence that says
// what happened. Texts follow the app's language, except the day labels, which stay English.

#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The device event types, in this order; the wire code, not the name, is what travels.
enum class MQTTEventType {
    NA, DOUT_CHANGE, OBJECT_CHANGE, DIN_CHANGE, ESP_BOOT, ESP_REBOOT, ESP_ONLINE, ESP_OFFLINE, SCHED_RUN,
    SCHED_RECOVERY, IFTT_RUN, IFTT_CLOUD_SMS_FAILED, SCENE_RUN, SS_ARM, SS_DISARM, SS_TRG, SS_SON, SS_SOF, DEBUG
};

// "DO_CHG" for DOUT_CHANGE, and so on.
QString wireCode(MQTTEventType type);
// The first type whose wire code is exactly `code`; NA for none.
MQTTEventType eventTypeFromWire(const QString& code);

enum class _EventSeverity { info, success, warning, critical };

struct _EventStyle {
    QString icon;  // a bundled symbol name
    _EventSeverity severity = _EventSeverity::info;
    bool operator==(const _EventStyle&) const = default;
};
_EventStyle eventStyleFor(MQTTEventType type);

// Reads one time value of an event: an ISO-8601 text, or a number (or a text holding one) of seconds,
// or of milliseconds from 100,000,000,000 on. Not finite, 0 or less, an unreadable text or another
// kind of value gives none. Throws FormatError(`field`) for a number beyond what a time holds.
std::optional<Instant> parseEventTimestamp(const Json& value, std::string_view field = "ts");
// The time shown: a set device clock (from 2001-09-09T01:46:40Z) unless it runs more than 300 s
// ahead of the cloud's receipt; otherwise the server time, or the device time when there is none.
std::optional<Instant> selectEventTimestamp(std::optional<Instant> device, std::optional<Instant> server);

// The acting user in short: "name · •••• 1234", "•••• 1234", "name" or empty.
QString eventActorLabel(const std::optional<QString>& name, const std::optional<QString>& phone);
// The user filter's key: the actor label, else the actor kind, else "Unknown".
QString eventActorFilterKey(const std::optional<QString>& kind, const std::optional<QString>& name,
                            const std::optional<QString>& phone);

namespace dtex {
// "Tue 5 Mar": short weekday, day and short month of the local date, in English whatever the language.
QString toWeekdayDayMonth(Instant time);
}  // namespace dtex

class _Event {
public:
    // Throws FormatError naming the key when "v1", "v2", "n", "sec", "ev" or "index" is not an integer
    // or null, when "msg2" or "msg" is not a text or null, or when a numeric time is out of range.
    static _Event fromJson(const Json& raw);

    std::optional<QString> eid;
    MQTTEventType type = MQTTEventType::NA;
    std::optional<QString> typeText;  // the received type text, only for NA
    std::optional<qint64> v1, v2;
    std::optional<Instant> ts, ts_server;
    std::optional<QString> msg2, a, p, r, an, ap4, act;
    std::optional<qint64> n, sec;
    std::optional<QString> entity, op;

    Instant effectiveTimestamp() const { return effective_; }
    QString actorFilterKey() const { return eventActorFilterKey(a, an, ap4); }
    QString actorLabel() const { return eventActorLabel(an, ap4); }
    // Who or what caused it, in the current language; may be empty.
    QString actorSummary() const;
    // What happened, in the current language.
    QString toEventStr() const;
    // The effective time as local "HH:mm:ss".
    QString hour_minute_second() const;

    QString _routeLabel() const;
    QString _platformLabel() const;

    bool operator==(const _Event&) const = default;

private:
    Instant effective_;
};
