#pragma once

// linkSightedModule(): the module listed in the hub at `address`, sighted there now by multicast DNS,
// and its local link brought up and verified. The hub and the local authentication service must be
// registered, and a module (a FakeModule) must answer at the address.

#include "bench_finish.h"
#include "bench_world.h"
#include "platform/clock.h"
#include "services/ws/ws_hub.h"

namespace bench {

inline void linkSightedModule(const QString& address, const QString& mid) {
    WsHub& hub = WsHub::I();
    WsListEntry entry;
    entry.mid = mid;
    entry.ip = address;
    entry.detection = Detection::mdns;
    entry.show = true;
    const Instant now = Clock::I().now();
    entry.firstSeen = now;
    entry.lastUpdated = now;
    entry.lastMdnsSeen = now;
    hub.testing_putDevice(entry);
    hub._recordLocalIpLeaseLocked(address, mid, _LocalIpLeaseSource::mdns, now);
    finish([](WsHub* h) -> Task<bool> {
        co_await h->_reconcile();
        co_return true;
    }(&hub));
    waitFor([&] { return hub.verifiedLocalIpFor(mid).has_value(); });
}

}  // namespace bench
