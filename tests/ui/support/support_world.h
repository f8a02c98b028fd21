#pragma once

// The support screens over a FakeCloud support desk: the account services of account_world with a
// signed-in user, a page host as root navigator (its dialogs answered on their real buttons), kept
// notices, and the share plugin saving into the test's folder.

#include "account_world.h"
#include "kept_notices.h"
#include "page_host.h"
#include "wait_until.h"

#include "runner/plugins/share_plugin.h"
#include "l10n/app_localizations.h"
#include "utils/app_notice.h"

#include <QDir>

namespace support_world {

using namespace std::chrono_literals;
using namespace account_world;

inline QString textOf(const Json& map, const char* key) {
    return map.is_object() && map.value(key, Json()).is_string() ? QString::fromStdString(map[key].get<std::string>()) : QString();
}

class SupportWorld : public AccountWorld {
protected:
    void SetUp() override {
        AccountWorld::SetUp();
        previousMessenger_ = AppNotice::messengerKey().messenger();
        AppNotice::messengerKey().install(&notices_);
        AppNotice::resetDuplicateGuard();
        previousChooser_ = SharePlugin::setSaveLocationChooser([this](const QString& name, const QString&, std::function<void(QString)> done) {
            savedNames_.append(name);
            done(QDir(folder_).filePath(QStringLiteral("saved-") + name));
        });
        cloud_.support().open();
        const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(kPhone, 123456), 10s);
        ASSERT_FALSE(result.requiresPassword());
        ASSERT_TRUE(Auth::I().currentUser());
        // The test account speaks German; the screens are checked in English.
        installAppLanguage(QStringLiteral("en"));
    }
    void TearDown() override {
        SharePlugin::setSaveLocationChooser(previousChooser_);
        AppNotice::messengerKey().install(previousMessenger_);
        AccountWorld::TearDown();
    }

    QList<Json> params(const char* method) { return cloud_.rpc().receivedParams(method); }
    QList<Json> uploadsOf(const QString& path) {
        QList<Json> bodies;
        for (const QByteArray& body : cloud_.support().uploads(path)) bodies.append(parseJson(body));
        return bodies;
    }

    KeptNotices notices_;
    NoticeMessenger* previousMessenger_ = nullptr;
    SharePlugin sharePlugin_{messenger_};
    SharePlugin::SaveLocationChooser previousChooser_;
    QStringList savedNames_;
};

}  // namespace support_world
