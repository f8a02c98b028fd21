#pragma once

// The small parts the workspace draws its bars, sheets and strips from: the feature-menu entry, the
// module avatar with its reachability dot, the current-device card, a filter chip, an edge fade for
// horizontal strips, the drag scrolling that lets the mouse drag lists on the desktop, and the pull
// down that closes a sheet.

#include <QColor>
#include <QGradient>
#include <QPointer>
#include <QImage>
#include <QRegion>
#include <QScrollArea>
#include <QString>
#include <QVariantAnimation>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QHBoxLayout;
class ElidedLabel;
class ScaleDownBox;

// One entry of the current module's feature menu. `needsDevice`: the screen it opens works only
// while the module is reachable.
struct WorkspaceMenuItem {
    QString icon;
    QString title;
    std::function<void()> onTap;
    QString subtitle;
    QColor color;
    bool needsDevice = false;
};

// A rounded square with a circuit-board glyph (tinted when highlighted) and a dot at its bottom-end
// corner: green when reachable, the error colour otherwise.
class WorkspaceDeviceAvatar : public QWidget {
    Q_OBJECT
public:
    WorkspaceDeviceAvatar(bool reachable, double size, bool highlighted, QWidget* parent = nullptr);
    bool reachable() const { return reachable_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool reachable_;
    double size_;
    bool highlighted_;
};

// The current module's card: a "Switch device" button with the avatar, the name, the details and the
// transport chips; with a settings action a divider and a gear. A floating card is translucent
// and outlined (its shadow is the device bar's, see `CachedShadow`); one that does not float is opaque.
class WorkspaceDeviceCard : public QWidget {
    Q_OBJECT
public:
    WorkspaceDeviceCard(QString name, QString details, bool reachable, std::function<void()> onTap, std::function<void()> onSettings,
                        bool floating, QWidget* status, QWidget* parent = nullptr);
    QString name() const { return name_; }
    QString details() const { return details_; }
    QWidget* switcher() const { return switcher_; }
    QWidget* settingsButton() const { return settings_; }
    // The transport chips' holder (null without chips): they take at most this share of the card's width.
    ScaleDownBox* statusBox() const { return statusBox_; }
    static constexpr double kStatusShare = 0.45;
    void tap();
    // New texts in place; a card built without a details line shows none (the caller builds a new card
    // for one).
    void setTexts(const QString& name, const QString& details);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    QString name_, details_;
    std::function<void()> onTap_;
    bool floating_;
    QWidget* switcher_;
    QWidget* settings_ = nullptr;
    ScaleDownBox* statusBox_ = nullptr;
    QPixmap face_;  // the face as last drawn, and what it was drawn for
    QSize faceSize_;
    qreal faceRatio_ = 0;
    QColor faceFill_, faceOutline_;
};

// A compact choice chip: filled with a bold label when selected, outlined otherwise. A tap always
// runs `onTap`; the chip never changes its own selection.
class WorkspaceFilterChip : public QWidget {
    Q_OBJECT
public:
    WorkspaceFilterChip(QString label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return label_; }
    // A new label (the same choice in another language).
    void setLabel(const QString& label);
    bool isSelected() const { return selected_; }
    void tap();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString label_;
    bool selected_;
    std::function<void()> onTap_;
};

// Lets a mouse (left button) or a finger drag `area` along: a press that moves past the drag
// distance scrolls it and never clicks what it began on; one that does not is a click, at once.
namespace WorkspaceDragScroll {
void enable(QAbstractScrollArea* area);
}

// A horizontal strip that fades whichever edge has more content beyond it (mirrored right to left).
class WorkspaceScrollFade : public QScrollArea {
    Q_OBJECT
public:
    explicit WorkspaceScrollFade(QWidget* strip, QWidget* parent = nullptr);
    bool hiddenBefore() const { return hiddenBefore_; }
    bool hiddenAfter() const { return hiddenAfter_; }
    // Whether an edge is faded now.
    bool fadeShown() const;
    // The fraction of the width each faded edge takes: 28 / width, at most 0.5.
    static double fadeFraction(double width);
    // The fade's gradient from the left edge (0) to the right (1) as a mask: opaque where the strip
    // shows, clear at an edge with content hidden beyond it.
    static QGradientStops maskStops(double width, Qt::LayoutDirection direction, bool hiddenBefore, bool hiddenAfter);
    void _update();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // While an edge is faded the strip and everything in it do not paint on screen: their paint asks
    // for a new picture of the strip, which the veil draws through the mask.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Veil;
    void watch(QWidget* widget);
    // The parts of the strip that asked to repaint (`dirty_`) drawn again into `content_`; the veil
    // redraws them when the picture changed.
    void _takePicture();

    Veil* veil_;
    bool hiddenBefore_ = false;
    bool hiddenAfter_ = false;
    QImage content_;           // the strip as it last drew itself, unmasked; none while nothing is faded
    bool painting_ = false;    // the strip is drawing into `content_`
    bool pictureDue_ = false;  // a new picture is asked for
    QRegion dirty_;            // in the strip's coordinates
};

// The speed of a drag along one axis at its release, in px/s, from the events' own times: that of its
// last stretch; a release where the last move ended keeps it, unless the pointer rested there 40 ms
// or more, which stops it.
class WorkspaceDragSpeed {
public:
    void start(double at, quint64 time);
    void move(double at, quint64 time);
    double release(double at, quint64 time);
    double speed() const { return speed_; }

private:
    double last_ = 0;
    quint64 time_ = 0;
    double speed_ = 0;
};

// Pulls a bottom sheet down to close it by its list, and drags the list with every pointer kind. A
// downward drag that starts while the list is at its top (or reaches the top and goes on down) moves
// the sheet with the pointer instead of the list; released faster than 700 px/s downward or past
// 0.3 x the sheet's height, the sheet closes (`close`), otherwise it springs back in 200 ms, and the
// list does not fling after a pull. Every other drag scrolls the list and flings as the platform's
// scroller does. A drag never counts as a click on the list's rows.
class WorkspacePullDownToClose : public QObject {
    Q_OBJECT
public:
    WorkspacePullDownToClose(QAbstractScrollArea* list, QWidget* sheet, double height, std::function<void()> close);

    static bool closes(double offset, double downwardSpeed, double height) { return downwardSpeed > 700 || offset > 0.3 * height; }
    // How far the sheet is pulled down now.
    double offset() const { return offset_; }
    // The sheet, not the list, follows the pointer; the last release ended a pull.
    bool dragging() const { return dragging_; }
    bool released() const { return released_; }
    // The spring back of the last pull released short of closing (null when none ran).
    QVariantAnimation* springBack() const { return spring_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool atTop() const;
    void down(QPointF at, quint64 time);
    bool move(QPointF at, quint64 time);
    bool up(QPointF at, quint64 time);
    void placeSheet();

    QAbstractScrollArea* list_;
    QObject* viewport_;
    QPointer<QWidget> sheet_;
    double height_;
    std::function<void()> close_;
    double offset_ = 0;
    bool dragging_ = false;
    bool released_ = false;
    bool tracking_ = false;
    bool moved_ = false;     // past the slop: a drag, not a click
    QPointF pressedAt_;
    double lastY_ = 0;
    WorkspaceDragSpeed speed_;  // downward positive
    int restY_ = 0;          // the sheet's place when not pulled
    QPointer<QVariantAnimation> spring_;
};

// A horizontal row of widgets `spacing` apart, as the strips hold them.
QWidget* workspaceRow(const QList<QWidget*>& items, int spacing);
