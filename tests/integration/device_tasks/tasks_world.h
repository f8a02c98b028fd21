#pragma once

// Device tasks and firmware transfers against FakeCloud (on 127.0.0.1) and FakeModules (on
// 127.0.0.N:80) over real loopback sockets, the real keyring of the test's own session, the hub's
// stand-in (which the test tells which local route is verified), and a FakeClock for every specified
// wait: the test moves the clock in small steps while the sockets work in real time.

#include "api/cloud_http_interceptor.h"
#include "engine/binary_messenger.h"
#include "fake_cloud.h"
#include "fake_module.h"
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
#include "services/device_tasks_service.h"
#include "services/local_auth_service.h"
#include "services/rpc_remote_service.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tasks_world {

using namespace std::chrono_literals;

inline QStringList eventsOf(const QList<Json>& log) {
    QStringList names;
    for (const Json& event : log) names.append(QString::fromStdString(event.value("ev", std::string())));
    return names;
}

// A key of a kept event or reply; null when absent.
inline Json field(const Json& map, const char* key) { return map.is_object() ? map.value(key, Json()) : Json(); }

// The log as one JSON text, for failure messages.
inline std::string logText(const QList<Json>& log) {
    Json list = Json::array();
    for (const Json& event : log) list.push_back(event);
    return printJson(list).toStdString();
}

inline Json call(const char* method, Json params = Json::object()) {
    Json step = Json::object();
    step["method"] = method;
    step["params"] = std::move(params);
    return step;
}

class TasksWorld : public testing::Test {
protected:
    void SetUp() override {
        cloud_.start();
        Channels::install(&messenger_);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_.baseUrl().toString())), 2s);
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        Registry::put(std::make_unique<LocalAuthService>());
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        Registry::putValue(QStringLiteral("4.10.48+2219"), QStringLiteral("version"), true);
    }

    void TearDown() override {
        waitUntil([] { return false; }, 200ms);  // replies still on their way end before the services go
        service_.reset();
        Registry::reset();
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }

    // A module `id` at 127.0.0.<n>:80, verified by the hub unless told otherwise.
    FakeModule& module(const QString& id, int n, bool verified = true) {
        auto fake = std::make_unique<FakeModule>(id);
        fake->start(address(n), 80);
        if (verified) verify(id, n);
        modules_.push_back(std::move(fake));
        return *modules_.back();
    }
    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(n); }
    // The hub's verified local link of a module, as identity verification leaves it, and its loss.
    void verify(const QString& id, int n) {
        WsHub::I().testing_putLocalClient(id, address(n), WSReconnectStatus::connected, true);
    }
    void unverify(const QString& id) { WsHub::I().testing_removeLocalClient(id); }
    void cloudStatus(WSReconnectStatus status) { WsHub::I().testing_setStatus(status); }

    // The account's module list as the hub received it from the cloud.
    void accountModules(const QStringList& ids) { runTask(WsHub::I()._applyAccountModuleAccess(ids), 20s); }

    // The service with the app's collaborators, for the user the test names.
    DeviceTasksService& service() {
        if (!service_) {
            auto collaborators = DeviceTasksService::Collaborators::defaults();
            collaborators.userId = [this] { return user_; };
            service_ = std::make_unique<DeviceTasksService>(std::move(collaborators));
        }
        return *service_;
    }
    // A new service over the same keyring, as after a restart of the app.
    void restartService() { service_.reset(); }

    // Moves the clock in steps of `step`, letting sockets work for a moment between steps, until
    // `done` holds or `limit` of clock time has passed.
    bool drive(const std::function<bool()>& done, std::chrono::milliseconds step = 250ms,
               std::chrono::milliseconds limit = 400s) {
        std::chrono::milliseconds moved{0};
        while (!done() && moved < limit) {
            waitUntil(done, 30ms);
            if (done()) break;
            clock_.advance(step);
            moved += step;
        }
        return done();
    }
    template <typename T>
    void finish(const Started<T>& started, std::chrono::milliseconds step = 250ms) {
        ASSERT_TRUE(drive([&] { return started.done(); }, step));
        started.check();
    }

    std::optional<Json> storedRecord(const QString& user) {
        const auto text = runTask(SecureStorage::read(_SecureDeviceTaskStore::_key(user)), 20s);
        if (!text) return std::nullopt;
        return parseJson(text->toUtf8());
    }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
    FakeCloud cloud_;
    std::vector<std::unique_ptr<FakeModule>> modules_;
    std::optional<QString> user_ = QStringLiteral("u-1");
    std::unique_ptr<DeviceTasksService> service_;
};

}  // namespace tasks_world
