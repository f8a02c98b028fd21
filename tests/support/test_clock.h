#pragma once

#include "platform/real_clock.h"

// The process clock of every test program (test_main installs it): real timers, and a wall time
// that starts at testInstant() and runs on from there, so that what a test lays out from "now" is
// the same whatever the hour, day or year the suite runs at. A test that drives time itself still
// installs a FakeClock over it.
class TestClock : public RealClock {
public:
    explicit TestClock(Instant start);
    Instant now() const override;
    // Back to `start`, from now on.
    void restart();

private:
    Instant start_;
    std::chrono::microseconds startedAt_;
};

// The instant the tests' wall time starts at: late evening, local time, on a fixed day
// (kTestInstant), or the local date and time in IVRA_TEST_NOW ("2026-03-14T10:30"), which
// `scripts/test --hours` sets to try the clock-sensitive programs at other hours.
inline constexpr const char* kTestInstant = "2026-03-14T23:30";
Instant testInstant();

// The test program's clock (the test main installs it), and its restart at testInstant(), which
// every test begins with.
TestClock& processTestClock();
void restartTestClock();
