#pragma once

// The small animated tank of the water-level cards: the liquid rises to the fill percent with a moving
// surface, sloshes when the level changes, carries tick marks at a quarter, half and three quarters,
// and the rounded percent is written over it. A level at or below the low mark is amber, else blue.
// The surface moves on the screens' 83 ms frame beat (FrameBeat) while the gauge can be seen (shown, in a window
// that is not minimised, not scrolled away) and the desktop does not ask for animations off; the fill
// and the slosh are Qt animations. What stays still between frames (the card's face, the tank's body,
// the marks, the glass, the outline, the percent and its halo) is kept in two pictures, below and
// above the liquid, per size, pixel ratio, theme and value: a frame draws the liquid alone.

#include "platform/clock.h"
#include "theme/color_scheme.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QLabel;
class QPainter;
class QVariantAnimation;

// The colours of one drawing.
struct TankColors {
    QColor liquidTop, liquidBottom, surfaceLine, body, inner, outline, ticks;
    static TankColors of(const ColorScheme& scheme, bool low);
};

// What one frame draws, and how; pure, so tests and the benchmark call it directly.
namespace TankPainter {

struct Frame {
    double fraction = 0;   // the animated fill, 0 to 1
    bool hasValue = false;
    TankColors colors;
    double sloshT = 1;     // the slosh's value, 0 just after a level change to 1 at rest
    double flowPhase = 0;  // position in the 5 s flow cycle, 0 to 1
};

// The wave's height: 4.2 just after a level change, falling to 1.6 at rest.
double amplitude(double sloshT);
// The wave's phase from the flow cycle and the slosh.
double phase(double flowPhase, double sloshT);
// One liquid surface across `rect` (left to right) around the height `base`: a polyline with a point
// every 2 pixels, 1.5 waves across the width.
QPainterPath _surface(const QRectF& rect, double base, double amplitude, double phase);
// The whole drawing, in three layers from the bottom: the tank's body, the liquid, and the marks, glass
// and outline. `exposed` is the part of the canvas the painter is already clipped to (the whole when empty).
void paint(QPainter& painter, const QSizeF& size, const Frame& frame);
void paintBody(QPainter& painter, const QSizeF& size, const Frame& frame);
void paintLiquid(QPainter& painter, const QSizeF& size, const Frame& frame, const QRectF& exposed = {});
void paintMarks(QPainter& painter, const QSizeF& size, const Frame& frame);

}  // namespace TankPainter

class WaterLevelGauge : public QWidget {
    Q_OBJECT
public:
    WaterLevelGauge(std::optional<double> percent, double width, double height, double lowPercent, bool animateFlow,
                    QWidget* parent = nullptr);
    ~WaterLevelGauge() override;

    // A new level: the fill moves there over 450 ms; a change of a whole point or more sloshes.
    void setPercent(std::optional<double> percent);

    std::optional<double> percent() const { return percent_; }
    bool hasValue() const;
    bool isLow() const;
    QString text() const;
    QLabel* textLabel() const { return text_; }
    double fraction() const { return fraction_; }
    double sloshValue() const { return sloshT_; }
    bool isSloshRunning() const;
    bool isFlowRunning() const { return flowTimer_.isActive(); }
    double flowPhase() const { return flowPhase_; }
    TankPainter::Frame frame() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level() const;
    void _slosh();
    void _updateFlow();
    bool updateSurface();  // whether a frame was asked for
    void restyle();
    void drawStillLayers(qreal ratio, const std::optional<QColor>& face);

    std::optional<double> percent_;
    double lowPercent_;
    bool animateFlow_;
    double fraction_ = 0;
    double sloshT_ = 1;
    double flowPhase_ = 0;
    QVariantAnimation* fill_;
    QVariantAnimation* slosh_ = nullptr;  // made on first use
    ClockTimer flowTimer_;
    std::chrono::microseconds flowStart_{0};    // the flow clock's start, while it runs
    std::chrono::microseconds flowElapsed_{0};  // what it had counted when it stopped
    class ShownGate* gate_ = nullptr;
    QLabel* text_;
    // The still layers below and above the liquid, kept until the text, colours, size, pixel ratio or
    // the face behind change.
    QPixmap under_;
    QPixmap over_;
    std::optional<QColor> layersFace_;
};
