#include "views/device_details/sensor_number_text.h"

#include "models/flow_calibration.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

std::optional<double> SensorNumberText::parseDecimal(const QString& text, bool commaAsPoint) {
    QString trimmed = text.trimmed();
    if (commaAsPoint) trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    // Only the plain decimal notation: QString::toDouble alone would also take "nan" and "inf".
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d{1,4})?\\z"));
    if (!decimal.match(trimmed).hasMatch()) return std::nullopt;
    bool ok = false;
    const double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

QString SensorNumberText::formatNumber(std::optional<double> number) {
    if (!number || !std::isfinite(*number)) return {};
    if (*number == std::trunc(*number) && std::abs(*number) < 1e15) return QString::number(qint64(*number));
    return QString::number(*number, 'g', QLocale::FloatingPointShortest);
}

QString SensorNumberText::formatPercent(double percent) {
    // A whole number printed as a real with no decimals: a stored one can be past the 64-bit range.
    // (Adding 0 turns -0 into 0.)
    if (percent == std::trunc(percent)) return QString::number(percent + 0.0, 'f', 0);
    return QString::number(percent, 'f', 1);
}

QString SensorNumberText::formatLitres(std::optional<double> litres) {
    if (!litres || !std::isfinite(*litres)) return QStringLiteral("—");
    return QLocale::c().toString(*litres, 'f', 1);
}

std::optional<double> SensorNumberText::bucketCorrection(double oldPercent, std::optional<double> litres, std::optional<double> counted) {
    if (!litres || !counted || !(*counted > 0) || !(*litres > 0)) return std::nullopt;
    const double raw = ((oldPercent / 100 + 1) * (*litres / *counted) - 1) * 100;
    const double result = std::round(raw * 10) / 10;  // std::round takes halves away from zero
    if (!flowCalibrationValid(result)) return std::nullopt;
    return result;
}
