// Waiting on another object's signal: the values of the emission, or Cancelled once it is destroyed.

#include "emitter.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "platform/task.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <memory>
#include <tuple>

namespace detail_awaitables_test {

using namespace std::chrono_literals;

// Wraps nextSignal in small coroutines and checks what a waiting task receives. A signal with one
// argument yields the bare value, one with two yields a tuple, and one without arguments just
// resumes the waiter. Destroying the emitter ends the wait with Cancelled, which surfaces when the
// task is run.
Task<int> nextNumber(QPointer<Emitter> source) { co_return co_await nextSignal(source.data(), &Emitter::number); }

Task<std::tuple<QString, int>> nextPair(QPointer<Emitter> source) {
    co_return co_await nextSignal(source.data(), &Emitter::pair);
}

Task<> nextFired(QPointer<Emitter> source) { co_await nextSignal(source.data(), &Emitter::fired); }

TEST(NextSignal, GivesTheArgumentsOfTheNextEmission) {
    Emitter source;
    // The three waits must be in place before the emits below, since a signal is not kept for
    // later listeners; the tasks therefore start when called, not in runTask.
    Task<int> number = nextNumber(&source);
    Task<std::tuple<QString, int>> pair = nextPair(&source);
    Task<> fired = nextFired(&source);

    emit source.number(7);
    emit source.number(8);  // only the first emission counts
    emit source.pair(QStringLiteral("a"), 2);
    emit source.fired();

    EXPECT_EQ(runTask(std::move(number), 1s), 7);
    EXPECT_EQ(runTask(std::move(pair), 1s), std::make_tuple(QStringLiteral("a"), 2));
    runTask(std::move(fired), 1s);
}

TEST(NextSignal, EndsWithCancelledWhenTheObjectIsDestroyed) {
    auto source = std::make_unique<Emitter>();
    Task<int> waiting = nextNumber(source.get());

    source.reset();

    EXPECT_THROW(runTask(std::move(waiting), 1s), Cancelled);
    EXPECT_THROW(runTask(nextNumber(nullptr), 1s), Cancelled);  // gone before the wait began
}

}  // namespace detail_awaitables_test
