#pragma once

// A box with rounded corners, filled with a colour of the current theme and, when asked, edged with a
// line 1 thick. The colours are taken from the theme at each paint, so the box follows a change of
// theme.

#include "theme/color_scheme.h"

#include <QWidget>

#include <functional>

class RoundedBox : public QWidget {
    Q_OBJECT
public:
    using Colour = std::function<QColor(const ColorScheme&)>;
    RoundedBox(qreal radius, Colour fill, Colour edge = {}, QWidget* parent = nullptr);

    // The fill of one theme role.
    static Colour role(ColorRole role, double opacity = 1.0);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal radius_;
    Colour fill_;
    Colour edge_;
};
