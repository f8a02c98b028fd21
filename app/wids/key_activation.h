#pragma once

// The desktop keyboard for widgets that act on a click. `enableKeyActivation` makes such a widget a
// stop of the Tab chain and runs its action on Space, Enter or Return. While any control holds the
// focus that the keyboard gave it (a button, a widget enabled here, any other widget in the Tab chain
// that does not draw its focus itself), a ring around it shows where the focus is; a focused button
// also runs on Enter and Return, as on Space.

#include <QStringList>
#include <QWidget>

#include <functional>

// Tab reaches `target`; Space, Enter and Return run `onActivate`. The ring follows the widget's
// corners of `radius`. Calling it again replaces the action.
void enableKeyActivation(QWidget* target, std::function<void()> onActivate, qreal radius = 12);
// `target` leaves the Tab chain and stops reacting to the keys.
void disableKeyActivation(QWidget* target);
// `target` draws its keyboard focus itself (or is a frame that only keeps the focus for its keys): the
// ring is not drawn over it. Every other control that the keyboard focuses shows the ring, but the
// text fields, whose style sheet draws a focused border.
void drawsOwnFocus(QWidget* target);

// Where the keyboard focus stands below a root: the path from the root down to the focused widget (a
// name where the widget has one, else its place among its parent's widgets) and whether the keyboard
// gave it. A page that draws its content again takes the place before and gives the focus back after,
// to the widget at the same place in the new content, so the keys go on where they were.
class FocusPlace {
public:
    // The place of the focused widget below `root`; empty when the focus is elsewhere.
    static FocusPlace of(const QWidget* root);
    bool isEmpty() const { return path_.isEmpty(); }
    // Focuses the widget at the same place below `root`, with the ring when the keyboard had given it.
    // Returns whether there was one.
    bool restore(QWidget* root) const;

private:
    QStringList path_;
    bool keyboard_ = false;
};

// The ring drawn over the focused control (a child of it, transparent to the mouse).
class FocusRing : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget* target);
    // Watches the whole application for keyboard focus (once; later calls do nothing).
    static void installWatcher();
    // The ring shown now on `target`, or null.
    static FocusRing* on(const QWidget* target);

protected:
    void paintEvent(QPaintEvent* event) override;
};
