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

HomeDashboardV::HomeDashboardV(QList<ModuleVM> modules, QList<QWidget*> topCards, QList<QWidget*> classicSections, bool wideLayout,
                               double tileWidth, std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), modules_(std::move(modules)), onRefresh_(std::move(onRefresh)) {
    Q_UNUSED(wideLayout);
    Q_UNUSED(tileWidth);
    setObjectName(QStringLiteral("homeDashboard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(12);
    auto* note = new QLabel(tr("Dashboard preview"));
    note->setObjectName(QStringLiteral("homeDashboardNote"));
    column->addWidget(note);
    for (QWidget* card : topCards) column->addWidget(card);
    for (QWidget* section : classicSections) column->addWidget(section);
    column->addStretch(1);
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
