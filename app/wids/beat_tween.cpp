#include "wids/beat_tween.h"

#include "platform/animation_setting.h"
#include "wids/shown_gate.h"

#include <QWidget>

#include <algorithm>

BeatTween::BeatTween(QWidget* owner, std::chrono::milliseconds duration, double value, std::function<void()> onStep)
    : owner_(owner), duration_(duration), onStep_(std::move(onStep)), value_(value), from_(value), to_(value) {}

BeatTween::~BeatTween() { beat_.cancel(); }

void BeatTween::moveTo(double target) {
    if (target == to_) return;
    // Turned back before it got anywhere, an unshown widget, or no animations wanted: no beat.
    if (target == value_ || !AnimationSetting::I().enabled() || !owner_->isVisible() || duration_.count() <= 0) {
        jumpTo(target);
        return;
    }
    from_ = value_;
    to_ = target;
    start_ = Clock::I().monotonic();
    if (!beat_.isActive()) beat_ = FrameBeat::listen(owner_, [this] { step(); });
}

void BeatTween::jumpTo(double target) {
    beat_.cancel();
    beat_ = ClockTimer();
    from_ = to_ = target;
    if (value_ == target) return;
    value_ = target;
    if (onStep_) onStep_();
}

void BeatTween::step() {
    const auto elapsed = Clock::I().monotonic() - start_;
    const double done = std::clamp(double(elapsed.count()) / double(std::chrono::microseconds(duration_).count()), 0.0, 1.0);
    if (done >= 1.0) {
        // The last frame is the target itself, and the beat is let go with it.
        jumpTo(to_);
        return;
    }
    value_ = from_ + (to_ - from_) * done;
    if (onStep_) onStep_();
}
