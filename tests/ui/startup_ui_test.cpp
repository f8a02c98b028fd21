// The start-up frame, offscreen: the app runs its stages behind the progress screen; a stage that
// fails (by a real fault, or by a time-out) leaves the failure screen with the support code and the
// redacted first line of the error, which the one button copies; theme and language survive a restart.

#include "picture_dir.h"
#include "app_bootstrap.h"
#include "fake_clock.h"
#include "globals.h"
#include "l10n/app_localizations.h"
#include "main.h"
#include "platform/channel_client.h"
#include "platform/errors.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "private_bus.h"
#include "run_task.h"
#include "runner/plugins/register_all_plugins.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "services/app_lock_service.h"
#include "services/home_locations_sync_service.h"
#include "services/local_auth_service.h"
#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "startup.h"
#include "test_engine.h"
#include "test_world.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace detail_startup_ui_test {

using namespace std::chrono_literals;

// Starts the app inside the test process and follows AppBootstrap through its stages to ready or
// failed. startApp builds the engine, registers the plugins, prepares the app and notes each stage
// in seen_; settled runs the event loop until an end state, and expectFailureScreen checks the
// failure text and its copy button. Registry, channels, preferences, language and log level belong
// to the whole process, so TearDown resets them after each test. The restart test runs this same
// program again as a child, which knows its part by the environment variable named here.
constexpr char kChildMode[] = "IVRA_STARTUP_UI_CHILD";

class StartupUi : public testing::Test {
protected:
    void TearDown() override {
        // Comes first, so that no task still running meets an engine or a service that the next
        // lines take away.
        finishPendingWork();
        engine_.reset();
        Registry::reset();
        Channels::install(nullptr);
        PreferenceStore::install(nullptr);
        installAppLanguage(QStringLiteral("en"));
        LogA::configure(Level::info);
        // The child of the restart test sets keepData_, because the parent process reads what it
        // stored.
        if (!keepData_) QDir(appSupportFolder()).removeRecursively();  // the next start is a first one
    }

    // Starts the app as appMain does; `plugins` registers the native plugins on the engine.
    AppBootstrap* startApp(const std::function<void(TestEngine&)>& plugins = [](TestEngine& engine) {
        registerAllPlugins(engine.plugins());
    }) {
        engine_ = std::make_unique<TestEngine>();
        // Plugins go in before prepareApp and start, while the engine is still unused. The
        // time-out test uses this to put in a keyring plugin on its own bus.
        plugins(*engine_);
        prepareApp(*engine_);
        AppBootstrap* bootstrap = createAppBootstrap();
        // Connected before start(), because stages can run before start() returns and would be
        // missing from seen_. With bootstrap as the context object, the connection ends when
        // bootstrap is deleted.
        QObject::connect(bootstrap, &AppBootstrap::stageChanged, bootstrap, [this, bootstrap](const QString& stage) {
            const auto* code = bootstrap->findChild<QLabel*>(QStringLiteral("startupSupportCode"));
            const auto* progress = bootstrap->findChild<QWidget*>(QStringLiteral("startupProgress"));
            // An entry reads "preferences STARTUP-PREFERENCES". If the progress page is hidden at
            // that moment the entry gets a suffix, and the comparison with the expected list
            // fails.
            seen_.append(stage + QLatin1Char(' ') + (code ? code->text() : QString()) +
                         (progress && progress->isVisible() ? QString() : QStringLiteral(" (progress not shown)")));
        });
        engine_->setRootWidget(bootstrap);
        bootstrap->start();
        return bootstrap;
    }

    static bool settled(AppBootstrap* bootstrap) {
        // True means an end state was reached, and failure is one of them, so callers still have
        // to ask isReady or hasFailed. The limit is 30 seconds of real time.
        return QTest::qWaitFor([bootstrap] { return bootstrap->isReady() || bootstrap->hasFailed(); }, 30000);
    }

    // The failure screen shows `diagnostic`, and its one button puts exactly that on the clipboard.
    static void expectFailureScreen(AppBootstrap* bootstrap, const QString& diagnostic) {
        // A fatal assertion leaves just this helper; the calling test goes on after it.
        ASSERT_TRUE(bootstrap->hasFailed());
        const auto* page = bootstrap->findChild<QWidget*>(QStringLiteral("startupFailure"));
        ASSERT_TRUE(page && page->isVisible());
        EXPECT_EQ(bootstrap->findChild<QLabel*>(QStringLiteral("startupDiagnostic"))->text(), diagnostic);
        const QList<QAbstractButton*> buttons = page->findChildren<QAbstractButton*>();
        ASSERT_EQ(buttons.size(), 1);
        // Cleared first, so that text from an earlier call cannot pass for a fresh copy. The
        // language test expects the same diagnostic in each of its rounds.
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(buttons.constFirst(), Qt::LeftButton);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), diagnostic);
    }

    std::unique_ptr<TestEngine> engine_;
    QStringList seen_;
    bool keepData_ = false;
};

TEST_F(StartupUi, TheAppRunsItsStagesBehindTheProgressScreen) {
    AppBootstrap* bootstrap = startApp();
    // Taken before settled() lets the stages run to their end, while the progress page is still
    // up.
    EXPECT_TRUE(savePicture(*bootstrap, QStringLiteral("startup_progress"), {bootstrap}));
    ASSERT_TRUE(settled(bootstrap));
    ASSERT_TRUE(bootstrap->isReady()) << bootstrap->findChild<QLabel*>(QStringLiteral("startupDiagnostic"))->text().toStdString();

    // Both the order and the codes are fixed here. A code is "STARTUP-" and the stage name in
    // capitals: "local-database" gives "STARTUP-LOCAL-DATABASE".
    EXPECT_EQ(seen_, QStringList({"preferences STARTUP-PREFERENCES", "firebase STARTUP-FIREBASE",
                                  "local-database STARTUP-LOCAL-DATABASE", "app-preferences STARTUP-APP-PREFERENCES",
                                  "secure-storage STARTUP-SECURE-STORAGE", "app-services STARTUP-APP-SERVICES",
                                  "platform-info STARTUP-PLATFORM-INFO", "app-update-policy STARTUP-APP-UPDATE-POLICY",
                                  "account STARTUP-ACCOUNT", "settings-sync STARTUP-SETTINGS-SYNC"}));
    const auto* shell = bootstrap->findChild<QWidget*>(QStringLiteral("IVRA"));
    ASSERT_TRUE(shell);
    EXPECT_TRUE(shell->isVisible());
    QTest::qWait(0);  // the progress page goes on the next turn
    // The lookup must find nothing, so a page that is hidden but still there would fail.
    EXPECT_FALSE(bootstrap->findChild<QWidget*>(QStringLiteral("startupProgress")));
    // No language chosen yet: English, left to right.
    EXPECT_EQ(ThemeController::to().locale(), std::nullopt);
    // No choice is kept apart from a choice of English: locale() is empty while the texts are
    // already English.
    EXPECT_EQ(l10n().localeName(), "en");
    EXPECT_EQ(bootstrap->layoutDirection(), Qt::LeftToRight);
    EXPECT_TRUE(Registry::isRegistered<HomeLocationsSyncService>());
}

// One way to make the start fail. `cause` sets up the fault before the app starts, and `details`
// gives the diagnostic's text after the code. Both are functions, so their paths are worked out
// when the test runs and not when the parameter list is built.
struct Fault {
    const char* name;
    std::function<void()> cause;
    const char* code;
    std::function<QString()> details;
};

// GoogleTest finds this by argument lookup and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class StartupFault : public StartupUi, public testing::WithParamInterface<Fault> {};

TEST_P(StartupFault, LeavesTheFailureScreenWithItsCodeAndFirstErrorLine) {
    // The fault must be in place before the app starts, since the stages open these files on their
    // way.
    GetParam().cause();
    AppBootstrap* bootstrap = startApp();
    ASSERT_TRUE(settled(bootstrap));
    expectFailureScreen(bootstrap, QString::fromLatin1(GetParam().code) + QLatin1Char('\n') + GetParam().details());
    EXPECT_FALSE(bootstrap->isReady());
    bool logged = false;
    for (const LogM& entry : LogA::getLogs()) logged = logged || entry.msg.startsWith(QStringLiteral("Application startup failed\n"));
    EXPECT_TRUE(logged);
}

// The fault and the expected text both take the path from here, so they cannot disagree about it.
QString databasePath() { return QDir(appSupportFolder()).filePath(QStringLiteral("database.db")); }
QString devPath() { return PreferenceStore::I().fileOf(QStringLiteral("dev")); }

// A folder in a file's place cannot be read as a file, whoever runs the tests. Taking away read
// permission would not stop root.
INSTANTIATE_TEST_SUITE_P(
    RealFaults, StartupFault,
    testing::Values(
        Fault{"FolderWhereTheDatabaseShouldBe", [] { ASSERT_TRUE(QDir().mkpath(databasePath())); }, "STARTUP-LOCAL-DATABASE",
              [] { return QStringLiteral("cannot open the local database %1: something else stands in its place").arg(databasePath()); }},
        Fault{"UnreadableDevPreferences", [] { ASSERT_TRUE(QDir().mkpath(devPath())); }, "STARTUP-PREFERENCES",
              [] {
                  // The wording of the error comes from the system, so it is taken from a real
                  // failed open and not written out here.
                  QFile folder(devPath());
                  folder.open(QIODevice::ReadOnly);  // the error the container met
                  return QStringLiteral("cannot read %1: %2").arg(devPath(), folder.errorString());
              }}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// A D-Bus name that takes calls and never answers them.
class SilentObject : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }
    // Returning true tells Qt that the message is dealt with, so Qt sends no reply of its own and
    // the caller goes on waiting. With false, Qt would answer with an error and the call would end
    // at once.
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override {
        ++received;
        return true;  // taken, never answered
    }
    int received = 0;
};

TEST_F(StartupUi, AStageThatTimesOutShowsItsCode) {
    PrivateBus bus;
    SilentObject silent;
    {
        // The block ends just this handle. Qt keeps the named connection open, and with it the
        // claimed bus name, until disconnectFromBus.
        QDBusConnection owner = QDBusConnection::connectToBus(bus.address(), QStringLiteral("silent-owner"));
        ASSERT_TRUE(owner.registerService(QStringLiteral("org.freedesktop.secrets")));
        // SubPath at the root makes the object take calls to every path below it, so no keyring
        // path gets an error reply.
        ASSERT_TRUE(owner.registerVirtualObject(QStringLiteral("/"), &silent, QDBusConnection::SubPath));
    }
    FakeClock clock;
    // Installed before the app starts, so that the stage's time limit runs on the fake clock and
    // not on real time.
    ScopedClock installed(clock);
    AppBootstrap* bootstrap = startApp([&bus](TestEngine& engine) {
        // The plugin talks to the private bus, where SilentObject holds the keyring's name, and so
        // never reaches the keyring of the user's session.
        QDBusConnection keyringBus = QDBusConnection::connectToBus(bus.address(), QStringLiteral("keyring-state"));
        engine.plugins()
            .registrarForPlugin(QString::fromLatin1(SecureStoragePlugin::kRegistrationName))
            .addPlugin(std::make_unique<SecureStoragePlugin>(engine.messenger(), QString(), keyringBus));
    });
    // This waits in real time while the fake clock stands still, so the limit cannot run out here.
    // The clock may be moved only after the call has gone out.
    ASSERT_TRUE(QTest::qWaitFor([&silent] { return silent.received > 0; }, 10000));  // the keyring was asked
    EXPECT_EQ(bootstrap->stage(), "secure-storage");

    // The limit is 10 seconds: at 9999 ms the stage is still waiting, and 1 ms more makes 10000
    // and fails it.
    clock.advance(9999ms);
    EXPECT_FALSE(bootstrap->hasFailed());
    EXPECT_TRUE(bootstrap->findChild<QWidget*>(QStringLiteral("startupProgress"))->isVisible());
    clock.advance(1ms);
    expectFailureScreen(bootstrap, QStringLiteral("STARTUP-SECURE-STORAGE\nAppLockService timed out"));

    // Registered before the time-out stays; nothing after it is registered.
    EXPECT_TRUE(Registry::isRegistered<StorageService>());
    EXPECT_FALSE(Registry::isRegistered<AppLockService>());
    EXPECT_FALSE(Registry::isRegistered<LocalAuthService>());
    EXPECT_FALSE(Registry::isRegistered<WsHub>());

    // The engine must go before its bus connections are closed. TearDown would be too late for
    // this: `bus`, `silent` and `clock` are locals and are destroyed before it runs.
    finishPendingWork();
    engine_.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("silent-owner"));
    QDBusConnection::disconnectFromBus(QStringLiteral("keyring-state"));
}

// `title` holds UTF-8 bytes and has to be read with fromUtf8; fromLatin1 would garble the Persian
// and Arabic ones.
struct Language {
    const char* code;
    const char* title;
    Qt::LayoutDirection direction;
};

TEST_F(StartupUi, TheFailureScreenShowsOnlyRedactedTextInEveryLanguage) {
    const Language languages[] = {{"en", "IVRA could not start", Qt::LeftToRight},
                                  {"fa", "برنامه ایورا راه‌اندازی نشد", Qt::RightToLeft},
                                  {"de", "IVRA konnte nicht gestartet werden", Qt::LeftToRight},
                                  {"ar", "تعذّر تشغيل IVRA", Qt::RightToLeft}};
    for (const Language& language : languages) {
        installAppLanguage(QString::fromLatin1(language.code));
        QWidget window;
        // The window is the parent, so each round's bootstrap is deleted together with its window.
        auto* bootstrap = new AppBootstrap(
            [](StageCallback onStage) -> Task<> {
                // The spaces exercise the making of the code: the outer ones are dropped, the
                // inner one becomes a hyphen, and the result is STARTUP-ACCOUNT-SYNC.
                onStage(QStringLiteral(" account sync "));
                // The screen may show just the first line, with the values after password= and
                // token= replaced.
                throw AppError("sign-in failed: password=hunter2 token=abcdefghijklmnop\nat the second line");
                // Not reached, but needed: without a co_ keyword the lambda would be a plain
                // function, and the error would leave the call itself instead of arriving through
                // the Task.
                co_return;
            },
            [](QWidget* parent) { return new QWidget(parent); }, [](std::exception_ptr) {}, &window);
        window.resize(480, 760);
        window.show();
        // The window has no layout, so bootstrap has to be given its size by hand.
        bootstrap->resize(window.size());
        bootstrap->start();
        // No wait is needed: the stage function never suspends, so the failure is already there
        // when start() returns.
        ASSERT_TRUE(bootstrap->hasFailed()) << language.code;
        // For people to look at: the build folder's tests/startup_failure_<language>.png.
        EXPECT_TRUE(savePicture(*bootstrap, QStringLiteral("startup_failure_%1").arg(language.code), {bootstrap}));
        expectFailureScreen(bootstrap, QStringLiteral("STARTUP-ACCOUNT-SYNC\nsign-in failed: password=<REDACTED> token=<REDACTED>"));
        EXPECT_EQ(bootstrap->findChild<QLabel*>(QStringLiteral("startupFailureTitle"))->text(), QString::fromUtf8(language.title));
        EXPECT_EQ(bootstrap->layoutDirection(), language.direction) << language.code;
        // The diagnostic stays left to right in Persian and Arabic too, because it is a code and
        // English text.
        EXPECT_EQ(bootstrap->findChild<QLabel*>(QStringLiteral("startupDiagnostic"))->layoutDirection(), Qt::LeftToRight);
        for (const QLabel* label : bootstrap->findChildren<QLabel*>()) EXPECT_FALSE(label->text().contains(QStringLiteral("hunter2")));
    }
    // A language chosen while the screen is up changes its texts.
    QWidget window;
    auto* bootstrap = new AppBootstrap(
        [](StageCallback) -> Task<> {
            throw AppError("broken");
            co_return;
        },
        [](QWidget* parent) { return new QWidget(parent); }, [](std::exception_ptr) {}, &window);
    bootstrap->start();
    installAppLanguage(QStringLiteral("de"));
    // Qt tells widgets about a new language through posted events; this delivers them before the
    // button's text is read.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(bootstrap->findChild<QPushButton*>(QStringLiteral("copyDiagnosticDetails"))->text(), "Diagnosedetails kopieren");
}

// The first start of the restart test, in a process of its own: it chooses dark and Persian.
TEST_F(StartupUi, ChildFirstStartChoosesDarkAndPersian) {
    // In a normal run this test must skip. Otherwise it would leave dark and Persian on disk for
    // whatever test starts next.
    if (qEnvironmentVariable(kChildMode) != QLatin1String("first-start")) GTEST_SKIP() << "run by ThemeAndLanguagePersistAcrossARestart";
    keepData_ = true;  // what this start stored is for the next one
    AppBootstrap* bootstrap = startApp();
    ASSERT_TRUE(settled(bootstrap) && bootstrap->isReady());
    // These three hold on a first start only, so data left by some other start is noticed before
    // the choices are made.
    ASSERT_EQ(ThemeController::to().locale(), std::nullopt);
    ASSERT_EQ(l10n().localeName(), "en");
    ASSERT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    runTask(ThemeController::to().setThemeMode(ThemeMode::dark), 5s);
    runTask(ThemeController::to().setLocale(QStringLiteral("fa")), 5s);
    ASSERT_EQ(bootstrap->layoutDirection(), Qt::RightToLeft);
}

TEST_F(StartupUi, ThemeAndLanguagePersistAcrossARestart) {
    // A separate process shares no memory with this one, so the two choices can get here only by
    // way of what was stored.
    QProcess first;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildMode), QStringLiteral("first-start"));
    first.setProcessEnvironment(environment);
    first.setProcessChannelMode(QProcess::ForwardedChannels);
    first.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StartupUi.ChildFirstStartChoosesDarkAndPersian")});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_EQ(first.exitStatus(), QProcess::NormalExit);
    // A child that skipped its test also exits with 0; in that case the theme and language checks
    // below would fail.
    ASSERT_EQ(first.exitCode(), 0);

    // keepData_ stays false in this process, so TearDown removes what the child left behind.
    AppBootstrap* bootstrap = startApp();
    ASSERT_TRUE(settled(bootstrap) && bootstrap->isReady());
    EXPECT_EQ(ThemeController::to().themeMode(), ThemeMode::dark);
    EXPECT_EQ(ThemeController::to().locale(), "fa");
    // Both sources of text must have switched: the app's l10n() strings and the ones that go
    // through Qt's translate().
    EXPECT_EQ(l10n().type(), "نوع");
    EXPECT_EQ(QCoreApplication::translate("StartupProgress", "Starting IVRA…"), "در حال راه‌اندازی ایورا…");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(bootstrap->layoutDirection(), Qt::RightToLeft);
}

}  // namespace detail_startup_ui_test
