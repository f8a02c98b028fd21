// The hub's LAN discovery. Until the LAN scan is built, scanning is idle: nothing is browsed and no
// sighting reaches the device list; the switch and the generations behave as the hub's life cycle
// expects. Filled in by the LAN scan.

#include "services/ws/ws_hub.h"

#include "services/storage_service.h"

#include <nlohmann/json.hpp>

Task<bool> WsHub::isMdnsEnabled() {
    StorageService* storage = _storage();
    if (!storage) co_return true;
    co_await storage->box(kBox);
    co_return storage->readOr(kBox, kMdnsEnabledKey, Json(true)) != Json(false);
}

Task<> WsHub::setMdnsEnabled(bool enabled) {
    StorageService* storage = _storage();
    if (!storage) co_return;
    co_await storage->box(kBox);
    co_await storage->write(kBox, kMdnsEnabledKey, Json(enabled));
}

// Filled in by the LAN scan.
Task<> WsHub::ensureLocalScanning() { co_return; }

// Filled in by the LAN scan.
Task<> WsHub::triggerMdnsScan() { co_return; }

// Filled in by the LAN scan: one discovery pass, joined while one runs.
Task<> WsHub::_scanMdnsOnce() { co_return; }

// Filled in by the LAN scan: the topology is unknown on this platform.
Task<> WsHub::_refreshLocalNetworkTopology() { co_return; }

void WsHub::_enableMdnsScanning() {
    if (mdnsScanningEnabled) return;
    mdnsScanningEnabled = true;
    ++mdnsGeneration;
}

void WsHub::_invalidateMdnsScan() {
    ++mdnsGeneration;
    mdnsScanInFlight.forget();
    mdnsScanningEnabled = false;
    if (mdnsTimer) mdnsTimer->cancel();
    mdnsTimer.reset();
}
