#pragma once

// A module's notification settings over the real roads: FakeModule's direct rules and local
// configuration on its verified local HTTP road (127.0.0.7), FakeCloud's notification methods on its
// JSON-RPC endpoint and the module's device calls relayed by its user socket, the hub, and a
// FakeClock for every time-out.

#include "../routing/routing_world.h"

#include "fake_cloud_notif.h"
#include "fake_module_dnotif.h"
#include "services/cloud_http_client.h"
#include "services/notification_settings_state.h"
#include "services/rpc_remote_service.h"

namespace notif_world {

using namespace routing_world;

inline const QString kMid = QStringLiteral("N1");
constexpr qint64 kSim = 1, kSched = 4, kSecurity = 32, kRules = 128, kDirectBit = 0x10000;
constexpr qint64 kAll = kSim | kSched | kSecurity | kRules | kDirectBit;

// The module as the screens get it: its capability word (none: absent) and whether its cloud access
// is on.
inline ModuleVM moduleVm(std::optional<qint64> cf = kAll, bool cloudAccess = true) {
    ModuleVM vm;
    vm.mid = kMid;
    vm.name = QStringLiteral("Garden");
    vm.config_flags = ConfigFlags(cf);
    vm.network = cloudAccess ? NetworkConnection_t::Local_Remote : NetworkConnection_t::Local;
    return vm;
}

inline Json simUser(const char* ph, const char* n) { return Json::object({{"ph", ph}, {"n", n}}); }
inline Json rule(const char* t, Json ms) { return Json::object({{"t", t}, {"ms", std::move(ms)}}); }
inline Json method(const char* m, Json u, std::optional<qint64> du = std::nullopt) {
    Json map = Json::object({{"m", m}, {"u", std::move(u)}});
    if (du) map["du"] = *du;
    return map;
}

class NotifWorld : public RoutingWorld {
protected:
    void SetUp() override {
        RoutingWorld::SetUp();
        Registry::put(std::make_unique<CloudHttpClient>());
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        notif_.install(cloud_.rpc());
        dnotif_.susers = Json::array({simUser("0912 111 2222", "Sara"), simUser("09123334444", "")});
        dnotif_.dnotifs = Json::array({rule("SS_TRG", Json::array({method("dsms", Json::array({"09121112222"}))}))});
    }

    // The module on its local road (verified unless told otherwise), its calls also relayed by the cloud.
    FakeModule& fakeModule(bool verified = true) {
        FakeModule& fake = module(kMid, 7, verified);
        dnotif_.install(fake.rpc());
        cloud_.userSocket().relayTo(kMid, fake.rpc());
        return fake;
    }
    // How many requests of `method` the module's local HTTP road and the cloud's socket carried.
    int localCalls(FakeModule& fake, const char* method) { return int(fake.rpc().receivedParams(method).size()); }
    int cloudCalls(const char* method) {
        int n = 0;
        for (const QString& frame : cloud_.userSocket().received())
            if (frame.contains(QLatin1String(method))) ++n;
        return n;
    }
    void internet(bool up) { WsHub::I().testing_setStatus(up ? WSReconnectStatus::connected : WSReconnectStatus::disconnected); }

    ModuleDirectNotifs dnotif_;
    FakeCloudNotif notif_;
};

}  // namespace notif_world
