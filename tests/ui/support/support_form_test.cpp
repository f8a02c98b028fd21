// The new-request form against FakeCloud's desk: one "ticket" key per screen and the very same body
// on every retry, the consent gate, the subject's own message, a configuration without categories,
// the installer's report only with the module it was made for, and a receipt without a ticket.

#include "support_world.h"

#include "views/support/new_support_ticket_v.h"
#include "views/support/support_routes.h"
#include "views/support/support_ticket_v.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace detail_support_form_test {

using namespace support_world;

// The first category names no default priority and the second names "high". A form that falls back
// to the first one therefore sends "general" with "normal", which the retry test checks.
SupportConfiguration twoCategories() {
    return SupportConfiguration::fromJson(parseJson(
        R"({"categories":[{"key":"general","name":"General"},{"key":"device","name":"Device","defaultPriority":"high"}]})"));
}

// Each test opens a form in a PageHost, fills it through its widgets and runs _submit() itself.
// What went out is then read back from the desk, so the checks rest on the sent JSON and not on
// the form's own state.
class SupportForm : public SupportWorld {
protected:
    // The report comes before the category here, while the form's constructor takes the category
    // first and the report last. The constructor's fourth argument is left empty.
    NewSupportTicketV* open(PageHost& host, std::optional<SupportConfiguration> configuration = twoCategories(),
                            std::optional<QString> mid = std::nullopt, std::optional<Json> report = std::nullopt,
                            std::optional<QString> category = std::nullopt) {
        auto* form = host.hold(new NewSupportTicketV(std::move(configuration), std::move(mid), std::move(category),
                                                     std::nullopt, std::move(report)));
        // The device choices arrive after construction, and a findData() on an empty list would
        // give -1. A timeout is recorded with EXPECT because ASSERT cannot be used in a function
        // that returns a value, so the form is returned even then.
        EXPECT_TRUE(waitUntil([form] { return !form->deviceOptions().isEmpty(); }));
        return form;
    }
    // Text goes in exactly as given, spaces included, so a test can see what the form trims.
    // Consent is on unless a test turns it off.
    static void fill(NewSupportTicketV* form, const QString& subject, const QString& description, bool consent = true) {
        form->subjectField()->setText(subject);
        form->descriptionField()->setPlainText(description);
        form->consentTile()->checkBox()->setChecked(consent);
    }
    // Parsed bodies of the uploads so far, counted over the whole test and not per form. Refused
    // uploads are in the list too: after a 500 its size is already 1.
    QList<Json> reports() { return uploadsOf(FakeCloudSupport::kReports); }
};

}  // namespace detail_support_form_test

using namespace detail_support_form_test;

// Three submits meet 500, 503 and then success. The three bodies must be identical, and only the
// last submit may open a conversation.
TEST_F(SupportForm, EveryRetrySendsTheFirstPayloadWithOneKeyThenOpensTheConversation) {
    PageHost host(1000, 900);
    NewSupportTicketV* form = open(host);
    // The key exists before anything is submitted, so it belongs to the screen and not to an
    // attempt.
    EXPECT_TRUE(form->idempotencyKey().startsWith(QStringLiteral("vxnx-ticket-")));
    fill(form, QStringLiteral("  Pump offline  "), QStringLiteral("It drops every evening."));
    // The failures are used up in order, one for each upload; the third upload finds none left and
    // succeeds.
    cloud_.support().failUploads(FakeCloudSupport::kReports, {500, 503});

    runTask(form->_submit(), 20s);
    // One submit makes one upload: a failure is not retried until _submit() runs again.
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Upload failed"));
    // The fields no longer change what is sent, and say so.
    EXPECT_TRUE(form->subjectField()->isReadOnly());
    EXPECT_TRUE(form->descriptionField()->isReadOnly());
    EXPECT_FALSE(form->deviceList()->isEnabled());
    EXPECT_TRUE(form->retryNote()->isVisible());
    EXPECT_EQ(form->retryNote()->text(), QStringLiteral("Retry sends the request as first submitted."));
    // The same button serves as the retry, so it has to stay enabled while the fields are locked.
    EXPECT_TRUE(form->createButton()->isEnabled());

    // Read-only stops typing but not setText(), so the field really holds another subject now. A
    // payload built again from the fields would carry it and fail the comparison below.
    form->subjectField()->setText(QStringLiteral("Something else"));
    runTask(form->_submit(), 20s);
    runTask(form->_submit(), 20s);
    // The raw bytes are compared, not parsed JSON, so even a different key order or a value made
    // anew for the retry would show.
    const QList<QByteArray> bodies = cloud_.support().uploads(FakeCloudSupport::kReports);
    ASSERT_EQ(bodies.size(), 3);
    EXPECT_EQ(bodies[1], bodies[0]);
    EXPECT_EQ(bodies[2], bodies[0]);
    const Json sent = parseJson(bodies[0]);
    EXPECT_EQ(textOf(sent, "idempotencyKey"), form->idempotencyKey());
    // The subject was typed with two spaces on either side and is sent trimmed.
    EXPECT_EQ(textOf(sent, "subject"), QStringLiteral("Pump offline"));
    EXPECT_EQ(textOf(sent, "categoryKey"), QStringLiteral("general"));
    EXPECT_EQ(textOf(sent, "priority"), QStringLiteral("normal"));
    EXPECT_EQ(textOf(sent["app"], "platform"), QStringLiteral("linux"));

    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Support request created"));
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].name, SupportRoutes::kSupportTicketV);
    // The inner parentheses are needed: the preprocessor does not treat braces as grouping and
    // would split the macro's arguments at the comma.
    EXPECT_EQ(SupportTicketArgs::fromRoute(host.opened[0].args), (SupportTicketArgs{QStringLiteral("t-new-1"), true}));
}

TEST_F(SupportForm, ConsentGatesTheButtonAndAShortSubjectHasItsOwnMessage) {
    PageHost host(1000, 900);
    NewSupportTicketV* form = open(host);
    fill(form, QStringLiteral("Pump offline"), QStringLiteral("Long enough"), false);
    EXPECT_FALSE(form->createButton()->isEnabled());
    // Calling _submit() directly goes round the disabled button, so this shows that the method
    // checks consent itself.
    runTask(form->_submit(), 5s);
    EXPECT_TRUE(reports().isEmpty());

    // Trimmed, these are two characters and one. The button is enabled all the same, because it
    // follows consent and leaves the text to the check made on submit.
    fill(form, QStringLiteral("  ab "), QStringLiteral("   x  "), true);
    EXPECT_TRUE(form->createButton()->isEnabled());
    // Enter in the subject submits, and the check refuses both fields.
    QTest::keyClick(form->subjectField(), Qt::Key_Return);
    // There is no event to wait for when nothing should happen, so a wrong upload gets a short
    // time to appear.
    settle(50ms);
    EXPECT_TRUE(reports().isEmpty());
    EXPECT_FALSE(form->subjectError()->isHidden());
    EXPECT_EQ(form->subjectError()->text(), QStringLiteral("Please enter a subject"));
    EXPECT_FALSE(form->descriptionError()->isHidden());
    EXPECT_EQ(form->descriptionError()->text(), QStringLiteral("Please enter a description"));
}

TEST_F(SupportForm, WithoutCategoriesThePriorityIsNormalAndNoCategoryIsSent) {
    PageHost host(1000, 900);
    // A default-made configuration has no categories, and the form then builds no category list at
    // all, hence the null pointer below.
    NewSupportTicketV* form = open(host, SupportConfiguration{});
    EXPECT_EQ(form->categoryList(), nullptr);
    fill(form, QStringLiteral("Pump offline"), QStringLiteral("It drops every evening."));
    runTask(form->_submit(), 20s);
    ASSERT_EQ(reports().size(), 1);
    EXPECT_TRUE(reports()[0]["categoryKey"].is_null());
    EXPECT_EQ(textOf(reports()[0], "priority"), QStringLiteral("normal"));
}

TEST_F(SupportForm, TheLevelReportTravelsOnlyWithTheModuleTheFormWasOpenedFor) {
    const Json report = parseJson(R"({"verdict":"ok","frames":3})");
    PageHost host(1000, 900);
    // An unknown category key selects the first one; the installer's sensor is preselected.
    NewSupportTicketV* form = open(host, twoCategories(), QStringLiteral("M-1"), report, QStringLiteral("nope"));
    // The key "nope" matches neither "general" nor "device", so the choice falls to the first
    // category instead of staying empty.
    EXPECT_EQ(form->selectedCategory(), QStringLiteral("general"));
    EXPECT_EQ(form->deviceList()->currentData().toString(), QStringLiteral("M-1"));
    // Another device drops the report; the sensor again brings it back.
    emit form->deviceList()->activated(form->deviceList()->findData(QStringLiteral("M-2")));
    EXPECT_EQ(form->selectedModule(), QStringLiteral("M-2"));
    // A combo box sends activated for a user's pick and not for setCurrentIndex(), so the tests
    // emit it themselves. That does not move the box, which is why the result is read from
    // selectedModule() and not from currentData().
    emit form->deviceList()->activated(form->deviceList()->findData(QStringLiteral("M-1")));
    fill(form, QStringLiteral("Level meter"), QStringLiteral("Install check failed."));
    runTask(form->_submit(), 20s);
    ASSERT_EQ(reports().size(), 1);
    EXPECT_EQ(textOf(reports()[0], "moduleId"), QStringLiteral("M-1"));
    // Going from M-1 to M-2 and back must not lose the report: the form keeps it and decides by
    // the module chosen at submit.
    EXPECT_TRUE(reports()[0]["clientSnapshot"].contains("levelInstallCheck"));

    // The same report and module again, but this form is submitted with M-2 chosen. The desk still
    // holds the first form's upload, so this one is the second, at index 1.
    NewSupportTicketV* other = open(host, twoCategories(), QStringLiteral("M-1"), report);
    emit other->deviceList()->activated(other->deviceList()->findData(QStringLiteral("M-2")));
    fill(other, QStringLiteral("Level meter"), QStringLiteral("Install check failed."));
    runTask(other->_submit(), 20s);
    ASSERT_EQ(reports().size(), 2);
    EXPECT_EQ(textOf(reports()[1], "moduleId"), QStringLiteral("M-2"));
    EXPECT_FALSE(reports()[1]["clientSnapshot"].contains("levelInstallCheck"));
}

TEST_F(SupportForm, AReceiptWithoutATicketIsABadState) {
    // The desk still accepts the upload, but its receipt names no ticket, so the form has no
    // conversation to open.
    cloud_.support().setLinkReports(false);
    PageHost host(1000, 900);
    NewSupportTicketV* form = open(host);
    fill(form, QStringLiteral("Pump offline"), QStringLiteral("It drops every evening."));
    runTask(form->_submit(), 20s);
    EXPECT_EQ(notices_.texts().last(), QStringLiteral("Bad state: Support request was not linked"));
    EXPECT_TRUE(host.opened.isEmpty());
    // The failure comes after the upload has succeeded, and busy must be cleared on that path as
    // well.
    EXPECT_FALSE(form->isBusy());
}
