#pragma once

// The rules behind the live installation check of a water-level tank sensor: one moment of the
// sensor's reading judged into findings with advice, the signal band as a quality percent, the
// source of the sensor, and the status parameters that keep a LoRa-connected sensor reporting live.
// None of them keeps state.

#include "models/module_vm_items.h"
#include "models/sensor_blocks.h"
#include "models/sensor_status_word.h"
#include "platform/json.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// In declaration order, which is also the index order.
enum class QelvoInstallFinding {
    offline,
    sensorDisconnected,
    sensorError,
    noEcho,
    tankUnset,
    reversed,
    aboveFull,
    beyondEmpty,
    weakEcho,
    unsteady,
};

namespace QelvoInstallFindingSeverity {
// True for the six findings that stop an installation (offline to reversed); the others warn.
bool isError(QelvoInstallFinding finding);
}  // namespace QelvoInstallFindingSeverity

// The finding's name as reports carry it ("weakEcho").
QString qelvoFindingName(QelvoInstallFinding finding);

enum class QelvoSource { wired, modbus, lora, unknown };

// "wired", "modbus", "lora" or "unknown".
QString qelvoSourceName(QelvoSource source);
// From a sensor's connection code: 30 wired, 31 Modbus, 60 LoRa, anything else or none unknown.
QelvoSource qelvoSourceFromCode(std::optional<qint64> code);

// The findings of one moment, in order: at most one status finding first, then at most one tank
// finding, then for a sensor that reads OK at most one position finding, weakEcho and unsteady.
// Every input but `live` may be absent.
QList<QelvoInstallFinding> qelvoInstallFindings(std::optional<double> distanceM, bool live, std::optional<int> qualityPercent,
                                                std::optional<double> spreadM, std::optional<SensorState2> state,
                                                std::optional<QELvoData> tank);

// The sensor's local signal band as 0, 20 … 100, or none when its band does not count: a sensor
// with "qr" 1 reports six bands, one without "qr" only bands 4 to 6; any other "qr" gives none.
std::optional<int> qelvoQualityPercent(const std::optional<SensorVM1>& sensor);

// The "status.get" params that start ({"wt", "ws": 1}) or keep ({"wt"}) a LoRa sensor's live watch;
// none without a LoRa watch, or once the watch ended and no new start is asked for.
std::optional<Json> qelvoLoraWatchParams(bool watchEnded, qint64 sensorId, bool startWatch, bool loraWatch);

// A number as the pattern "0.#" writes it in the en_US format (one fraction digit at most, no
// grouping), whatever the app's language.
QString qelvoEnUsOneDecimal(double value);

class QelvoFindingTexts {
    Q_DECLARE_TR_FUNCTIONS(QelvoFindingTexts)

public:
    // The advice of `finding` in the current language. The sensor findings start with "E", the
    // state's status code and " · " when there is a state; unsteady names the spread in cm.
    static QString text(QelvoInstallFinding finding, const std::optional<SensorState2>& state,
                        std::optional<double> spreadM);
};
