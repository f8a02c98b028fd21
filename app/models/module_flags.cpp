/*
 * Reads bits and small bit fields out of the module's 64-bit words and turns them into enums, a
 * signal quality and its label. The label builds on csq(), which gives 0 unless the SIM-ready bit
 * is set.
 */
#include "models/module_flags.h"

#include <cmath>

int FlagWord::bit(int n) const {
    // Unsigned, so the shift brings in zeros, and capped because a shift by 64 is undefined. n
    // must not be negative.
    const quint64 word = static_cast<quint64>(_word.value_or(0));
    return static_cast<int>((word >> qMin(n, 63)) & 1u);
}

void StatusFlags::set() { _word = _word.value_or(0) | REMOTE_ENABLED; }

// An absent word becomes a present 0, which no longer equals an absent one.
void StatusFlags::clear() { _word = _word.value_or(0) & ~REMOTE_ENABLED; }

WifiVirtualState StatusFlags::FLAG_VIRT_WIFI_STATE() const {
    if (!has(WIFI_STA_CONFIGURED)) return WifiVirtualState::notConfigured;
    return has(WIFI_STA_CONNECTED) ? WifiVirtualState::configuredConnected : WifiVirtualState::configuredNotConnected;
}

ResetReasonLast StatusFlags::FLAG_VIRT_RESET_REASON_LAST() const {
    if (!_word) return ResetReasonLast::none;
    // Three bits give 0 to 7: the word 0x30000000 gives 3, brownout.
    switch ((static_cast<quint64>(*_word) >> 28) & 7u) {
    case 1: return ResetReasonLast::software;
    case 2: return ResetReasonLast::wdt;
    case 3: return ResetReasonLast::brownout;
    case 4: return ResetReasonLast::exception;
    case 5: return ResetReasonLast::stackOverflow;
    case 7: return ResetReasonLast::other;
    default: return ResetReasonLast::none;  // 0, and 6 which no firmware gives a meaning
    }
}

int SimStatusFlags::csq() const {
    if (!_word || !simReady()) return 0;
    return static_cast<int>(*_word & 15);
}

QString SimStatusFlags::csqLabel() const {
    if (!_word) return QStringLiteral("N/A");
    if (!simReady()) return QStringLiteral("No SIM");
    const int quality = csq();
    if (quality == 0) return QStringLiteral("0/15 (Unknown)");
    // Rounded to the nearest whole percent: 9 gives 60, and 1 gives 6.67, shown as 7.
    const int percent = static_cast<int>(std::lround(quality * 100.0 / 15.0));
    return QStringLiteral("%1/15 (%2%)").arg(quality).arg(percent);
}
