#pragma once

// Holds one widget at its own size while that fits in the width the box may take, and otherwise
// shows it scaled down as a whole, keeping its proportions, to exactly that width; it never enlarges
// it. The content sits at the box's end edge (mirrored right to left), centred across.
//
// Widgets cannot be scaled, so a scaled child is kept laid out at its own size just outside the box
// (clipped away, still in the widget tree for its updates and for screen readers) and the box draws it
// through a scaled painter. The child tells of a change by its geometry or layout (a row rebuilt, a
// size changed): the box then measures and draws it again. A scaled child takes no pointer events.

#include <QPointer>
#include <QWidget>

class ScaleDownBox : public QWidget {
    Q_OBJECT
public:
    explicit ScaleDownBox(QWidget* child, QWidget* parent = nullptr);

    // The width the box may take; negative: no limit.
    void setMaxWidth(int width);
    int maxWidth() const { return maxWidth_; }
    // 1 while the child fits, else the factor it is drawn at: that of the width the box may take, or of
    // less when its row gives it less.
    double scale() const { return scale_; }
    QWidget* child() const { return child_; }
    // Where the child is drawn in the box, at its drawn size.
    QRect drawnRect() const;

    QSize sizeHint() const override { return hint_; }
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    void fit();

    QPointer<QWidget> child_;
    int maxWidth_ = -1;
    double scale_ = 1;
    QSize natural_;
    QSize hint_;
};
