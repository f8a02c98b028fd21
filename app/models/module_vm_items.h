#pragma once

// The small records a module's view model holds: its outputs, inputs, the legacy level sensor and
// the sensors of current modules.

#include "models/c_icon.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/io_kinds.h"
#include "models/qelvo_data_flag.h"
#include "models/qelvo_type.h"
#include "models/sensor_status_word.h"
#include "models/sensor_type.h"
#include "models/sensor_value.h"

#include <QList>
#include <QString>

#include <optional>

// One output of a module.
struct ModuleDOut {
    qint64 id = 0;  // 0-based output number
    std::optional<QString> name;
    std::optional<CIcon> icon;
    int state = 0;  // the current output bit
    std::optional<qint64> inverted;
    std::optional<qint64> startupState;  // a RelayStartupState number (current modules only)
    std::optional<qint64> hidden;        // 1: kept off the control surfaces (current modules only)
    std::optional<qint64> locked;        // 1: not switchable from the app (current modules only)
    bool stateUnknown = false;           // the module reports this output's state as unknown
    std::optional<GroupM> group;         // the first group listing this output (current modules only)

    // The name, or the output's number counted from 1 when it has none.
    QString to_string_for_ui() const;
    // "sw[2]=1)", for logs.
    QString toString() const;
    // The output's whole record as the module keeps it (id, name, startup state, icon, inverted,
    // hidden and lock flags): what a "config.dout_upsert" starts from, since the module takes its
    // parameters as the output's record and keeps nothing it leaves out.
    DoutM1 record() const;

    bool operator==(const ModuleDOut& other) const;
};

size_t qHash(const ModuleDOut& output, size_t seed = 0);

// One input of a module.
struct ModuleDIn {
    qint64 id = 0;  // 0-based input number
    std::optional<QString> name;
    int state = 0;
    std::optional<CIcon> icon;
    std::optional<ISwitchType> type;
    std::optional<qint64> output;  // id of the output the input drives
    std::optional<qint64> inverted;
    std::optional<qint64> inchingTime;  // seconds
    bool stateUnknown = false;

    // The input as a record for the module: its id, name, type, output, inversion and inching time,
    // and its icon when it is a catalogue icon (not the input symbol shown for an input without one).
    DinM1 record() const;

    bool operator==(const ModuleDIn&) const = default;
};

// The single level sensor of a legacy water-level module.
struct ModuleSensorV0 {
    qint64 id = 1;
    std::optional<double> value;  // the state's "sensor0" reading
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> volume;
    std::optional<QELvoType> shape;
    std::optional<QELvoDataFlag_t> flag;

    bool operator==(const ModuleSensorV0&) const = default;
};

// One sensor of a current module with its live values.
struct SensorVM1 {
    qint64 id = 0;
    std::optional<QString> name;
    std::optional<qint64> p;        // the sensor's kind setting
    QList<SensorValue> values;      // the configured values, each with its live reading in "v"
    std::optional<SensorState2> state;
    std::optional<qint64> qr;

    bool operator==(const SensorVM1& other) const;
};

// One value of one sensor, flattened for display.
struct SensorValueVM {
    qint64 id = 0;     // sensor id
    qint64 index = 0;  // position of the value within the sensor
    std::optional<double> value;
    std::optional<SensorType_t> type;
    std::optional<QString> name;  // the sensor's name
    std::optional<SensorState2> state;

    // "—" for no reading (absent, NaN or infinite); otherwise "0.00" for a raw water level and "0.0"
    // for any other kind, with a point as decimal separator, followed by the unit.
    QString format(std::optional<double> reading) const;
    // The same in the language's digits and decimal sign ("۲۵٫۰°" in Persian), for a screen that writes
    // every number as its language does.
    QString formatInLanguage(std::optional<double> reading) const;
    // "°C/%", "°", "%", "m", "L", " L/min", " L", "test" or empty, by the value's kind.
    QString unit() const;
    // Places after the point: 2 for a raw water level, 1 for any other kind.
    int decimals() const;
    QString to_string_for_ui() const { return format(value); }
};
