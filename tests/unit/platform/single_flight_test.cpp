// SingleFlight: callers during a run join it; the next call after it ends starts a new one.

#include "emitter.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "platform/single_flight.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <vector>

namespace detail_single_flight_test {

using namespace std::chrono_literals;

// Each run ends with the number its own emitter carries, or fails on a negative one.
struct Refresher {
    std::vector<std::unique_ptr<Emitter>> runs;
    SingleFlight<int> flight;

    Task<int> refresh() {
        return flight.run([this] {
            runs.push_back(std::make_unique<Emitter>());
            return perform(runs.back().get());
        });
    }
    static Task<int> perform(QPointer<Emitter> done) {
        const int value = co_await nextSignal(done.data(), &Emitter::number);
        if (value < 0) throw FormatError("refresh");
        co_return value;
    }
};

TEST(SingleFlight, CallersDuringARunShareItsResult) {
    Refresher refresher;
    Task<int> first = refresher.refresh();
    Task<int> second = refresher.refresh();
    EXPECT_TRUE(refresher.flight.inFlight());

    emit refresher.runs.back()->number(5);

    EXPECT_EQ(runTask(std::move(first), 1s), 5);
    EXPECT_EQ(runTask(std::move(second), 1s), 5);
    EXPECT_EQ(refresher.runs.size(), 1u);
    EXPECT_FALSE(refresher.flight.inFlight());

    Task<int> later = refresher.refresh();  // after the end: a new run
    emit refresher.runs.back()->number(6);
    EXPECT_EQ(runTask(std::move(later), 1s), 6);
    EXPECT_EQ(refresher.runs.size(), 2u);
}

TEST(SingleFlight, CallersShareTheFailureToo) {
    Refresher refresher;
    Task<int> first = refresher.refresh();
    Task<int> second = refresher.refresh();

    emit refresher.runs.back()->number(-1);

    EXPECT_THROW(runTask(std::move(first), 1s), FormatError);
    EXPECT_THROW(runTask(std::move(second), 1s), FormatError);
    EXPECT_FALSE(refresher.flight.inFlight());
}

TEST(SingleFlight, ForgottenRunEndsForItsCallersWhileANewOneStarts) {
    Refresher refresher;
    Task<int> old = refresher.refresh();
    refresher.flight.forget();
    Task<int> fresh = refresher.refresh();
    EXPECT_EQ(refresher.runs.size(), 2u);

    emit refresher.runs[0]->number(1);
    EXPECT_EQ(runTask(std::move(old), 1s), 1);
    EXPECT_TRUE(refresher.flight.inFlight());  // the old run's end leaves the new run's mark

    emit refresher.runs[1]->number(2);
    EXPECT_EQ(runTask(std::move(fresh), 1s), 2);
    EXPECT_FALSE(refresher.flight.inFlight());
}

}  // namespace detail_single_flight_test
