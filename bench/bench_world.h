#pragma once

// What the cloud benchmarks share: waitFor(done) runs the event loop until `done` holds (no limit: a
// hang shows as one), and CloudWorld is FakeCloud on loopback echoing every text on its user socket
// with a signed-in user whose secure storage lives in memory (the keyring's channel is answered on
// the benchmark's own messenger). signIn() restores that user as at start-up; useCloud() gives the
// app a preference store in a temporary folder whose "dev" container names the cloud.

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "fake_cloud.h"
#include "platform/channel_client.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "services/auth.h"
#include "services/storage_service.h"
#include "services/user_model.h"

#include "bench_finish.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace bench {

inline const QString kToken = QStringLiteral("bench-token-0123456789");

inline void waitFor(const std::function<bool()>& done) {
    while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

class CloudWorld {
public:
    CloudWorld() : storage(messenger, SecureStorage::kChannel) {
        UserModel user;
        user.uid = QStringLiteral("u-bench");
        user.displayName = QStringLiteral("Bench");
        user.token = kToken;
        const std::string stored = user.toJson().toStdString();
        storage.setMethodCallHandler([stored](const MethodCall& call, MethodResult result) {
            if (call.method() == QLatin1String("read")) result.success(ChannelValue(stored));
            else result.success(ChannelValue());
        });
        Channels::install(&messenger);
        cloud.userSocket().setResponder([](const QString& message) -> std::optional<Json> { return Json(message.toStdString()); });
        cloud.start();
    }
    ~CloudWorld() {
        Registry::reset();
        if (preferences_) PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }
    CloudWorld(const CloudWorld&) = delete;
    CloudWorld& operator=(const CloudWorld&) = delete;

    void signIn() {
        Registry::put(std::make_unique<Auth>());
        finish(initAuth());
    }

    void useCloud() {
        PreferenceStore::install(std::make_unique<PreferenceStore>(folder.path()));
        preferences_ = true;
        finish(writeServerUrl(finish(PreferenceStore::I().open(QStringLiteral("dev"))), cloud.baseUrl().toString()));
    }

    // The hub's storage with its LAN scan off (the benchmarks measure the app, not discovery), and
    // the store in the world's folder with the module data-access objects over it; gives the store.
    DocumentDb* useStore() {
        auto service = std::make_unique<StorageService>();
        finish([](StorageService* s) -> Task<bool> {
            co_await s->init();
            co_await s->box(QStringLiteral("ws_hub"));
            co_await s->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false));
            co_return true;
        }(service.get()));
        Registry::put(std::move(service));
        auto db = finish(DocumentDb::open(folder.path()));
        DocumentDb* store = db.get();
        Registry::put<IDb>(std::move(db));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        return store;
    }

    BinaryMessenger messenger;
    MethodChannel storage;
    QTemporaryDir folder;
    FakeCloud cloud;

private:
    static Task<bool> initAuth() {
        co_await Auth::I().init();
        co_return true;
    }
    static Task<bool> writeServerUrl(PreferenceContainer* dev, QString url) {
        co_await dev->write(QStringLiteral("state.server_url"), Json(url.toStdString()));
        co_return true;
    }
    bool preferences_ = false;
};

}  // namespace bench
