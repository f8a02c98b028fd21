#include "views/stand_ins/home_stand_ins.h"

#include "daos/home_locations_prefs_dao.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "platform/task.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "views/workspace/workspace_prefs.h"
#include "services/ws/ws_hub.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "views/home/home_location_labels.h"
#include "wids/app_card.h"
#include "wids/settings_section_card.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

namespace detail_home_stand_ins {

Task<> selectScope(QString scope) {
    HomeLocationsPrefsDao& dao = HomeLocationsPrefsDao::I();
    co_await dao.set(dao.get().withSelectedLocation(scope));
    RefreshNotifier::notify();
}

}  // namespace detail_home_stand_ins

DrawerV::DrawerV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("homeDrawer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 20, 12, 12);
    column->setSpacing(12);
    auto* name = new QLabel(tr("IVRA"));
    QFont font = name->font();
    font.setPixelSize(22);
    font.setWeight(QFont::Bold);
    name->setFont(font);
    name->setContentsMargins(8, 0, 8, 8);
    column->addWidget(name);
    const ColorScheme& s = AppTheme::current();

    const HomeLocationsPrefs prefs = Registry::isRegistered<HomeLocationsPrefsDao>() ? HomeLocationsPrefsDao::I().get() : HomeLocationsPrefs();
    if (prefs.hasLocations()) {
        const QString current = prefs.effectiveSelectedLocationId();
        QStringList scopes = {HomeLocationScope::all, HomeLocationScope::unassigned};
        for (const HomeLocation& location : prefs.orderedLocations()) scopes.append(location.id());
        QList<QWidget*> rows;
        for (const QString& scope : scopes) {
            const QString label = homeLocationScopeLabel(prefs, scope);
            auto* row = new SettingsRow(scope == current ? QStringLiteral("check") : QStringLiteral("home"), s[ColorRole::primary], label,
                                        [scope] { detach(detail_home_stand_ins::selectScope(scope), "DrawerV::scope"); });
            row->setObjectName(QStringLiteral("drawerScope-") + scope);
            rows.append(row);
        }
        column->addWidget(new SettingsSectionCard(tr("Locations"), QStringLiteral("home"), rows));
    }
    auto* workspace = new SettingsRow(QStringLiteral("dashboard"), s[ColorRole::primary], tr("Device workspace"),
                                      [] { detach(DeviceWorkspaceSwitch::I().setEnabled(true), "DrawerV::workspace"); });
    auto* signOut = new SettingsRow(QStringLiteral("close"), s[ColorRole::error], tr("Sign out"), [] {
        if (auto* auth = Registry::tryFind<Auth>()) detach(auth->signOut(), "DrawerV::signOut");
    });
    signOut->setObjectName(QStringLiteral("drawerSignOut"));
    column->addWidget(new SettingsSectionCard(tr("App"), QStringLiteral("settings"), {workspace, signOut}));
    column->addStretch(1);
}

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
