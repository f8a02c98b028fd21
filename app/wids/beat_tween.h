#pragma once

// A number that a widget draws with (a scale, the mix between two looks) moving to a new target over
// a set time: stepped on the app's frame beat and timed by the app clock, like the ambient loops, so
// its frames fall into the same paints and a test moves it with its clock. It listens to the beat only
// while it moves, and stops at its target: a widget at rest costs nothing. It moves linearly from where
// it is when given a new target (also from halfway, when the target changes during a move); it jumps
// at once when the desktop asks for no animations or the widget is not shown.

#include "platform/clock.h"

#include <chrono>
#include <functional>

class QWidget;

class BeatTween {
public:
    // `onStep` runs after each change of the value (the widget asks for a paint there).
    BeatTween(QWidget* owner, std::chrono::milliseconds duration, double value, std::function<void()> onStep);
    ~BeatTween();
    BeatTween(const BeatTween&) = delete;
    BeatTween& operator=(const BeatTween&) = delete;

    // The value drawn now: the one of the last beat.
    double value() const { return value_; }
    double target() const { return to_; }
    bool moving() const { return beat_.isActive(); }

    void moveTo(double target);
    void jumpTo(double target);

private:
    void step();

    QWidget* owner_;
    std::chrono::milliseconds duration_;
    std::function<void()> onStep_;
    double value_;
    double from_;
    double to_;
    std::chrono::microseconds start_{0};
    ClockTimer beat_;
};
