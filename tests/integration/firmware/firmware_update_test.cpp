// The firmware update screen against FakeCloud's firmware endpoint and FakeModules on loopback, the
// real store and keyring, on a FakeClock: the update rule, the check's headers, a 404, a reply without
// a version, a slow cloud; the download with its progress; no direct link; the upload's form, headers
// and local token; one retry after unlocking; a download naming another version; closing during the
// upload. Grabs of the screen during a transfer in English and Persian.

#include "picture_dir.h"
#include "../packets/packet_world.h"
#include "kept_notices.h"
#include "page_host.h"

#include "dialogs/d_confirmation.h"
#include "l10n/app_localizations.h"
#include "services/firmware_transfer.h"
#include "utils/app_notice.h"
#include "utils/app_notice_handle.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_update_v.h"
#include "wids/c_scaffold.h"
#include "wids/app_button.h"

#include <QCryptographicHash>
#include <QTest>

namespace detail_firmware_update_test {

using namespace packet_world;

// Kept notices that can also be taken back.
class WithdrawnNotices : public KeptNotices, public NoticeWithdrawal {
public:
    void withdrawCurrent() override { ++withdrawn; }
    int withdrawn = 0;
};

class FirmwareUpdate : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        auto transfers = std::make_unique<UploadService>();
        transfers->sourcePolicy.allowLoopbackHttp = true;  // FakeCloud speaks plain http on 127.0.0.1
        Registry::put(std::move(transfers));
        host_ = std::make_unique<PageHost>(800, 700);
    }
    void TearDown() override {
        host_.reset();
        installAppLanguage(QStringLiteral("en"));
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        drain();
        PacketWorld::TearDown();
    }

    // A module of the firmware family (type 20, current API) at 127.0.0.<n>, running `version`.
    FakeModule& tz5(const QString& mid, int n, std::optional<QString> version, bool verified = true) {
        FakeModule& fake = module(mid, n, verified);
        Json config = Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"nodeName", "Pump house"}});
        if (version) config["v"] = version->toStdString();
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        storeState(mid, Json::object({{"ip", address(n).toStdString()}}));
        return fake;
    }
    ModuleUpdateV* open(const QString& mid) {
        page_ = host_->hold(new ModuleUpdateV(vmOf(mid)));
        return page_;
    }
    bool checked() { return waitUntil([this] { return page_ && !page_->checkingLatest(); }); }
    FakeCloudFirmware& firmware() { return RoutingWorld::cloud_.firmware(); }

    // Presses "Update" and answers the confirmation with yes.
    void update() {
        ASSERT_TRUE(page_->updateButton()->isEnabled());
        QTest::mouseClick(page_->updateButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return host_->dialog<ConfirmationDialog>() != nullptr; }));
        QTest::mouseClick(host_->dialog<ConfirmationDialog>()->confirmButton(), Qt::LeftButton);
    }
    bool finished() { return waitUntil([this] { return page_ && !page_->busy(); }, 20s); }
    void unlockWith(const QString& password) {
        host_->onPassword = [password](LocalPasswordRequest request) -> Task<bool> {
            co_return !(co_await request.submit(password)).has_value();
        };
    }

    WithdrawnNotices notices_;
    std::unique_ptr<PageHost> host_;
    QPointer<ModuleUpdateV> page_;
};

// Versions compared run of digits by run of digits; the check names the module's version.
TEST_F(FirmwareUpdate, UpdateRuleAndTheCheck) {
    struct Case {
        std::optional<QString> current;
        QString latest;
        bool enabled;
        QByteArray header;
    };
    const QList<Case> cases = {{"4.105+522", "4.105+523", true, "TZ5_4.105+522"},
                               {"4.105+523", "4.105+523", false, "TZ5_4.105+523"},
                               {"4.105+999", "4.106", true, "TZ5_4.105+999"},
                               {std::nullopt, "4.105+600", true, "TZ5_0"}};
    int n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        const QString mid = QStringLiteral("U%1").arg(++n);
        tz5(mid, n, c.current);
        firmware().setLatest(c.latest);
        const qsizetype before = firmware().received().size();
        open(mid);
        ASSERT_TRUE(checked());
        EXPECT_EQ(page_->latestText(), c.latest);
        EXPECT_EQ(page_->currentText(), c.current.value_or(QString()));
        EXPECT_EQ(page_->updateButton()->isEnabled(), c.enabled);
        ASSERT_EQ(firmware().received().size(), before + 1);
        const FakeCloudFirmware::Request& head = firmware().received().last();
        EXPECT_EQ(head.method, "HEAD");
        EXPECT_EQ(head.headers.value("x-esp8266-version"), c.header);
        EXPECT_EQ(head.headers.value("cache-control"), "no-cache");
        EXPECT_EQ(head.headers.value("pragma"), "no-cache");
        EXPECT_FALSE(head.headers.contains("authorization"));
        delete page_;
    }
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
}

// 404: "N/A" and silence; no version header: "N/A" and one notice over several refreshes; a cloud
// that does not answer within 4 s: the same notice.
TEST_F(FirmwareUpdate, CheckFailures) {
    tz5(QStringLiteral("C1"), 51, QStringLiteral("4.105+500"));
    firmware().setStatus(404);
    open(QStringLiteral("C1"));
    ASSERT_TRUE(checked());
    EXPECT_EQ(page_->latestText(), "N/A");
    EXPECT_FALSE(page_->updateButton()->isEnabled());
    settle(50ms);
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
    delete page_;

    firmware().setStatus(200);
    firmware().setLatest(std::nullopt);
    open(QStringLiteral("C1"));
    ASSERT_TRUE(checked());
    EXPECT_EQ(page_->latestText(), "N/A");
    for (int i = 0; i < 3; ++i) {
        RefreshNotifier::notify();
        settle(50ms);
    }
    EXPECT_EQ(notices_.texts(), QStringList({"Server connection error"}));
    EXPECT_EQ(firmware().receivedOf("HEAD").size(), 2);  // one check per screen
    EXPECT_EQ(notices_.withdrawn, 0);
    delete page_;
    EXPECT_EQ(notices_.withdrawn, 1) << "the screen's notice closes with the screen";

    notices_.shown.clear();
    AppNotice::resetDuplicateGuard();
    firmware().setLatest(QStringLiteral("4.105+600"));
    firmware().hold(true);
    open(QStringLiteral("C1"));
    ASSERT_TRUE(waitUntil([this] { return firmware().held() == 1; }));
    EXPECT_EQ(page_->latestText(), "...");
    clock_.advance(3900ms);
    settle(50ms);
    EXPECT_TRUE(page_->checkingLatest());
    clock_.advance(200ms);
    ASSERT_TRUE(checked());
    EXPECT_EQ(page_->latestText(), "N/A");
    EXPECT_EQ(notices_.texts(), QStringList({"Server connection error"}));
    firmware().hold(false);
}

// The download with its progress, then the upload: the form's one part "file", the four headers
// and, after one 401 and the password, the local token on exactly one retry.
TEST_F(FirmwareUpdate, DownloadAndUploadWithUnlock) {
    FakeModule& fake = tz5(QStringLiteral("D1"), 52, QStringLiteral("4.105+500"));
    fake.local().setPassword(QStringLiteral("pw"));
    unlockWith(QStringLiteral("pw"));
    const QByteArray image = QByteArray(300000, 'Z');
    firmware().setImage(image);
    open(QStringLiteral("D1"));
    ASSERT_TRUE(checked());
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(notices_.texts().last(), "Update completed successfully");
    EXPECT_TRUE(page_->uploadDone());
    EXPECT_EQ(page_->downloadProgress(), std::optional<double>(1.0));
    EXPECT_EQ(page_->uploadProgress(), std::optional<double>(1.0));
    const FakeCloudFirmware::Request get = firmware().receivedOf("GET").last();
    EXPECT_EQ(get.headers.value("x-esp8266-version"), "TZ5_4.105+500");
    EXPECT_FALSE(get.headers.contains("authorization"));

    ASSERT_EQ(fake.firmware().uploads().size(), 2);
    EXPECT_EQ(fake.firmware().refusals(), 1);
    EXPECT_EQ(host_->passwordPrompts.size(), 1);
    const ModuleFirmware::Upload sent = fake.firmware().uploads().last();
    EXPECT_EQ(sent.partNames, QList<QByteArray>({"file"}));
    ASSERT_TRUE(sent.image);
    EXPECT_EQ(*sent.image, image);
    EXPECT_EQ(sent.headers.value("x-vxn-fw-type"), "TZ5");
    EXPECT_EQ(sent.headers.value("x-vxn-fw-version"), "4.105+600");
    EXPECT_EQ(sent.headers.value("x-vxn-fw-size"), QByteArray::number(sent.image->size()));
    EXPECT_EQ(sent.headers.value("x-vxn-fw-sha256"), QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(fake.local().issuedTokens().contains(QString::fromUtf8(sent.headers.value("x-vxn-local-token"))));
    // The local token first, then the image's headers in their fixed order.
    QList<QByteArray> ours;
    for (const QByteArray& name : sent.headers.value(":order").split(','))
        if (name.startsWith("x-vxn-")) ours.append(name);
    EXPECT_EQ(ours, QList<QByteArray>({"x-vxn-local-token", "x-vxn-fw-type", "x-vxn-fw-version", "x-vxn-fw-size", "x-vxn-fw-sha256"}));
}

// Without a direct link the image is downloaded and kept; once the link is there, a second press
// uploads it without downloading again.
TEST_F(FirmwareUpdate, NoDirectLinkKeepsTheImage) {
    FakeModule& fake = tz5(QStringLiteral("N1"), 53, QStringLiteral("4.105+500"), false);
    open(QStringLiteral("N1"));
    ASSERT_TRUE(checked());
    update();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(waitUntil([this] { return host_->dialog<InfoDialog>() != nullptr; }));
    QTest::mouseClick(host_->dialog<InfoDialog>()->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(page_->hasFirmware());
    EXPECT_TRUE(fake.firmware().uploads().isEmpty());
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();

    WsHub::I().testing_putLocalClient(QStringLiteral("N1"), address(53), WSReconnectStatus::connected, true);
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([this] { return page_->module()->localStatus == WSReconnectStatus::connected; }));
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(fake.firmware().uploads().size(), 1);
    EXPECT_EQ(firmware().receivedOf("GET").size(), 1);
    EXPECT_EQ(notices_.texts(), QStringList({"Update completed successfully"}));
}

// The upload names the version the download's reply names; a download naming another version than
// the check is refused and nothing is uploaded.
TEST_F(FirmwareUpdate, DownloadNamingAnotherVersion) {
    FakeModule& fake = tz5(QStringLiteral("V1"), 54, QStringLiteral("4.105+500"));
    firmware().setDownloadVersion(QStringLiteral("4.105+601"));
    open(QStringLiteral("V1"));
    ASSERT_TRUE(checked());
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(notices_.texts(), QStringList({"Update failed"}));
    EXPECT_TRUE(fake.firmware().uploads().isEmpty());
    EXPECT_FALSE(page_->hasFirmware());
    EXPECT_TRUE(page_->updateButton()->isEnabled());
}

// What the transfer service guarantees holds on this screen: images only over https (a plain-http
// cloud gets no request) and within the size cap; the upload only to the verified local address; a
// password saved under the address used only once the route is verified.
TEST_F(FirmwareUpdate, TransferGuarantees) {
    UploadService& transfers = Registry::find<UploadService>();
    FakeModule& fake = tz5(QStringLiteral("G1"), 57, QStringLiteral("4.105+500"));

    transfers.sourcePolicy.allowLoopbackHttp = false;
    open(QStringLiteral("G1"));
    ASSERT_TRUE(checked());
    EXPECT_EQ(page_->latestText(), "N/A");
    EXPECT_TRUE(firmware().received().isEmpty());
    EXPECT_EQ(notices_.texts(), QStringList({"Server connection error"}));
    delete page_;
    transfers.sourcePolicy.allowLoopbackHttp = true;

    notices_.shown.clear();
    AppNotice::resetDuplicateGuard();
    transfers.maxImageBytes = 1000;
    firmware().setImage(QByteArray(4096, 'B'));
    open(QStringLiteral("G1"));
    ASSERT_TRUE(checked());
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(notices_.texts(), QStringList({"Update failed"}));
    EXPECT_FALSE(page_->hasFirmware());
    EXPECT_TRUE(fake.firmware().uploads().isEmpty());
    transfers.maxImageBytes = UploadService::kMaxImageBytes;

    // The module's route is no longer verified when the upload starts: nothing is sent, and the
    // password saved under its address is not tried.
    notices_.shown.clear();
    AppNotice::resetDuplicateGuard();
    fake.local().setPassword(QStringLiteral("pw"));
    runTask(SecureStorage::write(QStringLiteral("localAuthPassword.") + address(57), QStringLiteral("pw")), 20s);
    WsHub::I().testing_removeLocalClient(QStringLiteral("G1"));
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(notices_.texts(), QStringList({"Update failed"}));
    EXPECT_TRUE(fake.firmware().uploads().isEmpty());
    EXPECT_EQ(fake.local().logins(), 0);

    // Verified again: the saved password unlocks the route without a prompt, and the upload goes.
    notices_.shown.clear();
    AppNotice::resetDuplicateGuard();
    WsHub::I().testing_putLocalClient(QStringLiteral("G1"), address(57), WSReconnectStatus::connected, true);
    update();
    ASSERT_TRUE(finished());
    EXPECT_EQ(notices_.texts().last(), "Update completed successfully");
    EXPECT_TRUE(host_->passwordPrompts.isEmpty());
    EXPECT_EQ(fake.local().loginPasswords(), QList<QString>({"pw"}));
    EXPECT_EQ(fake.firmware().uploads().size(), 2);  // refused once without a token, then accepted
}

// Closing the screen during the upload aborts it and says nothing. Grabs of the transfer first.
TEST_F(FirmwareUpdate, ClosingDuringTheUploadAndGrabs) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        SCOPED_TRACE(code);
        installAppLanguage(language);
        host_->setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        const QString mid = QStringLiteral("X-") + language;
        const int n = language == QLatin1String("fa") ? 56 : 55;
        FakeModule& fake = tz5(mid, n, QStringLiteral("4.105+500"));
        fake.firmware().setHolding(true);
        firmware().setImage(QByteArray(200000, 'Q'));
        open(mid);
        ASSERT_TRUE(checked());
        update();
        ASSERT_TRUE(waitUntil([&] { return fake.firmware().held() == 1; }, 20s));
        ASSERT_TRUE(waitUntil([this] { return page_->uploadProgress().has_value(); }));
        settle(50ms);
        ASSERT_TRUE(savePicture(*host_, QStringLiteral("module-update-transfer-") + language, {page_, pageTitle(page_)}));
        EXPECT_EQ(fake.firmware().heldConnected(), 1);
        delete page_;
        EXPECT_TRUE(waitUntil([&] { return fake.firmware().heldConnected() == 0; }));  // the upload was aborted
        fake.firmware().answerHeld();
        settle(100ms);
        EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
    }
}

}  // namespace detail_firmware_update_test
