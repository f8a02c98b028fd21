#pragma once

#include "models/module_type.h"
#include "models/network_connection.h"
#include "models/qelvo_type.h"
#include "models/input.h"
#include "models/relay.h"
#include "models/rf_code.h"
#include "models/security_sensor.h"
#include "models/security_system_config.h"
#include "platform/checked_number.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The configuration of one module as the module reports it ("config.get", configuration pushes),
// as the store keeps it and as "config.set" sends it. Every field may be absent, and the writer
// leaves absent fields out, so a record holding only some fields is a patch: it changes those
// fields and nothing else.
struct ConfigM {
    std::optional<QString> mid;
    std::optional<ModuleType> type;
    std::optional<QString> mac;
    std::optional<QString> part_number;  // "pn"; shown as the type label, the model's code when blank
    std::optional<QString> nodeName;     // the name the user gave the module
    std::optional<qint64> qelvo_min;     // legacy water-level sensor: reading at a full tank
    std::optional<qint64> qelvo_max;     // ... at an empty tank
    std::optional<qint64> qelvo_vol;     // ... tank volume
    std::optional<QList<RelayM>> relays;  // legacy per-output settings; position k is output k
    std::optional<QList<InputM>> inputs;  // legacy per-input settings; position k is input k
    std::optional<QELvoType> qelvo_type;
    // A tank shape number that QELvoType does not know (from an older or newer firmware), kept as it was
    // read and written back as "qelvo_type" unchanged, so that saving other settings never replaces the
    // module's shape. Present only while qelvo_type is absent.
    std::optional<qint64> qelvo_type_other;
    std::optional<qint64> v_c;  // configuration revision: read from "_c" (or "v_c"), written as "v_c"
    std::optional<QString> v;   // firmware version, "4.105+483"
    std::optional<qint64> hv;   // hardware version
    std::optional<qint64> relayCount;  // "rc"; absent when the map had none (0 only where used)
    std::optional<qint64> inputCount;  // "ic"; the same
    std::optional<qint64> config_flags;       // "cf": capability bit word
    std::optional<qint64> dashboard_purpose;  // "dp"
    std::optional<qint64> ir_blasters;        // "ib"
    std::optional<qint64> timezoneOffsetSeconds;  // "tz_off"
    std::optional<NetworkConnection_t> network;
    std::optional<qint64> sched_enabled;            // "sc"
    std::optional<qint64> mqtt_enabled;             // "mqe"
    std::optional<qint64> remote_transport;         // "rt"
    std::optional<qint64> modbus_slave_enabled;     // "rs"
    std::optional<qint64> security_system_enabled;  // "ss", 0 or 1 as a rule
    std::optional<QList<SSSensor>> sssensors;       // "sss": security entries
    std::optional<QList<RFCodeM>> rfcodes;          // "rfs": saved RF codes
    std::optional<SecuritySystemConfig> ssc;

    // Reads what the map holds, key by key. Fails with FormatError naming the key when a value has
    // the wrong type, "type" is not a known model, or "network" is outside 0 to 2; an output or input
    // that its reader refuses fails the whole record. A security entry of an unknown kind (or whose
    // kind, zone or action is not an integer) is left out and logged. A missing module id or type
    // is only logged.
    static ConfigM fromMap2(const Json& map);
    // Present fields only, in the device's key order.
    Json toMap() const;

    // Each field of `changes` that is present replaces this record's; the others stay.
    ConfigM copyWithM(const ConfigM& changes) const;
    // The same, for the named-field form: config.copyWith({.nodeName = name}).
    ConfigM copyWith(const ConfigM& changes) const { return copyWithM(changes); }

    // A module reports its outputs' and inputs' states in one 64-bit word each, so it has at most 64
    // of either; a stored count is bounded to that before anything is built from it.
    static constexpr qsizetype kMostPoints = 64;
    // The counts where a number is needed: absent or below zero counts as 0, past kMostPoints as kMostPoints.
    qsizetype relayCountOrZero() const { return clampedCount(relayCount, kMostPoints); }
    qsizetype inputCountOrZero() const { return clampedCount(inputCount, kMostPoints); }

    // "ConfigM(mid: M1, type: K7R, mac: …, nodeName: …, rc:4, ic:2, dp:null, v_c: 5)", for logs.
    QString toString() const;

    // Every field but part_number and inputCount takes part.
    bool operator==(const ConfigM& other) const;
};

size_t qHash(const ConfigM& config, size_t seed = 0);
