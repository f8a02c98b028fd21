#pragma once

// The small parts the workspace draws its bars, sheets and strips from: the feature-menu entry, the
// module avatar with its reachability dot, the current-device card, a filter chip, an edge fade for
// horizontal strips, and the drag scrolling that lets the mouse drag lists on the desktop.

#include <QColor>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QHBoxLayout;
class ElidedLabel;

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
// transport chips; with a settings action a divider and a gear. A floating card is translucent,
// outlined and shadowed; one that does not float is opaque.
class WorkspaceDeviceCard : public QWidget {
    Q_OBJECT
public:
    WorkspaceDeviceCard(QString name, QString details, bool reachable, std::function<void()> onTap, std::function<void()> onSettings,
                        bool floating, QWidget* status, QWidget* parent = nullptr);
    QString name() const { return name_; }
    QString details() const { return details_; }
    QWidget* switcher() const { return switcher_; }
    QWidget* settingsButton() const { return settings_; }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString name_, details_;
    std::function<void()> onTap_;
    bool floating_;
    QWidget* switcher_;
    QWidget* settings_ = nullptr;
};

// A compact choice chip: filled with a bold label when selected, outlined otherwise. A tap always
// runs `onTap`; the chip never changes its own selection.
class WorkspaceFilterChip : public QWidget {
    Q_OBJECT
public:
    WorkspaceFilterChip(QString label, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    QString label() const { return label_; }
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

// Lets every pointer kind drag the lists inside `area`: the mouse (left button) scrolls by dragging,
// touch as usual.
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
    // The fraction of the width each faded edge takes: 28 / width, at most 0.5.
    static double fadeFraction(double width);
    void _update();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class Veil;
    Veil* veil_;
    bool hiddenBefore_ = false;
    bool hiddenAfter_ = false;
};

// A horizontal row of widgets `spacing` apart, as the strips hold them.
QWidget* workspaceRow(const QList<QWidget*>& items, int spacing);
