// The native plugins as the app reaches them: over their channels, registered as IVRA registers them.

#include "channel_call.h"
#include "engine/plugin_registrar.h"
#include "runner/plugins/register_all_plugins.h"
#include "runner/plugins/share_plugin.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace detail_plugins_test {

struct Plugins : testing::Test {
    BinaryMessenger messenger;
    PluginRegistry registry{messenger};

    Plugins() { registerAllPlugins(registry); }

    MethodReply call(const char* channel, const char* method, ChannelValue arguments = nullptr) {
        return callChannel(messenger, QString::fromLatin1(channel), QString::fromLatin1(method), std::move(arguments));
    }
};

TEST_F(Plugins, AreRegisteredInTheirFixedOrder) {
    EXPECT_EQ(registry.registrationNames(),
              QStringList({"PushCorePlugin", "SecureStoragePlugin", "LocalAuthPlugin", "DnsSdPlugin", "SharePlugin",
                           "UrlLauncherPlugin"}));
}

TEST_F(Plugins, LocalAuthenticationIsUnavailable) {
    const MethodReply availability = call("ivra/local_auth", "availability");
    EXPECT_EQ(availability.value().dump(), R"({"available":false,"reason":"unavailable"})");
    EXPECT_EQ(call("ivra/local_auth", "authenticate", {{"reason", "unlock"}}).errorCode(), QStringLiteral("unavailable"));
    EXPECT_EQ(call("ivra/local_auth", "enrol").kind(), MethodReply::Kind::NotImplemented);
}

TEST_F(Plugins, TheUrlLauncherOpensOnlyAllowedAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.invalid/support?q=1", true},
        {"http://192.168.1.20/", true},
        {"mailto:help@example.invalid", true},
        {"tel:+989121234567", true},
        {"HTTPS://example.invalid/", true},
        {"https://user:secret@example.invalid/", false},
        {"https:///no-host", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ssh://example.invalid", false},
        {"smb://server/share", false},
        {"relative/path", false},
        {"", false},
        {"mailto:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        openedUrls().clear();
        EXPECT_EQ(call("ivra/url_launcher", "canOpen", {{"url", c.url}}).value(), c.allowed);
        const MethodReply open = call("ivra/url_launcher", "open", {{"url", c.url}, {"mode", "external"}});
        if (c.allowed) {
            EXPECT_EQ(open.value(), true);
            ASSERT_EQ(openedUrls().size(), 1);
            EXPECT_EQ(openedUrls()[0], QUrl(QString::fromUtf8(c.url)));
        } else {
            EXPECT_EQ(open.errorCode(), QStringLiteral("not_allowed"));
            EXPECT_TRUE(openedUrls().isEmpty());
        }
    }
    EXPECT_EQ(call("ivra/url_launcher", "open", {{"url", 5}}).errorCode(), QStringLiteral("bad_args"));
}

TEST_F(Plugins, TheUrlLauncherPassesOnWhatThePlatformSays) {
    const UrlLauncherPlugin::Opener previous = UrlLauncherPlugin::setOpener([](const QUrl&) { return false; });
    const MethodReply open = call("ivra/url_launcher", "open", {{"url", "https://example.invalid/"}});
    UrlLauncherPlugin::setOpener(previous);
    EXPECT_EQ(open.value(), false);
}

TEST_F(Plugins, SharingATextCopiesIt) {
    const MethodReply shared = call("ivra/share", "share", {{"text", "Module AB12 at 127.0.0.5"}, {"title", "Info"}});
    EXPECT_EQ(shared.value().dump(), R"({"status":"copied"})");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Module AB12 at 127.0.0.5"));
}

// Answers the save dialog with files in the test's folder and keeps the names it was offered.
struct SaveAnswers {
    QStringList offered;
    SharePlugin::SaveLocationChooser previous;
    int declineFrom = 1000;

    SaveAnswers() {
        previous = SharePlugin::setSaveLocationChooser([this](const QString& suggested, const QString&, std::function<void(QString)> done) {
            offered.append(suggested);
            const QString path = offered.size() > declineFrom ? QString() : testFolder() + QStringLiteral("/saved-") + suggested;
            QTimer::singleShot(0, [done, path] { done(path); });  // as a dialog would: later
        });
    }
    ~SaveAnswers() { SharePlugin::setSaveLocationChooser(previous); }
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST_F(Plugins, SharingFilesSavesEachWhereTheUserChooses) {
    SaveAnswers answers;
    QFile source(testFolder() + QStringLiteral("/report.txt"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("from a file");
    source.close();

    const MethodReply shared = call("ivra/share", "share",
                                    {{"files",
                                      {{{"mimeType", "image/png"}, {"data", QByteArray("\x89PNG\0", 5).toBase64().toStdString()}},
                                       {{"path", source.fileName().toStdString()}},
                                       {{"name", "../../.bashrc"}, {"data", "aGk="}}}}});

    EXPECT_EQ(answers.offered, QStringList({"file.png", "report.txt", "bashrc"}));
    ASSERT_TRUE(shared.isSuccess()) << shared.errorMessage().toStdString();
    EXPECT_EQ(shared.value()["status"], "saved");
    ASSERT_EQ(shared.value()["paths"].size(), 3u);
    EXPECT_EQ(contents(testFolder() + QStringLiteral("/saved-file.png")), QByteArray("\x89PNG\0", 5));
    EXPECT_EQ(contents(testFolder() + QStringLiteral("/saved-report.txt")), "from a file");
    EXPECT_EQ(contents(testFolder() + QStringLiteral("/saved-bashrc")), "hi");
}

TEST_F(Plugins, DecliningTheSaveDialogStopsTheShare) {
    SaveAnswers answers;
    answers.declineFrom = 1;
    const MethodReply shared =
        call("ivra/share", "share", {{"files", {{{"name", "a.txt"}, {"data", "YQ=="}}, {{"name", "b.txt"}, {"data", "Yg=="}}}}});
    EXPECT_EQ(shared.value()["status"], "dismissed");
    EXPECT_EQ(shared.value()["paths"].size(), 1u);
    EXPECT_EQ(answers.offered.size(), 2);
    EXPECT_FALSE(QFile::exists(testFolder() + QStringLiteral("/saved-b.txt")));
}

TEST_F(Plugins, ShareRefusesWhatCannotBeShared) {
    SaveAnswers answers;
    for (const ChannelValue& arguments :
         {ChannelValue::object(), ChannelValue{{"text", ""}}, ChannelValue{{"files", "x"}}, ChannelValue{{"files", {{{"name", "a"}}}}},
          ChannelValue{{"files", {{{"data", "not base64!"}}}}}, ChannelValue{{"files", {{{"data", "YQ=="}, {"path", "/etc/hostname"}}}}},
          ChannelValue{{"files", {{{"path", "/no/such/file"}}}}}}) {
        EXPECT_EQ(call("ivra/share", "share", arguments).errorCode(), QStringLiteral("bad_args")) << arguments.dump();
    }
    EXPECT_TRUE(answers.offered.isEmpty());
}

TEST_F(Plugins, AFileThatCannotBeWrittenIsAFailure) {
    const SharePlugin::SaveLocationChooser previous = SharePlugin::setSaveLocationChooser(
        [](const QString&, const QString&, std::function<void(QString)> done) { done(testFolder() + QStringLiteral("/no/such/folder/x")); });
    const MethodReply shared = call("ivra/share", "share", {{"files", {{{"name", "x"}, {"data", "YQ=="}}}}});
    SharePlugin::setSaveLocationChooser(previous);
    EXPECT_EQ(shared.errorCode(), QStringLiteral("failed"));
}

}  // namespace detail_plugins_test
