// AsyncLock: one holder per key, waiters in order, released by the guard however its holder ends.

#include "emitter.h"
#include "platform/async_lock.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "platform/task.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <memory>

namespace detail_async_lock_test {

using namespace std::chrono_literals;

// Takes the key, notes its name, and holds the key until `release` fires.
Task<> holdUntil(AsyncLock& lock, QString key, QString name, QStringList& log, QPointer<Emitter> release) {
    AsyncLock::Guard guard = co_await lock.lock(key);
    log.append(name);
    if (release) co_await nextSignal(release.data(), &Emitter::fired);
}

TEST(AsyncLock, WaitersTakeTheKeyInTheOrderTheyAsked) {
    AsyncLock lock;
    QStringList log;
    Emitter first, second;
    Task<> a = holdUntil(lock, QStringLiteral("m1"), QStringLiteral("a"), log, &first);
    Task<> b = holdUntil(lock, QStringLiteral("m1"), QStringLiteral("b"), log, &second);
    Task<> c = holdUntil(lock, QStringLiteral("m1"), QStringLiteral("c"), log, nullptr);
    Task<> other = holdUntil(lock, QStringLiteral("m2"), QStringLiteral("other"), log, nullptr);
    EXPECT_EQ(log, QStringList({"a", "other"}));
    EXPECT_EQ(lock.waiting(QStringLiteral("m1")), 2);

    emit first.fired();  // a releases
    EXPECT_EQ(log, QStringList({"a", "other"}));  // the next holder resumes on a later turn, not inside the release
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(log, QStringList({"a", "other", "b"}));

    emit second.fired();
    runTask(std::move(c), 1s);
    EXPECT_EQ(log, QStringList({"a", "other", "b", "c"}));
    EXPECT_FALSE(lock.isLocked(QStringLiteral("m1")));
    EXPECT_FALSE(lock.isLocked(QStringLiteral("m2")));
}

TEST(AsyncLock, HolderWhoseAwaitedObjectIsDeletedReleasesTheKey) {
    AsyncLock lock;
    QStringList log;
    auto reply = std::make_unique<Emitter>();
    Task<> holder = holdUntil(lock, QStringLiteral("m1"), QStringLiteral("holder"), log, reply.get());
    Task<> next = holdUntil(lock, QStringLiteral("m1"), QStringLiteral("next"), log, nullptr);
    ASSERT_EQ(log, QStringList({"holder"}));

    reply.reset();  // what the holder waits on goes away

    EXPECT_THROW(runTask(std::move(holder), 1s), Cancelled);
    runTask(std::move(next), 1s);
    EXPECT_EQ(log, QStringList({"holder", "next"}));
    EXPECT_FALSE(lock.isLocked(QStringLiteral("m1")));
}

}  // namespace detail_async_lock_test
