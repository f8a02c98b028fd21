/*
 * Maps the numeric codes of security entries to kinds, zones and remote actions, and these to
 * names, labels and accents. A code enters through fromValue, which also accepts older codes for
 * zones and actions; after that the classes work on their enum value alone. name() gives a fixed
 * identifier, while the label methods go through tr() and change with the language. An unlisted
 * kind is an error, but an unlisted zone or action gives no value.
 */
#include "models/security_entry_kinds.h"

#include "platform/errors.h"

QList<SSSensorType> SSSensorType::values() { return {Wired, RF, RF_Remote}; }

SSSensorType SSSensorType::fromValue(qint64 code) {
    // Matched case by case because the codes have gaps: 2 lies between RF and RF_Remote but is no
    // kind.
    switch (code) {
    case Wired: return Wired;
    case RF: return RF;
    case RF_Remote: return RF_Remote;
    default: throw FormatError("t");
    }
}

QString SSSensorType::name() const {
    switch (value_) {
    case Wired: return QStringLiteral("Wired");
    case RF: return QStringLiteral("RF");
    case RF_Remote: return QStringLiteral("RF_Remote");
    }
    // Reached only by a value outside the enum. With no default in the switch, compilers can warn
    // when a new member has no case.
    return {};
}

QString SSSensorType::toStringFa() const {
    switch (value_) {
    case Wired: return tr("Wired");
    case RF: return tr("Wireless");
    case RF_Remote: return tr("Remote");
    }
    return {};
}

QString SSSensorType::description() const {
    switch (value_) {
    case Wired: return tr("Connected via cable to the module input");
    case RF: return tr("RF wireless sensor (433MHz)");
    case RF_Remote: return tr("RF remote control for arming/disarming");
    }
    return {};
}

SSSensorType::Accent SSSensorType::accent() const {
    switch (value_) {
    case Wired: return Accent::tertiary;
    case RF: return Accent::primary;
    case RF_Remote: return Accent::secondary;
    }
    return Accent::primary;
}

// fromValue searches this list, so a new member must be added here too or its code is read as
// none.
QList<SSSensorZone> SSSensorZone::values() {
    return {undefined, off, perimeter, interior, fire24h, panic24h, water24h, tamper24h};
}

std::optional<SSSensorZone> SSSensorZone::fromValue(std::optional<qint64> code) {
    if (!code) return std::nullopt;
    // Tested before the search, which would not find 3. The result's code() is 10, so the old code
    // is not kept.
    if (*code == 3) return tamper24h;  // the code of tamper zones before they moved to 10
    for (const SSSensorZone zone : values()) {
        if (zone.code() == *code) return zone;
    }
    return std::nullopt;
}

QList<SSSensorZone> SSSensorZone::selectableValues(std::optional<SSSensorZone> current) {
    // undefined is not offered even when it is the current zone, so the result may lack `current`.
    QList<SSSensorZone> zones = {off, perimeter, interior, fire24h, panic24h, water24h, tamper24h};
    if (current && *current != undefined && !zones.contains(*current)) zones.append(*current);
    return zones;
}

QString SSSensorZone::name() const {
    switch (value_) {
    case undefined: return QStringLiteral("undefined");
    case off: return QStringLiteral("off");
    case perimeter: return QStringLiteral("perimeter");
    case interior: return QStringLiteral("interior");
    case fire24h: return QStringLiteral("fire24h");
    case panic24h: return QStringLiteral("panic24h");
    case water24h: return QStringLiteral("water24h");
    case tamper24h: return QStringLiteral("tamper24h");
    }
    return {};
}

QString SSSensorZone::toLocalized() const {
    switch (value_) {
    case undefined: return tr("Unknown");
    case off: return tr("Off");
    case perimeter: return tr("Perimeter");
    case interior: return tr("Interior");
    case fire24h: return tr("Fire 24h");
    case panic24h: return tr("Panic 24h");
    case water24h: return tr("Water/Flood 24h");
    case tamper24h: return tr("Tamper 24h");
    }
    return {};
}

QList<SSRemoteAction> SSRemoteAction::values() { return {None, Disarm, ArmHome, ArmAway}; }

// No value means that the code was absent or unlisted; code 0 gives the action None, which is a
// value.
std::optional<SSRemoteAction> SSRemoteAction::fromValue(std::optional<qint64> code) {
    if (!code) return std::nullopt;
    // 1 is not a member's code, so the search would miss it; the result's code() is 5.
    if (*code == 1) return ArmAway;  // older remotes send 1 for arming away
    for (const SSRemoteAction action : values()) {
        if (action.code() == *code) return action;
    }
    return std::nullopt;
}

QString SSRemoteAction::name() const {
    switch (value_) {
    case None: return QStringLiteral("None");
    case Disarm: return QStringLiteral("Disarm");
    case ArmHome: return QStringLiteral("ArmHome");
    case ArmAway: return QStringLiteral("ArmAway");
    }
    return {};
}

QString SSRemoteAction::toLocalized() const {
    switch (value_) {
    case None: return tr("None");
    case Disarm: return tr("Disarm");
    case ArmHome: return tr("Arm Stay");
    case ArmAway: return tr("Arm Away");
    }
    return {};
}
