#pragma once

// The sign-in screens in the running shell, as a new user meets them: no stored sign-in, the account
// services over FakeCloud on loopback, the real keyring, FakeClock for every specified time.

#include "account_world.h"
#include "dialogs/modal_frame.h"
#include "my_app.h"
#include "fake_clock.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "services/cloud_http_client.h"
#include "utils/app_notice.h"
#include "views/sign_in/login_get_phone_v.h"
#include "views/sign_in/phone_input.h"
#include "views/sign_in/pin_code_field.h"
#include "views/sign_in/pin_code_verification_v.h"
#include "wids/app_notice_host.h"
#include "views/screen_routes.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "shown_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "services/storage_service.h"
#include "services/ws/ws_hub.h"
#include "wait_until.h"

namespace sign_in_world {

using namespace std::chrono_literals;
using account_world::kPass;

// Numbers the phone-number library takes as valid (the example numbers of their countries).
inline const QString kIranPhone = QStringLiteral("+989123456789");
inline const QString kIranPasswordPhone = QStringLiteral("+989123456788");
inline const QString kUsPhone = QStringLiteral("+12015550123");
inline constexpr int kIranCode = 246810;
inline constexpr int kPasswordCode = 135790;
inline const QString kSecondPassword = QStringLiteral("gol-e-sorkh");

class SignInWorld : public account_world::AccountWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        account_world::AccountWorld::SetUp();
        // A sign-in lands on the home, which starts the hub: its LAN scan would wait on the FakeClock.
        auto storage = std::make_unique<StorageService>();
        runTask(storage->init(), 2s);
        runTask(storage->box(QStringLiteral("ws_hub")), 2s);
        runTask(storage->write(QStringLiteral("ws_hub"), QStringLiteral("mdns_enabled"), Json(false)), 2s);
        Registry::put(std::move(storage));
        cloud_.auth().addAccount({kIranPhone, kIranCode, Json::object({{"_id", "u-ir"}, {"displayName", "Sara"}}), std::nullopt});
        cloud_.auth().addAccount({kIranPasswordPhone, kPasswordCode, Json::object({{"_id", "u-pw"}, {"displayName", "Omid"}}),
                                  kSecondPassword});
        cloud_.auth().addAccount({kUsPhone, 112233, Json::object({{"_id", "u-us"}, {"displayName", "Ann"}}), std::nullopt});
        // A language is chosen: the first-start language screen stays closed.
        runTask(ThemeController::to().setLocale(QStringLiteral("en")), 5s);
        openedUrls().clear();
    }

    void TearDown() override {
        window_.reset();
        // The home that a sign-in reached started the hub: its cloud socket and account reads end first.
        // A status change already queued may still start an account read, so the world waits until
        // none has run for two turns in a row.
        if (WsHub* hub = Registry::tryFind<WsHub>()) {
            int quietTurns = 0;
            for (int turn = 0; turn < 100 && quietTurns < 2; ++turn) {
                runTask(hub->closeBackend(), 2s);
                waitUntil([hub] { return !hub->isAccountModuleAccessRefreshing(); }, 10s);
                settle(100ms);
                quietTurns = hub->isAccountModuleAccessRefreshing() ? 0 : quietTurns + 1;
            }
        }
        // A read that gave up waiting may still have its request out: it ends before the services go.
        if (CloudHttpClient* client = Registry::tryFind<CloudHttpClient>())
            waitUntil([client] { return client->requestsInFlight() == 0; }, 10s);
        account_world::AccountWorld::TearDown();
        AppNotice::resetDuplicateGuard();
    }

    // The shell in a window of `width`, showing the phone screen of a signed-out app.
    LoginGetPhoneV* startShell(int width = 1280, int height = 720) {
        app_ = new MyApp;
        window_ = shownWindow(app_, width, height);
        QCoreApplication::processEvents();  // the first frame
        return phoneScreen();
    }

    LoginGetPhoneV* phoneScreen() const { return qobject_cast<LoginGetPhoneV*>(app_->findChild<LoginGetPhoneV*>()); }
    PinCodeVerificationV* codePage() const { return qobject_cast<PinCodeVerificationV*>(app_->currentPage()); }

    // Types `text` key by key, as a user does (also digits of other scripts).
    static void typeText(QWidget* field, const QString& text) {
        field->setFocus();
        for (const QChar c : text) {
            if (c.unicode() < 128) {
                QTest::keyClick(field, c.toLatin1());
            } else {
                QTest::sendKeyEvent(QTest::Press, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        }
    }

    void typePhone(LoginGetPhoneV* screen, const QString& text) { typeText(screen->phoneInput()->field(), text); }

    void click(QWidget* parent, const char* name) {
        auto* button = parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Waits (on the event loop, with no specified time passing) until `done`.
    template <typename F>
    bool waitFor(F done) {
        return QTest::qWaitFor(done, 10000);
    }

    // Asks for a code for `phone` on the phone screen and waits for the code page.
    PinCodeVerificationV* requestCode(const QString& phone) {
        LoginGetPhoneV* screen = startShell();
        typePhone(screen, phone);
        click(screen, "phoneConfirm");
        if (!waitFor([this] { return codePage() != nullptr; })) return nullptr;
        return codePage();
    }

    void typeCode(PinCodeVerificationV* page, const QString& code) {
        page->codeField()->edit()->clear();
        typeText(page->codeField()->edit(), code);
    }

    // The card of the open dialog with this object name, or null.
    QWidget* dialog(const char* name) const {
        for (ModalFrame* frame : window_->findChildren<ModalFrame*>())
            if (frame->isVisible())
                if (QWidget* card = frame->findChild<QWidget*>(QString::fromLatin1(name))) return card;
        return nullptr;
    }

    QString noticeText() const {
        const AppNoticeCard* card = app_->notices()->currentCard();
        return card ? card->text() : QString();
    }

    qsizetype requestsTo(const QString& path) { return cloud_.auth().receivedAt(path).size(); }

    FakeClock clock_;
    ScopedClock installed_{clock_};
    UrlLauncherPlugin launcher_{messenger_};
    std::unique_ptr<QWidget> window_;
    MyApp* app_ = nullptr;
};

}  // namespace sign_in_world
