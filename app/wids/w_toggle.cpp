/*
 * Paints a switch by hand and wraps it, inside a row, as a form field with an optional bool value.
 * A flip of the switch stores the value first, then calls the caller's callback, then notifies the
 * form. A reset goes round that path, so it puts back the initial value without either call.
 */
#include "wids/w_toggle.h"

#include "theme/app_theme.h"
#include "wids/w_tile.h"

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

WSwitch::WSwitch(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("wSwitch"));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void WSwitch::setFade(double opacity) {
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == fade_) return;
    fade_ = opacity;
    update();
}

void WSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // At full opacity the switch is painted straight onto the widget, with no layer in between.
    if (fade_ >= 1.0) return paintSwitch(painter);
    const qreal ratio = devicePixelRatioF();
    // The layer is sized in device pixels to stay sharp: at a ratio of 1.5, 52 by 32 becomes 78 by
    // 48.
    QImage layer((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter onLayer(&layer);
        paintSwitch(onLayer);
    }
    // paintSwitch sets the opacity of its painter itself, so the fade has to be applied to the
    // finished layer. A disabled switch at fade 0.5 ends up at 0.38 × 0.5 = 0.19.
    painter.setOpacity(fade_);
    painter.drawImage(QPoint(0, 0), layer);
}

void WSwitch::paintSwitch(QPainter& painter) {
    const ColorScheme& s = AppTheme::current();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const bool on = isChecked();
    double opacity = isEnabled() ? 1.0 : 0.38;
    painter.setOpacity(opacity);
    painter.setPen(on ? Qt::NoPen : QPen(s[ColorRole::outline], 2));
    painter.setBrush(on ? s[ColorRole::primary] : s[ColorRole::surfaceContainerHighest]);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), track.height() / 2, track.height() / 2);
    const double knob = on ? 24 : 16;
    // On sits at the end edge: right, or left in right-to-left languages.
    const bool atRight = on != (layoutDirection() == Qt::RightToLeft);
    // For the 52 by 32 widget the track runs from 1 to 51 and is 30 high, so the knob's centre is
    // at 36 on the right or 16 on the left.
    const double cx = atRight ? track.right() - track.height() / 2 : track.left() + track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? s[ColorRole::onPrimary] : s[ColorRole::outline]);
    painter.drawEllipse(QPointF(cx, track.center().y()), knob / 2, knob / 2);
}

WToggle::WToggle(std::optional<bool> initialValue, const QString& name, QWidget* title, QMargins contentPadding,
                 std::function<void(bool)> onChanged, std::function<QVariant(bool)> valueTransformer, QWidget* parent)
    : AppFormField(name, parent), initial_(initialValue), value_(initialValue), onChanged_(std::move(onChanged)),
      transformer_(std::move(valueTransformer)), switch_(new WSwitch) {
    setObjectName(QStringLiteral("wToggle"));
    // Set before the signal is connected, so the initial value does not reach onChanged.
    switch_->setChecked(value_.value_or(false));
    tile_ = new Wtile(title, switch_, contentPadding, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tile_);
    connect(switch_, &QAbstractButton::toggled, this, [this](bool on) {
        value_ = on;
        if (onChanged_) onChanged_(on);
        notifyChanged();
    });
}

WToggle::WToggle(std::optional<bool> initialValue, const QString& name, const QString& title, QMargins contentPadding,
                 std::function<void(bool)> onChanged, std::function<QVariant(bool)> valueTransformer, QWidget* parent)
    : WToggle(initialValue, name, Wtile::textTitle(title), contentPadding, std::move(onChanged), std::move(valueTransformer), parent) {}

std::optional<QVariant> WToggle::value() const {
    if (!value_) return std::nullopt;
    return QVariant(*value_);
}

// With no value yet the transformer is not called; otherwise its result, if one was given,
// replaces the plain bool.
std::optional<QVariant> WToggle::formValue() const {
    if (!value_) return std::nullopt;
    return transformer_ ? transformer_(*value_) : QVariant(*value_);
}

void WToggle::reset() {
    // With signals on, moving the switch would run the toggled handler, which calls onChanged and
    // notifies the form. The value is set by hand because the switch cannot show "none": an
    // initial none gives an off switch and no value.
    const QSignalBlocker quiet(switch_);
    switch_->setChecked(initial_.value_or(false));
    value_ = initial_;
    switch_->update();
}

void WToggle::setFieldEnabled(bool enabled) {
    AppFormField::setFieldEnabled(enabled);
    switch_->setEnabled(enabled);
}
