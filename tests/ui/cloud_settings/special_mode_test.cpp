// The demo and offline mode dialog and the cloud indicator's notices: one dialog at a time, a tap
// beside it leaves it open, its two variants and their composed texts, stay and sign in, the sample
// devices switch against the real store (also when the store refuses), and what a tap on the cloud
// indicator says and starts.

#include "cloud_settings_world.h"

#include "services/demo_sample_data.h"
#include "views/special_mode_actions.h"

#include <QLabel>
#include <QVBoxLayout>

#include <sqlite3.h>

namespace detail_special_mode_test {

using namespace cloud_settings_world;

// Drives the mode dialog and the cloud indicator's tap handler directly, without opening the
// internet access screen. The dialogs land in the fixture's host window, where the helpers find
// them by type or object name. Clicks are real widget events, and their results come later through
// tasks, so the tests wait with settle() before reading the mode, the store or the dialog count.
// Notices collect in notices_, which a test clears before each step whose text it compares. The
// host has to exist before a dialog is opened or looked for, because the helpers use it without a
// null check.
class SpecialMode : public CloudSettingsWorld {
protected:
    void SetUp() override {
        CloudSettingsWorld::SetUp();
        host_ = std::make_unique<Host>(900, 800);
    }
    void TearDown() override {
        // The language belongs to the whole application, so it is put back even when a test stops
        // at a failed assertion; the language cases would otherwise leave the last one, Arabic,
        // behind.
        installAppLanguage(QStringLiteral("en"));
        CloudSettingsWorld::TearDown();
    }
    int openDialogs() const {
        int open = 0;
        // A closed frame can remain a child of the host for a while, so visibility decides what
        // counts as open, not existence.
        for (ModalFrame* frame : host_->findChildren<ModalFrame*>())
            if (frame->isVisible()) ++open;
        return open;
    }
    SpecialModeDialog* dialog() const { return host_->dialog<SpecialModeDialog>(); }
    // Needs an open dialog holding a label of that object name; neither lookup is checked for
    // null.
    QString textOf(const char* name) const { return dialog()->findChild<QLabel*>(QLatin1String(name))->text(); }
    // The stored sample modules (configurations and states).
    int storedSamples() {
        int count = 0;
        for (const QString& mid : DemoSampleData::moduleIds())
            if (runTask(StateDao::I().get(mid), 5s)) ++count;
        return count;
    }
};

TEST_F(SpecialMode, TheDialogNeverStacksAndATapBesideItLeavesItOpen) {
    openSpecialModeDialog(true);
    openSpecialModeDialog(true);
    // The third call asks for the offline variant while the demo one is open. The demo check below
    // shows that the first dialog stays and is not swapped.
    openSpecialModeDialog(false);
    QApplication::processEvents();
    EXPECT_EQ(openDialogs(), 1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isDemo());
    ModalFrame* frame = host_->findChild<ModalFrame*>();
    // Point (4, 4) is in the frame's corner, outside the centred dialog, so the click reaches the
    // frame itself and no button.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(4, 4));
    QApplication::processEvents();
    EXPECT_EQ(openDialogs(), 1);
    QTest::mouseClick(dialog()->stayButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return openDialogs() == 0; }));
    EXPECT_EQ(DemoModeService::I().mode(), AppMode::normal) << "staying changes nothing";
}

TEST_F(SpecialMode, EachVariantComposesItsTextsInTheLanguage) {
    struct Case {
        const char* language;
        bool demo;
        const char* title;
        const char* stay;
        bool samples;
    };
    // The samples column follows the demo flag: the sample devices switch exists in the demo
    // variant and is null in the offline one.
    const Case cases[] = {
        {"en", true, "Demo mode active", "Stay in Demo", true},
        {"en", false, "Offline mode active", "Stay in Offline", false},
        {"de", true, "Demo-Modus aktiv", "Im Demo-Modus bleiben", true},
        {"fa", false, "حالت آفلاین فعال است", "ماندن در حالت آفلاین", false},
        {"ar", true, "وضع التجريبي نشط", "البقاء في وضع التجريبي", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.demo ? " demo" : " offline"));
        installAppLanguage(QString::fromLatin1(c.language));
        openSpecialModeDialog(c.demo);
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(textOf("special-mode-title"), QString::fromUtf8(c.title));
        EXPECT_EQ(dialog()->stayButton()->text(), QString::fromUtf8(c.stay));
        EXPECT_EQ(dialog()->sampleDevices() != nullptr, c.samples);
        if (c.samples) {
            // Between the description and the framed box.
            QLayout* column = dialog()->sampleDevices()->parentWidget()->layout();
            // The neighbours must be widgets directly next to the switch in the layout. A spacer
            // item between them would make widget() return null, and the objectName() call would
            // crash.
            const int at = column->indexOf(dialog()->sampleDevices());
            EXPECT_EQ(column->itemAt(at - 1)->widget()->objectName(), QStringLiteral("special-mode-description"));
            EXPECT_EQ(column->itemAt(at + 1)->widget()->objectName(), QStringLiteral("specialModeFeatures"));
        }
        if (!c.demo && QString::fromLatin1(c.language) == QStringLiteral("en")) {
            EXPECT_EQ(textOf("special-mode-description"), QStringLiteral("You are currently in Offline mode."));
        }
        // Each round must end with no dialog open: a leftover one would keep its place, and the
        // next case would read the previous language's texts.
        ModalFrame::dismissTop(host_.get());
        ASSERT_TRUE(settle([&] { return openDialogs() == 0; }));
    }
}

TEST_F(SpecialMode, SignInClosesTheDialogAndLeavesTheMode) {
    // Starts outside normal mode, so the return to normal checked at the end is a real change.
    runTask(DemoModeService::I().enableOfflineMode(), 10s);
    openSpecialModeDialog(false);
    ASSERT_NE(dialog(), nullptr);
    QTest::mouseClick(dialog()->signInButton(), Qt::LeftButton);
    EXPECT_TRUE(settle([&] { return openDialogs() == 0 && !Auth::I().currentUser(); }));
    EXPECT_TRUE(settle([&] { return DemoModeService::I().mode() == AppMode::normal; }));
}

TEST_F(SpecialMode, TheSampleDevicesSwitchWritesAndDeletesThemAndSaysWhenTheStoreRefuses) {
    runTask(DemoModeService::I().enableDemoMode(), 10s);
    // Brings the samples to a known start: switched off and none stored, whatever entering demo
    // mode did.
    runTask(DemoModeService::I().setShowSampleDevices(false), 10s);
    ASSERT_EQ(storedSamples(), 0);
    openSpecialModeDialog(true);
    WToggle* toggle = dialog()->sampleDevices()->toggle();
    EXPECT_FALSE(toggle->switchButton()->isChecked());
    toggle->switchButton()->click();
    // Read straight after click(), before the event loop runs again; waiting first could let the
    // save end and enable the switch.
    EXPECT_FALSE(toggle->switchButton()->isEnabled()) << "disabled while the change is stored";
    ASSERT_TRUE(settle([&] { return !dialog()->sampleDevices()->saving(); }));
    EXPECT_EQ(storedSamples(), 2);
    EXPECT_TRUE(toggle->switchButton()->isChecked());
    toggle->switchButton()->click();
    ASSERT_TRUE(settle([&] { return !dialog()->sampleDevices()->saving(); }));
    EXPECT_EQ(storedSamples(), 0);
    EXPECT_FALSE(toggle->switchButton()->isChecked());

    // The store refuses every new document: the switch stays off and usable, and says so.
    sqlite3* other = nullptr;
    // A second connection to the same database file. The trigger becomes part of the stored
    // schema, so it also holds for the application's own connection after this one is closed. It
    // stops inserts into docs, while reads and deletes still work.
    ASSERT_EQ(sqlite3_open((folder_ + QStringLiteral("/database.db")).toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TRIGGER refuse BEFORE INSERT ON docs BEGIN SELECT RAISE(ABORT, 'refused'); END;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    notices_.shown.clear();
    toggle->switchButton()->click();
    ASSERT_TRUE(settle([&] { return !dialog()->sampleDevices()->saving(); }));
    EXPECT_FALSE(toggle->switchButton()->isChecked());
    EXPECT_TRUE(toggle->switchButton()->isEnabled());
    EXPECT_FALSE(DemoModeService::I().showSampleDevices());
    EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("Error saving changes")});
}

TEST_F(SpecialMode, TheCloudIndicatorSaysWhatTheLinkDoesAndAsksForANewOne) {
    for (const auto& [status, text] : {std::pair<WSReconnectStatus, const char*>{WSReconnectStatus::connected, "Connected to cloud"},
                                       {WSReconnectStatus::connecting, "Connecting…"}}) {
        notices_.shown.clear();
        tapCloudIndicator(status);
        EXPECT_EQ(notices_.texts(), QStringList{QString::fromUtf8(text)});
        EXPECT_EQ(notices_.shown.value(0).duration, std::chrono::milliseconds(3000));
    }
    drain();
    // The drain before this lets queued work run, so an empty list means that no link was started
    // rather than not started yet.
    EXPECT_TRUE(cloud_.userSocket().upgrades().isEmpty()) << "neither starts a link";
    // All three states give the same notice. The wait after the loop is met by a link from any of
    // these taps and does not tell which one opened it.
    for (WSReconnectStatus status : {WSReconnectStatus::disconnected, WSReconnectStatus::closed, WSReconnectStatus::disposed}) {
        notices_.shown.clear();
        clock_.advance(3s);  // the same notice again within 2 s shows once
        tapCloudIndicator(status);
        EXPECT_EQ(notices_.texts(), QStringList{QStringLiteral("Reconnecting to cloud…")});
    }
    // The hub, with no socket yet, opens one for the signed-in user.
    EXPECT_TRUE(settle([&] { return !cloud_.userSocket().upgrades().isEmpty(); }));
}

}  // namespace detail_special_mode_test
