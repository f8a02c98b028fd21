#pragma once

// The painted drawings of the level sensor's installation: the live tank diagram (a cross-section of
// the tank with the sensor on top, the live distance D to the liquid, the full and empty distances F
// and E as dimension marks, a moving liquid surface and the beam), and the small routines every
// install drawing shares. Drawings are never mirrored and their texts run left to right.

#include "theme/color_scheme.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QRectF>
#include <QStaticText>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace QelvoDraw {

// The theme's colour of `role`, or of `fallback` where the theme has none.
QColor role(ColorRole role, ColorRole fallback);
// A distance as the install screens write it: "0.00" in en_US, whatever the app's language.
QString meters(double value);

// Dashes of 3.5 px, one every 7 px, the last one cut at `to`; nothing for a zero length.
void dashed(QPainter& p, QPointF from, QPointF to);
// A vertical line from (x, 10) to (x, y), with open arrowheads at both ends when it is 8 px or longer.
void dimension(QPainter& p, double x, double y);
// A horizontal line at y = 48 from a to b with the same arrowheads.
void hDimension(QPainter& p, double a, double b);
// `rect` with its corners rounded by 0.22 × its shorter side.
QPainterPath tankShape(const QRectF& rect);
// A 48 px wave with a faster, smaller ripple, from left to right at about y.
QPolygonF wave(double left, double right, double y, double phase = 0);
// The wave continued down to the tank's bottom, clipped to the tank, filled and its line stroked.
void water(QPainter& p, const QRectF& tank, double y, double phase = 0);
// A 16 × 16 rounded square centred 1 px below `point`.
void sensor(QPainter& p, QPointF point, const QColor& colour);
// A ringed check mark (good) or cross.
void badge(QPainter& p, QPointF centre, bool good, const QColor& colour);

}  // namespace QelvoDraw

// Laid-out texts by (text, font, colour). Emptied whole once it holds 32 or more at the start of a
// paint; no single entry is ever evicted.
class QelvoTextCache {
public:
    const QStaticText& get(const QString& text, const QFont& font, const QColor& colour);
    // Empties the cache when it holds more than 31 entries.
    void trim();
    void clear() { entries_.clear(); }
    int size() const { return int(entries_.size()); }

private:
    struct Entry {
        QStaticText text;
    };
    QHash<QString, Entry> entries_;
};

class LiveTankDiagram : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        std::optional<double> distanceM;  // D
        std::optional<double> fullM;      // F; not above 0 counts as absent
        std::optional<double> emptyM;     // E; likewise
        bool near = false;
        std::function<void(bool isFull)> onEditLimit;
        std::optional<QString> levelText;
        std::optional<QString> volumeText;
    };

    explicit LiveTankDiagram(Inputs inputs, QWidget* parent = nullptr);
    ~LiveTankDiagram() override;

    void setInputs(Inputs inputs);
    const Inputs& inputs() const { return inputs_; }

    // The depth that maps to the tank bottom, and where a distance stands in a drawing `height` tall.
    static double scaleM(std::optional<double> d, std::optional<double> f, std::optional<double> e);
    static double yOf(double v, double scale, double height);

    // One dimension mark as drawn: its column index (0 E, 1 D, 2 F), letter, depth and value text.
    struct Mark {
        int index = 0;
        QString letter;
        double valueM = 0;
        QString text;
    };
    QList<Mark> marks() const;

    // The F and E boxes as last painted; which one a click at `p` opens (true F, false E).
    std::optional<QRectF> fullBox() const { return fullBox_; }
    std::optional<QRectF> emptyBox() const { return emptyBox_; }
    std::optional<bool> hitTest(QPointF p) const;

    double phase() const { return phase_; }
    // The wave moves only while the diagram can be seen and the desktop wants animations.
    bool animating() const;
    QelvoTextCache& textCache() { return cache_; }

    QSize sizeHint() const override { return {340, 190}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void followAnimationSetting(bool run);
    std::optional<double> full() const;
    std::optional<double> empty() const;
    bool editable() const { return bool(inputs_.onEditLimit); }

    Inputs inputs_;
    QVariantAnimation* wave_;
    double phase_ = 0;
    QelvoTextCache cache_;
    std::optional<QRectF> fullBox_;
    std::optional<QRectF> emptyBox_;
    std::optional<bool> focused_;  // the box the keyboard is on (true F, false E)
};
