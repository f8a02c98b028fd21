#pragma once

// Sharing, invites and the inbox over FakeCloud with its stateful members, invites and inboxes: the
// account services on loopback, a FakeClock, the inbox and invite services registered as the app
// registers them, a page host that records the pages opened and closed by name, and the notices kept.
// Two accounts: A (kPhone, "u-1", Sara) owns "M-1"; B ("u-b", Reza) is known to the cloud as "+98…".

#include "account_services_world.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "kept_notices.h"
#include "page_host.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "services/device_invite_service.h"
#include "services/notification_inbox_service.h"
#include "services/notification_taps.h"
#include "views/notification/notification_tap_routes.h"
#include "wait_until.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QLineEdit>

namespace sharing_world {

using namespace std::chrono_literals;
using account_world::kPhone;

inline const QString kMid = QStringLiteral("M-1");
inline const QString kPhoneB = QStringLiteral("+989121234567");
inline const QString kTypedB = QStringLiteral("09121234567");

// A page host that also records the pages that asked to be closed.
class SharingHost : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

class SharingWorld : public account_services_world::AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        // A without an account language, so the screens speak English.
        cloud_.auth().addAccount({kPhone, 123456, Json::object({{"_id", "u-1"}, {"displayName", "Sara"}}), std::nullopt});
        cloud_.auth().addAccount({kPhoneB, 222222, Json::object({{"_id", "u-b"}, {"displayName", "Reza"}}), std::nullopt});
        cloud_.useStatefulSharing();
        cloud_.sharing().addUser(QStringLiteral("u-1"), kPhone, QStringLiteral("Sara"));
        cloud_.sharing().addUser(QStringLiteral("u-b"), kPhoneB, QStringLiteral("Reza"));
        cloud_.sharing().addModule({kMid, QStringLiteral("Pump house"), QStringLiteral("u-1"), 150000.0, {}});
        previousMessenger_ = AppNotice::messengerKey().messenger();
        AppNotice::messengerKey().install(&notices_);
        AppNotice::resetDuplicateGuard();
        NotificationTaps::_clearPending();
        // The screens a tap opens, as the shell installs them.
        NotificationTapRoutes::install();
        openedUrls().clear();
    }
    void TearDown() override {
        drain();
        NotificationTaps::_clearPending();
        NotificationTaps::setDestinationOpener({});
        AppNotice::messengerKey().install(previousMessenger_);
        AccountServicesWorld::TearDown();
    }

    // The inbox and invite services, registered as the app registers them.
    void startAccountServices() {
        runTask(Registry::putAsync<NotificationInboxService>([]() -> Task<std::unique_ptr<NotificationInboxService>> {
                    auto inbox = std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(),
                                                                           RPC_Remote_Service::I());
                    co_await inbox->init();
                    co_return inbox;
                }),
                10s);
        auto invites = std::make_unique<DeviceInviteService>(Auth::I(), std::make_unique<EventStream>(), RPC_Remote_Service::I());
        invites->init();
        Registry::put(std::move(invites));
    }
    NotificationInboxService& inbox() { return NotificationInboxService::I(); }
    DeviceInviteService& invites() { return DeviceInviteService::I(); }
    bool inboxIdle() { return !inbox().loading() && !inbox().loadingMore() && !inbox().preferencesBusy(); }

    void signInB() { signIn(kPhoneB, 222222); }

    // The newest open dialog card of the host.
    template <typename Card>
    static Card* waitDialog(PageHost& host) {
        Card* card = nullptr;
        waitUntil([&] { return (card = host.dialog<Card>()) != nullptr; });
        return card;
    }
    // The message texts of a dialog card, joined.
    static QString textsOf(QWidget* card) {
        QStringList texts;
        for (const QLabel* label : card->findChildren<QLabel*>())
            if (!label->text().isEmpty()) texts.append(label->text());
        return texts.join('\n');
    }
    // Answers the phone dialog with `phone`.
    static void typePhone(PageHost& host, const QString& phone) {
        TextDialog* dialog = waitDialog<TextDialog>(host);
        ASSERT_TRUE(dialog);
        dialog->field()->setText(phone);
        dialog->submit();
    }
    static void confirm(PageHost& host, bool yes) {
        ConfirmationDialog* dialog = waitDialog<ConfirmationDialog>(host);
        ASSERT_TRUE(dialog);
        (yes ? dialog->confirmButton() : dialog->cancelButton())->click();
    }

    KeptNotices notices_;
    NoticeMessenger* previousMessenger_ = nullptr;
    UrlLauncherPlugin launcher_{messenger_};
};

}  // namespace sharing_world
