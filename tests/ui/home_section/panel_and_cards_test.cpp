// The pending-claim panel over a real queue service (its list published as the queue would), and
// the new-device card with its confirmation on the real navigator.

#include "section_fixture.h"

#include "dialogs/d_confirmation.h"
#include "platform/event_stream.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "views/home/components/new_device_card.h"
#include "views/home/components/pending_enrollment_panel.h"
#include "wids/app_button.h"
#include "wids/value_text.h"

#include <QApplication>
#include <QLabel>

namespace detail_panel_and_cards_test {

using namespace section_fixture;

// Publishes hand-made setup lists into the service and checks which cards, texts and buttons the
// panel derives from them, then drives new-device cards through their buttons and records what the
// callback receives. Data runs from testing_publish through the service to a panel built on it,
// and back from a click on a card to the service's list. The base's show() puts one widget at a
// time in window_, so showing another destroys the one before. Tests under the NewDeviceCardTest
// alias share this set-up, although their cards get just an id, a name and a callback.
class PanelTest : public SectionTest {
protected:
    // The order follows the constructor arguments: the client goes into rpc_, and rpc_ goes into
    // the service, so each must exist before the next is built. The base comes first because it
    // creates the application shell.
    void SetUp() override {
        SectionTest::SetUp();
        client_ = std::make_unique<CloudHttpClient>();
        rpc_ = std::make_unique<RPC_Remote_Service>(*client_);
        service_ = std::make_unique<PendingEnrollmentService>(auth_, std::make_unique<EventStream>(), [] { return false; }, *rpc_,
                                                              QStringLiteral("http://127.0.0.1:9"));
    }
    // Takes things down from user to used. The panel in window_ was built on *service_, so it goes
    // first; the service is closed and pending events run while it still exists; then service,
    // rpc_ and client_ are released in the reverse of their creation. The base resets window_
    // again, which does nothing on an empty pointer.
    void TearDown() override {
        window_.reset();
        service_->onClose();
        QCoreApplication::processEvents();
        service_.reset();
        rpc_.reset();
        client_.reset();
        SectionTest::TearDown();
    }
    static EnrollmentSetup setup(const QString& mid, EnrollmentSetupState state) { return EnrollmentSetup{mid, mid + QStringLiteral(" pump"), state}; }
    // Object names in the panel's own order, so comparing the result checks the order of the cards
    // as well as their ids: A1 gives "pending-enrollment-A1".
    static QStringList keys(PendingEnrollmentPanel* panel) {
        QStringList out;
        for (_PendingEnrollmentCard* card : panel->cards()) out.append(card->objectName());
        return out;
    }

    // Declared ahead of service_, so it is constructed before the service and destroyed after it.
    Auth auth_;
    std::unique_ptr<CloudHttpClient> client_;
    std::unique_ptr<RPC_Remote_Service> rpc_;
    std::unique_ptr<PendingEnrollmentService> service_;
};

TEST_F(PanelTest, EachStateShowsItsTextsAndButtons) {
    struct Case {
        EnrollmentSetupState state;
        const char* headline;
        const char* bodyStart;
        // Whether each button exists; retryEnabled is read just when a Retry button was found, so
        // its false in the rows without one is a filler. The checking row is the one where Retry
        // is present but disabled while Cancel stays usable.
        bool retry, retryEnabled, cancel, ok;
    };
    for (const Case& c : {
             Case{EnrollmentSetupState::waiting, "Account setup pending", "Make sure your phone has internet", true, true, true, false},
             Case{EnrollmentSetupState::checking, "Completing account setup", "Checking device ownership", true, false, true, false},
             Case{EnrollmentSetupState::added, "Device added to your account", "The device is linked", false, false, false, true},
             Case{EnrollmentSetupState::shared, "Device account", "Internet connection is enabled. This device is shared", false, false, false, true},
             Case{EnrollmentSetupState::otherOwner, "Device account", "Internet connection is enabled. This device belongs", false, false, false, true},
             Case{EnrollmentSetupState::notRegistered, "Device account", "Internet connection is enabled, but", false, false, false, true},
             Case{EnrollmentSetupState::failed, "Device account", "Account setup could not be completed.", false, false, false, true},
             Case{EnrollmentSetupState::expired, "Device account", "Automatic setup expired.", false, false, false, true}}) {
        // All eight states pass through the same assertions, so the state's name goes into each
        // failure message to tell which row broke.
        const std::string label = toString(c.state).toStdString();
        // Published before this row's panel is built, so the panel has to pick up the list the
        // service already holds. From the second row on, the previous row's panel is still alive
        // here and receives the change too.
        service_->testing_publish({setup(QStringLiteral("P1"), c.state)}, false);
        auto* panel = show(new PendingEnrollmentPanel(*service_), 600);
        // An assertion that ends the test, because first() on an empty list is not allowed.
        ASSERT_EQ(panel->cards().size(), 1) << label;
        _PendingEnrollmentCard* card = panel->cards().first();
        EXPECT_EQ(card->headline(), QString::fromUtf8(c.headline)) << label;
        EXPECT_TRUE(card->body().startsWith(QString::fromUtf8(c.bodyStart))) << label << " " << card->body().toStdString();
        AppButton* retry = card->button(QStringLiteral("Retry"));
        // Compares presence with the table in both directions: a missing button and an unexpected
        // one both fail. The check does not stop the test, hence the null test before the button
        // is used.
        EXPECT_EQ(retry != nullptr, c.retry) << label;
        if (retry) {
            EXPECT_EQ(retry->isEnabled(), c.retryEnabled) << label;
        }
        AppButton* cancel = card->button(QStringLiteral("Cancel"));
        EXPECT_EQ(cancel != nullptr, c.cancel) << label;
        if (cancel) {
            EXPECT_TRUE(cancel->isEnabled()) << label;
        }
        EXPECT_EQ(card->button(QStringLiteral("OK")) != nullptr, c.ok) << label;
        EXPECT_FALSE(panel->storageCard()) << label;
    }
}

TEST_F(PanelTest, AnEmptyQueueWithStorageDownShowsOnlyTheStorageCard) {
    // The second argument reports the storage as down; with an empty list the storage card is the
    // one thing left to show.
    service_->testing_publish({}, true);
    auto* panel = show(new PendingEnrollmentPanel(*service_), 600);
    ASSERT_TRUE(panel->storageCard());
    EXPECT_TRUE(panel->cards().isEmpty());
    auto* text = panel->storageCard()->findChild<QLabel*>(QStringLiteral("pendingEnrollmentBody"));
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->text().startsWith(QStringLiteral("Automatic setup could not be saved or restored.")));
    // "Retry" is the button's object name here, not its visible text, so the same lookup still
    // works after a language switch.
    auto* retry = panel->storageCard()->findChild<AppButton*>(QStringLiteral("Retry"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isEnabled());

    // Storage works again: the card goes.
    service_->testing_publish({}, false);
    // No events are processed after publishing, so the panel must have dropped the card by the
    // time testing_publish returns.
    EXPECT_FALSE(panel->storageCard());
}

TEST_F(PanelTest, CardsAreKeptByModuleIdWhileStatesChange) {
    service_->testing_publish({setup(QStringLiteral("A1"), EnrollmentSetupState::waiting), setup(QStringLiteral("B2"), EnrollmentSetupState::waiting)},
                              false);
    auto* panel = show(new PendingEnrollmentPanel(*service_), 600);
    EXPECT_EQ(keys(panel), (QStringList{QStringLiteral("pending-enrollment-A1"), QStringLiteral("pending-enrollment-B2")}));
    // A QPointer turns null when its widget is destroyed, so these serve both to compare identity
    // and to see A1's card deleted at the end.
    const QPointer<_PendingEnrollmentCard> a = panel->cards()[0];
    const QPointer<_PendingEnrollmentCard> b = panel->cards()[1];

    service_->testing_publish({setup(QStringLiteral("A1"), EnrollmentSetupState::added), setup(QStringLiteral("B2"), EnrollmentSetupState::checking)},
                              false);
    ASSERT_EQ(panel->cards().size(), 2);
    // Comparing addresses shows that the cards were updated rather than rebuilt, which equal texts
    // alone could not prove.
    EXPECT_EQ(panel->cards()[0], a.data());
    EXPECT_EQ(panel->cards()[1], b.data());
    EXPECT_EQ(a->headline(), QStringLiteral("Device added to your account"));
    EXPECT_EQ(b->headline(), QStringLiteral("Completing account setup"));

    // The list changes order and loses an entry: the remaining card is the same one.
    service_->testing_publish({setup(QStringLiteral("B2"), EnrollmentSetupState::failed)}, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(keys(panel), QStringList{QStringLiteral("pending-enrollment-B2")});
    // B2's card has moved from index 1 to index 0 and is still the same widget.
    EXPECT_EQ(panel->cards()[0], b.data());
    // Waits, since a card may leave the panel's list before the widget itself is deleted.
    EXPECT_TRUE(waitFor([&a] { return a.isNull(); }));
}

// A language switch puts the new language's texts in the cards and the storage card it has: the same
// widgets, the focused button keeping the focus. Another name for the same state keeps them too.
TEST_F(PanelTest, ALanguageSwitchRewordsTheCardsInPlace) {
    // Two entries plus storage down, so that both kinds of card are on screen when the language
    // changes.
    service_->testing_publish({setup(QStringLiteral("W1"), EnrollmentSetupState::waiting), setup(QStringLiteral("A2"), EnrollmentSetupState::added)}, true);
    auto* panel = show(new PendingEnrollmentPanel(*service_), 600);
    ASSERT_EQ(panel->cards().size(), 2);
    ASSERT_TRUE(panel->storageCard());
    const QPointer<AppButton> cancel = panel->cards()[0]->button(QStringLiteral("Cancel"));
    ASSERT_TRUE(cancel);
    // hasFocus() is true just for a widget in the active window, so the window is activated before
    // the focus is set.
    QApplication::setActiveWindow(panel->window());
    cancel->setFocus(Qt::TabFocusReason);

    installAppLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();
    // Looks the text up at the time of the call, so after the switch it gives the German one. Qt
    // returns the source text when there is no translation.
    const auto de = [](const char* english) { return QCoreApplication::translate("_PendingEnrollmentCard", english); };
    _PendingEnrollmentCard* waiting = panel->cards()[0];
    EXPECT_EQ(waiting->headline(), QStringLiteral("Kontoeinrichtung ausstehend"));
    EXPECT_EQ(waiting->body(), _PendingEnrollmentCard::bodyFor(EnrollmentSetupState::waiting));
    // The check above compares two results of the card's own class and would also pass if both had
    // stayed English; this one rules that out.
    EXPECT_FALSE(waiting->body().startsWith(QStringLiteral("Make sure"))) << waiting->body().toStdString();
    EXPECT_EQ(waiting->button(QStringLiteral("Retry"))->text(), de("Retry"));
    EXPECT_EQ(waiting->button(QStringLiteral("Cancel")), cancel.data());
    EXPECT_EQ(cancel->text(), de("Cancel"));
    EXPECT_TRUE(cancel->hasFocus());
    EXPECT_EQ(panel->cards()[1]->headline(), _PendingEnrollmentCard::headlineFor(EnrollmentSetupState::added));
    EXPECT_EQ(panel->cards()[1]->button(QStringLiteral("OK"))->text(), de("OK"));
    auto* storageText = panel->storageCard()->findChild<QLabel*>(QStringLiteral("pendingEnrollmentBody"));
    EXPECT_TRUE(storageText->text().startsWith(QStringLiteral("Die automatische Einrichtung"))) << storageText->text().toStdString();
    // The storage card's button is translated in the panel's context, not in that of the entry
    // cards.
    EXPECT_EQ(panel->storageCard()->findChild<AppButton*>(QStringLiteral("Retry"))->text(),
              QCoreApplication::translate("PendingEnrollmentPanel", "Retry"));

    EnrollmentSetup renamed = setup(QStringLiteral("W1"), EnrollmentSetupState::waiting);
    // The name changes from "W1 pump" to "Well pump" while id and state stay the same, so the
    // Cancel button must survive with its focus.
    renamed.name = QStringLiteral("Well pump");
    service_->testing_publish({renamed, setup(QStringLiteral("A2"), EnrollmentSetupState::added)}, true);
    EXPECT_EQ(panel->cards()[0]->button(QStringLiteral("Cancel")), cancel.data());
    EXPECT_TRUE(cancel && cancel->hasFocus());
}

TEST_F(PanelTest, OkOnAnAddedEntryCancelsItAndItsCardGoes) {
    service_->testing_publish({setup(QStringLiteral("P7"), EnrollmentSetupState::added)}, false);
    auto* panel = show(new PendingEnrollmentPanel(*service_), 600);
    ASSERT_EQ(panel->cards().size(), 1);
    QTest::mouseClick(panel->cards().first()->button(QStringLiteral("OK")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([panel] { return panel->cards().isEmpty(); }));
    // The entry has to be gone from the service as well, not merely hidden by the panel.
    EXPECT_TRUE(service_->setups().isEmpty());
}

using NewDeviceCardTest = PanelTest;

TEST_F(NewDeviceCardTest, AModuleWithoutANameShowsItsIdAndAnEmptyNameRow) {
    // Records each call's argument, so a comparison checks both how often the callback ran and
    // with what.
    QList<bool> decisions;
    auto* card = show(new WNewDeviceCard(QStringLiteral("C0FFEE01"), QString(), [&decisions](bool add) { decisions.append(add); }), 500);
    // With an empty name the subtitle falls back to the id, while the name row stays empty instead
    // of repeating it.
    EXPECT_EQ(card->subtitle(), QStringLiteral("C0FFEE01"));
    EXPECT_EQ(card->nameRow()->valueText(), QString());
    EXPECT_EQ(card->idRow()->valueText(), QStringLiteral("C0FFEE01"));
    EXPECT_EQ(card->badgeText(), QStringLiteral("NEW"));
    // Showing this card destroys the first one, which is why card is assigned a new widget before
    // the click below.
    auto* named = show(new WNewDeviceCard(QStringLiteral("C0FFEE02"), QStringLiteral("Garage"), [](bool) {}), 500);
    EXPECT_EQ(named->subtitle(), QStringLiteral("Garage"));
    EXPECT_EQ(named->nameRow()->valueText(), QStringLiteral("Garage"));

    // "Add" decides at once.
    card = show(new WNewDeviceCard(QStringLiteral("C0FFEE01"), QString(), [&decisions](bool add) { decisions.append(add); }), 500);
    QTest::mouseClick(card->addButton(), Qt::LeftButton);
    EXPECT_EQ(decisions, QList<bool>{true});
}

TEST_F(NewDeviceCardTest, RejectAsksFirstAndBackDecidesNothing) {
    QList<bool> decisions;
    auto* card = show(new WNewDeviceCard(QStringLiteral("C0FFEE01"), QStringLiteral("Garage"), [&decisions](bool add) { decisions.append(add); }),
                      500);
    // Both answers are given on one card, Back first: the card must still be usable after it, and
    // the list is still empty when the OK round starts.
    for (const char* answer : {"Back", "OK"}) {
        QTest::mouseClick(card->rejectButton(), Qt::LeftButton);
        // The dialog opens over the shell, not in the card's window, so it is looked for there;
        // dialogFrame() also processes events on each try.
        ASSERT_TRUE(waitFor([this] { return dialogFrame() != nullptr; })) << answer;
        auto* dialog = dialogFrame()->findChild<ConfirmationDialog*>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text(), QStringLiteral("The device will not be added"));
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
                  QStringLiteral("You can change this later from the Devices page in the side menu."));
        EXPECT_EQ(dialog->confirmButton()->text(), QStringLiteral("OK"));
        EXPECT_EQ(dialog->cancelButton()->text(), QStringLiteral("Back"));
        if (QString::fromLatin1(answer) == "Back") {
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([this] { return dialogFrame() == nullptr; }));
            // One more round of events after the dialog has gone, so that a late callback would be
            // caught by the next check.
            QCoreApplication::processEvents();
            EXPECT_TRUE(decisions.isEmpty()) << "Back leaves the card and calls nothing";
        } else {
            QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            ASSERT_TRUE(waitFor([&decisions] { return !decisions.isEmpty(); }));
            // Exactly one false: the Back round added nothing and OK reported the rejection once.
            EXPECT_EQ(decisions, QList<bool>{false});
        }
    }
}

TEST_F(NewDeviceCardTest, TheRowsAndTheBadgeFollowLanguageAndDirection) {
    struct Case {
        const char* language;
        const char* badge;
        const char* name;
        const char* id;
    };
    // German keeps the badge "NEW" and checks the row labels; the null names in the other two rows
    // skip that part.
    for (const Case& c : {Case{"de", "NEW", "Name", "ID"}, Case{"fa", "جدید", nullptr, nullptr}, Case{"ar", "جدید", nullptr, nullptr}}) {
        // Installed before the card is built, so the card starts in this language instead of being
        // switched to it.
        installAppLanguage(QString::fromLatin1(c.language));
        auto* card = show(new WNewDeviceCard(QStringLiteral("C0FFEE01"), QStringLiteral("Garage"), [](bool) {}), 500);
        EXPECT_EQ(card->badgeText(), QString::fromUtf8(c.badge)) << c.language;
        if (c.name) {
            // The label includes the colon and a space, so "Name" is expected as "Name: ".
            EXPECT_EQ(card->nameRow()->labelText(), QString::fromUtf8(c.name) + QStringLiteral(": ")) << c.language;
            EXPECT_EQ(card->idRow()->labelText(), QString::fromUtf8(c.id) + QStringLiteral(": ")) << c.language;
        }
    }
}

}  // namespace detail_panel_and_cards_test
