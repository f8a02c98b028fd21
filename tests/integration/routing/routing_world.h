#pragma once

// The command router and local HTTP over FakeModules on 127.0.0.N:80, the cloud's user socket on
// FakeCloud (reached through the hub once a test connects it), the real keyring of the test's session,
// the hub (whose verified local routes tests put in), a FakeClock for every specified wait, and
// navigator hooks the test drives.

#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "fake_module.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "platform/navigator.h"
#include "quiet_navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/auth.h"
#include "services/communication_service.h"
#include "services/local_auth_service.h"
#include "services/module_http_client.h"
#include "services/user_model.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

namespace routing_world {

using namespace std::chrono_literals;

// The UI side as a test plays it: a page is shown; the password dialog runs `onPassword`.
class TestNavigator : public QuietNavigator {
public:
    Task<> info(InfoRequest request) override {
        infos.append(request);
        if (onInfo) co_await onInfo();
    }
    Task<bool> localPassword(LocalPasswordRequest request) override {
        dialogs.append(request);
        if (!onPassword) co_return false;
        co_return co_await onPassword(std::move(request));
    }

    std::function<Task<bool>(LocalPasswordRequest)> onPassword;
    std::function<Task<>()> onInfo;  // how long the information dialog stays open
    QList<LocalPasswordRequest> dialogs;
    QList<InfoRequest> infos;
};

// What the cloud answers every request envelope (its payload), and the requests it was sent.
struct FakeRemote {
    Json reply = Json::object({{"params", Json::object({{"from", "cloud"}})}});
    QList<Json> sent;
};

class RoutingWorld : public testing::Test {
protected:
    void SetUp() override {
        Channels::install(&messenger_);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        previousHooks_ = Navigator::install(&navigator_);
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        cloud_.start();
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
            remote_.sent.append(envelope.value("payload", Json()));
            return remote_.reply;
        });
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        Registry::put(std::make_unique<LocalAuthService>());
    }

    void TearDown() override {
        Registry::reset();
        Navigator::install(previousHooks_);
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }

    // A module `id` at 127.0.0.<n>:80, verified by the hub unless told otherwise.
    FakeModule& module(const QString& id, int n, bool verified = true) {
        auto fake = std::make_unique<FakeModule>(id);
        fake->start(address(n), 80);
        if (verified) WsHub::I().testing_putLocalClient(id, address(n), WSReconnectStatus::connected, true);
        modules_.push_back(std::move(fake));
        return *modules_.back();
    }
    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(n); }

    // A user is signed in and the hub's cloud socket is up.
    void cloudConnected() {
        if (!Registry::isRegistered<Auth>()) {
            UserModel user;
            user.uid = QStringLiteral("u-1");
            user.token = QStringLiteral("tok-routing");
            runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
            Registry::put(std::make_unique<Auth>());
            runTask(Auth::I().init(), 20s);
        }
        runTask(WsHub::I().ensureBackendConnected(), 5s);
        ASSERT_TRUE(waitUntil([] { return WsHub::I().isBackendConnected(); }));
    }

    std::optional<QString> stored(const QString& key) { return runTask(SecureStorage::read(key), 20s); }

    // A detached post that outlived its caller: let it end before the test does.
    void drain() { waitUntil([] { return false; }, 300ms); }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    FakeCloud cloud_;
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
    TestNavigator navigator_;
    NavigatorHooks* previousHooks_ = nullptr;
    FakeRemote remote_;
    std::vector<std::unique_ptr<FakeModule>> modules_;
};

}  // namespace routing_world
