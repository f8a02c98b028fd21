#pragma once

#include "theme/color_scheme.h"

#include <QWidget>

// Dims the widget it lies on as if that widget were drawn at `opacity`: a veil of the colour behind
// the widget (`behind`, the page surface unless said) at 1 - opacity over it, following its size and
// passing every mouse event through. Over that colour the result is the same as an opacity of the widget. It stands in for a
// graphics opacity effect, which would draw the widget's subtree through one offscreen picture and lose
// whatever inside carries a graphics effect of its own (a tile's shadow, another veil).
class VeilOverlay : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity)
public:
    explicit VeilOverlay(QWidget* over, double opacity = 1.0, ColorRole behind = ColorRole::surface);
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();
    double opacity_;
    ColorRole behind_;
};
