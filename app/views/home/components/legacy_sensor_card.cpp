/*
 * Builds the whole card once, in the constructor, from a single sensor reading. percentOf and
 * litresOf derive the two figures, and whether each has a value decides if the litres row or the
 * hint is made at all. There is no setter for a new reading, so fresh data needs a new card. Words
 * that depend on the language are registered in texts_, which changeEvent applies again; the
 * distance and the notes are fixed strings.
 */
#include "views/home/components/legacy_sensor_card.h"

#include "platform/checked_number.h"
#include "theme/app_theme.h"
#include "views/qelvo/module_qelvo.h"
#include "views/qelvo/water_level_gauge.h"
#include "views/home/components/sensor_card.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"

#include <QEvent>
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
    label_ = new ElidedLabel(label, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
    label_->setObjectName(QStringLiteral("metricLabel"));
    value_ = new ElidedLabel(valueText, TextStyles::titleLarge, QFont::Bold, ColorRole::primary, true);
    value_->setObjectName(QStringLiteral("metricValue"));
    column->addWidget(label_);
    column->addWidget(value_);
}

// std::clamp would pass a NaN through unchanged, so a figure that is not finite becomes none
// first. Out-of-range figures are pulled to the nearest end: 130 gives 100 and -5 gives 0.
std::optional<double> LegacySensorCard::percentOf(const ModuleSensorV0& sensor) {
    const std::optional<double> percent = ModuleQELvo::getQELvosorPercent(sensor);
    if (!percent || !std::isfinite(*percent)) return std::nullopt;
    return std::clamp(*percent, 0.0, 100.0);
}

// Starts from the clamped percentage, so a reading above the upper limit cannot give more litres
// than the tank holds. With 75 percent and a volume of 200 the result is 75 / 100 * 200 = 150.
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
    auto* title = new ElidedLabel(QString(), TextStyles::titleMedium, QFont::Bold, ColorRole::onSurface);
    title->setObjectName(QStringLiteral("title"));
    texts_.text(title, [] { return tr("Reservoir sensor"); });
    header->addWidget(title, 1);
    if (settings) {
        QWidget* tune = SensorCardUtils::tuneButton(tr("Settings"), settings);
        // A tooltip can be taken for rich text, so the translated word is escaped there; the
        // accessible name is plain text and goes in as it is.
        texts_.with(tune, [](QWidget* button) {
            button->setToolTip(tr("Settings").toHtmlEscaped());
            button->setAccessibleName(tr("Settings"));
        });
        header->addWidget(tune);
    }
    column->addLayout(header);

    auto* metrics = new QWidget;
    auto* metricColumn = new QVBoxLayout(metrics);
    metricColumn->setContentsMargins(0, 0, 0, 0);
    metricColumn->setSpacing(8);
    // A missing, NaN or infinite distance shows as a dash, and 42.26 shows as "42.3 cm".
    // QString::number ignores the locale, unlike the litres below.
    const QString distance = sensor.value && std::isfinite(*sensor.value) ? QString::number(*sensor.value, 'f', 1) + QStringLiteral(" cm") : QStringLiteral("—");
    auto* distanceMetric = new _LegacySensorMetric(tr("Distance"), distance);
    texts_.text(distanceMetric->label(), [] { return tr("Distance"); });
    metricColumn->addWidget(distanceMetric);
    // A volume beyond any whole number of litres is left out, as a missing one is.
    if (const std::optional<qint64> shownLitres = litres ? roundedInt(*litres) : std::nullopt) {
        auto* litresMetric = new _LegacySensorMetric(tr("Liter"), QString());
        texts_.text(litresMetric->label(), [] { return tr("Liter"); });
        // The number is captured rather than its text, so the digit grouping follows the default
        // locale again when the setter is applied after a change of language.
        texts_.text(litresMetric->value(), [count = *shownLitres] { return QLocale().toString(count) + QStringLiteral(" L"); });
        metricColumn->addWidget(litresMetric);
    }
    // This asks for the percentage, not the litres: a sensor with a percentage but no volume shows
    // neither the litres nor the hint.
    if (!percent) {
        auto* hint = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant);
        hint->setObjectName(QStringLiteral("reservoirHint"));
        texts_.text(hint, [] { return tr("Please enter reservoir specifications"); });
        metricColumn->addWidget(hint);
    }
    metricColumn->addStretch(1);
    // The row call below passes no stretch factors, so the metrics carry theirs in the size policy
    // to claim the width beside the gauge.
    QSizePolicy stretch(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stretch.setHorizontalStretch(1);
    metrics->setSizePolicy(stretch);
    // The gauge receives the optional itself, so an unknown level reaches it as none and not as 0,
    // which would mean an empty tank.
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

void LegacySensorCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}
