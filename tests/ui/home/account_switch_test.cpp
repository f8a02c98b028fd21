// A change of account or mode, as the running shell meets it: sign-out, then the next sign-in (an SMS
// account, the demo number, offline mode), with the cloud socket hanging for the new session. From
// the moment the next home is built until its hub has started, no frame and no event-loop turn shows
// a module of the previous account or mode, on the workspace, the classic home, the dashboard and the
// device list opened over the new home.

#include "home_world.h"
#include "l10n/app_localizations.h"
#include "my_app.h"
#include "platform/navigator.h"
#include "services/backend_service.h"
#include "services/demo_mode_service.h"
#include "services/device_workspace_switch.h"
#include "shown_texts.h"
#include "started.h"
#include "theme/theme_controller.h"
#include "utils/app_notice.h"
#include "views/devices/devices_v.h"
#include "views/screen_routes.h"

#include <QAbstractButton>
#include <QLabel>

namespace detail_account_switch_test {

using namespace std::chrono_literals;

const QString kPass = QStringLiteral("abcdefghijklmnopqrs");
const QString kPhoneA = QStringLiteral("+15550000011");
const QString kPhoneB = QStringLiteral("+15550000012");
const QString kDemoPhone = QStringLiteral("+19998887766");

// One module of a session, with texts no other session uses.
struct Fixture {
    QString mid;
    QString name;
};
const Fixture kAlpha{QStringLiteral("ALPHA-01"), QStringLiteral("Alpha Orchard")};
const Fixture kBravo{QStringLiteral("BRAVO-02"), QStringLiteral("Bravo Barn")};
const Fixture kShed{QStringLiteral("SHED-03"), QStringLiteral("Shed Lights")};

enum class Session { accountA, accountB, demo, offline };
enum class Screen { workspace, classic, dashboard, deviceList };

const char* sessionName(Session s) {
    switch (s) {
    case Session::accountA: return "AccountA";
    case Session::accountB: return "AccountB";
    case Session::demo: return "Demo";
    case Session::offline: return "Offline";
    }
    return "";
}
const char* screenName(Screen s) {
    switch (s) {
    case Screen::workspace: return "Workspace";
    case Screen::classic: return "Classic";
    case Screen::dashboard: return "Dashboard";
    case Screen::deviceList: return "DeviceList";
    }
    return "";
}

struct Case {
    Session from;
    Session to;
    Screen screen;
};

// Whatever a widget paints as its own text.
QString ownText(QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    return {};
}

class AccountSwitch : public home_world::HomeWorld, public testing::WithParamInterface<Case> {
protected:
    // The home world with the account services a sign-in needs, and nobody signed in yet, in the shell
    // with the case's home chosen.
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        home_world::HomeWorld::SetUp();
        cloud_.auth().setPass(kPass);
        cloud_.auth().addAccount({kPhoneA, 111111, Json::object({{"_id", "u-a"}, {"displayName", "Sara"}}), std::nullopt});
        cloud_.auth().addAccount({kPhoneB, 222222, Json::object({{"_id", "u-b"}, {"displayName", "Omid"}}), std::nullopt});
        cloudHub_.setAccountModules({kAlpha.mid, kBravo.mid});
        runTask(PreferenceStore::I().opened(QStringLiteral("dev"))->write(QStringLiteral("state.sms_pass"), Json(kPass)), 2s);
        AppLanguage::put(std::make_unique<ThemeController>(*defaults_));
        runTask(ThemeController::to().setLocale(QStringLiteral("en")), 5s);
        auto demo = std::make_unique<DemoModeService>();
        runTask(demo->init(), 2s);
        Registry::put(std::move(demo));
        Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
        runTask(Auth::I().signOut(), 20s);  // the world starts signed in
        scanOff();
        HomeModules::forget();

        const Screen screen = GetParam().screen;
        runTask(DeviceWorkspaceSwitch::I().setEnabled(screen == Screen::workspace || screen == Screen::deviceList), 5s);
        setAppState(Json::object({{"home_ui_mode", screen == Screen::dashboard ? "dashboardPreview" : "classic"}}));
        app_ = new MyApp;
        window_ = shownWindow(app_, 1280, 800);
        QCoreApplication::processEvents();
        qApp->installEventFilter(&painted_);
    }

    void TearDown() override {
        qApp->removeEventFilter(&painted_);
        cloud_.userSocket().setStalled(false);
        window_.reset();
        if (CloudHttpClient* client = Registry::tryFind<CloudHttpClient>())
            waitUntil([client] { return client->requestsInFlight() == 0; }, 10s);
        home_world::HomeWorld::TearDown();
        HomeModules::forget();
        AppNotice::resetDuplicateGuard();
    }

    // The hub's LAN scan waits on the FakeClock: it stays off (a sign-out erases the hub's container).
    void scanOff() {
        StorageService& storage = Registry::find<StorageService>();
        runTask(storage.box(QStringLiteral("ws_hub")), 2s);
        runTask(storage.write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
    }

    // The module in the store, as its session finds it, and in the hub's stored device list.
    void store(const Fixture& module) {
        addModule({module.mid, module.name, 20, QString(), 1});
        WsListEntry entry;
        entry.mid = module.mid;
        entry.ip = QStringLiteral("127.0.0.9");
        entry.show = true;
        entry.firstSeen = entry.lastUpdated = clock_.now();
        StorageService& storage = Registry::find<StorageService>();
        Json list = Json::array();
        for (const Json& kept : storage.readOr(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), Json::array())) list.push_back(kept);
        list.push_back(entry.toJson());
        runTask(storage.writeList(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), list), 2s);
    }

    // What comes before the session's sign-in: its module in the store (demo mode brings its own
    // samples), and for an account the SMS code asked for, over a connection the cloud keeps open
    // (while the cloud hangs it takes no new connection at all).
    void prepare(Session session) {
        if (session == Session::accountA) store(kAlpha);
        if (session == Session::accountB) store(kBravo);
        if (session == Session::offline) store(kShed);
        if (session == Session::accountA) runTask(Auth::I().reqSmsCode(kPhoneA), 10s);
        if (session == Session::accountB) runTask(Auth::I().reqSmsCode(kPhoneB), 10s);
    }

    static Task<> signIn(Session session) {
        switch (session) {
        case Session::accountA:
            co_await Auth::I().signinWithSmsCode(kPhoneA, 111111);
            break;
        case Session::accountB:
            co_await Auth::I().signinWithSmsCode(kPhoneB, 222222);
            break;
        case Session::demo:
            co_await Auth::I().signinWithSmsCode(kDemoPhone, 0);
            break;
        case Session::offline:
            co_await Auth::I().signinOfflineMode();
            break;
        }
    }

    // The texts that would give away a module of the list: its id, name and output names.
    static QStringList markersOf(const QList<ModuleVM>& modules) {
        QStringList markers;
        for (const ModuleVM& module : modules) {
            markers.append(module.mid);
            if (module.name && !module.name->isEmpty()) markers.append(*module.name);
            for (const ModuleDOut& output : module.douts.value_or(QList<ModuleDOut>()))
                if (output.name && output.name->size() > 4) markers.append(*output.name);
        }
        return markers;
    }

    QStringList shownMarkers(const QStringList& markers) const {
        QStringList found;
        for (const QString& text : shownTexts(window_.get()))
            for (const QString& marker : markers)
                if (text.contains(marker)) found.append(text);
        return found;
    }

    // Painted texts and the app-wide list, checked against the previous session's markers.
    class PaintWatch : public QObject {
    public:
        QStringList markers;
        QWidget* window = nullptr;
        QStringList seen;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (markers.isEmpty() || event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
            auto* widget = static_cast<QWidget*>(watched);
            if (!window || widget->window() != window) return false;
            const QString text = ownText(widget);
            for (const QString& marker : markers)
                if (text.contains(marker)) seen.append(text);
            return false;
        }
    };

    // Fails on every turn where the previous session shows.
    bool checkNothingOf(const QStringList& previousMids, const QStringList& markers, const char* when) {
        for (const ModuleVM& module : HomeModules::modules())
            if (previousMids.contains(module.mid)) {
                ADD_FAILURE() << when << ": the app-wide list holds " << module.mid.toStdString();
                return false;
            }
        const QStringList shown = shownMarkers(markers);
        if (!shown.isEmpty()) {
            ADD_FAILURE() << when << ": shown " << shown.join(QStringLiteral(" | ")).toStdString();
            return false;
        }
        if (!painted_.seen.isEmpty()) {
            ADD_FAILURE() << when << ": painted " << painted_.seen.join(QStringLiteral(" | ")).toStdString();
            return false;
        }
        return true;
    }

    MyApp* app_ = nullptr;
    PaintWatch painted_;
};

TEST_P(AccountSwitch, NoFrameShowsAModuleOfThePreviousSession) {
    const Case c = GetParam();
    const bool deviceList = c.screen == Screen::deviceList;

    // The first session, settled: its modules are listed and its home shows them.
    prepare(c.from);
    runTask(signIn(c.from), 20s);
    ASSERT_TRUE(waitUntil([] { return WsHub::I().initialized() && !HomeModules::modules().isEmpty(); }, 20s));
    const QList<ModuleVM> previous = HomeModules::modules();
    const QStringList markers = markersOf(previous);
    QStringList previousMids;
    for (const ModuleVM& module : previous) previousMids.append(module.mid);
    if (deviceList && c.from != Session::demo) {
        Navigator::pushNamed(ScreenRoutes::kDevicesV, DevicesArgs{true}.toRoute());
        EXPECT_TRUE(waitUntil([&] { return !shownMarkers(markers).isEmpty(); }, 10s)) << "the device list shows the module";
    } else if (!deviceList) {
        EXPECT_TRUE(waitUntil([&] { return !shownMarkers(markers).isEmpty(); }, 10s)) << "the home shows the modules";
    }

    runTask(Auth::I().signOut(), 20s);
    scanOff();
    // From here on the previous session must not show: in any painted widget, on any turn.
    painted_.window = window_.get();
    painted_.markers = markers;
    bool clean = checkNothingOf(previousMids, markers, "after the sign-out");
    prepare(c.to);
    clean = clean && checkNothingOf(previousMids, markers, "before the sign-in");
    cloud_.userSocket().setStalled(true);  // the new session's hub start hangs on the cloud

    Started<> next(signIn(c.to));
    bool opened = false;
    waitUntil(
        [&] {
            clean = clean && checkNothingOf(previousMids, markers, "while signing in");
            if (deviceList && !opened && app_->homeScreen() != ScreenRoutes::kLoginGetPhoneV) {
                Navigator::pushNamed(ScreenRoutes::kDevicesV, DevicesArgs{true}.toRoute());
                opened = true;
            }
            return !clean || next.done();
        },
        20s);
    ASSERT_TRUE(clean);
    ASSERT_TRUE(next.done());
    next.result();
    ASSERT_NE(app_->homeScreen(), ScreenRoutes::kLoginGetPhoneV);
    // Through the hub's start, which the hanging cloud holds for its 5 s.
    for (int step = 0; step < 28 && clean; ++step) {
        clock_.advance(250ms);
        waitUntil([&] { return !(clean = checkNothingOf(previousMids, markers, "until the hub has started")); }, 20ms);
    }
    EXPECT_TRUE(clean);
    // The new session's own modules are listed (demo mode starts with its samples).
    EXPECT_TRUE(waitUntil([] { return !HomeModules::modules().isEmpty(); }, 5s));
    for (const ModuleVM& module : HomeModules::modules()) EXPECT_FALSE(previousMids.contains(module.mid)) << module.mid.toStdString();
}

std::vector<Case> cases() {
    const std::pair<Session, Session> transitions[] = {{Session::demo, Session::offline},
                                                        {Session::demo, Session::accountB},
                                                        {Session::accountA, Session::accountB},
                                                        {Session::accountA, Session::offline},
                                                        {Session::offline, Session::demo}};
    std::vector<Case> all;
    for (const auto& [from, to] : transitions)
        for (Screen screen : {Screen::workspace, Screen::classic, Screen::dashboard, Screen::deviceList})
            all.push_back({from, to, screen});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Transitions, AccountSwitch, testing::ValuesIn(cases()), [](const testing::TestParamInfo<Case>& info) {
    return std::string(sessionName(info.param.from)) + "To" + sessionName(info.param.to) + "On" + screenName(info.param.screen);
});

}  // namespace detail_account_switch_test
