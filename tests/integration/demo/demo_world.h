#pragma once

// The account services over FakeCloud with the real store, a FakeClock and a notice messenger that
// keeps every notice shown, as the demo and offline modes meet them after a sign-in.

#include "account_world.h"
#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "daos/state_dao.h"
#include "fake_clock.h"
#include "services/demo_mode_service.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "kept_notices.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"

#include <QStringList>

namespace demo_world {

using namespace std::chrono_literals;

inline const QString kLivingRoom = QStringLiteral("DEMO-TZ5-001");
inline const QString kGarden = QStringLiteral("DEMO-TZ5-002");

class DemoWorld : public account_world::AccountWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        account_world::AccountWorld::SetUp();
        refreshes_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshCount_; });
    }

    void TearDown() override {
        account_world::AccountWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // The demo sign-in as the app's start-up meets it: the stores the home pages read registered and
    // the home's module list computed.
    void signInDemoWithHomeStores() {
        PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
        Registry::put(std::make_unique<AppStateDao>(defaults));
        Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(defaults, &Auth::registeredUserId));
        Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
        signInDemo();
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    }

    void signInDemo() {
        const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
        ASSERT_FALSE(result.requiresPassword());
        ASSERT_EQ(DemoModeService::I().appMode(), AppMode::demo);
    }

    std::optional<StateM> storedState(const QString& mid) { return runTask(StateDao::I().get(mid), 10s); }
    QList<Json> storedDatas(const QString& mid) {
        return runTask(IDb::I().query(QStringLiteral("datas"), Json::object({{"mid", mid.toStdString()}}), {}), 10s);
    }
    std::optional<Json> stored(const char* key) {
        return PreferenceStore::I().opened(QStringLiteral("demo_mode"))->read(QString::fromLatin1(key));
    }
    // Every request FakeCloud saw, on any of its paths.
    qsizetype cloudRequests() { return cloud_.auth().received().size() + cloud_.rpc().received().size(); }
    // Lets the queued refresh events arrive.
    int refreshesSoFar() {
        QCoreApplication::processEvents();
        return refreshCount_;
    }

    FakeClock clock_{Instant::fromSecs(1767225600)};  // 2026-01-01T00:00:00Z
    ScopedClock scopedClock_{clock_};
    KeptNotices notices_;
    RefreshSubscription refreshes_;
    int refreshCount_ = 0;
};

}  // namespace demo_world
