#include "views/stand_ins/home_stand_ins.h"

#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"

#include <QCoreApplication>

void showSpecialModeDialog(bool demo) {
    if (demo)
        DemoModeService::showDemoModeMessage();
    else
        DemoModeService::showOfflineModeMessage();
}

void onCloudIconTap(WSReconnectStatus status) {
    if (status == WSReconnectStatus::connected) {
        AppNotice::info(QCoreApplication::translate("HomeCloud", "Connected to cloud"));
    } else if (status == WSReconnectStatus::connecting) {
        AppNotice::info(QCoreApplication::translate("HomeCloud", "Connecting…"));
    } else {
        AppNotice::info(QCoreApplication::translate("HomeCloud", "Reconnecting to cloud…"));
        if (auto* hub = Registry::tryFind<WsHub>()) detach(hub->ensureBackendConnected(), "onCloudIconTap");
    }
}
