/*
 * Keeps the process-wide clock pointer, with a real clock built on first need as fallback, and
 * cancels timers through shared state.
 */
#include "platform/clock.h"

#include "platform/real_clock.h"

namespace detail_clock {

Clock* installed = nullptr;

}  // namespace detail_clock

void ClockTimer::cancel() {
    if (!shared_ || !shared_->active) return;
    shared_->active = false;
    // The flag is already down, so a callback that cancels again returns at once.
    if (auto onCancel = std::move(shared_->onCancel)) onCancel();
}

bool ClockTimer::isActive() const { return shared_ && shared_->active; }

Clock& Clock::I() {
    if (detail_clock::installed) return *detail_clock::installed;
    static RealClock real;
    return real;
}

Clock* Clock::install(Clock* clock) { return std::exchange(detail_clock::installed, clock); }
