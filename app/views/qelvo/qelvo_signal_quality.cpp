/*
 * Turns a sensor's state and the module's reachability into one text and an optional percent,
 * drawn as a row with a thin bar. The choice is made in the static shownFor, which touches no
 * widget, and redraw applies it. The constructor, setSensor and a language change all end in
 * redraw, which reads the kept sensor_ and live_.
 */
#include "views/qelvo/qelvo_signal_quality.h"

#include "l10n/local_number.h"
#include "services/qelvo_findings.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

QelvoSignalQuality::Shown QelvoSignalQuality::shownFor(const std::optional<SensorVM1>& sensor, bool live) {
    const std::optional<SensorState2> state = sensor ? sensor->state : std::nullopt;
    // NotFound passes here, but only a percent can come of it: the words further down need status
    // OK.
    const bool usable = live && state && state->conRemote != SensorState_ConnectionQuality::sensorStateConnectionQuality0 &&
                        (state->status == SensorState_Status::sensorStateStatusOK || state->status == SensorState_Status::sensorStateStatusNotFound);
    const std::optional<int> percent = usable ? qelvoQualityPercent(sensor) : std::nullopt;
    if (percent) return {percent, localPercent(*percent)};
    const QString none = QStringLiteral("—");
    // The order matters: usable implies a sensor with a state, so neither is dereferenced when
    // empty. A sensor that has qr but gave no percent gets the dash, not a word.
    if (!usable || sensor->qr || state->status != SensorState_Status::sensorStateStatusOK) return {std::nullopt, none};
    switch (state->conLocal.value()) {
    case 0:
    case 1: return {std::nullopt, tr("Low")};
    case 2: return {std::nullopt, tr("Fair")};
    case 3: return {std::nullopt, tr("Good")};
    default: return {std::nullopt, none};
    }
}

QelvoSignalQuality::QelvoSignalQuality(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("qelvoSignalQuality"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    title_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, true);
    value_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::DemiBold, std::nullopt, false);
    value_->setObjectName(QStringLiteral("qualityValue"));
    value_->setLayoutDirection(Qt::LeftToRight);
    row->addWidget(title_, 1);
    row->addWidget(value_, 0, Qt::AlignTrailing | Qt::AlignVCenter);
    column->addLayout(row);
    bar_ = new QProgressBar;
    bar_->setObjectName(QStringLiteral("qualityBar"));
    bar_->setRange(0, 1000);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(4);
    column->addWidget(bar_);
    redraw();
}

double QelvoSignalQuality::barFraction() const { return double(bar_->value()) / bar_->maximum(); }

void QelvoSignalQuality::setSensor(const std::optional<SensorVM1>& sensor, bool live) {
    sensor_ = sensor;
    live_ = live;
    redraw();
}

void QelvoSignalQuality::changeEvent(QEvent* event) {
    // The word was translated when shownFor ran, so it has to be chosen again.
    if (event->type() == QEvent::LanguageChange) redraw();
    QWidget::changeEvent(event);
}

void QelvoSignalQuality::redraw() {
    const Shown shown = shownFor(sensor_, live_);
    title_->setText(tr("Signal quality"));
    value_->setText(shown.text);
    bar_->setVisible(shown.percent.has_value());
    // The bar counts tenths of a percent: 73 becomes 730 of 1000, and barFraction gives 0.73. With
    // no percent the hidden bar returns to 0, so barFraction reports no stale fill.
    bar_->setValue(shown.percent ? *shown.percent * 10 : 0);
    bar_->setAccessibleName(tr("Signal quality"));
}
