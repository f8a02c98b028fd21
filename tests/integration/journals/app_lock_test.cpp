#include "journal_world.h"

#include "engine/binary_messenger.h"
#include "platform/channel_client.h"
#include "platform/secure_storage.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/app_lock_service.h"

namespace detail_app_lock_test {

using namespace journal_world;

// The lock switched on, as another platform would have it, with its lock step counted.
class ForcedLock : public AppLockService {
public:
    ForcedLock() { setEnabled(true); }
    int lockSteps = 0;

protected:
    void lockStep() override { ++lockSteps; }
};

class AppLockTest : public JournalWorld {
protected:
    void SetUp() override { Channels::install(&messenger_); }
    void TearDown() override {
        runTask(SecureStorage::remove(AppLockService::kPinHashKey), 20s);
        runTask(SecureStorage::remove(AppLockService::kPinSaltKey), 20s);
        Channels::install(nullptr);
    }

    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
};

TEST_F(AppLockTest, APinStoredElsewhereStillStartsUnlockedWithTheLockOff) {
    runTask(SecureStorage::write(AppLockService::kPinHashKey, QStringLiteral("c2VjcmV0LWhhc2g=")), 20s);
    runTask(SecureStorage::write(AppLockService::kPinSaltKey, QStringLiteral("c2FsdA==")), 20s);
    ForcedLock lock;  // even a lock that was on is switched off by reading the settings
    EXPECT_EQ(runTask(lock.init(), 20s), &lock);
    EXPECT_FALSE(lock.enabled());
    EXPECT_FALSE(lock.locked());
    EXPECT_FALSE(lock.biometricsEnabled());

    lock.markBackgrounded();
    clock_.advance(3600s);
    lock.handleResumed();
    EXPECT_EQ(lock.lockSteps, 0);
}

TEST_F(AppLockTest, TheLockStepRunsAfterThreeHundredSecondsAwayAndOncePerBackground) {
    ForcedLock lock;
    lock.markBackgrounded();
    clock_.advance(299s);
    lock.handleResumed();
    EXPECT_EQ(lock.lockSteps, 0);

    lock.markBackgrounded();
    clock_.advance(300s);
    lock.handleResumed();
    EXPECT_EQ(lock.lockSteps, 1);
    // The background time was taken by the first resume.
    clock_.advance(300s);
    lock.handleResumed();
    EXPECT_EQ(lock.lockSteps, 1);

    // A resume with no background before it finds nothing either.
    ForcedLock fresh;
    fresh.handleResumed();
    EXPECT_EQ(fresh.lockSteps, 0);
}

}  // namespace detail_app_lock_test
