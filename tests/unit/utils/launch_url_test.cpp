// Opening outside addresses through the URL launcher channel: only https (and mailto and tel), the
// default way tried after the external one, every failure ending as false, and an address nothing
// opened shown to the user to copy. The platform's opener is learnt from its exit code.

#include "engine/binary_messenger.h"
#include "engine/method_channel.h"
#include "kept_notices.h"
#include "platform/channel_client.h"
#include "print_qstring.h"
#include "quiet_navigator.h"
#include "fake_clock.h"
#include "run_task.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "test_world.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace detail_launch_url_test {

// Keeps the information dialogs asked for.
class InfoNavigator : public QuietNavigator {
public:
    Task<> info(InfoRequest request) override {
        infos.append(request);
        co_return;
    }
    QList<InfoRequest> infos;
};

class LaunchUrl : public testing::Test {
protected:
    void SetUp() override {
        Channels::install(&messenger_);
        previousNavigator_ = Navigator::install(&navigator_);
        AppNotice::messengerKey().install(&notices_);
        AppNotice::resetDuplicateGuard();
        openedUrls().clear();
    }
    void TearDown() override {
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        Navigator::install(previousNavigator_);
        Channels::install(nullptr);
    }

    QStringList warnings() const {
        QStringList texts;
        for (const LogM& entry : LogA::getLogs()) {
            if (entry.level == static_cast<int>(Level::warning)) texts << entry.msg;
        }
        return texts;
    }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    BinaryMessenger messenger_;
    KeptNotices notices_{800};
    InfoNavigator navigator_;
    NavigatorHooks* previousNavigator_ = nullptr;
};

TEST_F(LaunchUrl, OnlyHttpsMailtoAndTelAreOpened) {
    UrlLauncherPlugin plugin(messenger_);
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://help.ivra.invalid/guide?topic=wifi", true},
        {"mailto:support@ivra.invalid", true},
        {"tel:+989121234567", true},
        {"http://help.ivra.invalid/guide", false},  // plain http is not opened
        {"http://192.168.1.20/", false},
        {"https://user:pw@help.ivra.invalid/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ivra://open", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        openedUrls().clear();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        const QUrl url(QString::fromLatin1(c.url));
        EXPECT_EQ(runTask(Utils::launchExternalUrl(url)), c.opened);
        EXPECT_EQ(openedUrls(), c.opened ? QList<QUrl>{url} : QList<QUrl>{});
        if (c.opened) {
            EXPECT_TRUE(notices_.shown.isEmpty());
        } else {
            ASSERT_EQ(notices_.shown.size(), 1);
            EXPECT_EQ(notices_.shown[0].text, "Connection error");
            EXPECT_EQ(notices_.shown[0].kind, static_cast<int>(AppNoticeType::info));
            EXPECT_EQ(notices_.shown[0].duration, std::chrono::milliseconds(2000));
        }
    }
    // Without showError a refusal is quiet, and still false.
    notices_.shown.clear();
    AppNotice::resetDuplicateGuard();
    EXPECT_FALSE(runTask(Utils::launchExternalUrl(QUrl(QStringLiteral("http://help.ivra.invalid/")), false)));
    EXPECT_TRUE(notices_.shown.isEmpty());
}

// A launcher answering each mode as the test says, recording the modes asked for.
struct ScriptedLauncher {
    explicit ScriptedLauncher(BinaryMessenger& messenger) : channel(messenger, QStringLiteral("ivra/url_launcher")) {
        channel.setMethodCallHandler([this](const MethodCall& call, MethodResult result) {
            const QString mode = QString::fromStdString(call.arguments().value("mode", ""));
            modes << mode;
            if (error) return result.error(QStringLiteral("failed"), QStringLiteral("no handler"));
            result.success(mode == "external" ? external : fallback);
        });
    }
    MethodChannel channel;
    bool external = false;
    bool fallback = false;
    bool error = false;
    QStringList modes;
};

TEST_F(LaunchUrl, TheDefaultWayIsTriedWhenNoExternalApplicationTakesIt) {
    ScriptedLauncher launcher(messenger_);
    const QUrl url(QStringLiteral("https://help.ivra.invalid/guide"));

    launcher.fallback = true;
    EXPECT_TRUE(runTask(Utils::launchExternalUrl(url)));
    EXPECT_EQ(launcher.modes, QStringList({"external", "default"}));
    EXPECT_TRUE(notices_.shown.isEmpty());

    launcher.modes.clear();
    launcher.external = true;
    EXPECT_TRUE(runTask(Utils::launchExternalUrl(url)));
    EXPECT_EQ(launcher.modes, QStringList({"external"}));

    // Neither way opened it: the address is shown to copy, once.
    launcher.external = launcher.fallback = false;
    EXPECT_FALSE(runTask(Utils::launchExternalUrl(url)));
    settle(std::chrono::milliseconds(5));
    EXPECT_TRUE(notices_.shown.isEmpty());
    ASSERT_EQ(navigator_.infos.size(), 1);
    EXPECT_TRUE(navigator_.infos[0].message.endsWith("\nhttps://help.ivra.invalid/guide")) << navigator_.infos[0].message.toStdString();
    EXPECT_FALSE(runTask(Utils::launchExternalUrl(url, false)));
    settle(std::chrono::milliseconds(5));
    EXPECT_EQ(navigator_.infos.size(), 1);
}

TEST_F(LaunchUrl, AnErrorIsLoggedWithoutQueryOrFragmentAndEndsAsFalse) {
    ScriptedLauncher launcher(messenger_);
    launcher.error = true;
    const qsizetype before = warnings().size();
    EXPECT_FALSE(runTask(Utils::launchExternalUrl(QUrl(QStringLiteral("https://help.ivra.invalid/a/b?token=s3cr3t#frag")))));
    const QStringList logged = warnings().mid(before);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].startsWith("Failed to launch url: https://help.ivra.invalid/a/b")) << logged[0].toStdString();
    EXPECT_TRUE(logged[0].contains("no handler"));
    EXPECT_FALSE(logged[0].contains("s3cr3t"));
    EXPECT_FALSE(logged[0].contains("frag"));
    // The user still gets the whole address, to open it by hand.
    settle(std::chrono::milliseconds(5));
    ASSERT_EQ(navigator_.infos.size(), 1);
    EXPECT_TRUE(navigator_.infos[0].message.endsWith("https://help.ivra.invalid/a/b?token=s3cr3t#frag"));

    // No launcher at all (the engine is gone): false, not an exception.
    Channels::install(nullptr);
    AppNotice::resetDuplicateGuard();
    EXPECT_FALSE(runTask(Utils::launchExternalUrl(QUrl(QStringLiteral("https://help.ivra.invalid/")), false)));
}

// The desktop's own opener, as the launcher runs it where no test opener is installed: an opener that
// finds no browser (exit code 3), one that opens it (0), and none at all. The launcher answers from
// the outcome, and the user sees the address when nothing opened it.
TEST_F(LaunchUrl, ThePlatformOpenerIsBelievedOnlyWhenItSucceeds) {
    UrlLauncherPlugin plugin(messenger_);
    // The test's opener and the search path come back whatever the test ends with.
    struct Restore {
        UrlLauncherPlugin::Opener opener = UrlLauncherPlugin::setOpener({});
        QByteArray path = qgetenv("PATH");
        ~Restore() {
            qputenv("PATH", path);
            UrlLauncherPlugin::setOpener(opener);
        }
    } restore;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    struct Case {
        const char* what;
        const char* script;  // none: no opener on the path
        bool opened;
    };
    const Case cases[] = {{"no browser", "#!/bin/sh\nexit 3\n", false}, {"opened", "#!/bin/sh\nexit 0\n", true}, {"no opener", nullptr, false}};
    const QUrl url(QStringLiteral("https://www.ivra.invalid/privacy-policy"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder.filePath(QStringLiteral("xdg-open")));
        if (c.script) {
            QFile script(folder.filePath(QStringLiteral("xdg-open")));
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(c.script);
            script.close();
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", folder.path().toLocal8Bit());
        navigator_.infos.clear();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        EXPECT_EQ(runTask(Utils::launchExternalUrl(url)), c.opened);
        settle(std::chrono::milliseconds(5));
        EXPECT_TRUE(notices_.shown.isEmpty());
        ASSERT_EQ(navigator_.infos.size(), c.opened ? 0 : 1);
        if (!c.opened) {
            EXPECT_EQ(navigator_.infos[0].title.value_or(QString()), "The link did not open");
            EXPECT_EQ(navigator_.infos[0].message, "No browser opened this address. Copy it and open it in a browser:\n" + url.toString());
        }
    }
}

}  // namespace detail_launch_url_test
