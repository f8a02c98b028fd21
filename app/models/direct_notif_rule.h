#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One direct method of a direct-notification rule: an SMS ("dsms") or a call ("dcal") that the
// module itself sends through its SIM to the listed numbers.
struct DirectNotifMethodM {
    std::optional<QString> m;  // method id; may be absent in the legacy form
    QStringList u;             // recipients, digits only, no repeats, in order
    std::optional<qint64> du;  // "dcal" only: how long the call rings, seconds

    // The legacy form inside the local configuration, read leniently: a value of the wrong type is
    // dropped or reads as absent, never an error. A recipient without any digit is dropped with a
    // warning in the log.
    static DirectNotifMethodM fromMap(const Json& map);

    // {"m", "u", "du" (a "dcal" of more than 0 seconds only)}; none when the method id is blank or
    // there is no recipient. A recipient without a single digit is refused with PhoneNumberError
    // instead of being left out of what the module receives.
    std::optional<Json> toMap() const;

    bool operator==(const DirectNotifMethodM&) const = default;
};

// One direct-notification rule: for one event type, the methods to use, in order.
struct DirectNotifRuleM {
    std::optional<QString> t;        // event type; may be absent in the legacy form
    QList<DirectNotifMethodM> ms;

    // The legacy form, read leniently (see DirectNotifMethodM::fromMap).
    static DirectNotifRuleM fromMap(const Json& map);
    // {"t", "ms"}; none when the event type is blank or no method writes a map.
    std::optional<Json> toMap() const;

    bool operator==(const DirectNotifRuleM&) const = default;
};
