#pragma once

// The desktop keyboard for widgets that act on a click. `enableKeyActivation` makes such a widget a
// stop of the Tab chain and runs its action on Space, Enter or Return. While any control holds the
// focus that the keyboard gave it (a button, or a widget enabled here), a ring around it shows where
// the focus is; a focused button also runs on Enter and Return, as on Space.

#include <QWidget>

#include <functional>

// Tab reaches `target`; Space, Enter and Return run `onActivate`. The ring follows the widget's
// corners of `radius`. Calling it again replaces the action.
void enableKeyActivation(QWidget* target, std::function<void()> onActivate, qreal radius = 12);
// `target` leaves the Tab chain and stops reacting to the keys.
void disableKeyActivation(QWidget* target);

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
