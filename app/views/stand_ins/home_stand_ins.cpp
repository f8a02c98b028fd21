#include "views/stand_ins/home_stand_ins.h"

#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "views/workspace/workspace_prefs.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "wids/app_card.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DeviceInvitesCard::DeviceInvitesCard(int count, QWidget* parent) : QWidget(parent), count_(count), text_(new QLabel) {
    setObjectName(QStringLiteral("deviceInvitesCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    text_->setWordWrap(true);
    layout->addWidget(new AppCard(text_, {.onTap = [] { Navigator::pushNamed(HomeRoutes::kDeviceInvitesV); }}, {16, 12, 16, 12}));
    retranslate();
}

void DeviceInvitesCard::setCount(int count) {
    count_ = count;
    retranslate();
}

void DeviceInvitesCard::retranslate() { text_->setText(tr("Pending device invites: %1").arg(count_)); }

void DeviceInvitesCard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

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
