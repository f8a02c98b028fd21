#include "views/home/components/legacy_sensor_card.h"

#include "platform/checked_number.h"
#include "theme/app_theme.h"
#include "views/qelvo/module_qelvo.h"
#include "views/qelvo/water_level_gauge.h"
#include "views/home/components/sensor_card.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

_LegacySensorMetric::_LegacySensorMetric(const QString& label, const QString& valueText, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("legacyMetric"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* name = new ElidedLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    name->setObjectName(QStringLiteral("metricLabel"));
    auto* value = new ElidedLabel(valueText, TextStyles::titleLarge, QFont::Bold, ColorRole::primary, true);
    value->setObjectName(QStringLiteral("metricValue"));
    column->addWidget(name);
    column->addWidget(value);
}

std::optional<double> LegacySensorCard::percentOf(const ModuleSensorV0& sensor) {
    const std::optional<double> percent = ModuleQELvo::getQELvosorPercent(sensor);
    if (!percent || !std::isfinite(*percent)) return std::nullopt;
    return std::clamp(*percent, 0.0, 100.0);
}

std::optional<double> LegacySensorCard::litresOf(const ModuleSensorV0& sensor) {
    const std::optional<double> percent = percentOf(sensor);
    if (!percent || !sensor.volume || *sensor.volume <= 0) return std::nullopt;
    return *percent / 100 * *sensor.volume;
}

LegacySensorCard::LegacySensorCard(const ModuleSensorV0& sensor, std::function<void()> settings, QStringList notes, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("legacy-sensor-card-1"));
    const std::optional<double> percent = percentOf(sensor);
    const std::optional<double> litres = litresOf(sensor);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(SensorCardUtils::symbol(QStringLiteral("waves"), ColorRole::primary, 24));
    auto* title = new ElidedLabel(tr("Reservoir sensor"), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface);
    title->setObjectName(QStringLiteral("title"));
    header->addWidget(title, 1);
    if (settings) header->addWidget(SensorCardUtils::tuneButton(tr("Settings"), settings));
    column->addLayout(header);

    auto* metrics = new QWidget;
    auto* metricColumn = new QVBoxLayout(metrics);
    metricColumn->setContentsMargins(0, 0, 0, 0);
    metricColumn->setSpacing(8);
    const QString distance = sensor.value && std::isfinite(*sensor.value) ? QString::number(*sensor.value, 'f', 1) + QStringLiteral(" cm") : QStringLiteral("—");
    metricColumn->addWidget(new _LegacySensorMetric(tr("Distance"), distance));
    // A volume beyond any whole number of litres is left out, as a missing one is.
    if (const std::optional<qint64> shownLitres = litres ? roundedInt(*litres) : std::nullopt)
        metricColumn->addWidget(new _LegacySensorMetric(tr("Liter"), QLocale().toString(*shownLitres) + QStringLiteral(" L")));
    if (!percent) {
        auto* hint = plainLabel(tr("Please enter reservoir specifications"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        hint->setObjectName(QStringLiteral("reservoirHint"));
        metricColumn->addWidget(hint);
    }
    metricColumn->addStretch(1);
    QSizePolicy stretch(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stretch.setHorizontalStretch(1);
    metrics->setSizePolicy(stretch);
    column->addWidget(SensorCardUtils::leftToRightRow({new WaterLevelGauge(percent, 64, 140, 15, true), metrics}, 14));

    for (const QString& note : notes) {
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(SensorCardUtils::symbol(QStringLiteral("autorenew"), ColorRole::onSurfaceVariant, 16), 0, Qt::AlignTop);
        auto* text = plainLabel(note, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        text->setObjectName(QStringLiteral("note"));
        line->addWidget(text, 1);
        column->addLayout(line);
    }

    auto* card = new AppCard(content, {}, QMargins(14, 12, 14, 12), QMargins(4, 4, 4, 4));
    card->setBorder(QPen(AppTheme::current()[ColorRole::outlineVariant], 1));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}
