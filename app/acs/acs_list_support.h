#pragma once

// What the controller screens share without drawing: the first free id, a new controller's
// defaults, the controller handed to the editor, and the texts of durations and thresholds.

#include "models/automatic_control.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace AcsListSupport {

// Ids a new controller may take: 1 to 100.
inline constexpr qint64 kMaxId = 100;

// The smallest of 1..100 that no stored controller uses (readable or not); none when all are taken.
std::optional<qint64> firstFreeId(const ModuleVM& module);

// A new controller with `id`: enabled, bang-bang, the first sensor value and the first output, ON
// below the lower threshold, setpoint = that value's reading (0 without one), hysteresis 1.0, no
// stable time; fail-safe off and no maximum on time where the firmware knows them.
AutomaticControlM newController(const ModuleVM& module, qint64 id);

// The controller as the editor's route carries it (RouteArgs::extra), and back. A type that is not
// one of the constants travels as -1, which reads back as no type.
Json toRoute(const AutomaticControlM& controller);
std::optional<AutomaticControlM> fromRoute(const Json& extra);

}  // namespace AcsListSupport

// Texts both controller screens show.
class AcsTexts {
    Q_DECLARE_TR_FUNCTIONS(AcsTexts)

public:
    // One decimal ("20.0"), kept left to right in a right-to-left language; `absent` when absent.
    static QString threshold(std::optional<double> value, const QString& absent = QStringLiteral("-"));
    // "Disabled" below 1 (absent too), "1 second", else "45 seconds".
    static QString stableTime(std::optional<qint64> seconds);
    // "Disabled" below 1 (absent too), "1 minute", else "90 minutes".
    static QString minutes(std::optional<qint64> minutes);
    // "New controller".
    static QString newController();
    // A sensor value's label: its sensor's name when not empty, else "Sensor " and id + 1.
    static QString sensorLabel(const SensorValueVM& value);
    // The value's kind in the app's language, or "Value" without one.
    static QString valueTypeName(const SensorValueVM& value);
    // An output's name when it has one (an empty name stays empty), else "Output " and id + 1.
    static QString outputLabel(const ModuleDOut& output);
};
