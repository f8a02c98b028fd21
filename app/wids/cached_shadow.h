#pragma once

// A soft shadow under a rounded widget, drawn from a picture made once per size and look. A graphics
// effect on the widget itself blurs the whole widget again whenever anything under it repaints, so a
// card floating over an animated gauge cost a blur at every frame of the gauge; this shadow is a
// sibling drawn below the widget, and a repaint under it only copies the kept picture's part.
//
// The shadow lives in `host` (an ancestor of the target with room around it for the blur), follows the
// target's place and size, and never takes a mouse event.
//
// The pictures are shared: one per box size, corner, blur, colour (its opacity is applied as it is
// drawn) and pixel ratio, kept for every shadow of the process in a small bounded cache. A row of tiles
// of one size blurs once, and a tile whose emphasis animates between two looks blurs each step once.

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class CachedShadow : public QWidget {
    Q_OBJECT
public:
    struct Look {
        qreal radius = 20;     // the target's corner radius
        int blur = 18;         // how far the shadow fades out, in pixels
        QPoint offset{0, 4};
        QColor colour{0, 0, 0, 60};
        bool operator==(const Look&) const = default;
    };

    // Where the shadow lies among host's children: below all of them, or right below the target's
    // branch (where other children of host, such as a page, lie under the target).
    enum class Stack { bottom, belowTarget };

    // Puts a shadow under target, inside host. The shadow is a child of host and goes with it.
    static CachedShadow* under(QWidget* target, QWidget* host, Look look, Stack stack = Stack::bottom);

    // A new look (an emphasis that grows, a change of theme): the picture is made again once.
    void setLook(Look look);

    // The shadow of a box of this size: the box's rounded shape blurred, the blur's width around it.
    static QImage picture(QSize box, const Look& look, qreal devicePixelRatio);
    // picture() in the look's colour at full opacity, from the shared cache; counts the pictures made.
    static QPixmap sharedPicture(QSize box, const Look& look, qreal devicePixelRatio);
    static int picturesMade();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    CachedShadow(QWidget* target, QWidget* host, Look look, Stack stack);
    void follow();

    QPointer<QWidget> target_;
    Look look_;
    Stack stack_;
    QPixmap kept_;  // the shared picture for keptFor_, keptRatio_ and keptLook_ (opacity aside)
    QSize keptFor_;
    qreal keptRatio_ = 0;
    Look keptLook_;
};
