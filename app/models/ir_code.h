#pragma once

#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// One infrared code learned by a module's IR blaster, as its IR-code replies carry it.
struct IRCodeM {
    std::optional<qint64> id;     // id of the code on the module
    std::optional<QString> n;     // name
    std::optional<QString> dev;   // appliance the code belongs to
    std::optional<QString> ky;    // key role in a remote layout ("off", "dry", "fan_only", …)
    qint64 bl = 0;                // IR blaster number
    qint64 hash = 0;              // the module's hash of the code
    std::optional<qint64> ts;     // capture time as the module reports it
    std::optional<QString> p;     // protocol
    std::optional<qint64> pt;     // decode type
    std::optional<qint64> bits;
    std::optional<QString> v;     // decoded value
    std::optional<qint64> a;      // address
    std::optional<qint64> c;      // command
    std::optional<qint64> rl;     // number of raw samples
    std::optional<qint64> frq;    // carrier frequency, kHz
    bool rep = false;             // repeat
    bool ovf = false;             // capture overflow
    bool ac = false;              // air-conditioner code
    std::optional<QList<qint64>> raw;  // raw timing samples

    // Lenient and never failing on a map: short keys or the long ones ("id"/"i", "name", "device",
    // "h", "protocol", "decodeType", "value", "address", "command", "rawLen", "freqKHz"), numbers as
    // integers, reals or texts, flags as flags, numbers or texts. Fails with FormatError("ir") only
    // when `map` is not a map.
    static IRCodeM fromMap(const Json& map);
    // "id", "n", "dev", "ky" when set; "bl" when not 0; "hash" always; "ts" … "frq" when set; the
    // three flags only when true; "raw" when set.
    Json toMap() const;

    // The trimmed name, device or protocol, the first that is not empty; else hashHex.
    QString displayName() const;
    // "0x000000FF": the hash in upper-case hexadecimal, at least 8 digits.
    QString hashHex() const;
    // "NEC - 32 bits - 99 raw", the parts that apply; hashHex when none does.
    QString detailLine() const;
};
