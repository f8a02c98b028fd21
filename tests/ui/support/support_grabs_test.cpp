// Pictures for people to look at: the hub, the new-request form, a conversation and the snapshot
// dialog, in English and Persian, light and dark, at phone and desktop width, written beside the
// test program.

#include "support_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_hub_v.h"
#include "views/support/support_snapshot_dialog.h"
#include "views/support/support_ticket_v.h"
#include "wids/app_button.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace detail_support_grabs_test {

using namespace support_world;

// The pictures are not compared with anything: a test fails here only when a page does not load,
// the dialog does not show or savePicture() returns false.
class SupportGrabs : public SupportWorld {
protected:
    // Language and theme belong to the whole application, and the loops end in Persian and dark.
    // Without this reset, later tests in the same process would start that way. It runs after a
    // failed ASSERT too.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        SupportWorld::TearDown();
    }
    // An ASSERT leaves only the function it stands in, so a picture that fails is reported and the
    // test goes on to the next one. The widgets in `shows` are handed on to savePicture().
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(60ms);
        ASSERT_TRUE(savePicture(*window, QStringLiteral("support_") + name, shows));
    }
};

}  // namespace detail_support_grabs_test

using namespace detail_support_grabs_test;

// Two languages, two themes and two widths make eight rounds of four pictures each, 32 in all. The
// desk is filled once, before the loops, and serves all the rounds.
TEST_F(SupportGrabs, HubFormConversationAndDialogInEnglishAndPersianLightAndDarkPhoneAndDesktop) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("1042", "waiting_for_customer", "waiting_for_customer", 4));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("1038", "open", "none", 2));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("1001", "resolved", "none", 2));
    // This refers to the ticket stored at the desk, so the attachments and the pending request set
    // through it are what later loads return.
    Json& detail = cloud_.support().detail(QStringLiteral("1042"));
    detail["attachments"] = parseJson(R"([
        {"id":21,"filename":"evening-log.pdf","mimeType":"application/pdf","byteSize":48213,"messageId":1},
        {"id":22,"filename":"screenshot.png","mimeType":"image/png","byteSize":2150,"messageId":2}])");
    detail["deviceSnapshots"] = parseJson(R"({"selectedModuleId":"M-1","customerUpdatesSupported":true,
        "pendingRequest":{"requestId":"req-1","instructions":""}})");
    QImage shot(240, 120, QImage::Format_ARGB32);
    shot.fill(QColor(0x3b, 0x82, 0xf6));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing; the encoded PNG ends up in `bytes`.
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "PNG");
    // Only the PNG gets bytes, and they form a real picture that can be decoded. The PDF is never
    // downloaded here.
    cloud_.support().setAttachment(22, bytes);

    for (const char* code : {"en", "fa"}) {
        // Language and theme are set before the pages are built, so each page is made in them from
        // the start.
        installAppLanguage(QString::fromLatin1(code));
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1200}) {
                // The first arg() fills %1 and %2 together and the second fills %3, for example
                // "en_dark_400"; the hub's picture is then named "support_hub_en_dark_400".
                const QString suffix = QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(code), mode == ThemeMode::dark ? "dark" : "light").arg(width);
                {
                    // Each screen has a block of its own, so its host is gone before the next one
                    // is made.
                    PageHost host(width, 900);
                    auto* hub = host.hold(new SupportHubV);
                    ASSERT_TRUE(waitUntil([hub] { return !hub->isLoading(); }));
                    save(&host, QStringLiteral("hub_") + suffix, {hub, pageTitle(hub)});
                }
                {
                    PageHost host(width, 1100);
                    auto* form = host.hold(new NewSupportTicketV(SupportConfiguration::fromJson(parseJson(
                        R"({"categories":[{"key":"device","name":"Device"},{"key":"general","name":"General"}]})"))));
                    ASSERT_TRUE(waitUntil([form] { return !form->deviceOptions().isEmpty(); }));
                    // The form is filled only in part and never submitted, so no round leaves a
                    // new ticket at the desk.
                    form->subjectField()->setText(QStringLiteral("ab"));
                    save(&host, QStringLiteral("form_") + suffix, {form, pageTitle(form)});
                }
                {
                    PageHost host(width, 1300);
                    auto* page = host.hold(new SupportTicketV(QStringLiteral("1042")));
                    ASSERT_TRUE(waitUntil([page] { return !page->isLoading(); }));
                    // The reply is typed but never sent, so ticket 1042 looks the same in all
                    // eight rounds.
                    page->editor()->setPlainText(QStringLiteral("Thanks! 👍"));
                    settle(150ms);
                    save(&host, QStringLiteral("conversation_") + suffix, {page, pageTitle(page)});
                    // The task stays suspended until the dialog is answered, so it has to run
                    // detached while the test takes the picture.
                    detach(page->_sendRequestedSnapshot(), "grab snapshot");
                    ASSERT_TRUE(waitUntil([&host] { return host.dialog<SupportSnapshotDialog>() != nullptr; }, 10s));
                    save(&host, QStringLiteral("snapshot_dialog_") + suffix, {openDialogCard(host)});
                    // Cancelling lets the detached task finish. The wait after it matters because
                    // the task works on the page, which goes away with the host at the end of this
                    // block.
                    host.dialog<SupportSnapshotDialog>()->cancelButton()->click();
                    ASSERT_TRUE(waitUntil([page] { return !page->isBusy(); }));
                }
            }
        }
    }
}
