// The workspace screen against the real hub: its states, what it resolves, the device bar, swiping,
// the keys, the menu of a module and the legacy page.

#include "workspace_world.h"
#include "page_host.h"
#include "picture_dir.h"
#include "shown_texts.h"

#include "daos/notification_inbox_dao.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/notification_inbox_service.h"
#include "views/home/components/device_card.h"
#include "views/home/components/new_device_card.h"
#include "wids/app_button.h"
#include "views/home/home_app_bar.h"
#include "views/workspace/workspace_prefs.h"
#include "services/home_modules.h"
#include "quiet_navigator.h"
#include "views/screen_routes.h"
#include "wids/c_app_bar2.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointingDevice>
#include <QTest>
#include <QToolButton>

namespace detail_workspace_screen_test {

using namespace workspace_world;
using home_world::ModuleFixture;

class WorkspaceScreen : public WorkspaceWorld {
protected:
    // As a push of the one module does: its first output on (and a new name, when given), the module
    // list replaced and the refresh signal fired.
    static bool pushFirstOutputOn(const std::optional<QString>& name = std::nullopt) {
        QList<ModuleVM> modules = HomeView::modules();
        if (modules.size() != 1) return false;
        QList<ModuleDOut> outputs = modules[0].douts.value_or(QList<ModuleDOut>());
        if (outputs.isEmpty()) return false;
        outputs[0].state = 1;
        modules[0].douts = outputs;
        if (name) modules[0].name = *name;
        HomeModules::setModules(modules);
        RefreshNotifier::notify();
        return true;
    }
};

const QString kA = QStringLiteral("WA0001"), kB = QStringLiteral("WB0002"), kC = QStringLiteral("WC0003");

std::string rootName(const WorkspaceRoot& root) {
    if (std::holds_alternative<WorkspaceSetup>(root)) return "setup";
    if (std::holds_alternative<WorkspaceLocationEmpty>(root)) return "empty";
    return "device:" + std::get<WorkspaceDevice>(root).mid.toStdString();
}

TEST_F(WorkspaceScreen, StatesLoadingSetupLocationEmptyAndDevice) {
    addModule({kA, QStringLiteral("Alpha")});
    HomeModules::setModules({});
    // Loading: the progress shows until the first list is computed, even with modules in the store.
    DeviceWorkspaceV* screen = openWorkspace(900, 800, false);
    if (!screen->isReady()) {
        EXPECT_TRUE(find(QStringLiteral("workspace-loading")));
    }
    ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }, 10s));
    EXPECT_EQ(rootName(screen->root()), "device:" + kA.toStdString());
    EXPECT_FALSE(find(QStringLiteral("workspace-loading")));
    ASSERT_TRUE(find<WorkspaceDeviceBar>(QStringLiteral("workspace-device-bar")));
    EXPECT_EQ(shell()->deviceBar()->card()->name(), QStringLiteral("Alpha"));

    // A location without modules: its body, its name as the title.
    HomeLocationsPrefs prefs;
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 0, 1, 1), 1).withSelectedLocation(QStringLiteral("shed"));
    setPrefs(prefs.normalized());
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("workspace-location-empty")) != nullptr; }, 5s));
    EXPECT_EQ(rootName(screen->root()), "empty");
    EXPECT_EQ(shell()->_title(), QStringLiteral("Shed"));
}

// The keyring answers only once the test lets it (the hub's start reads its local links there): a
// start that has not done. The held calls then go on in their order.
class WorkspaceScreenKeyringHeld : public WorkspaceScreen {
protected:
    void SetUp() override {
        WorkspaceScreen::SetUp();
        messenger_.setMessageHandler(channel_, [this](QByteArray message, BinaryMessenger::Reply reply) {
            if (holding_) held_.append({message, reply});
            else keyring_.send(channel_, message, reply);
        });
    }
    // A case that stops early lets the held calls go too, so the start can end before the world does.
    void TearDown() override {
        release();
        // The start goes on to the cloud once released: it ends before the world does (a request it
        // started after the world had closed the cloud link would outlive the cloud client).
        if (WsHub* hub = Registry::tryFind<WsHub>()) waitUntil([hub] { return hub->isBackendConnected(); }, 10s);
        WorkspaceScreen::TearDown();
    }
    void release() {
        holding_ = false;
        for (const auto& [message, reply] : std::exchange(held_, {})) keyring_.send(channel_, message, reply);
    }

    const QString channel_ = QString::fromLatin1(SecureStoragePlugin::kChannel);
    BinaryMessenger keyring_;
    SecureStoragePlugin plugin_{keyring_};
    bool holding_ = true;
    QList<std::pair<QByteArray, BinaryMessenger::Reply>> held_;
};

// The first packet after the module's stored state marks the screen ready while the start is still
// waiting, and nothing before it does.
TEST_F(WorkspaceScreenKeyringHeld, TheFirstPacketMarksItReadyBeforeTheStartHasDone) {
    addModule({kA, QStringLiteral("Alpha")});
    HomeModules::setModules({});
    DeviceWorkspaceV* screen = openWorkspace(900, 800, false);
    settle(200ms);
    ASSERT_FALSE(held_.isEmpty()) << "the start waits on the keyring";
    EXPECT_FALSE(screen->isReady()) << "no packet yet";
    EXPECT_EQ(rootName(screen->root()), "setup");
    EXPECT_TRUE(find(QStringLiteral("workspace-loading")));

    const Json state = Json::object({{"t", "state"}, {"mid", kA.toStdString()}, {"douts", 1}, {"uat", clock_.now().toIsoUtc().toStdString()}});
    const Json packet = Json::object({{"header", Json::object({{"src", kA.toStdString()}, {"type", "NOTIFY"}})},
                                      {"payload", Json::object({{"params", state}})}});
    runTask(PacketRouter::handle(QString::fromUtf8(printJson(packet)), false, WsHub::I().testing_onPacket(), QStringLiteral("wss://cloud"),
                                 nullptr),
            10s);
    ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }, 5s));
    EXPECT_FALSE(held_.isEmpty()) << "the start is still waiting";
    EXPECT_EQ(rootName(screen->root()), "device:" + kA.toStdString());
    EXPECT_FALSE(find(QStringLiteral("workspace-loading")));
    ASSERT_TRUE(shell()->deviceBar());
    EXPECT_EQ(shell()->deviceBar()->card()->name(), QStringLiteral("Alpha"));

    release();
    settle(200ms);
    EXPECT_EQ(rootName(screen->root()), "device:" + kA.toStdString()) << "the start's own list changes nothing";
}

TEST_F(WorkspaceScreen, APendingModuleIsOfferedAndUsableOnlyAfterItsAdd) {
    addModule({kA, QStringLiteral("Alpha")});
    WsHub::I().testing_putDevice(newDevice(kA, clock_.now()));
    DeviceWorkspaceV* screen = openWorkspace();
    // The only module waits for a decision: the setup body offers it with the help block.
    EXPECT_EQ(rootName(screen->root()), "setup");
    auto* card = find<WNewDeviceCard>(QStringLiteral("workspace-new-device-") + kA);
    ASSERT_TRUE(card);
    EXPECT_TRUE(find(QStringLiteral("workspace-device-not-found")));
    card->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return rootName(screen->root()) == "device:" + kA.toStdString(); }, 10s));

    // With a usable module a new one shows as the banner.
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N2"), clock_.now()));
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("N3"), clock_.now()));
    EXPECT_TRUE(waitUntil([&] {
        auto* text = find<QLabel>(QStringLiteral("workspace-pending-text"));
        return text && text->text() == QStringLiteral("2 new devices found");
    }, 5s));
}

TEST_F(WorkspaceScreen, TheBadgeIsHiddenAt0AndReads99PlusAt100) {
    Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
    Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
    Registry::put(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(), RPC_Remote_Service::I()));
    DeviceWorkspaceV* screen = openWorkspace();
    auto* inbox = qobject_cast<InboxButton*>(screen->inboxButton());
    ASSERT_TRUE(inbox);
    EXPECT_FALSE(inbox->badgeShown());
    emit NotificationInboxService::I().unreadChanged(100);
    EXPECT_EQ(inbox->badgeText(), QStringLiteral("99+"));
    emit NotificationInboxService::I().unreadChanged(0);
    EXPECT_FALSE(inbox->badgeShown());
}

TEST_F(WorkspaceScreen, ALegacyModuleShowsItsClassicPageWithoutAGearAndThreeFeatures) {
    addModule({kA, QStringLiteral("Alpha")});
    DeviceWorkspaceV* screen = openWorkspace();
    ModuleVM legacy = HomeView::modules().first();
    legacy.schema = 0;
    HomeModules::setModules({legacy});
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("legacy-") + kA) != nullptr; }, 5s));
    EXPECT_EQ(shell()->deviceBar()->card()->settingsButton(), nullptr);
    QStringList titles;
    for (const WorkspaceMenuItem& item : screen->_menu(legacy)) titles.append(item.title);
    EXPECT_EQ(titles, (QStringList{"Schedules", "If-Then", "History"}));
    EXPECT_EQ(DeviceWorkspaceV::countText(QStringLiteral("schedule"), 0), QStringLiteral("None yet"));
    EXPECT_EQ(DeviceWorkspaceV::countText(QStringLiteral("rule"), 1), QStringLiteral("1 rule"));
    EXPECT_EQ(DeviceWorkspaceV::countText(QStringLiteral("scene"), 3), QStringLiteral("3 scenes"));
}

TEST_F(WorkspaceScreen, ArrowsAndDotsFollowTheWidthAndTheScopeSize) {
    struct Case {
        int width, modules;
        bool arrows, dots;
    };
    const QList<Case> cases{{719, 1, false, false}, {720, 1, false, false}, {719, 2, false, true}, {720, 2, true, false},
                            {719, 8, false, true},  {720, 8, true, false},  {719, 9, false, false}, {720, 9, true, false}};
    for (int i = 0; i < 9; ++i) addModule({QStringLiteral("M%1").arg(i), QStringLiteral("Unit %1").arg(i)});
    runTask(HomeModules::rebuild(), 10s);
    const QList<ModuleVM> all = HomeView::modules();
    ASSERT_EQ(all.size(), 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " px, " << c.modules << " modules");
        if (!workspace_) openWorkspace(c.width);
        settle(20ms);  // the hub's own rebuilds first: the list below is the one drawn
        window_->resize(c.width, 800);
        HomeModules::setModules(all.mid(0, c.modules));
        workspace_->build();
        WorkspaceDeviceBar* bar = shell()->deviceBar();
        ASSERT_TRUE(bar) << rootName(workspace_->root()) << " " << HomeView::modules().size();
        EXPECT_EQ(bar->previousButton() != nullptr, c.arrows);
        EXPECT_EQ(bar->dots() != nullptr, c.dots);
        if (c.arrows) {
            EXPECT_FALSE(bar->previousButton()->isEnabled()) << "the first module has no previous one";
        }
        EXPECT_EQ(shell()->swipe()->swipes(), c.modules >= 2);
    }
}

TEST(WorkspaceSwipe, TheDecision) {
    struct Case {
        double offset, width, speed;
        bool rtl;
        int expected;
    };
    const QList<Case> cases{
        {-0.2 * 400, 400, 100, false, 0},   // 20 % released slowly
        {-0.23 * 400, 400, 0, false, +1},   // far enough: leftward is next
        {0.23 * 400, 400, 0, false, -1},
        {-0.23 * 400, 400, 0, true, -1},    // right to left: leftward is previous
        {-30, 400, -900, false, +1},        // a quick flick of 30 px
        {-20, 400, -900, false, 0},         // too short for a flick
        {30, 400, -900, false, +1},         // by a flick the speed's sign decides
    };
    for (const Case& c : cases) EXPECT_EQ(WorkspaceDeviceSwipe::decide(c.offset, c.width, c.speed, c.rtl), c.expected) << c.offset << " " << c.speed;
    EXPECT_FALSE(WorkspaceDeviceSwipe::accepts(false, 200, 400)) << "the mouse never swipes";
    EXPECT_FALSE(WorkspaceDeviceSwipe::accepts(true, 23, 400));
    EXPECT_FALSE(WorkspaceDeviceSwipe::accepts(true, 377, 400));
    EXPECT_TRUE(WorkspaceDeviceSwipe::accepts(true, 24, 400));
}

TEST_F(WorkspaceScreen, ATouchSwipeChangesTheModuleAMouseDragDoesNot) {
    addModule({kA, QStringLiteral("Alpha")});
    addModule({kB, QStringLiteral("Beta")});
    DeviceWorkspaceV* screen = openWorkspace(600, 800);
    ASSERT_EQ(rootName(screen->root()), "device:" + kA.toStdString());
    QWidget* swipe = shell()->swipe();
    ASSERT_TRUE(swipe);
    const QPoint start = swipe->mapTo(window_.get(), QPoint(400, 200));
    // The mouse drags lists and never pages.
    QTest::mousePress(window_.get(), Qt::LeftButton, {}, start);
    for (int x = 380; x >= 100; x -= 40) QTest::mouseMove(window_.get(), swipe->mapTo(window_.get(), QPoint(x, 200)));
    QTest::mouseRelease(window_.get(), Qt::LeftButton, {}, swipe->mapTo(window_.get(), QPoint(100, 200)));
    settle(50ms);
    EXPECT_EQ(rootName(screen->root()), "device:" + kA.toStdString());

    const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
    QPointingDevice* touch = device.get();
    QTest::touchEvent(window_.get(), touch).press(0, start);
    for (int x = 380; x >= 100; x -= 40) QTest::touchEvent(window_.get(), touch).move(0, swipe->mapTo(window_.get(), QPoint(x, 200)));
    QTest::touchEvent(window_.get(), touch).release(0, swipe->mapTo(window_.get(), QPoint(100, 200)));
    ASSERT_TRUE(waitUntil([&] { return rootName(screen->root()) == "device:" + kB.toStdString(); }, 5s));
    EXPECT_EQ(WorkspaceSelectionStore::current().recents().first(), kB);

    // The arrow keys page too, mirrored right to left; nothing beyond the ends.
    QTest::keyClick(window_.get(), Qt::Key_Left);
    ASSERT_TRUE(waitUntil([&] { return rootName(screen->root()) == "device:" + kA.toStdString(); }, 5s));
    QTest::keyClick(window_.get(), Qt::Key_Left);
    settle(20ms);
    EXPECT_EQ(rootName(screen->root()), "device:" + kA.toStdString());
}

TEST_F(WorkspaceScreen, AnUnreachableModuleIsDimmedAndSaysWhenItWasLastSeen) {
    const Instant now = Instant::fromSecs(1'772'366'400);
    EXPECT_EQ(workspaceLastSeen(now - std::chrono::minutes(90), now), QStringLiteral("Last seen 1 h ago"));
    EXPECT_EQ(workspaceLastSeen(now + std::chrono::minutes(5), now), QStringLiteral("Last seen just now"));
    EXPECT_EQ(workspaceLastSeen(now - std::chrono::hours(24), now), QStringLiteral("Last seen 1 day ago"));
    EXPECT_EQ(workspaceLastSeen(now - std::chrono::hours(72), now), QStringLiteral("Last seen 3 days ago"));
    EXPECT_EQ(workspaceLastSeen(std::nullopt, now), std::nullopt);

    addModule({kA, QStringLiteral("Alpha")});  // no link at all: unreachable
    openWorkspace();
    ASSERT_TRUE(shell()->deviceMode());
    EXPECT_FALSE(shell()->shownReachable());
    EXPECT_DOUBLE_EQ(shell()->pageOpacity(), 0.55);
    EXPECT_TRUE(shell()->_cardDetails().startsWith(QStringLiteral("Last seen"))) << shell()->_cardDetails().toStdString();

    // Reachable over the local link: full opacity, the outputs' count.
    WsHub::I().testing_putLocalClient(kA, QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, true);
    WsHub::I()._publishLocalConnectivityIfChanged(kA);
    ASSERT_TRUE(waitUntil([&] { return shell()->shownReachable(); }, 5s));
    EXPECT_DOUBLE_EQ(shell()->pageOpacity(), 1.0);
    EXPECT_EQ(shell()->_cardDetails(), QStringLiteral("All off"));
}

// The share of a picture's pixels that are not its most common colour: near 0 for an empty slot.
double inkShare(const QImage& picture) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
    int most = 0;
    for (const int n : std::as_const(counts)) most = std::max(most, n);
    const int all = picture.width() * picture.height();
    return all ? double(all - most) / all : 0;
}

// An output that is on is drawn as its tile, with its shadow, also while the page is dimmed for an
// unreachable module and while it slides in: in both looks and both directions. A tile's shadow and
// the page's dimming once were two graphics effects, one inside the other, and the inner one drew
// nothing.
TEST_F(WorkspaceScreen, AnOnOutputIsDrawnAsItsTileInEveryLookAndDirection) {
    addModule({kA, QStringLiteral("Alpha")});  // no link at all: unreachable, so the page is dimmed
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        QLocale::setDefault(QLocale(QString::fromLatin1(language)));  // as the app's language change does
        for (const ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(theme);
            const std::string tag = std::string(language) + (theme == ThemeMode::dark ? " dark" : " light");
            window_.reset();
            openWorkspace(900, 800);
            QList<ModuleVM> modules = HomeView::modules();
            ASSERT_EQ(modules.size(), 1);
            QList<ModuleDOut> outputs;
            for (const qint64 id : {0, 1}) {
                ModuleDOut output;
                output.id = id;
                output.name = id == 0 ? QStringLiteral("Pump") : QStringLiteral("Yard");
                output.state = id == 0 ? 1 : 0;
                outputs.append(output);
            }
            modules[0].douts = outputs;
            HomeModules::setModules(modules);
            workspace_->build();
            settle(400ms);  // past the slide-in and the emphasis animation
            ASSERT_DOUBLE_EQ(shell()->pageOpacity(), 0.55) << tag;
            const QImage picture = window_->grab().toImage();
            for (const char* name : {"workspace-output-0", "workspace-output-1"}) {
                QWidget* tile = find(QString::fromLatin1(name));
                ASSERT_TRUE(tile) << tag << " " << name;
                const QRect area(tile->mapTo(window_.get(), QPoint(0, 0)) * picture.devicePixelRatio(), tile->size() * picture.devicePixelRatio());
                EXPECT_GT(inkShare(picture.copy(area)), 0.03) << tag << " " << name;
            }
            picture.save(picturePath(QStringLiteral("workspace-on-tile-%1-%2").arg(QString::fromLatin1(language), theme == ThemeMode::dark ? "dark" : "light")));
        }
    }
    installAppLanguage(QStringLiteral("en"));
    QLocale::setDefault(QLocale(QStringLiteral("en")));
    AppTheme::apply(ThemeMode::light);
}

// A language chosen while the workspace is open (over it, in the settings or the first-start screen)
// reaches everything the workspace shows, texts built in code included: it then shows what a workspace
// opened in that language shows.
TEST_F(WorkspaceScreen, ALanguageChangeRetranslatesTheWorkspaceUnderneath) {
    addModule({kA, QStringLiteral("Alpha"), 20, QString(), 1});
    const auto open = [&] {
        window_.reset();
        openWorkspace(1280, 720);
        QList<ModuleVM> modules = HomeView::modules();
        ModuleDOut pump;
        pump.id = 0;
        pump.name = QStringLiteral("Pump");
        pump.state = 1;
        ModuleDOut yard;
        yard.id = 1;
        yard.state = 0;
        modules[0].douts = QList<ModuleDOut>{pump, yard};
        HomeModules::setModules(modules);
        workspace_->build();
        settle(100ms);
    };
    // The module's page and its device bar (the side panel is the drawer's, tested with the drawer).
    const auto texts = [this] { return shownTexts(shell()->page()) + shownTexts(shell()->deviceBar()); };
    for (const char* language : {"fa", "de", "ar"}) {
        installAppLanguage(QStringLiteral("en"));
        open();
        const QStringList english = texts();
        installAppLanguage(QString::fromLatin1(language));
        settle(100ms);
        const QStringList changed = texts();
        open();
        const QStringList fresh = texts();
        EXPECT_NE(changed, english) << language;
        EXPECT_EQ(changed, fresh) << language;
    }
    installAppLanguage(QStringLiteral("en"));
}

// A new language (in the same reading direction) keeps everything the shell shows: the body, the page,
// the bar, the banner and the empty location's buttons stay the widgets they were, the focused control
// keeps the focus, and the shell then shows what a workspace opened in that language shows, tips
// included, with no word of the language before.
TEST_F(WorkspaceScreen, ALanguageChangeKeepsTheShellsWidgetsAndTheFocus) {
    addModule({kA, QStringLiteral("Alpha"), 20, QString(), 0});
    addModule({kB, QStringLiteral("Beta")});
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("WN0009"), clock_.now()));
    // What the shell says around the side panel (the drawer's, tested with the drawer): the visible
    // texts of its app bar and body, the tips of their buttons and the spoken names.
    const auto said = [this] {
        QStringList texts;
        for (QWidget* root : {static_cast<QWidget*>(shell()->findChild<CAppBar2*>()), shell()->findChild<QWidget*>(QStringLiteral("workspace-body-host"))})
            texts += shownTextsAndChoices(root, [](QWidget* widget, QStringList& more) {
                if (!widget->toolTip().isEmpty()) more << widget->toolTip();
                if (!widget->accessibleName().isEmpty()) more << widget->accessibleName();
            });
        texts.sort();
        return texts;
    };
    const QStringList kept = {QStringLiteral("workspace-device-body"), QStringLiteral("workspace-device-bar"), QStringLiteral("workspace-") + kA,
                              QStringLiteral("workspace-pending-banner"), QStringLiteral("workspace-pending-review"),
                              QStringLiteral("workspace-device-previous"), QStringLiteral("workspace-device-next"), QStringLiteral("workspace-output-0")};
    const QStringList keptEmpty = {QStringLiteral("workspace-location-empty"), QStringLiteral("workspace-change-location"),
                                   QStringLiteral("workspace-manage-devices")};
    HomeLocationsPrefs shed;
    shed = shed.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 0, 1, 1), 1).withSelectedLocation(QStringLiteral("shed"));
    for (const bool emptyLocation : {false, true}) {
        if (emptyLocation) setPrefs(shed.normalized());
        const QStringList& names = emptyLocation ? keptEmpty : kept;
        const auto open = [&] {
            window_.reset();
            openWorkspace(1280, 720);
            EXPECT_TRUE(waitUntil([&] { return find(names.first()) != nullptr && find(names.last()) != nullptr; }, 5s));
            settle(50ms);
        };
        for (const auto& [from, to] : {std::pair{"en", "de"}, std::pair{"fa", "ar"}}) {
            SCOPED_TRACE(std::string(from) + "->" + to + (emptyLocation ? " empty location" : " device"));
            installAppLanguage(QString::fromLatin1(from));
            open();
            QList<QPointer<QWidget>> widgets;
            for (const QString& name : names) {
                widgets.append(find(name));
                ASSERT_TRUE(widgets.last()) << name.toStdString();
            }
            QWidget* focused = widgets.last();
            if (!emptyLocation) {
                for (QWidget* w : focused->findChildren<QWidget*>())
                    if (w->focusPolicy() & Qt::TabFocus) focused = w;
            }
            focused->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), focused);
            const QStringList before = said();

            installAppLanguage(QString::fromLatin1(to));
            settle(100ms);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (qsizetype i = 0; i < names.size(); ++i) {
                EXPECT_TRUE(widgets[i]) << names[i].toStdString() << " was deleted";
                EXPECT_EQ(find(names[i]), widgets[i].data()) << names[i].toStdString() << " was built again";
            }
            EXPECT_EQ(QApplication::focusWidget(), focused);
            const QStringList changed = said();
            EXPECT_NE(changed, before);

            open();
            EXPECT_EQ(changed, said()) << "shows what a workspace opened in that language shows";
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

TEST_F(WorkspaceScreen, UpdateNoticesWaitForTheNamePromptAndAUsableModule) {
    DeviceWorkspaceV* empty = openWorkspace();
    ASSERT_TRUE(waitUntil([&] { return empty->namePrompted(); }, 5s));
    settle(50ms);
    EXPECT_FALSE(empty->updateNoticesAsked()) << "no usable module";
    window_.reset();

    addModule({kA, QStringLiteral("Alpha")});
    DeviceWorkspaceV* screen = openWorkspace();
    EXPECT_TRUE(waitUntil([&] { return screen->namePrompted() && screen->updateNoticesAsked(); }, 5s));
}

TEST_F(WorkspaceScreen, OpenDeviceSelectsHereOrOpensThePage) {
    addModule({kA, QStringLiteral("Alpha")});
    addModule({kB, QStringLiteral("Beta")});
    HomeLocationsPrefs prefs;
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("barn"), QStringLiteral("Barn"), 0, 1, 1), 1);
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 1, 2, 2), 2);
    prefs = prefs.setModuleLocationIds(kA, {QStringLiteral("barn")}).setModuleLocationIds(kB, {QStringLiteral("shed")});
    setPrefs(prefs.withSelectedLocation(QStringLiteral("barn")).normalized());
    DeviceWorkspaceV* screen = openWorkspace();
    ASSERT_EQ(rootName(screen->root()), "device:" + kA.toStdString());
    runTask(DeviceWorkspaceV::openDevice(kB), 5s);
    ASSERT_TRUE(waitUntil([&] { return rootName(screen->root()) == "device:" + kB.toStdString(); }, 5s));
    EXPECT_EQ(std::get<WorkspaceDevice>(screen->root()).scopeId, QStringLiteral("shed"));
    EXPECT_TRUE(waitUntil([] { return HomeLocationsPrefsDao::I().get().selectedLocationId == QStringLiteral("shed"); }, 5s))
        << "the new scope is stored";
}

// The classic page of a legacy module is kept across refreshes, with the place the user scrolled to.
TEST_F(WorkspaceScreen, TheClassicPageKeepsItsScrollPositionAcrossRefreshes) {
    addModule({kA, QStringLiteral("Alpha")});
    openWorkspace(900, 240);
    ModuleVM legacy = HomeView::modules().first();
    legacy.schema = 0;
    HomeModules::setModules({legacy});
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("legacy-") + kA) != nullptr; }, 5s));
    QWidget* page = find(QStringLiteral("legacy-") + kA);
    QScrollBar* bar = nullptr;
    for (QScrollArea* area : page->findChildren<QScrollArea*>())
        if (area->verticalScrollBar()->maximum() > 0) bar = area->verticalScrollBar();
    ASSERT_NE(bar, nullptr) << "the classic page scrolls in this window";
    const int place = std::max(1, bar->maximum() / 2);
    bar->setValue(place);
    for (int refresh = 1; refresh <= 10; ++refresh) {
        legacy.uptime = refresh;  // a packet of the module itself
        HomeModules::setModules({legacy});
        RefreshNotifier::notify();
        settle(20ms);
    }
    EXPECT_EQ(find(QStringLiteral("legacy-") + kA), page) << "the same page";
    EXPECT_EQ(bar->value(), place);
}

// A drag over the device card as the mouse gives it: pressed at its centre, then each (ms, dy) point
// in turn; released at the last point, left of the card, so that the card's own tap never runs.
int picksAfterDrag(const QList<std::pair<quint64, double>>& points) {
    int opened = 0;
    WorkspaceDeviceBar::Values values;
    values.name = QStringLiteral("Alpha");
    values.openPicker = [&opened] { ++opened; };
    WorkspaceDeviceBar bar(values);
    bar.resize(400, 90);
    bar.show();
    QWidget* card = bar.card()->switcher();
    const QPointF centre = QRectF(card->rect()).center();
    sendTimedMouse(card, QEvent::MouseButtonPress, centre, 1000);
    for (qsizetype i = 0; i + 1 < points.size(); ++i)
        sendTimedMouse(card, QEvent::MouseMove, centre + QPointF(0, points[i].second), 1000 + points[i].first);
    const auto& [ms, dy] = points.last();
    sendTimedMouse(card, QEvent::MouseButtonRelease, QPointF(-50, centre.y() + dy), 1000 + ms);
    return opened;
}

// Swipe up over the card: more than 300 px/s upward at the release, or more than 16 px up in all.
TEST(WorkspaceDeviceBarSwipeUp, OpensThePickerByItsSpeedOrItsDistance) {
    const struct {
        const char* what;
        QList<std::pair<quint64, double>> points;
        int opened;
    } cases[] = {
        {"a quick flick of 10 px up", {{5, -5}, {10, -10}}, 1},
        {"10 px up slowly", {{50, -5}, {100, -10}}, 0},
        {"20 px up slowly", {{500, -10}, {1000, -20}}, 1},
        {"a quick flick down", {{5, 5}, {10, 10}}, 0},
        {"up quickly, then held still before the release", {{10, -10}, {300, -10}}, 0},
        {"a flick released where its last move ended", {{5, -5}, {10, -10}, {12, -10}}, 1},
        {"down, then quickly back up past the start", {{100, 12}, {110, 8}}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(picksAfterDrag(c.points), c.opened) << c.what;
}

// The pending banner opens the review from anywhere on its strip; the review sheet has its drag
// handle and, once nothing is left to decide, closes itself only while nothing stands over it.
TEST_F(WorkspaceScreen, TheWholeBannerOpensTheReviewWhichClosesItselfOnlyOnTop) {
    addModule({kA, QStringLiteral("Alpha")});
    PageHost host(900, 800);
    auto* screen = host.hold(new DeviceWorkspaceV);
    ASSERT_TRUE(waitUntil([&] { return screen->isReady(); }, 10s));
    const auto sheet = [&host]() -> ModalFrame* {
        for (ModalFrame* frame : host.findChildren<ModalFrame*>())
            if (frame->isVisible() && frame->card()->findChild<QWidget*>(QStringLiteral("workspace-pending-review-sheet"))) return frame;
        for (ModalFrame* frame : host.findChildren<ModalFrame*>())
            if (frame->isVisible() && frame->card()->objectName() == QStringLiteral("workspace-pending-review-sheet")) return frame;
        return nullptr;
    };
    for (const bool covered : {true, false}) {
        SCOPED_TRACE(covered ? "covered" : "on top");
        const QString mid = covered ? QStringLiteral("N2") : QStringLiteral("N3");
        WsHub::I().testing_putDevice(newDevice(mid, clock_.now()));
        QWidget* text = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QLabel* label : host.findChildren<QLabel*>(QStringLiteral("workspace-pending-text")))
                if (label->isVisible()) text = label;
            return text != nullptr;
        }, 5s));
        QTest::mouseClick(text, Qt::LeftButton);  // the text, not the button
        ASSERT_TRUE(waitUntil([&] { return sheet() != nullptr; }, 5s));
        QPointer<ModalFrame> review = sheet();
        EXPECT_TRUE(review->findChild<QWidget*>(QStringLiteral("sheetDragHandle")));
        QPointer<ModalFrame> over;
        if (covered) over = ModalFrame::openOnRoot(new QWidget, {});
        runTask(WsHub::I().setShow(mid, false), 10s);
        settle(50ms);
        EXPECT_EQ(review && review->isVisible(), covered);
        if (over) over->dismiss();
        if (review && review->isVisible()) review->dismiss();
        settle(50ms);
    }
}

// The empty location's two buttons stand side by side, 8 apart, where they fit, and wrap where the
// row is narrower than both.
TEST_F(WorkspaceScreen, TheEmptyLocationButtonsWrapOnANarrowWindow) {
    addModule({kA, QStringLiteral("Alpha")});
    HomeLocationsPrefs prefs;
    prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("shed"), QStringLiteral("Shed"), 0, 1, 1), 1).withSelectedLocation(QStringLiteral("shed"));
    setPrefs(prefs.normalized());
    openWorkspace(1280, 700);
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("workspace-location-empty")) != nullptr; }, 5s));
    settle(20ms);
    QWidget* row = find(QStringLiteral("workspace-location-empty-buttons"));
    QWidget* change = find(QStringLiteral("workspace-change-location"));
    QWidget* manage = find(QStringLiteral("workspace-manage-devices"));
    ASSERT_TRUE(row && change && manage);
    EXPECT_EQ(change->y(), manage->y());
    EXPECT_EQ(manage->x() - (change->x() + change->width()), 8);
    const int both = change->width() + 8 + manage->width();
    const int oneRow = std::max(change->height(), manage->height());
    EXPECT_EQ(row->heightForWidth(both), oneRow);
    EXPECT_EQ(row->heightForWidth(both - 1), change->height() + 8 + manage->height()) << "the second below the first";
}

}  // namespace detail_workspace_screen_test

namespace detail_workspace_screen_test {

// Space on an output tile switches it; the tile shows the new state in place and keeps the keyboard
// focus and its ring, so the next Enter runs the tile again and nothing else (once the focus fell to
// the app bar and Enter opened the notifications).
TEST_F(WorkspaceScreen, AfterSpaceSwitchesATileTheFocusStaysOnItAndEnterRunsItAgain) {
    struct Recorded : QuietNavigator {
        void pushNamed(const QString& name) override { opened.append(name); }
        void pushNamedWith(const QString& name, const RouteArgs&) override { opened.append(name); }
        QStringList opened;
    } navigator;
    NavigatorHooks* previous = Navigator::install(&navigator);
    addModule({kA, QStringLiteral("Alpha"), 20, QString(), 0});
    openWorkspace(1280, 720);
    const auto focusedTile = [this]() -> QWidget* {
        QWidget* tile = find(QStringLiteral("workspace-output-0"));
        QWidget* focus = QApplication::focusWidget();
        return tile && focus && (tile == focus || tile->isAncestorOf(focus)) ? tile : nullptr;
    };
    QWidget* tile = find(QStringLiteral("workspace-output-0"));
    ASSERT_TRUE(tile);
    QWidget* stop = nullptr;
    for (QWidget* w : tile->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) stop = w;
    ASSERT_TRUE(stop);
    stop->setFocus(Qt::ShortcutFocusReason);  // as the keyboard gives it: with the ring
    ASSERT_TRUE(focusedTile());
    ASSERT_TRUE(FocusRing::on(stop));
    QPointer<QWidget> before = tile;

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The module reports the output on: the tile shows its new state.
    ASSERT_TRUE(pushFirstOutputOn());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(waitUntil([&] { return before && DeviceCard::of(before)->isOn(); }, 5s)) << "the same tile, in its new state";
    settle(50ms);
    ASSERT_TRUE(focusedTile()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    EXPECT_TRUE(FocusRing::on(QApplication::focusWidget()));

    navigator.opened.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle(50ms);
    EXPECT_FALSE(navigator.opened.contains(ScreenRoutes::kNotificationsV)) << navigator.opened.join(',').toStdString();
    EXPECT_TRUE(focusedTile());
    Navigator::install(previous);
}

// A push of the shown module shows its new values in place: the device bar's card takes the new name,
// and the body, the bar, the page and the tile stay the widgets they were, the tile showing its new
// state and keeping the focus. Only another frame (another module, a new banner) builds the body again.
TEST_F(WorkspaceScreen, APushOfTheShownModuleUpdatesTheBarAndThePageInPlace) {
    addModule({kA, QStringLiteral("Alpha"), 20, QString(), 0});
    openWorkspace(1280, 720);
    const QPointer<WorkspaceDeviceBar> bar = shell()->deviceBar();
    const QPointer<QWidget> page = shell()->page();
    const QPointer<QWidget> swipe = shell()->swipe();
    const QPointer<QWidget> tile = find(QStringLiteral("workspace-output-0"));
    ASSERT_TRUE(bar && page && swipe && tile);
    EXPECT_EQ(bar->card()->name(), QStringLiteral("Alpha"));
    QWidget* stop = nullptr;
    for (QWidget* w : tile->findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) stop = w;
    ASSERT_TRUE(stop);
    stop->setFocus(Qt::TabFocusReason);

    ASSERT_TRUE(pushFirstOutputOn(QStringLiteral("Alpha Yard")));
    ASSERT_TRUE(waitUntil([&] { return bar && bar->card()->name() == QStringLiteral("Alpha Yard"); }, 5s));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shell()->deviceBar(), bar.data());
    EXPECT_EQ(shell()->page(), page.data());
    EXPECT_EQ(shell()->swipe(), swipe.data());
    ASSERT_TRUE(tile);
    EXPECT_TRUE(DeviceCard::of(tile)->isOn());
    EXPECT_EQ(QApplication::focusWidget(), stop);
    auto* name = bar->card()->findChild<ElidedLabel*>(QStringLiteral("workspace-device-name"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("Alpha Yard"));

    // A new module found on the LAN adds the banner: the body is built again around the same page.
    WsHub::I().testing_putDevice(newDevice(QStringLiteral("WN0009"), clock_.now()));
    ASSERT_TRUE(waitUntil([&] { return find(QStringLiteral("workspace-pending-banner")) != nullptr; }, 5s));
    EXPECT_EQ(shell()->page(), page.data());
}

}  // namespace detail_workspace_screen_test
