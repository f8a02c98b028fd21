#pragma once

// The account services over FakeCloud on loopback, with the real store and preferences, a FakeClock
// for every specified delay, and a signed-in user when a test asks for one.

#include "account_world.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "logged.h"
#include "fake_clock.h"
#include "utils/log_a.h"

#include <QTest>

namespace account_services_world {

using namespace std::chrono_literals;
using account_world::kNamelessPhone;
using account_world::kPhone;

class AccountServicesWorld : public account_world::AccountWorld {
protected:
    void SetUp() override {
        account_world::AccountWorld::SetUp();
        LogA::configure(Level::debug);
        Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*PreferenceStore::I().opened(PreferenceStore::kDefault),
                                                              &Auth::registeredUserId));
    }

    void signIn(const QString& phone = kPhone, int code = 123456) {
        const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(phone, code), 10s);
        ASSERT_FALSE(result.requiresPassword());
    }

    FakeCloudAccountServices& rest() { return cloud_.accountServices(); }

    // The cloud JSON-RPC requests of one method received so far.
    QList<Json> rpcCalls(const QString& method) {
        QList<Json> calls;
        for (const ReceivedRequest& request : cloud_.rpc().received()) {
            const Json body = parseJson(request.body);
            if (body.value("method", Json()) == Json(method.toStdString())) calls.append(body.value("params", Json()));
        }
        return calls;
    }

    // Runs the event loop (loopback requests, posted events) until `done` holds, at most 5 s of real time.
    template <typename Predicate>
    static bool settle(Predicate done) {
        return QTest::qWaitFor(done, 5000);
    }
    // Lets the requests in flight end: a few turns of the loop with a short real wait.
    static void drain() { QTest::qWait(50); }

    FakeClock clock_{Instant::fromSecs(1767225600)};  // 2026-01-01T00:00:00Z
    ScopedClock scopedClock_{clock_};
};

}  // namespace account_services_world
