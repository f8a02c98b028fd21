// The classic home over the real hub and store: which sections it shows per location scope and sort
// mode, its redraw after a packet (only the packet's module's section, or the page when a module joins
// or leaves the list), the cloud indicator and the inbox badge, the
// new-module cards, the nothing-found and location-empty rules, the dashboard switch, and the narrow
// and wide layouts.

#include "picture_dir.h"
#include "home_world.h"
#include "wids/app_card.h"

#include "daos/module_changes.h"
#include "daos/notification_inbox_dao.h"
#include "l10n/local_number.h"
#include "models/home_location.h"
#include "platform/memory_trim.h"
#include "services/backend_service.h"
#include "services/demo_mode_service.h"
#include "services/home_module_list_service.h"
#include "services/notification_inbox_service.h"
#include "utils/log_a.h"
#include "views/home/components/device_card.h"
#include "views/home/components/new_device_card.h"
#include "views/home/home_app_bar.h"
#include "views/drawer/drawer_v.h"
#include "views/home/module_section_v.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace detail_home_view_test {

using namespace home_world;

const QString kA = QStringLiteral("M-A");
const QString kB = QStringLiteral("M-B");
const QString kC = QStringLiteral("M-C");

// Paint events per module section, from an application-wide filter: a section is painted through
// itself and whatever it holds.
class SectionPaints : public QObject {
public:
    SectionPaints() { qApp->installEventFilter(this); }
    ~SectionPaints() override { qApp->removeEventFilter(this); }
    int of(const QString& mid) const { return paints_.value(mid); }
    void clear() { paints_.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
            if (auto* section = qobject_cast<ModuleSectionV*>(w)) {
                ++paints_[section->module().mid];
                break;
            }
        }
        return false;
    }

private:
    QHash<QString, int> paints_;
};

class HomeTest : public HomeWorld {
protected:
    // Three modules: "Zeta" (product "Pump box"), "alpha" (an RN3 without product name) and one
    // without a name; a location "Barn" holding Zeta and the nameless one, and an empty "Shed".
    void threeModules() {
        addModule({kA, QStringLiteral("Zeta"), 20, QStringLiteral("Pump box")});
        addModule({kB, QStringLiteral("alpha"), 7, QString()});
        addModule({kC, QStringLiteral("  "), 20, QString()});
    }
    HomeLocationsPrefs barnAndShed() const {
        HomeLocationsPrefs prefs;
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("loc-1"), QStringLiteral("Barn"), 0, 1, 1), 1);
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("loc-2"), QStringLiteral("Shed"), 1, 2, 2), 2);
        prefs = prefs.setModuleLocationIds(kA, {QStringLiteral("loc-1")});
        prefs = prefs.setModuleLocationIds(kC, {QStringLiteral("loc-1")});
        return prefs.normalized();
    }
    // Stores the preferences and fires the refresh signal, as every screen that edits them does.
    void change(const HomeLocationsPrefs& prefs) {
        setPrefs(prefs);
        RefreshNotifier::notify();
    }
    static WsListEntry newDevice(const QString& mid, std::optional<QString> nodeName, std::optional<QString> pn, Instant now) {
        WsListEntry entry;
        entry.mid = mid;
        entry.firstSeen = now;
        entry.lastUpdated = now;
        if (nodeName || pn) {
            ConfigM config;
            config.mid = mid;
            config.nodeName = nodeName;
            config.part_number = pn;
            entry.config = config;
        }
        return entry;
    }
};

// The home lists what the store holds at once: the hub's first network scan, still waiting on the
// clock, only fills in afterwards.
TEST_F(HomeTest, TheStoredModulesAreShownWhileTheFirstScanRuns) {
    threeModules();
    runTask(StorageService::I().write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(true)), 2s);
    HomeView* home = open();
    EXPECT_FALSE(WsHub::I().initialized()) << "the first scan has not ended";
    EXPECT_EQ(home->sectionIds(), QStringList({kA, kB, kC}));
    for (ModuleSectionV* section : home->findChildren<ModuleSectionV*>()) {
        EXPECT_TRUE(section->isEnabled());
        EXPECT_TRUE(section->isVisibleTo(home));
    }

    clock_.advance(30s);
    EXPECT_TRUE(waitUntil([] { return WsHub::I().initialized(); }, 10s));
    EXPECT_EQ(home->sectionIds(), QStringList({kA, kB, kC}));
}

// A home opened again shows the list already in memory at once, but that list was read for an earlier
// home, perhaps of another account or store: once the hub has started, the home shows what the store
// holds, even though no write was noted meanwhile.
TEST_F(HomeTest, AHomeOpenedAgainShowsTheStoreOnceTheHubHasStarted) {
    threeModules();
    runTask(HomeModules::rebuild([]() { return HomeModuleListService::calcModuleVmsV1(kA); }), 10s);
    ModuleChanges::take();
    HomeView* home = open();
    clock_.advance(30s);
    EXPECT_TRUE(waitUntil([home] { return home->sectionIds() == QStringList({kA, kB, kC}); }, 10s)) << home->sectionIds().join(',').toStdString();
}

// Each module is listed once: a module stored in both the first-generation and the current form is
// built from its current records, in the place its older entry had; modules of the older form alone
// keep theirs.
TEST_F(HomeTest, AModuleInBothStoreFormsIsListedOnceFromItsCurrentRecords) {
    threeModules();
    const QString kD = QStringLiteral("M-D");
    for (const QString& mid : {kB, kD}) {
        ConfigM legacy;
        legacy.mid = mid;
        legacy.type = ModuleType::TZ5;
        legacy.nodeName = QStringLiteral("legacy");
        runTask(ConfigDao::I().set(legacy), 5s);
    }
    const Json state = Json::object({{"mid", kD.toStdString()}, {"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}});
    ASSERT_TRUE(runTask(PacketRouter::storeIncomingStateMap(state, false, kD), 10s));

    const QList<ModuleVM> modules = runTask(HomeModuleListService::calcModuleVms(), 10s);
    QStringList mids;
    for (const ModuleVM& module : modules) mids.append(module.mid);
    EXPECT_EQ(mids, QStringList({kB, kD, kA, kC}));
    ASSERT_EQ(modules.size(), 4);
    EXPECT_EQ(modules[0].name, QStringLiteral("alpha"));
    EXPECT_EQ(modules[1].name, QStringLiteral("legacy"));
}

// Once drawn, a home at rest runs nothing: no animation and no toolkit timer below it.
TEST_F(HomeTest, AHomeAtRestRunsNoAnimationOrTimer) {
    threeModules();
    HomeView* home = open();
    const auto busy = [home] {
        int count = 0;
        for (QAbstractAnimation* animation : home->findChildren<QAbstractAnimation*>())
            count += animation->state() == QAbstractAnimation::Running;
        for (QTimer* timer : home->findChildren<QTimer*>()) count += timer->isActive();
        return count;
    };
    EXPECT_TRUE(waitUntil([&] { return busy() == 0; }, 3s)) << busy() << " still running";
}

TEST_F(HomeTest, SectionsFollowTheScopeAndItsSortMode) {
    threeModules();
    HomeView* home = open();
    EXPECT_EQ(home->sectionIds(), QStringList({kA, kB, kC})) << "no location: every module, the user's (empty) order";
    EXPECT_TRUE(home->findChild<HomeAppBarTitle*>()->subtitle().isEmpty()) << "no scope label without locations";

    // C is reachable over a verified local link.
    // After the hub's start and first list: their reconcile drops a link it has no route for.
    ASSERT_TRUE(waitUntil([] { return WsHub::I().initialized() && WsHub::I().status() == WSReconnectStatus::connected; }, 10s));
    settle(200ms);
    WsHub::I().testing_putLocalClient(kC, QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, true);
    struct Case {
        QString scope;
        HomeLocationSortMode mode;
        QStringList manual;
        QStringList expected;
        QString label;
    };
    const Case cases[] = {
        {HomeLocationScope::all, HomeLocationSortMode::name, {}, {kB, kC, kA}, QStringLiteral("All")},
        {HomeLocationScope::all, HomeLocationSortMode::type, {}, {kA, kB, kC}, QStringLiteral("All")},  // "pump box", "rn3", "tz5"
        {HomeLocationScope::all, HomeLocationSortMode::status, {}, {kC, kB, kA}, QStringLiteral("All")},
        {HomeLocationScope::all, HomeLocationSortMode::manual, {kC, kA}, {kC, kA, kB}, QStringLiteral("All")},
        {QStringLiteral("loc-1"), HomeLocationSortMode::name, {}, {kC, kA}, QStringLiteral("Barn")},
        {HomeLocationScope::unassigned, HomeLocationSortMode::manual, {}, {kB}, QStringLiteral("Unassigned")},
        {QStringLiteral("loc-gone"), HomeLocationSortMode::name, {}, {kB, kC, kA}, QStringLiteral("All")},
    };
    for (const Case& c : cases) {
        HomeLocationsPrefs prefs = barnAndShed().withSelectedLocation(c.scope);
        const QString effective = prefs.normalized().effectiveSelectedLocationId();
        prefs = prefs.withSortMode(effective, c.mode);
        if (!c.manual.isEmpty()) prefs = prefs.withManualOrder(effective, c.manual);
        change(prefs);
        EXPECT_TRUE(waitUntil([&] { return home->sectionIds() == c.expected; }, 10s))
            << c.scope.toStdString() << " " << c.mode.text().toStdString() << ": " << home->sectionIds().join(',').toStdString();
        EXPECT_EQ(home->findChild<HomeAppBarTitle*>()->subtitle(), c.label);
    }
    // The sections are the module sections, built as they come into view.
    EXPECT_TRUE(waitUntil([home] { return home->body()->builtCell(kB) != nullptr; }, 10s));
    EXPECT_EQ(static_cast<ModuleSectionV*>(home->body()->builtCell(kB))->module().mid, kB);
}

TEST_F(HomeTest, InStatusOrderALocalLinkChangeResorts) {
    threeModules();
    HomeView* home = open();
    change(barnAndShed().withSelectedLocation(HomeLocationScope::all).withSortMode(HomeLocationScope::all, HomeLocationSortMode::status));
    ASSERT_TRUE(waitUntil([&] { return home->sectionIds() == QStringList({kB, kC, kA}); }, 10s));
    // After the hub's start and first list: their reconcile drops a link it has no route for.
    ASSERT_TRUE(waitUntil([] { return WsHub::I().initialized() && WsHub::I().status() == WSReconnectStatus::connected; }, 10s));
    settle(200ms);
    WsHub::I().testing_putLocalClient(kA, QStringLiteral("127.0.0.8"), WSReconnectStatus::connected, true);
    WsHub::I()._publishLocalConnectivityIfChanged(kA);  // as a real link's status change publishes it
    EXPECT_TRUE(waitUntil([&] { return home->sectionIds() == QStringList({kA, kB, kC}); }, 10s)) << home->sectionIds().join(',').toStdString();
}

TEST_F(HomeTest, AStatePushedByTheCloudUpdatesTheModuleSectionInPlace) {
    LogA::configure(Level::debug);
    addModule({kA, QStringLiteral("Zeta"), 20, QString(), 0});
    addModule({kB, QStringLiteral("Alpha"), 20, QString(), 0});
    HomeView* home = open();
    ASSERT_TRUE(waitUntil([this] { return WsHub::I().status() == WSReconnectStatus::connected && cloud_.userSocket().openSockets() == 1; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return home->body()->builtCell(kA) != nullptr && home->body()->builtCell(kB) != nullptr; }, 10s));
    auto* section = static_cast<ModuleSectionV*>(home->body()->builtCell(kA));
    // What each section shows now: the pushed module's is drawn again, the other's stays as it is.
    const QPointer<QWidget> pushedContent = section->findChild<QWidget*>();
    const QPointer<QWidget> otherContent = home->body()->builtCell(kB)->findChild<QWidget*>();
    ASSERT_TRUE(pushedContent && otherContent);
    ASSERT_TRUE(section->module().douts && !section->module().douts->isEmpty());
    EXPECT_EQ(section->module().douts->first().state, 0);

    bool refreshed = false;
    RefreshSubscription listening = RefreshNotifier::listen([&](PageToRefresh) { refreshed = true; });
    const int before = home->redrawCount();
    // Both sections are painted once more, and what follows the first frames is let pass, before the
    // count starts: on a loaded machine the window's first frames can come late.
    SectionPaints paints;
    section->update();
    home->body()->builtCell(kB)->update();
    ASSERT_TRUE(waitUntil([&] { return paints.of(kA) > 0 && paints.of(kB) > 0; }, 10s));
    settle(100ms);
    paints.clear();
    cloud_.userSocket().pushV2(kA, Json::object({{"t", "state"}, {"douts", 1}, {"uat", clock_.now().toIsoUtc().toStdString()}}));
    ASSERT_TRUE(waitUntil([&] {
        auto* now = static_cast<ModuleSectionV*>(home->body()->builtCell(kA));
        return now && now->module().douts && now->module().douts->first().state == 1;
    }, 10s));
    EXPECT_EQ(home->body()->builtCell(kA), section) << "the same section takes the new view model";
    EXPECT_TRUE(waitUntil([&] { return paints.of(kA) > 0; }, 10s)) << "the pushed module's section is painted";
    settle(100ms);
    EXPECT_EQ(paints.of(kB), 0) << "the other module's section is not painted again";
    EXPECT_EQ(home->redrawCount(), before) << "a packet does not redraw the whole page";
    EXPECT_TRUE(waitUntil([&] { return refreshed; }, 10s)) << "the after-packet callback fires the refresh signal";
    for (const ModuleVM& vm : HomeModules::modules())
        if (vm.mid == kA) {
            EXPECT_EQ(vm.douts->first().state, 1);
        }
    settle(50ms);
    EXPECT_TRUE(pushedContent) << "the pushed module's section keeps its widgets: the same rows, updated in place";
    auto* tile = section->findChild<DeviceCard*>(QStringLiteral("outputTile"));
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->isOn());
    EXPECT_EQ(tile->stateText(), QStringLiteral("On"));
    EXPECT_TRUE(otherContent) << "an unchanged module's section is left as it is";
}

TEST_F(HomeTest, AModuleThatJoinsOrLeavesTheListRedrawsThePage) {
    addModule({kA, QStringLiteral("Zeta"), 20, QString(), 0});
    addModule({kB, QStringLiteral("Alpha"), 20, QString(), 0});
    HomeView* home = open();
    ASSERT_TRUE(waitUntil([this] { return WsHub::I().status() == WSReconnectStatus::connected && cloud_.userSocket().openSockets() == 1; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return home->sectionIds().size() == 2; }, 10s));
    const auto pushState = [this](int douts, int second) {
        cloud_.userSocket().pushV2(kA, Json::object({{"t", "state"}, {"douts", douts}, {"uat", (clock_.now() + std::chrono::seconds(second)).toIsoUtc().toStdString()}}));
    };

    // Stored while another packet is handled (a packet of its own, or a command's reply): the next
    // packet's refresh finds a module the list lacks.
    addModule({kC, QStringLiteral("Mid"), 20, QString(), 0});
    pushState(1, 1);
    EXPECT_TRUE(waitUntil([&] { return home->sectionIds().contains(kC); }, 10s)) << home->sectionIds().join(',').toStdString();

    runTask(StateDao::I().delete_by_id(kB), 5s);
    pushState(0, 2);
    EXPECT_TRUE(waitUntil([&] { return !home->sectionIds().contains(kB); }, 10s)) << home->sectionIds().join(',').toStdString();
    EXPECT_TRUE(home->sectionIds().contains(kA) && home->sectionIds().contains(kC));
}

TEST_F(HomeTest, TheCloudIndicatorShowsTheModeOrTheLiveSocketStatus) {
    Registry::put(std::make_unique<DemoModeService>());
    runTask(DemoModeService::I().init(), 5s);
    std::unique_ptr<QWidget> icon(HomeView::get_backend_connection_icon());
    auto* indicator = static_cast<BackendConnectionIcon*>(icon.get());
    struct Case {
        WSReconnectStatus status;
        CloudIndicatorState expected;
    };
    for (const Case& c : {Case{WSReconnectStatus::connected, CloudIndicatorState::connected},
                          Case{WSReconnectStatus::connecting, CloudIndicatorState::connecting},
                          Case{WSReconnectStatus::disconnected, CloudIndicatorState::disconnected},
                          Case{WSReconnectStatus::closed, CloudIndicatorState::disconnected},
                          Case{WSReconnectStatus::disposed, CloudIndicatorState::disconnected}}) {
        WsHub::I().testing_setStatus(c.status);
        EXPECT_EQ(indicator->state(), c.expected) << wsReconnectStatusName(c.status).toStdString();
    }
    EXPECT_EQ(indicator->size(), QSize(40, 40));
    WsHub::I().testing_setStatus(WSReconnectStatus::connected);
    runTask(DemoModeService::I().enableOfflineMode(), 10s);
    EXPECT_EQ(indicator->state(), CloudIndicatorState::offline);
    runTask(DemoModeService::I().enableDemoMode(), 10s);
    EXPECT_EQ(indicator->state(), CloudIndicatorState::demo) << "demo wins over any socket status";
    EXPECT_GT(indicator->width(), indicator->height()) << "a text badge";
    runTask(DemoModeService::I().disableSpecialMode(), 10s);
    EXPECT_EQ(indicator->state(), CloudIndicatorState::connected);
    icon.reset();
    settle(50ms);
}

TEST_F(HomeTest, TheInboxBadgeCountsUpTo99) {
    for (const auto& [count, text] : {std::pair<qint64, QString>{0, QString()}, {-3, QString()}, {1, QStringLiteral("1")},
                                      {99, QStringLiteral("99")}, {100, QStringLiteral("99+")}, {2500, QStringLiteral("99+")}})
        EXPECT_EQ(unreadBadgeText(count), text) << count;

    Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
    Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
    Registry::put(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(), RPC_Remote_Service::I()));
    InboxButton button;
    EXPECT_FALSE(button.badgeShown());
    emit NotificationInboxService::I().unreadChanged(99);
    EXPECT_TRUE(button.badgeShown());
    EXPECT_EQ(button.badgeText(), QStringLiteral("99"));
    emit NotificationInboxService::I().unreadChanged(100);
    EXPECT_EQ(button.badgeText(), QStringLiteral("99+"));
    emit NotificationInboxService::I().unreadChanged(0);
    EXPECT_FALSE(button.badgeShown());
}

TEST_F(HomeTest, ANewModulesDecisionIsRecordedAndItsCardGoes) {
    addModule({kA, QStringLiteral("Zeta")});
    const Instant now = clock_.now();
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N1"), QStringLiteral("Shed pump"), QStringLiteral("TZ5-R"), now));
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N2"), std::nullopt, QStringLiteral("TZ5-R"), now));
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N3"), std::nullopt, std::nullopt, now));
    WsListEntry decided = newDevice(QStringLiteral("N4"), QStringLiteral("Old"), std::nullopt, now);
    decided.show = false;
    WsHub::I().testing_putDevice(decided);
    HomeView* home = open();
    // The name: node name, else part number, else empty; decided entries have no card.
    EXPECT_TRUE(waitUntil([&] {
        return rows().contains(QStringLiteral("top:1,new:N1:Shed pump")) && rows().contains(QStringLiteral("top:1,new:N2:TZ5-R")) &&
               rows().contains(QStringLiteral("top:1,new:N3:"));
    }, 10s)) << rows().join(' ').toStdString();
    EXPECT_FALSE(rows().join(' ').contains(QStringLiteral("N4")));

    home->onNewDeviceDecision(QStringLiteral("N1"), true);
    home->onNewDeviceDecision(QStringLiteral("N3"), false);
    ASSERT_TRUE(waitUntil([] {
        const auto n1 = WsHub::I().devices().value(QStringLiteral("N1"));
        const auto n3 = WsHub::I().devices().value(QStringLiteral("N3"));
        return n1 && n1->show == std::optional<bool>(true) && n3 && n3->show == std::optional<bool>(false);
    }, 10s));
    EXPECT_TRUE(waitUntil([&] { return !rows().join(' ').contains(QStringLiteral("new:N1")) && !rows().join(' ').contains(QStringLiteral("new:N3")); }, 10s))
        << rows().join(' ').toStdString();
    EXPECT_TRUE(rows().contains(QStringLiteral("top:1,new:N2:TZ5-R")));
}

TEST_F(HomeTest, NothingFoundShowsOnlyAfterTheFirstComputation) {
    HomeView* home = open(900, 800, false);
    if (!home->modulesLoaded()) {
        EXPECT_FALSE(rows().contains(QStringLiteral("nothing-found"))) << "before the first computation";
    }
    ASSERT_TRUE(waitUntil([home] { return home->modulesLoaded(); }, 10s));
    EXPECT_TRUE(waitUntil([&] { return rows().contains(QStringLiteral("nothing-found")); }, 10s));
    EXPECT_TRUE(waitUntil([home] { return home->body()->builtCell(QStringLiteral("nothing-found")) != nullptr; }, 10s));
    EXPECT_NE(qobject_cast<WDeviceNotFound*>(home->body()->builtCell(QStringLiteral("nothing-found"))), nullptr);

    // A module found on the LAN is something: the row goes.
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N1"), QStringLiteral("Pump"), std::nullopt, clock_.now()));
    EXPECT_TRUE(waitUntil([&] { return !rows().contains(QStringLiteral("nothing-found")); }, 10s));
}

// At 1280x720 the nothing-found card is as high as what it holds, and each bullet stands beside the
// first line of its text (the card once filled the page and spread its rows apart from the bullets).
TEST_F(HomeTest, At1280x720TheNothingFoundCardKeepsItsBulletsBesideTheirTexts) {
    for (const char* language : {"en", "fa"}) {
        SCOPED_TRACE(language);
        installAppLanguage(QString::fromLatin1(language));
        HomeView* home = open(1280, 720);
        ASSERT_TRUE(waitUntil([home] { return home->body()->builtCell(QStringLiteral("nothing-found")) != nullptr; }, 10s));
        settle(100ms);
        QWidget* cell = home->body()->builtCell(QStringLiteral("nothing-found"));
        auto* card = cell->findChild<AppCard*>();
        ASSERT_TRUE(card);
        const int wanted = card->hasHeightForWidth() ? card->heightForWidth(card->width()) : card->sizeHint().height();
        EXPECT_LE(card->height(), wanted + 2);
        const QList<QLabel*> bullets = cell->findChildren<QLabel*>(QStringLiteral("deviceNotFoundBullet"));
        const QList<QLabel*> points = cell->findChildren<QLabel*>(QStringLiteral("deviceNotFoundPoint"));
        ASSERT_EQ(bullets.size(), 2);
        ASSERT_EQ(points.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QRect bullet(bullets[i]->mapTo(cell, QPoint()), bullets[i]->size());
            const QRect point(points[i]->mapTo(cell, QPoint()), points[i]->size());
            EXPECT_LE(std::abs(bullet.top() - point.top()), 4) << i;
            const int apart = language == std::string("fa") ? bullet.left() - point.right() : point.left() - bullet.right();
            EXPECT_GE(apart, 0) << i;
            EXPECT_LE(apart, 12) << i;
            EXPECT_TRUE(points[i]->alignment() & Qt::AlignTop) << i;
        }
        EXPECT_TRUE(savePicture(*window_, QStringLiteral("home-nothing-found-1280-%1").arg(QString::fromLatin1(language)), {cell, points[0], points[1]}));
        window_.reset();
    }
    installAppLanguage(QStringLiteral("en"));
}

TEST_F(HomeTest, AnEmptyLocationShowsItsCardOnlyWhileTheAccountHasModules) {
    HomeView* home = open();
    change(barnAndShed().withSelectedLocation(QStringLiteral("loc-2")));
    ASSERT_TRUE(waitUntil([home] { return home->locationPrefs().hasLocations(); }, 10s));
    settle(50ms);
    EXPECT_FALSE(rows().contains(QStringLiteral("location-empty"))) << "no module at all: no card";

    threeModules();
    runTask(HomeModules::rebuild(), 10s);
    home->redraw();
    EXPECT_TRUE(rows().contains(QStringLiteral("location-empty")));
    EXPECT_FALSE(rows().contains(QStringLiteral("nothing-found")));
    ASSERT_TRUE(waitUntil([home] { return home->body()->builtCell(QStringLiteral("location-empty")) != nullptr; }, 10s));
    auto* scope = home->body()->builtCell(QStringLiteral("location-empty"))->findChild<QLabel*>(QStringLiteral("homeLocationEmptyScope"));
    ASSERT_NE(scope, nullptr);
    EXPECT_EQ(scope->text(), QStringLiteral("Shed"));

    change(barnAndShed().withSelectedLocation(QStringLiteral("loc-1")));
    EXPECT_TRUE(waitUntil([&] { return !rows().contains(QStringLiteral("location-empty")) && home->sectionIds().size() == 2; }, 10s));
}

TEST_F(HomeTest, TheStoredHomeUiModeChoosesTheDashboard) {
    addModule({kA, QStringLiteral("Zeta")});
    struct Case {
        std::optional<Json> mode;
        bool dashboard;
    };
    const Case cases[] = {{Json(1), true},      {Json("dashboardPreview"), true}, {Json(0), false},
                          {Json("classic"), false}, {Json("Dashboardpreview"), false}, {Json(7), false},
                          {std::nullopt, false}};
    for (const Case& c : cases) {
        setAppState(c.mode ? Json::object({{"home_ui_mode", *c.mode}}) : Json::object());
        HomeView* home = open();
        ASSERT_TRUE(waitUntil([&] { return (home->homeStyle() == HomeUiMode::dashboardPreview) == c.dashboard; }, 10s))
            << (c.mode ? printJson(*c.mode).toStdString() : "none");
        EXPECT_EQ(home->dashboard() != nullptr, c.dashboard);
        EXPECT_EQ(home->body()->isVisible(), !c.dashboard);
        if (c.dashboard) {
            // The dashboard gets the classic sections, built once its folded list is opened.
            auto* classic = home->dashboard()->findChild<QToolButton*>(QStringLiteral("dashboardClassicToggle"));
            ASSERT_NE(classic, nullptr);
            classic->setChecked(true);
            // Built into the tiles in view a slice of time per turn.
            EXPECT_TRUE(waitUntil([home] { return home->dashboard()->findChild<ModuleSectionV*>() != nullptr; }, 5s));
        }
    }
}

TEST_F(HomeTest, TheDrawerStandsBesideTheHomeFrom1100) {
    HomeView* home = open(1099);
    auto* menu = home->findChild<QToolButton*>(QStringLiteral("homeMenuButton"));
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_FALSE(home->scaffold()->hasFixedPanel());
    QTest::mouseClick(menu, Qt::LeftButton);
    EXPECT_TRUE(home->scaffold()->isNavigationPanelOpen());
    home->scaffold()->closeNavigationPanel();

    resize(1100);
    EXPECT_TRUE(waitUntil([&] { return !menu->isVisible(); }, 10s));
    EXPECT_TRUE(home->scaffold()->hasFixedPanel());
    EXPECT_NE(home->findChild<DrawerV*>(), nullptr);
}

TEST_F(HomeTest, TopCardsStandTwoARowFromAContentWidthOf900) {
    const Instant now = clock_.now();
    for (const char* mid : {"N1", "N2", "N3"}) WsHub::I().testing_putDevice(newDevice(QString::fromLatin1(mid), QStringLiteral("Pump"), std::nullopt, now));
    // Below 1100 the page is at most 960 wide with a gutter of 16: content = min(W, 960) − 32.
    HomeView* home = open(931);
    EXPECT_EQ(LazyHomeBody::contentWidthFor(home->body()->width()), 899);
    EXPECT_EQ(home->body()->topCardsPerRow(), 1);
    EXPECT_EQ(rows().filter(QStringLiteral("top:")).size(), 3);

    resize(932);
    EXPECT_EQ(LazyHomeBody::contentWidthFor(home->body()->width()), 900);
    EXPECT_TRUE(waitUntil([home] { return home->body()->topCardsPerRow() == 2; }, 10s));
    EXPECT_EQ(rows().filter(QStringLiteral("top:")), QStringList({QStringLiteral("top:2,new:N1:Pump,new:N2:Pump"), QStringLiteral("top:2,new:N3:Pump")}));
}

// Every classic section is built once, for the width it gets: in a wide window (the drawer beside the
// home), its content is not built first for a new widget's default width, which is narrow, and then
// again at its first placement. A content build is a widget added to the section itself (the rest of
// the content sits inside that column).
TEST_F(HomeTest, EachSectionIsBuiltOnceForTheWidthItGets) {
    class ContentBuilds : public QObject {
    public:
        ContentBuilds() { qApp->installEventFilter(this); }
        ~ContentBuilds() override { qApp->removeEventFilter(this); }
        QHash<QObject*, int> perSection;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::ChildAdded && qobject_cast<ModuleSectionV*>(watched) &&
                static_cast<QChildEvent*>(event)->child()->isWidgetType())
                ++perSection[watched];
            return false;
        }
    };
    threeModules();
    const ContentBuilds builds;
    HomeView* home = open(1400);
    const QList<ModuleSectionV*> sections = home->findChildren<ModuleSectionV*>();
    ASSERT_EQ(sections.size(), 3);
    for (ModuleSectionV* section : sections) EXPECT_EQ(builds.perSection.value(section), 1) << section->module().mid.toStdString();
}

TEST_F(HomeTest, RowsAreBuiltOnlyAsTheyComeIntoView) {
    LazyHomeBody body;
    body.resize(600, 500);
    body.show();
    int builds = 0;
    LazyHomeBody::Content content;
    for (int i = 0; i < 30; ++i) {
        content.sections.append({QStringLiteral("S%1").arg(i), [&builds] {
                                     ++builds;
                                     auto* tall = new QWidget;
                                     tall->setFixedHeight(150);
                                     return tall;
                                 },
                                 {}});
    }
    body.setContent(content);
    settle(100ms);
    EXPECT_GT(builds, 0);
    EXPECT_LE(builds, 6) << "500 px in view and 250 beyond it hold five rows of 162";
    EXPECT_EQ(body.builtCell(QStringLiteral("S29")), nullptr);
    body.verticalScrollBar()->setValue(body.verticalScrollBar()->maximum());
    EXPECT_TRUE(waitUntil([&body] { return body.builtCell(QStringLiteral("S29")) != nullptr; }, 10s));
    EXPECT_LT(builds, 30) << "the rows scrolled past in one jump stay unbuilt";

    // A redraw with the same keys keeps the built rows.
    QWidget* last = body.builtCell(QStringLiteral("S29"));
    body.setContent(content);
    EXPECT_EQ(body.builtCell(QStringLiteral("S29")), last);

    // Scrolled through a step at a time, the rows far behind are released: the rows alive stay
    // bounded, and a released row is built again when it comes back.
    body.verticalScrollBar()->setValue(0);
    settle(50ms);
    int most = 0;
    for (int value = 0; value <= body.verticalScrollBar()->maximum(); value += 200) {
        body.verticalScrollBar()->setValue(value);
        settle(10ms);
        most = std::max(most, body.builtRowCount());
    }
    body.verticalScrollBar()->setValue(body.verticalScrollBar()->maximum());
    settle(50ms);
    EXPECT_LE(most, 6 + 2 * (LazyHomeBody::kReleaseExtent / 162 + 1)) << "what is in view, near it and within the release extent";
    EXPECT_EQ(body.builtCell(QStringLiteral("S0")), nullptr);
    const QPointer<QWidget> bottom = body.builtCell(QStringLiteral("S29"));
    body.verticalScrollBar()->setValue(0);
    EXPECT_TRUE(waitUntil([&body] { return body.builtCell(QStringLiteral("S0")) != nullptr; }, 10s));
    EXPECT_TRUE(bottom.isNull()) << "the bottom rows went";
}

// Freed memory goes back to the system when rows worth a pass over the heap go (sections replaced,
// or released far out of view), not when a lone small row does (the loading card at the first list).
TEST_F(HomeTest, FreedMemoryIsHandedBackOnlyWhenEnoughWent) {
    LazyHomeBody body;
    body.resize(600, 500);
    body.show();
    const auto sections = [](int count, int children) {
        LazyHomeBody::Content content;
        for (int i = 0; i < count; ++i) {
            content.sections.append({QStringLiteral("S%1").arg(i), [children] {
                                         auto* tall = new QWidget;
                                         tall->setFixedHeight(150);
                                         for (int c = 0; c < children; ++c) new QWidget(tall);
                                         return tall;
                                     },
                                     {}});
        }
        return content;
    };
    LazyHomeBody::Content loading;
    loading.sections.append({QStringLiteral("loading"), [] { return new QLabel(QStringLiteral("…")); }, {}});

    body.setContent(sections(30, 40));
    settle(50ms);
    body.setContent(loading);
    settle(50ms);
    const int afterSections = memoryTrimPasses();
    ASSERT_NE(body.builtCell(QStringLiteral("loading")), nullptr);
    body.setContent(sections(30, 40));
    settle(50ms);
    EXPECT_EQ(memoryTrimPasses(), afterSections) << "only the loading card went";

    for (int value = 0; value <= body.verticalScrollBar()->maximum(); value += 200) {
        body.verticalScrollBar()->setValue(value);
        settle(10ms);
    }
    EXPECT_GT(memoryTrimPasses(), afterSections) << "the rows far behind were released";
}

TEST_F(HomeTest, ClosingTheHomeLogsDispose) {
    LogA::configure(Level::debug);
    open();
    window_.reset();
    bool logged = false;
    for (const LogM& entry : LogA::getLogs()) logged = logged || entry.msg == QStringLiteral("HomeV dispose");
    EXPECT_TRUE(logged);
}

}  // namespace detail_home_view_test
