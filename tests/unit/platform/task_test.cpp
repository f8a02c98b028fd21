// Task<T> runs with runTask and inside our own coroutines; detach() logs what ends a task.

#include "emitter.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "platform/task.h"
#include "run_task.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <QObject>

namespace detail_task_test {

// Runs small coroutines to check that results pass through nested co_await and that the exception
// of a detached task ends in the log. The failing one waits for a signal, so a test can look at
// the log both before and after the failure.
Task<int> twice(int value) { co_return value * 2; }

Task<int> sumOfTwice(int a, int b) {
    const int first = co_await twice(a);
    const int second = co_await twice(b);
    co_return first + second;
}

Task<> failAfter(Emitter* trigger) {
    co_await nextSignal(trigger, &Emitter::fired);
    throw FormatError("the reply");
}

bool wasLogged(const QString& part) {
    for (const LogM& entry : LogA::getLogs())
        if (entry.level == int(Level::error) && entry.msg.contains(part)) return true;
    return false;
}

TEST(Task, NestsAndRunsUnderRunTask) {
    // twice(2) is 4 and twice(3) is 6, which makes 10.
    EXPECT_EQ(runTask(sumOfTwice(2, 3)), 10);
}

TEST(Task, DetachedFailureIsLoggedWithItsPlace) {
    Emitter trigger;
    // Nothing awaits a detached task, so its FormatError cannot reach the test; the place given
    // here opens the logged message instead.
    detach(failAfter(&trigger), "TaskTest::detached");
    EXPECT_FALSE(wasLogged(QStringLiteral("TaskTest::detached")));  // still waiting

    emit trigger.fired();

    EXPECT_TRUE(wasLogged(QStringLiteral("TaskTest::detached failed: the reply")));
}

}  // namespace detail_task_test
