#pragma once

// When letting go of the mouse runs a widget's tap: the left button, let go inside the widget. A right
// or middle click is no tap (a right click stands for a long press and opens menus), and neither is a
// press dragged off the widget before it is let go.

#include <QMouseEvent>
#include <QWidget>

inline bool isTapRelease(const QWidget& widget, const QMouseEvent& event) {
    return event.button() == Qt::LeftButton && widget.rect().contains(event.position().toPoint());
}
