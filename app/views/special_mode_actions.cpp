/*
 * Binds the special mode dialog and the cloud indicator to the running services. The demo service
 * and the hub are looked up at the moment an action runs, so one that is not registered then
 * simply makes that action do nothing or answer false.
 */
#include "views/special_mode_actions.h"

#include "platform/registry.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "services/ws/ws_hub.h"

#include <QObject>

SpecialModeActions specialModeActions() {
    SpecialModeActions actions;
    actions.signOut = [] { return Auth::I().signOut(); };
    actions.showSampleDevices = [] {
        auto* demo = Registry::tryFind<DemoModeService>();
        return demo && demo->showSampleDevices();
    };
    // `context` bounds the connection: Qt drops it when that object is destroyed, so `changed` is
    // not called after that.
    actions.followSampleDevices = [](QObject* context, std::function<void()> changed) {
        if (auto* demo = Registry::tryFind<DemoModeService>())
            QObject::connect(demo, &DemoModeService::showSampleDevicesChanged, context, [changed] { changed(); });
    };
    actions.setShowSampleDevices = [](bool on) -> Task<> {
        if (auto* demo = Registry::tryFind<DemoModeService>()) co_await demo->setShowSampleDevices(on);
    };
    return actions;
}

void openSpecialModeDialog(bool isDemo) { showSpecialModeDialog(isDemo, specialModeActions()); }

void tapCloudIndicator(WSReconnectStatus status) {
    // The connection attempt is detached, so the tap returns without waiting for it.
    onCloudIconTap(status, [] {
        if (auto* hub = Registry::tryFind<WsHub>()) detach(hub->ensureBackendConnected(), "tapCloudIndicator");
    });
}
