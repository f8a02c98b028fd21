#pragma once

#include "models/qelvo_data_flag.h"
#include "models/security_states.h"
#include "models/sensor_state.h"
#include "platform/errors.h"
#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// A state map whose module id is the empty text. what() is "invalid state " and the map's JSON text.
class InvalidStateError : public FormatError {
public:
    using FormatError::FormatError;
};

// The live state of one module, as state pushes and "status.get" carry it and as the store keeps it.
// Bit words may be absent; an absent word reads as 0 where it is used.
struct StateM {
    QString mid;                 // never empty
    std::optional<QString> t;    // packet kind, "state"
    std::optional<qint64> rssi;  // Wi-Fi signal, dBm
    std::optional<qint64> simStrength;
    std::optional<qint64> sim_status;  // SIM and modem status bits
    std::optional<qint64> s;           // module status bits
    std::optional<qint64> douts;       // bit n: output n on
    std::optional<qint64> dins;        // bit n: input n active
    std::optional<qint64> dou;         // bit n: output n state unknown
    std::optional<qint64> diu;         // bit n: input n state unknown
    std::optional<double> sensor0;     // legacy water-level sensor: distance reading
    std::optional<QELvoDataFlag_t> sensor0_flag;
    std::optional<qint64> sensor0_pwr;  // legacy water-level sensor: echo power
    std::optional<double> tmpr;         // legacy built-in temperature
    std::optional<double> hmdt;         // legacy built-in humidity
    std::optional<QString> ip;
    std::optional<QString> eip;  // a second address of the module
    std::optional<QString> mac;
    std::optional<qint64> time;  // module clock, Unix seconds
    std::optional<QString> name;
    std::optional<qint64> v_c;  // configuration revision
    std::optional<bool> timedOut;
    std::optional<qint64> uptime;  // seconds since the module started
    std::optional<Instant> uat;    // when the state was last updated
    std::optional<qint64> updateCount;
    std::optional<SSState> sss;         // security-system arm state
    std::optional<SSRuntimeState> ssr;  // security-system runtime (siren) state
    std::optional<QList<SensorSM1>> sensors;  // sensor readings
    std::optional<bool> offline;
    // Revisions of the module's collections.
    std::optional<qint64> v_s;  // schedules
    std::optional<qint64> v_i;  // if-then rules
    std::optional<qint64> v_douts;
    std::optional<qint64> v_dins;
    std::optional<qint64> v_sensors;
    std::optional<qint64> v_scenes;
    std::optional<qint64> v_groups;
    std::optional<qint64> v_acs;  // automatic controllers

    // "mid" must be a text (else FormatError("mid")) and not empty (else InvalidStateError); every
    // other value must fit its key's rule (else FormatError naming the key). Unknown flag numbers
    // and an unreadable "uat" text read as absent.
    static StateM fromMap(const Json& map);
    // "t" (null when absent) and "mid" always, then the present fields; "uat" as ISO-8601 UTC text.
    Json toMap() const;

    // The kind, the water-level power and flag, and the revisions other than v_c, v_groups and v_acs
    // take no part.
    bool operator==(const StateM& other) const;
};

size_t qHash(const StateM& state, size_t seed = 0);
