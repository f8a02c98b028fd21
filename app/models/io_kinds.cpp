/*
 * Maps the numeric codes of switch types and relay startup states to enum values, fixed names and
 * translated labels. The two differ on an unknown number: a switch type throws, while a startup
 * state gives none and leaves the choice to the caller.
 */
#include "models/io_kinds.h"

#include "platform/json_read.h"

#include <QHashFunctions>

QList<ISwitchType> ISwitchType::values() { return {DETACHED, EDGE, MOMENTARY, TOGGLE}; }

ISwitchType ISwitchType::fromInt(qint64 number) {
    // The range check must precede the cast, and it works only while the codes have no gaps
    // between DETACHED and TOGGLE.
    if (number < DETACHED || number > TOGGLE) throw FormatError("t");
    return ISwitchType(static_cast<Value>(number));
}

QString ISwitchType::name() const {
    switch (value_) {
    case DETACHED: return QStringLiteral("DETACHED");
    case EDGE: return QStringLiteral("EDGE");
    case MOMENTARY: return QStringLiteral("MOMENTARY");
    case TOGGLE: return QStringLiteral("TOGGLE");
    }
    return {};
}

// Translated at each call, so this text is for display; name() is the one that stays the same in
// every language.
QString ISwitchType::label() const {
    switch (value_) {
    case DETACHED: return tr("Detached");
    case EDGE: return tr("Edge");
    case MOMENTARY: return tr("Momentary");
    case TOGGLE: return tr("Toggle");
    }
    return {};
}

QList<RelayStartupState> RelayStartupState::values() { return {NoAction, OFF, ON, LST}; }

std::optional<RelayStartupState> RelayStartupState::fromInt(qint64 number) {
    if (number < NoAction || number > LST) return std::nullopt;
    return RelayStartupState(static_cast<Value>(number));
}

// An absent number and an unknown one both become OFF, not NoAction.
RelayStartupState RelayStartupState::forEditor(std::optional<qint64> number) {
    return number ? fromInt(*number).value_or(OFF) : OFF;
}

QString RelayStartupState::name() const {
    switch (value_) {
    case NoAction: return QStringLiteral("NoAction");
    case OFF: return QStringLiteral("OFF");
    case ON: return QStringLiteral("ON");
    case LST: return QStringLiteral("LST");
    }
    return {};
}

QString RelayStartupState::label() const {
    switch (value_) {
    case NoAction: return QStringLiteral("No action");  // the same words in every language
    case OFF: return tr("Turn Off");
    case ON: return tr("Turn On");
    case LST: return tr("Keep last state");
    }
    return {};
}

size_t qHash(ISwitchType type, size_t seed) { return qHash(type.value(), seed); }
size_t qHash(RelayStartupState state, size_t seed) { return qHash(state.value(), seed); }

ISwitchType readSwitchType(const Json& map) {
    const std::optional<qint64> number = readInt(map, "t");
    // Only an absent "t" falls back; a number such as 4 still throws.
    return number ? ISwitchType::fromInt(*number) : ISwitchType::DETACHED;
}
