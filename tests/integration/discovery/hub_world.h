#pragma once

// The hub's LAN scan and device-list operations: the real hub with its preference container in a
// temporary folder, FakeModules on 127.0.0.N answering multicast DNS and "config.get" over local
// HTTP, the keyring of the test's session for local authentication, notices kept for the test.

#include "app_lifecycle.h"
#include "daos/app_state_dao.h"
#include "discovery_world.h"
#include "platform/navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/local_auth_service.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "kept_notices.h"
#include "utils/app_notice.h"

#include <nlohmann/json.hpp>

namespace discovery_world {

class HubWorld : public DiscoveryWorld {
protected:
    void SetUp() override {
        DiscoveryWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        PreferenceContainer* defaults = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 5s);
        Registry::put(std::make_unique<AppStateDao>(*defaults));
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 5s);
        Registry::put(std::move(storage));
        Registry::put(std::make_unique<LocalAuthService>());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
    }

    void TearDown() override {
        // Scans and probes still running end before the hub goes: scanning is switched off, then the
        // clock runs past their listening windows and time limits.
        runTask(WsHub::I().closeLocal(), 5s);
        runFor(15s);
        Registry::reset();
        PreferenceStore::install(nullptr);
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        runTask(appResumed(LifecycleSteps{}), 5s);  // the next test starts in the foreground
        DiscoveryWorld::TearDown();
    }

    WsHub& hub() { return WsHub::I(); }
    std::optional<WsListEntry> entry(const QString& mid) { return hub().devices().value(mid); }
    // Switches scanning on as start-up does, and waits for its first scan.
    void startScanning() { drive(clock_, hub().ensureLocalScanning()); }
    // Lets the clock run `span` with datagrams and local HTTP travelling in between.
    void runFor(std::chrono::milliseconds span) {
        driveUntil(clock_, [] { return false; }, span);
    }
    // How often the module was asked for its configuration.
    static qsizetype configReads(FakeModule& module) {
        qsizetype count = 0;
        for (const ReceivedRequest& request : module.rpc().received())
            if (parseJson(request.body)["method"] == "config.get") ++count;
        return count;
    }
    // The module's entry once its configuration was read.
    bool configured(const QString& mid) {
        return waitUntil([&] { return entry(mid) && entry(mid)->config; });
    }

    BinaryMessenger& messenger() { return messenger_; }
    SecureStoragePlugin secureStorage_{messenger_};
    KeptNotices notices_;
};

}  // namespace discovery_world
