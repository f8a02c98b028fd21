#pragma once

// Whether a widget can be seen, for the loops that animate it: open while the widget is shown, its
// window is neither hidden nor minimised and (when asked) the desktop wants animations; closed while
// a tick of the loop finds nothing of the widget on screen (scrolled away, clipped by its parent),
// until the widget is painted again. `onChange` is called with the new state at each change. Owned
// by the widget.
//
// runOnFirstShow runs a piece of work once, the first time a widget is shown: a screen starts its loading
// there rather than while it is being built.
//
// runWhileShown ties a looping Qt animation to such a gate: it runs while the gate is open and stops
// otherwise, so nothing ticks for a widget nobody sees.
//
// FrameBeat is the one beat of the endless ambient loops (a water gauge's flowing surface, the siren
// banner's pulse): a tick every 83 ms of the app clock while anyone listens, so that the frames of all
// of them fall into one paint of the window, about twelve a second, rather than each painting on a timer
// of its own or at the display's rate.

#include "platform/clock.h"

#include <QObject>

#include <chrono>
#include <functional>

class QAbstractAnimation;
class QWidget;
class WindowReturnWatch;
namespace detail_shown_gate {
class BeatHub;
}

class ShownGate : public QObject {
public:
    enum class Motion { follows, ignores };

    ShownGate(QWidget* widget, std::function<void(bool)> onChange, Motion motion = Motion::follows);

    bool open() const { return open_; }
    // A loop's tick asks this: when nothing of the widget is on screen the gate closes until its next
    // paint. Returns whether it is still open.
    bool checkOnScreen();
    // A loop on the frame beat calls this once it asked its widget for a frame. Right after the beat's
    // paint the gate closes when that frame was not painted: nothing of what it would draw is on screen
    // (scrolled away, clipped by a parent, covered), and it opens again at the widget's next paint. This
    // costs a loop nothing per frame, where checkOnScreen walks the widget's parents.
    void frameAsked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reconsider();
    friend class detail_shown_gate::BeatHub;
    void closeUnlessPainted();

    QWidget* widget_;
    std::function<void(bool)> onChange_;
    Motion motion_;
    WindowReturnWatch* window_;
    bool offScreen_ = false;
    bool open_ = false;
    bool painted_ = false;  // since the last frame asked for
};

// `animation` (looping, owned by `widget` or below it) runs from its current place while `widget` can be
// seen and is stopped otherwise. Returns the gate.
ShownGate* runWhileShown(QAbstractAnimation* animation, QWidget* widget, ShownGate::Motion motion = ShownGate::Motion::follows);

class FrameBeat {
public:
    static constexpr std::chrono::milliseconds kPeriod{83};
    // `fn` runs at each beat from the next one on, until the handle is cancelled or `context` is
    // destroyed. The beat runs while anyone listens; its first listener starts it, so a lone listener's
    // first tick comes a whole period later.
    static ClockTimer listen(QObject* context, std::function<void()> fn);
};

// Runs `work` once, when `widget` is first shown (at once when it is visible already); the watch goes
// with the widget. It watches through an event filter on `widget`: a filter installed after it sees
// that show first.
void runOnFirstShow(QWidget* widget, std::function<void()> work);
