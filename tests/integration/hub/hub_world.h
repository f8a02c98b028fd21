#pragma once

// The connection hub as the app runs it, against FakeCloud on loopback: the preference containers
// and the document store in the test's folder, the signed-in user and every secret in the real
// keyring of the test's session, the cloud's JSON-RPC client for the account's module list, and a
// FakeClock for every specified delay.

#include "api/cloud_http_interceptor.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "fake_cloud_hub.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"
#include "services/storage_service.h"
#include "services/user_model.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace hub_world {

using namespace std::chrono_literals;

inline const QString kToken = QStringLiteral("tok-3f9a+c/e1d7b2a5=");
inline const QString kUser = QStringLiteral("u-1");

class HubWorld : public testing::Test {
protected:
    void SetUp() override {
        cloud_.start();
        cloudHub_.install(cloud_);
        cloudHub_.nowSeconds = [this] { return clock_.now().secs(); };
        cloudHub_.platform = WsHub::cloudPlatform();
        Channels::install(&messenger_);
        folder_ = testFolder();
        PreferenceStore::install(std::make_unique<PreferenceStore>(folder_));
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 2s);
        // The LAN scan waits on the clock, which these tests move only for the cloud link: it stays off.
        runTask(storage->box(QStringLiteral("ws_hub")), 2s);
        runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
        Registry::put(std::move(storage));
        Registry::put<IDb>(runTask(DocumentDb::open(folder_), 5s));
        signIn(kToken);
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        Registry::put(std::make_unique<WsHub>(), QString(), true);
    }

    void TearDown() override {
        // The cloud socket goes first, and the requests its connect started (the account list, the
        // device tasks' round) end before the cloud client does.
        if (WsHub* hub = Registry::tryFind<WsHub>()) {
            runTask(hub->closeBackend(), 2s);
            waitUntil([hub] { return !hub->isAccountModuleAccessRefreshing(); });
        }
        settle(300ms);
        Registry::reset();
        settle(50ms);
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }

    // The user restored from the keyring, as at start-up.
    void signIn(const QString& token) {
        UserModel user;
        user.uid = kUser;
        user.token = token;
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        if (!Registry::isRegistered<Auth>()) Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
    }

    WsHub& hub() { return WsHub::I(); }

    void initHub() { runTask(hub().init(), 10s); }

    bool waitConnected() { return waitUntil([this] { return hub().status() == WSReconnectStatus::connected; }); }

    std::optional<QString> secret(const QString& key) { return runTask(SecureStorage::read(key), 20s); }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    FakeCloud cloud_;
    FakeCloudHub cloudHub_;
    QString folder_;
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
};

}  // namespace hub_world
