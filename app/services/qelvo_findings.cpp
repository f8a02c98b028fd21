/*
 * Judges from a distance reading, the sensor state and the tank limits what is wrong with a
 * sensor's installation, and puts each finding into words. qelvoInstallFindings collects the
 * findings with the blocking one first; QelvoInstallFindingSeverity tells errors from lesser
 * findings, and QelvoFindingTexts gives the translated advice. The other functions turn a signal
 * band into a percentage, name and decode the source, build watch parameters and format numbers.
 * They keep no state, so each result depends on the arguments, and for the advice also on the
 * translation in use.
 */
#include "services/qelvo_findings.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace detail_qelvo_findings {

// With full at 0.30 m, a reading of 0.26 is still accepted and 0.24 is reported, because the line
// lies at 0.25.
constexpr double kPositionMargin = 0.05;  // metres past full or empty before the reading is judged
constexpr double kUnsteadySpread = 0.03;  // metres of spread over the sample window
// Inclusive: 20 percent itself is weak. On the scale of qelvoQualityPercent that means bands 1 and
// 2.
constexpr int kWeakQuality = 20;          // percent

}  // namespace detail_qelvo_findings

bool QelvoInstallFindingSeverity::isError(QelvoInstallFinding finding) {
    switch (finding) {
    case QelvoInstallFinding::offline:
    case QelvoInstallFinding::sensorDisconnected:
    case QelvoInstallFinding::sensorError:
    case QelvoInstallFinding::noEcho:
    case QelvoInstallFinding::tankUnset:
    case QelvoInstallFinding::reversed: return true;
    // Findings not listed above count as lesser ones, so a new finding is no error until it is
    // added here.
    default: return false;
    }
}

QString qelvoFindingName(QelvoInstallFinding finding) {
    switch (finding) {
    case QelvoInstallFinding::offline: return QStringLiteral("offline");
    case QelvoInstallFinding::sensorDisconnected: return QStringLiteral("sensorDisconnected");
    case QelvoInstallFinding::sensorError: return QStringLiteral("sensorError");
    case QelvoInstallFinding::noEcho: return QStringLiteral("noEcho");
    case QelvoInstallFinding::tankUnset: return QStringLiteral("tankUnset");
    case QelvoInstallFinding::reversed: return QStringLiteral("reversed");
    case QelvoInstallFinding::aboveFull: return QStringLiteral("aboveFull");
    case QelvoInstallFinding::beyondEmpty: return QStringLiteral("beyondEmpty");
    case QelvoInstallFinding::weakEcho: return QStringLiteral("weakEcho");
    case QelvoInstallFinding::unsteady: return QStringLiteral("unsteady");
    }
    // Reached only by a value outside the enumeration. The switch has no default, which lets the
    // compiler warn when a new finding has no name.
    return {};
}

QString qelvoSourceName(QelvoSource source) {
    switch (source) {
    case QelvoSource::wired: return QStringLiteral("wired");
    case QelvoSource::modbus: return QStringLiteral("modbus");
    case QelvoSource::lora: return QStringLiteral("lora");
    case QelvoSource::unknown: break;
    }
    return QStringLiteral("unknown");
}

QelvoSource qelvoSourceFromCode(std::optional<qint64> code) {
    // An empty optional equals no number, so a missing code falls through to unknown like an
    // unlisted one.
    if (code == 30) return QelvoSource::wired;
    if (code == 31) return QelvoSource::modbus;
    if (code == 60) return QelvoSource::lora;
    return QelvoSource::unknown;
}

QList<QelvoInstallFinding> qelvoInstallFindings(std::optional<double> distanceM, bool live, std::optional<int> qualityPercent,
                                                std::optional<double> spreadM, std::optional<SensorState2> state,
                                                std::optional<QELvoData> tank) {
    using namespace detail_qelvo_findings;
    using F = QelvoInstallFinding;
    QList<F> findings;
    // A tank of the lookup-table type is not judged by its full and empty distances, and neither
    // is a missing tank.
    const bool needsLimits = tank && tank->t != QELvoData::kLookupTable;
    // Distances run from the sensor down to the surface, so min is the full level and max the
    // empty one. A missing limit reads as 0 and counts as unset.
    const double full = tank ? tank->min.value_or(0) : 0;
    const double empty = tank ? tank->max.value_or(0) : 0;
    if (needsLimits) {
        // The unset test comes first: full 0.30 with empty 0 is an unset tank, not a reversed one.
        // Equal limits count as reversed.
        if (full <= 0 || empty <= 0) findings.append(F::tankUnset);
        else if (full >= empty) findings.append(F::reversed);
    }
    // Without a live state the remaining checks would judge old readings, so they are skipped. The
    // tank finding stays, behind the new one: an unset tank on an offline device gives offline,
    // tankUnset.
    if (!live || !state) {
        findings.prepend(F::offline);
        return findings;
    }
    switch (state->status.value()) {
    case SensorState_Status::sensorStateStatusOK: break;
    case SensorState_Status::sensorStateStatusNotConnected: findings.prepend(F::sensorDisconnected); return findings;
    case SensorState_Status::sensorStateStatusNotFound: findings.prepend(F::noEcho); return findings;
    // Any other status is a general sensor error. As with the two cases above, the reading is not
    // judged further.
    default: findings.prepend(F::sensorError); return findings;
    }
    // Limits that are unset or reversed would make this comparison meaningless, so it needs 0 <
    // full < empty. With full 0.30 and empty 2.00, a reading of 2.04 passes and 2.06 is
    // beyondEmpty.
    if (!state->near && distanceM && needsLimits && full > 0 && full < empty) {
        if (*distanceM < full - kPositionMargin) findings.append(F::aboveFull);
        else if (*distanceM > empty + kPositionMargin) findings.append(F::beyondEmpty);
    }
    // Weak and unsteady are independent of the position check and of each other, so one reading
    // can carry several findings.
    if (qualityPercent && *qualityPercent <= kWeakQuality) findings.append(F::weakEcho);
    if (spreadM && *spreadM > kUnsteadySpread) findings.append(F::unsteady);
    return findings;
}

std::optional<int> qelvoQualityPercent(const std::optional<SensorVM1>& sensor) {
    if (!sensor || !sensor->state) return std::nullopt;
    const int band = sensor->state->conLocal.value();
    bool counts = false;
    // Which bands count depends on qr: 1 to 6 when it is 1, only 4 to 6 when it tests false, and
    // none for other values.
    if (sensor->qr == 1) counts = band >= 1 && band <= 6;
    else if (!sensor->qr) counts = band >= 4 && band <= 6;
    if (!counts) return std::nullopt;
    // Maps band 1 to 0 percent, band 4 to 60 and band 6 to 100.
    return (band - 1) * 20;
}

std::optional<Json> qelvoLoraWatchParams(bool watchEnded, qint64 sensorId, bool startWatch, bool loraWatch) {
    if (!loraWatch) return std::nullopt;
    Json params = Json::object();
    params["wt"] = sensorId;
    // Starting wins over watchEnded. For sensor 7 a start gives wt 7 and ws 1, a running watch
    // gives wt 7 alone, and an ended one gives no parameters.
    if (startWatch) {
        params["ws"] = 1;
        return params;
    }
    if (watchEnded) return std::nullopt;
    return params;
}

QString qelvoEnUsOneDecimal(double value) {
    // A fixed locale keeps the decimal point the same in every app language, and 1234.5 is written
    // without a group separator.
    QLocale locale(QLocale::English, QLocale::UnitedStates);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', 1);
    // The order matters: 12.0 becomes "12", and a tiny negative value that rounds to "-0.0" must
    // first lose its ".0" before the next line can drop the sign.
    if (text.endsWith(QLatin1String(".0"))) text.chop(2);
    if (text == QLatin1String("-0")) text = QStringLiteral("0");
    return text;
}

QString QelvoFindingTexts::text(QelvoInstallFinding finding, const std::optional<SensorState2>& state,
                                std::optional<double> spreadM) {
    // The status number goes before the sensor findings only, as in "E3 · " for status 3; without
    // a state there is no prefix.
    const QString code = state ? QStringLiteral("E%1 · ").arg(state->status.value()) : QString();
    switch (finding) {
    case QelvoInstallFinding::offline: return tr("The device is not connected, so these readings are not live.");
    case QelvoInstallFinding::sensorDisconnected:
        return code + tr("Sensor not connected. Check the sensor cable and its connector.");
    case QelvoInstallFinding::sensorError:
        return code + tr("Sensor error. Check the sensor cable; if the error stays, contact support.");
    case QelvoInstallFinding::noEcho:
        return code + tr("No echo. Mount the sensor perpendicular to the surface and clear the beam path; foam or "
                         "turbulence can also absorb the echo.");
    case QelvoInstallFinding::tankUnset:
        return tr("Full and empty distances are not set. Tap F and E in the picture to set them.");
    case QelvoInstallFinding::reversed:
        return tr("Full distance must be smaller than empty distance. They look swapped; tap F or E in the picture to "
                  "correct them.");
    case QelvoInstallFinding::aboveFull:
        return tr("The reading is above the full level. A ladder, pipe or the tank edge in the beam may be reflecting, "
                  "or the full distance is wrong.");
    case QelvoInstallFinding::beyondEmpty: return tr("The reading is beyond the empty distance. Check E in the picture.");
    case QelvoInstallFinding::weakEcho:
        return tr("Weak echo. Check that the sensor is perpendicular to the surface and away from walls, pipes and foam.");
    case QelvoInstallFinding::unsteady:
        // The spread comes in metres and is shown in centimetres: 0.045 reads "4.5", and a missing
        // spread reads "0". The number is filled in after translation, so each translation has to
        // keep %1.
        return tr("The reading moves %1 cm. If the liquid is still, move the sensor away from the inlet stream, foam and "
                  "walls.")
            .arg(qelvoEnUsOneDecimal(spreadM.value_or(0) * 100));
    }
    return {};
}
