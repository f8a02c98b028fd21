/*
 * Derives wall time from a fixed start plus elapsed monotonic time, so system clock changes do not
 * shift it.
 */
#include "test_clock.h"

#include <cstdio>
#include <cstdlib>

TestClock::TestClock(Instant start) : start_(start), startedAt_(RealClock::monotonic()) {}

// With a start of 23:30, a call 90 s after restart() gives 23:31:30.
Instant TestClock::now() const { return start_ + (RealClock::monotonic() - startedAt_); }

void TestClock::restart() { startedAt_ = RealClock::monotonic(); }

TestClock& processTestClock() {
    static TestClock clock(testInstant());
    return clock;
}

void restartTestClock() { processTestClock().restart(); }

Instant testInstant() {
    // The default applies only when the variable is unset, not when it is empty.
    const QString asked = qEnvironmentVariable("IVRA_TEST_NOW", QString::fromLatin1(kTestInstant));
    const std::optional<Instant> instant = Instant::parseIso(asked);
    if (!instant) {
        std::fprintf(stderr, "IVRA_TEST_NOW: \"%s\" is no local date and time such as %s\n", qPrintable(asked), kTestInstant);
        std::abort();
    }
    return *instant;
}
