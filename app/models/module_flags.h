#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

// The last reason the module restarted, from bits 28-30 of its status word.
enum class ResetReasonLast { none, software, wdt, brownout, exception, stackOverflow, other };

// The module's Wi-Fi station as its status word reports it.
enum class WifiVirtualState { notConfigured, configuredNotConnected, configuredConnected };

// A 64-bit bit word of a module that may be absent; an absent word reads as 0.
class FlagWord {
public:
    FlagWord() = default;
    explicit FlagWord(std::optional<qint64> word) : _word(word) {}

    // Whether any bit of `mask` is set.
    bool has(qint64 mask) const { return (_word.value_or(0) & mask) != 0; }
    // Bit n, 0 or 1; an index of 63 or more reads the sign bit.
    int bit(int n) const;

    std::optional<qint64> _word;
};

// The capability word of a configuration ("cf").
class ConfigFlags : public FlagWord {
public:
    using FlagWord::FlagWord;

    static constexpr qint64 SIM = 1;
    static constexpr qint64 RF_TRIGGER = 2;  // with RF_LIBRARY: RF codes can trigger rules
    static constexpr qint64 SCHED = 4;
    static constexpr qint64 MQTT = 8;
    static constexpr qint64 MODBUS_SLAVE = 16;
    static constexpr qint64 SECURITY_SYSTEM = 32;
    static constexpr qint64 SCENES = 64;
    static constexpr qint64 IFTT = 128;
    static constexpr qint64 ACS = 256;
    static constexpr qint64 ETHERNET = 512;
    static constexpr qint64 IR = 1024;
    static constexpr qint64 IR_RECEIVE = 2048;
    static constexpr qint64 IR_TRANSMIT = 4096;
    static constexpr qint64 RF_LIBRARY = 0x4000;
    static constexpr qint64 REMOTE_DIRECT_NOTIFICATIONS = 0x10000;
    static constexpr qint64 LORA = 0x20000;
    static constexpr qint64 LORA_BASE = 0x40000;
    static constexpr qint64 LORA_NODE = 0x80000;
    static constexpr qint64 RF_TRANSMIT = 0x100000;

    bool operator==(const ConfigFlags& other) const { return _word == other._word; }
};

// The status word of a state ("s").
class StatusFlags : public FlagWord {
public:
    using FlagWord::FlagWord;

    static constexpr qint64 UPLINK_SIM = 128;  // read only when an uplink-kind bit is set
    static constexpr qint64 WIFI_STA_CONFIGURED = 256;
    static constexpr qint64 WIFI_STA_CONNECTED = 512;
    static constexpr qint64 AP_ON = 1024;
    static constexpr qint64 WIRED = 2048;  // "eip" is the local address; cloud uplink over the LAN
    static constexpr qint64 UPLINK_KIND = 0x2000 | 0x4000;
    static constexpr qint64 SIM_PRESENT = 0x100000;
    static constexpr qint64 REMOTE_ENABLED = 0x400000;

    // Set or clear the remote-enabled bit in place, once the module has accepted the change.
    void set();
    void clear();

    WifiVirtualState FLAG_VIRT_WIFI_STATE() const;
    // None for an absent word.
    ResetReasonLast FLAG_VIRT_RESET_REASON_LAST() const;
    bool FLAG_VIRT_HAD_LAST_PANIC() const { return FLAG_VIRT_RESET_REASON_LAST() != ResetReasonLast::none; }

    bool operator==(const StatusFlags& other) const { return _word == other._word; }
};

// The SIM modem word of a state ("sim_status").
class SimStatusFlags : public FlagWord {
public:
    using FlagWord::FlagWord;

    bool modemOk() const { return has(16); }
    bool simReady() const { return has(32); }
    bool netRegistered() const { return has(64); }
    bool gprsConnected() const { return has(128); }
    bool smsPending() const { return has(256); }
    bool callRinging() const { return has(512); }
    bool roaming() const { return has(2048); }
    bool ipAssigned() const { return has(4096); }
    bool gprsDataDegraded() const { return has(0x4000); }

    // Signal quality 0..15; 0 unless the SIM is ready.
    int csq() const;
    // "N/A", "No SIM", "0/15 (Unknown)" or "9/15 (60%)"; the same in every language.
    QString csqLabel() const;

    bool operator==(const SimStatusFlags& other) const { return _word == other._word; }
};

inline size_t qHash(const FlagWord& flags, size_t seed = 0) {
    return flags._word ? qHash(*flags._word, seed) : qHash(-1, seed);
}
