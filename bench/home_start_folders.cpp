// Not a benchmark: fills the folders of the start-up benchmark's signed-in start through the app's
// own code, in the XDG folders and on the session bus it is given: the session's user in the keyring
// (through the secure storage plugin IVRA registers), 200 current modules in the store with their
// states, English as the chosen language, the cloud base address argv[1] (on loopback, where nothing
// answers) and the home argv[2]: "classic" (the module sections) or "workspace" (the device workspace);
// with "demo-like" after them the 200 modules are copies of the demo's two samples (tank gauges, siren,
// scenes, rules), as the idle probe stores them, for a look at the real program with what a user has. The benchmark then starts IVRA once on these folders and copies what that run left
// as the state every timed run starts from.

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "engine/binary_messenger.h"
#include "globals.h"
#include "platform/channel_client.h"
#include "platform/preference_container.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/device_workspace_switch.h"
#include "services/user_model.h"

#include "bench_finish.h"
#include "bench_modules.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <exception>
#include <memory>

namespace detail_home_start_folders {

constexpr int kModules = 200;

Task<bool> writePreference(QString container, QString key, Json value) {
    PreferenceContainer* prefs = co_await PreferenceStore::I().open(std::move(container));
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

Task<bool> storeUser() {
    UserModel user;
    user.uid = QStringLiteral("u-bench");
    user.displayName = QStringLiteral("Bench");
    user.token = QStringLiteral("bench-token-0123456789");
    user.locale = QStringLiteral("en");
    co_await SecureStorage::write(QStringLiteral("user"), user.toJson());
    // Read back through the same road the app's start takes.
    if (!co_await SecureStorage::read(QStringLiteral("user"))) throw std::runtime_error("the keyring did not keep the user");
    co_return true;
}

Task<bool> chooseHome(bool workspace) {
    co_await PreferenceStore::I().open(PreferenceStore::kDefault);
    co_await DeviceWorkspaceSwitch::I().set(workspace);
    co_return true;
}

void fill(const QString& serverUrl, bool workspace, bool demoLike) {
    using bench::finish;
    finish(writePreference(QStringLiteral("dev"), QStringLiteral("state.server_url"), Json(serverUrl.toStdString())));
    finish(writePreference(PreferenceStore::kDefault, QStringLiteral("locale"), Json("en")));
    finish(chooseHome(workspace));
    finish(storeUser());
    Registry::put<IDb>(finish(DocumentDb::open(appSupportFolder())));
    Registry::put(std::make_unique<StateDao>(IDb::I()));
    Registry::put(std::make_unique<ConfigDao>(IDb::I()));
    Registry::put(std::make_unique<DataDao>(IDb::I()));
    finish(demoLike ? bench::fillDemoLikeStore(kModules) : bench::fillHomeStore(kModules));
}

}  // namespace detail_home_start_folders

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // The folders are IVRA's: the same application name places them.
    QCoreApplication::setApplicationName(QStringLiteral("IVRA"));
    const QByteArray home = argc == 3 || argc == 4 ? QByteArray(argv[2]) : QByteArray();
    const bool demoLike = argc == 4 && QByteArray(argv[3]) == "demo-like";
    if ((home != "classic" && home != "workspace") || (argc == 4 && !demoLike)) {
        std::fprintf(stderr, "usage: home_start_folders CLOUD_URL classic|workspace [demo-like]\n");
        return 2;
    }
    BinaryMessenger messenger;
    SecureStoragePlugin storage(messenger);
    Channels::install(&messenger);
    int status = 0;
    try {
        detail_home_start_folders::fill(QString::fromLocal8Bit(argv[1]), home == "workspace", demoLike);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "home_start_folders: %s\n", e.what());
        status = 1;
    }
    Registry::reset();
    Channels::install(nullptr);
    return status;
}
