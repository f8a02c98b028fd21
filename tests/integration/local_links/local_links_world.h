#pragma once

// The hub's local links against several FakeModules on 127.0.0.N:80: the real keyring of the test's
// session for local tokens and passwords, the hub's device list in the test's preference folder,
// navigator hooks that answer the password dialog, and a FakeClock for every specified delay. The
// hub is not started: tests put modules into its device list and record sightings as LAN discovery
// does, then reconcile.

#include "engine/binary_messenger.h"
#include "fake_module.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "platform/navigator.h"
#include "quiet_navigator.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "run_task.h"
#include "wait_until.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/local_auth_service.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "test_world.h"
#include "utils/log_a.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>

namespace local_links_world {

using namespace std::chrono_literals;

// The password dialog as a test plays it.
class TestNavigator : public QuietNavigator {
public:
    // Types `password` when one is set, else cancels.
    Task<bool> localPassword(LocalPasswordRequest request) override {
        dialogs.append(request.targetLabel);
        if (!password) co_return false;
        const std::optional<QString> refused = co_await request.submit(*password);
        if (refused) refusals.append(*refused);
        co_return !refused;
    }

    std::optional<QString> password;
    QList<QString> dialogs;
    QList<QString> refusals;  // the error text each refused submit showed
};

class LocalLinksWorld : public testing::Test {
protected:
    void SetUp() override {
        Channels::install(&messenger_);
        PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
        previousHooks_ = Navigator::install(&navigator_);
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 5s);
        Registry::put(std::move(storage));
        runTask(StorageService::I().box(QStringLiteral("ws_hub")), 5s);
        Registry::put(std::make_unique<LocalAuthService>());
        Registry::put(std::make_unique<WsHub>(), QString(), true);
        LogA::configure(Level::trace);
    }

    void TearDown() override {
        runTask(hub().closeLocal(), 5s);
        settle(50ms);
        modules_.clear();
        settle(50ms);
        Registry::reset();
        settle(50ms);
        Navigator::install(previousHooks_);
        PreferenceStore::install(nullptr);
        Channels::install(nullptr);
    }

    WsHub& hub() { return WsHub::I(); }
    static QString address(int n) { return QStringLiteral("127.0.0.%1").arg(n); }

    // A module `id` listening at 127.0.0.<n>:80.
    FakeModule& module(const QString& id, int n) {
        auto fake = std::make_unique<FakeModule>(id);
        fake->start(address(n), 80);
        FakeModule& made = *fake;
        modules_[n] = std::move(fake);
        return made;
    }
    // The module at 127.0.0.<n> goes off the network: its sockets drop and the address answers no more.
    void vanish(int n) {
        if (auto it = modules_.find(n); it != modules_.end()) {
            it->second->socket().dropAll();
            modules_.erase(it);
        }
    }

    // The module accepted in the device list at 127.0.0.<n>, seen on the LAN now (as discovery records
    // a sighting: the entry's time and an mDNS lease), or, with `seen` false, known only by address.
    void list(const QString& mid, int n, bool seen = true, std::optional<bool> show = true) {
        const Instant now = clock_.now();
        WsListEntry entry;
        entry.mid = mid;
        entry.ip = address(n);
        entry.detection = Detection::mdns;
        entry.show = show;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        if (seen) entry.lastMdnsSeen = now;
        hub().testing_putDevice(entry);
        if (seen) hub()._recordLocalIpLeaseLocked(address(n), mid, _LocalIpLeaseSource::mdns, now);
    }

    // The module accepted in the device list at the address the user typed for it, never seen on the LAN.
    void listTyped(const QString& mid, int n) {
        WsListEntry entry;
        entry.mid = mid;
        entry.ip = address(n);
        entry.manualIp = address(n);
        entry.detection = Detection::manualIp;
        entry.show = true;
        entry.firstSeen = clock_.now();
        entry.lastUpdated = clock_.now();
        hub().testing_putDevice(entry);
    }

    void reconcile() { runTask(hub()._reconcile(), 10s); }

    bool verified(const QString& mid) { return hub().verifiedLocalIpFor(mid).has_value(); }
    bool waitVerified(const QString& mid) { return waitUntil([&] { return verified(mid); }); }

    // Moves the clock by `span` in steps, letting loopback traffic through between them.
    void runFor(std::chrono::milliseconds span, std::chrono::milliseconds step = 500ms) {
        for (std::chrono::milliseconds done{0}; done < span; done += step) {
            clock_.advance(std::min(step, span - done));
            settle(5ms);
        }
    }

    // The module's diagnostics map as support snapshots see it.
    Json observation(const QString& mid) {
        for (const Json& map : hub().supportDeviceObservations())
            if (map["mid"] == mid.toStdString()) return map;
        return Json();
    }

    // Log lines that start with `prefix`, in order.
    static QStringList logged(const QString& prefix) {
        QStringList lines;
        for (const LogM& entry : LogA::getLogs())
            if (entry.msg.startsWith(prefix)) lines.append(entry.msg);
        return lines;
    }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    BinaryMessenger messenger_;
    SecureStoragePlugin secureStorage_{messenger_};
    TestNavigator navigator_;
    NavigatorHooks* previousHooks_ = nullptr;
    std::map<int, std::unique_ptr<FakeModule>> modules_;
};

}  // namespace local_links_world
