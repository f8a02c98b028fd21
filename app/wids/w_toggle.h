#pragma once

// A switch row of a form: a bool field under its name, shown as a Wtile with a switch at its end.

#include "wids/app_form.h"

#include <QAbstractButton>
#include <QMargins>

#include <functional>
#include <optional>

class Wtile;

// The switch itself: a rounded track with a knob, on at the end side.
class WSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit WSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {52, 32}; }
    // Draws the whole switch faded to `opacity` (a busy switch under its spinner), as one picture, so
    // the knob does not show the track through it. A painted fade, not a graphics effect: the spinner's
    // frames would otherwise draw the switch through an offscreen picture each time.
    void setFade(double opacity);
    double fade() const { return fade_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintSwitch(QPainter& painter);
    double fade_ = 1.0;
};

class WToggle : public AppFormField {
    Q_OBJECT
public:
    // `initialValue` none: the switch shows off and the form holds no value until it is moved.
    // `contentPadding` is start, top, end, bottom.
    WToggle(std::optional<bool> initialValue, const QString& name, QWidget* title,
            QMargins contentPadding = QMargins(16, 0, 12, 0), std::function<void(bool)> onChanged = {},
            std::function<QVariant(bool)> valueTransformer = {}, QWidget* parent = nullptr);
    // A title given as plain text.
    WToggle(std::optional<bool> initialValue, const QString& name, const QString& title,
            QMargins contentPadding = QMargins(16, 0, 12, 0), std::function<void(bool)> onChanged = {},
            std::function<QVariant(bool)> valueTransformer = {}, QWidget* parent = nullptr);

    WSwitch* switchButton() const { return switch_; }
    Wtile* tile() const { return tile_; }

    std::optional<QVariant> value() const override;
    std::optional<QVariant> formValue() const override;
    void reset() override;
    void setFieldEnabled(bool enabled) override;

private:
    std::optional<bool> initial_;
    std::optional<bool> value_;
    std::function<void(bool)> onChanged_;
    std::function<QVariant(bool)> transformer_;
    WSwitch* switch_;
    Wtile* tile_;
};
