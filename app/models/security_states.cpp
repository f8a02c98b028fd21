/*
 * Turns the numeric arm and siren states of a security system into small value types, and those
 * into fixed names and translated labels. The fromValue methods keep unlisted codes from becoming
 * states, which the switches over the enumerators count on.
 */
#include "models/security_states.h"

#include <QHashFunctions>

QList<SSState> SSState::values() { return {undefined, off, away, stay, night}; }

std::optional<SSState> SSState::fromValue(std::optional<qint64> code) {
    // The range test is enough because the codes run from 0 to 4 without gaps: 3 gives stay, 5
    // gives none.
    if (!code || *code < undefined || *code > night) return std::nullopt;
    return SSState(static_cast<Value>(*code));
}

QString SSState::name() const {
    switch (value_) {
    case undefined: return QStringLiteral("undefined");
    case off: return QStringLiteral("off");
    case away: return QStringLiteral("away");
    case stay: return QStringLiteral("stay");
    case night: return QStringLiteral("night");
    }
    // Reached only if value_ holds no listed enumerator; the switch has no default, so a compiler
    // can warn about a forgotten case.
    return {};
}

QString SSState::localizedLabel() const {
    switch (value_) {
    case undefined: return tr("Unknown");
    case off: return tr("Off");
    case away: return tr("Away");
    case stay: return tr("Stay");
    case night: return tr("Night");
    }
    return {};
}

QList<SSRuntimeState> SSRuntimeState::values() { return {idle, alarm, trouble}; }

std::optional<SSRuntimeState> SSRuntimeState::fromValue(std::optional<qint64> code) {
    if (!code) return std::nullopt;
    // These codes have gaps (0, 7, 8), so a range test would let 1 to 6 through.
    switch (*code) {
    case idle: return SSRuntimeState(idle);
    case alarm: return SSRuntimeState(alarm);
    case trouble: return SSRuntimeState(trouble);
    default: return std::nullopt;
    }
}

// Takes a raw code, so it needs no valid state: 3 is labelled as idle here, while fromValue gives
// none for it.
QString SSRuntimeState::labelOfCode(qint64 code) {
    if (code == trouble) return tr("Trouble");
    if (code == alarm) return tr("Alarm");
    return tr("Idle");
}

QString SSRuntimeState::name() const {
    switch (value_) {
    case idle: return QStringLiteral("idle");
    case alarm: return QStringLiteral("alarm");
    case trouble: return QStringLiteral("trouble");
    }
    return {};
}

size_t qHash(SSState state, size_t seed) { return qHash(state.code(), seed); }
size_t qHash(SSRuntimeState state, size_t seed) { return qHash(state.code(), seed); }
