// The security screens on widget state: which mode the arm control shows and offers and when its
// siren banner stands; what an entry card says; what the editor refuses and returns; the sheets; the
// settings' number rule; and pushed codes through both screens that take them.

#include "security_ui_support.h"
#include "page_host.h"
#include "scroll_away.h"
#include "wait_until.h"

#include "fake_clock.h"
#include "kept_notices.h"
#include "l10n/app_localizations.h"
#include "services/home_modules.h"
#include "services/ws/ws_data.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "utils/app_notice.h"
#include "utils/packet_logger.h"
#include "wids/elided_label.h"
#include "views/security_system/rf_sensor_card.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/rf_signals_v.h"
#include "views/security_system/security_entries.h"
#include "views/security_system/security_entry_sheets.h"
#include "views/security_system/ss_settings_v.h"
#include "views/security_system/wss_on_off.h"
#include "wids/app_button.h"
#include "wids/shown_gate.h"
#include "wids/w_toggle.h"
#include "dialogs/dialog_card.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVariantAnimation>

#include <random>

namespace detail_security_system_ui_test {

using namespace security_ui_support;
using namespace std::chrono_literals;

// Builds the security widgets from in-memory modules and reads their state, with pushes handed
// over as plain WSData. A typical test makes a ModuleVM with securityModule, changes the fields
// its case needs, gives it to a widget held by a PageHost, then clicks, pushes or moves clock_ and
// compares. Notices land in notices_, which is installed as the messenger during a test, and an
// edited entry comes back through a callback into saved_. The module list and the messenger are
// process-wide, so the fixture puts both back when a test ends.
class SecurityUi : public testing::Test {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    // notices_ dies with the fixture, so the messenger has to let go of it first, or the next
    // notice would go through a dangling pointer. The module list is emptied because a later test
    // may count on finding no module in it.
    void TearDown() override {
        HomeModules::setModules({});
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }
    // Returns the notices shown since the last call. The event loop gets a turn first so that
    // queued ones arrive, and the list is copied before it is cleared. Comparing the result with a
    // list of one text therefore also proves that nothing else was shown. Resetting the guard lets
    // the same text show again in a later step.
    QStringList takeNotices() {
        settle(20ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    // An editor for `entry` of a module with `firmware`; the entry it returns lands in `saved_`.
    RFSensorEditV* editor(PageHost& host, const char* entry, const char* firmware = "4.105+500") {
        ModuleVM vm = securityModule(firmware);
        // The callback captures the fixture, so it may run only while the fixture lives; the
        // PageHost is a local of the test body and goes before it. A test that saves more than
        // once has to reset saved_ in between.
        return host.hold(new RFSensorEditV(SSSensor::fromMap(parseJson(entry)), vm, [this](SSSensor s) { saved_ = s; }));
    }

    FakeClock clock_;
    // Declared after clock_, which it is built from: members are built in this order and destroyed
    // in reverse, so the clock is there for as long as it is installed.
    ScopedClock installed_{clock_};
    KeptNotices notices_;
    std::optional<SSSensor> saved_;
};

TEST_F(SecurityUi, TheArmControlShowsNightAsStayAndOffersStayFrom432) {
    const QList<std::pair<std::optional<int>, SSState>> shown = {
        {std::nullopt, SSState::off}, {0, SSState::off}, {1, SSState::off}, {2, SSState::away}, {3, SSState::stay}, {4, SSState::stay}};
    for (const auto& [code, mode] : shown)
        EXPECT_EQ(WSS_ON_OFF::displayedMode(code ? SSState::fromValue(*code) : std::nullopt), mode) << code.value_or(-1);

    // The parts of a version count as numbers: 4.105 is above 4.32 because 105 is more than 32,
    // although as text it would sort lower. The part after the plus does not lift 4.31 to 4.32,
    // not even at 999, and a module with no version gets two modes.
    const QList<std::pair<std::optional<QString>, int>> offered = {
        {std::nullopt, 2}, {QStringLiteral("4.31+999"), 2}, {QStringLiteral("4.32"), 3}, {QStringLiteral("4.32+0"), 3}, {QStringLiteral("4.105+1"), 3}};
    for (const auto& [firmware, count] : offered) {
        ModuleVM vm = securityModule();
        vm.v = firmware;
        EXPECT_EQ(WSS_ON_OFF::offeredModes(vm).size(), count) << firmware.value_or(QStringLiteral("none")).toStdString();
    }

    // Below 4.32 a module in stay mode shows no selected button.
    PageHost host(400, 200);
    ModuleVM old = securityModule("4.31+999");
    // Stay is not among the two modes offered here, so no button matches the state, and the
    // control must not mark a neighbour in its place.
    old.ssState = SSState::stay;
    auto* control = host.hold(new WSS_ON_OFF(old));
    for (QAbstractButton* button : control->choices()) EXPECT_FALSE(button->property("selected").toBool());
}

TEST_F(SecurityUi, TheSirenBannerStandsOnlyWhileTheSirenOutputIsOn) {
    struct Case {
        const char* what;
        std::optional<qint64> output;  // the settings' siren output; none: no settings
        int state;
        bool banner;
    };
    // The first three rows leave output 1 switched on, so only the settings can hold the banner
    // back: none at all, or a number no output has, since the module's outputs are 0 and 1. The
    // last two differ only in the state of the output.
    const QList<Case> cases = {{"no settings", std::nullopt, 1, false},
                               {"no siren output", 255, 1, false},
                               {"an output that is not there", 7, 1, false},
                               {"the siren off", 1, 0, false},
                               {"the siren on", 1, 1, true}};
    for (const Case& c : cases) {
        ModuleVM vm = securityModule("4.105+500", c.state == 1);
        if (c.output) vm.ssc->alarm_pin_ind = *c.output;
        else vm.ssc.reset();
        EXPECT_EQ(WSS_ON_OFF::sirenActive(vm), c.banner) << c.what;
        PageHost host(400, 200);
        auto* control = host.hold(new WSS_ON_OFF(vm));
        EXPECT_EQ(control->sirenBanner() != nullptr, c.banner) << c.what;
    }
    PageHost host(400, 200);
    auto* control = host.hold(new WSS_ON_OFF(securityModule("4.105+500", true)));
    QStringList texts;
    for (QWidget* child : control->sirenBanner()->findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty()) texts.append(label->text());
    }
    EXPECT_TRUE(texts.contains(QStringLiteral("ACTIVE")));
}

// The banner comes and goes with the siren in the control the page has, which keeps the focus; only
// other modes need a new control.
TEST_F(SecurityUi, TheSirenBannerFollowsTheSirenInPlace) {
    PageHost host(400, 300);
    ModuleVM vm = securityModule("4.105+500", false);
    auto* control = host.hold(new WSS_ON_OFF(vm));
    // Focus is the witness: had setModule rebuilt the buttons, the focused one would be gone and
    // the focus with it.
    control->choices().first()->setFocus(Qt::TabFocusReason);
    const QPointer<QWidget> focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Looks the banner up anew on every call, since the one that stood before may be gone. Call it
    // only while a banner stands: sirenBanner() is null otherwise.
    const auto sirenName = [control] { return control->sirenBanner()->findChild<ElidedLabel*>(QStringLiteral("sirenName"))->text(); };

    (*vm.douts)[1].state = 1;
    // The change is made on the test's own copy and reaches the control only through setModule;
    // true means it was taken in place. Output 1 is the one alarm_pin_ind names, so its state
    // decides.
    ASSERT_TRUE(control->setModule(vm));
    ASSERT_NE(control->sirenBanner(), nullptr);
    EXPECT_TRUE(control->sirenBanner()->isVisibleTo(control));
    EXPECT_EQ(sirenName(), QStringLiteral("Yard siren"));
    (*vm.douts)[1].name = QStringLiteral("Gate siren");
    ASSERT_TRUE(control->setModule(vm));
    EXPECT_EQ(sirenName(), QStringLiteral("Gate siren"));
    (*vm.douts)[1].state = 0;
    ASSERT_TRUE(control->setModule(vm));
    EXPECT_EQ(control->sirenBanner(), nullptr);
    EXPECT_EQ(control->sirenPulse(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), focused.data()) << "the control kept its buttons";

    vm.v = QStringLiteral("4.20+1");  // no Stay before 4.32
    EXPECT_FALSE(control->setModule(vm));
}

TEST_F(SecurityUi, TheSirenPulseRunsOnlyWhileTheBannerCanBeSeen) {
    const auto running = [](WSS_ON_OFF* control) { return control->isSirenPulsing(); };
    // Built and never shown: nothing ticks.
    std::unique_ptr<WSS_ON_OFF> loose(new WSS_ON_OFF(securityModule("4.105+500", true)));
    ASSERT_TRUE(loose->sirenPulse());
    EXPECT_FALSE(running(loose.get()));

    // Shown low in a scroll area.
    PageHost host(400, 200);
    auto* control = new WSS_ON_OFF(securityModule("4.105+500", true));
    ScrollAway scroll(host, control);
    settle(20ms);
    EXPECT_TRUE(running(control));
    const QString bannerSheet = control->sirenBanner()->styleSheet();

    // Frames of the beat move the pulse on, repaint the circle and restyle nothing.
    QVariantAnimation* pulse = control->sirenPulse();
    const int before = pulse->currentTime();
    clock_.advance(FrameBeat::kPeriod * 3);
    // Three beats add 249 ms, 83 ms each, and the match is exact because the fake clock drives
    // them. currentTime counts on through all loops of an animation, so the sum holds even if a
    // loop ends in between.
    EXPECT_EQ(pulse->currentTime(), before + 249);
    EXPECT_EQ(control->sirenBanner()->styleSheet(), bannerSheet);
    for (QWidget* child : control->sirenBanner()->findChildren<QWidget*>()) EXPECT_TRUE(child->styleSheet().isEmpty());

    // Scrolled away, the next beat finds nothing on screen and stops; scrolled back, the paint starts it.
    scroll.away();
    settle(20ms);
    clock_.advance(FrameBeat::kPeriod);
    EXPECT_FALSE(running(control));
    scroll.inView();
    // A paint arrives through the event loop at a time the fake clock does not set, so the test
    // waits for it and does not check at once.
    EXPECT_TRUE(waitUntil([&] { return running(control); }, 2s));

    // Covered by something opaque, its circle gets no frame painted: stopped; uncovered and painted: running.
    QWidget* circle = control->sirenBanner()->findChild<QWidget*>(QStringLiteral("sirenCircle"));
    ASSERT_TRUE(circle);
    auto* cover = new QWidget(control->sirenBanner());
    // A filled background tells Qt that nothing shows through, so it leaves out painting what lies
    // wholly underneath; without it the circle would still be painted and the pulse would run on.
    cover->setAutoFillBackground(true);
    // The circle's geometry is relative to its own parent, so the cover lands on it only while the
    // circle is a direct child of the banner. Being created later, the cover stacks above it.
    cover->setGeometry(circle->geometry());
    cover->show();
    settle(20ms);
    clock_.advance(FrameBeat::kPeriod * 2);
    EXPECT_FALSE(running(control));
    delete cover;
    EXPECT_TRUE(waitUntil([&] { return running(control); }, 2s));

    // Hidden, or its window minimised: stopped; back: running.
    control->hide();
    EXPECT_FALSE(running(control));
    control->show();
    EXPECT_TRUE(running(control));
    host.setWindowState(Qt::WindowMinimized);
    EXPECT_FALSE(running(control));
    host.setWindowState(Qt::WindowNoState);
    EXPECT_TRUE(running(control));
}

// The circle's frames are kept pictures: each shows the theme it is painted in, and a frame of the pulse
// the colour of that frame (to within a level of 8 bits a channel: the pulse moves in steps), in a second
// banner too.
TEST_F(SecurityUi, TheSirenCircleShowsThePulseInTheCurrentTheme) {
    const auto circleOf = [](WSS_ON_OFF* control) {
        return control->sirenBanner()->findChild<QWidget*>(QStringLiteral("sirenCircle"));
    };
    // (0, 0) lies outside the circle, on the face; (4, 16) inside it, left of the bell.
    const auto face = [](QWidget* circle) { return circle->grab().toImage().pixelColor(0, 0).rgb(); };
    const auto fill = [](QWidget* circle) { return circle->grab().toImage().pixelColor(4, 16).rgb(); };
    // The straight blend from the error colour at 0 to the container colour at 1: with red 200 and
    // 100, v 0.25 gives 200 - 100 * 0.25 = 175. The callers pass a quarter of the pulse's value,
    // so the circle goes at most a quarter of the way while that value stays within 0 and 1.
    const auto mixed = [](double v) {
        const QColor a = AppTheme::current()[ColorRole::error];
        const QColor b = AppTheme::current()[ColorRole::errorContainer];
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * v, a.greenF() + (b.greenF() - a.greenF()) * v,
                                a.blueF() + (b.blueF() - a.blueF()) * v)
            .rgb();
    };
    const auto near = [](QRgb painted, QRgb expected) {
        return std::abs(qRed(painted) - qRed(expected)) <= 1 && std::abs(qGreen(painted) - qGreen(expected)) <= 1 &&
               std::abs(qBlue(painted) - qBlue(expected)) <= 1;
    };
    PageHost host(400, 300);
    auto* control = host.hold(new WSS_ON_OFF(securityModule("4.105+500", true)));
    settle(20ms);
    QWidget* circle = circleOf(control);
    ASSERT_TRUE(circle);
    // Light comes twice so that pictures kept for it are used again after dark: one stored without
    // regard to the theme would show the wrong colours in the second or third round.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark, ThemeMode::light}) {
        AppTheme::apply(mode);
        EXPECT_EQ(face(circle), AppTheme::current()[ColorRole::errorContainer].rgb());
        EXPECT_PRED2(near, fill(circle), mixed(0.25 * control->sirenPulse()->currentValue().toDouble()));
        // Five frames on: the pulse has moved, and so has the circle's colour.
        const QRgb before = fill(circle);
        clock_.advance(FrameBeat::kPeriod * 5);
        EXPECT_NE(fill(circle), before);
        EXPECT_PRED2(near, fill(circle), mixed(0.25 * control->sirenPulse()->currentValue().toDouble()));
        // A banner that stands up now starts from the error colour.
        auto* second = new WSS_ON_OFF(securityModule("4.105+500", true));
        host.hold(second);
        settle(20ms);
        // The pulse starts at 0, and there the blend is the plain error colour. settle turns the
        // event loop but not the fake clock, so no beat has come yet and the match can be exact.
        EXPECT_EQ(fill(circleOf(second)), AppTheme::current()[ColorRole::error].rgb());
        delete second;
    }
}

TEST_F(SecurityUi, AnEntryCardSaysWhatItsKindNeeds) {
    struct Case {
        const char* entry;
        QString subtitle;
        QString code;
    };
    // An input number is c plus one, so c 3 reads Input 4, and a missing c counts as 0. Zone 0
    // reads Unknown where a missing zone reads Undefined. A wired entry, t 0, gets no code line,
    // and neither does a wireless one without c.
    const QList<Case> cases = {
        {R"({"c":0,"n":"Hall","z":4,"t":0})", QStringLiteral("Input 1 • Zone: Interior"), QString()},
        {R"({"n":"Hall","z":2,"t":0})", QStringLiteral("Input 1 • Zone: Perimeter"), QString()},
        {R"({"c":3,"n":"Shed","z":0,"t":0})", QStringLiteral("Input 4 • Zone: Unknown"), QString()},
        {R"({"c":4242,"n":"Door","t":1})", QStringLiteral("Zone: Undefined"), QStringLiteral("Code: 4242")},
        {R"({"n":"Door","z":7,"t":1})", QStringLiteral("Zone: Fire 24h"), QString()},
        {R"({"c":777,"t":10})", QStringLiteral("Command: Undefined"), QStringLiteral("Code: 777")},
        {R"({"c":777,"a":4,"t":10})", QStringLiteral("Command: Arm Stay"), QStringLiteral("Code: 777")},
    };
    for (const Case& c : cases) {
        const SSSensor entry = SSSensor::fromMap(parseJson(c.entry));
        EXPECT_EQ(RFSensorCard::_subtitle(entry), c.subtitle) << c.entry;
        EXPECT_EQ(RFSensorCard::codeLine(entry), c.code) << c.entry;
    }
    PageHost host(400, 200);
    auto* card = host.hold(new RFSensorCard(SSSensor::fromMap(parseJson(R"({"c":777,"n":null,"t":10})")), {}, {}, false));
    EXPECT_TRUE(card->texts().contains(QStringLiteral("Unnamed")));
}

TEST_F(SecurityUi, TheEditorRefusesWhatIsMissingAndReturnsTheEditedEntry) {
    PageHost host(400, 900);
    {
        RFSensorEditV* page = editor(host, R"({"c":5555,"n":"","t":1})");
        EXPECT_EQ(page->_getPageTitle(), QStringLiteral("Edit Sensor"));
        EXPECT_FALSE(page->selectedZone());
        // The entry has neither si nor ch: a missing siren flag reads as on, a missing chime flag
        // as off.
        EXPECT_TRUE(page->sirenSwitch()->isChecked());
        EXPECT_FALSE(page->chimeSwitch()->isChecked());
        page->saveButton()->click();
        EXPECT_EQ(page->nameErrorLabel()->text(), QStringLiteral("Name cannot be empty"));
        // Name and zone are both missing, but only the name is reported: it is checked first and
        // stops the save.
        EXPECT_EQ(takeNotices(), QStringList{"Please fill in the required fields"});
        page->nameField()->setText(QStringLiteral("Window"));
        page->saveButton()->click();
        EXPECT_EQ(takeNotices(), QStringList{"Zone cannot be empty"});
        page->zoneCards().at(4)->click();  // panic24h: the siren goes off
        EXPECT_FALSE(page->sirenSwitch()->isChecked());
        page->zoneCards().at(1)->click();  // perimeter leaves it off
        EXPECT_FALSE(page->sirenSwitch()->isChecked());
        page->saveButton()->click();
        ASSERT_TRUE(saved_);
        // Fields at their default are left out: ch is off and absent, while si is written because
        // it is off. The comparison is of text, so the order of the keys counts too.
        EXPECT_EQ(printJson(saved_->toMap()).toStdString(), R"({"c":5555,"n":"Window","z":2,"t":1,"si":0})");
        EXPECT_EQ(saved_->night_active, 0);
        page->deleteLater();
    }
    // Without this the next check on saved_ could pass on the entry of the block before.
    saved_.reset();
    {
        RFSensorEditV* page = editor(host, R"({"rid":3,"c":777,"n":"Fob","t":10})");
        EXPECT_EQ(page->_getPageTitle(), QStringLiteral("Edit Command"));
        EXPECT_TRUE(page->zoneCards().isEmpty());
        EXPECT_EQ(page->actionCards().size(), 3);
        page->saveButton()->click();
        EXPECT_EQ(takeNotices(), QStringList{"Command cannot be empty"});
        page->actionCards().at(2)->click();
        page->saveButton()->click();
        ASSERT_TRUE(saved_);
        EXPECT_EQ(printJson(saved_->toMap()).toStdString(), R"({"rid":3,"c":777,"n":"Fob","a":2,"t":10})");
        page->deleteLater();
    }
    saved_.reset();
    {
        // An undefined zone stays as it is; chime 2 reads as off and is saved as 0; a name of blanks
        // is refused as no name, and the name is saved trimmed.
        RFSensorEditV* page = editor(host, R"({"rid":1,"c":4242,"n":"Door","z":0,"t":1,"ch":2})");
        for (QAbstractButton* card : page->zoneCards()) EXPECT_FALSE(card->property("selected").toBool());
        EXPECT_FALSE(page->chimeSwitch()->isChecked());
        page->nameField()->setText(QStringLiteral("   "));
        page->saveButton()->click();
        EXPECT_FALSE(saved_);
        EXPECT_EQ(page->nameErrorLabel()->text(), QStringLiteral("Name cannot be empty"));
        EXPECT_EQ(takeNotices(), QStringList{"Please fill in the required fields"});
        page->nameField()->setText(QStringLiteral(" Hall "));
        page->saveButton()->click();
        // Zone 0 is enough to save even though no card is selected; an entry with no zone at all
        // is refused, as in the first block.
        ASSERT_TRUE(saved_);
        EXPECT_EQ(printJson(saved_->toMap()).toStdString(), R"({"rid":1,"c":4242,"n":"Hall","z":0,"t":1})");
        page->deleteLater();
    }
    saved_.reset();
    {
        // An existing name past 16 characters, and the report budget of firmware before 4.61+145.
        RFSensorEditV* page = editor(host, R"({"rid":1,"c":4242,"n":"A name of twenty ch","z":2,"t":1})");
        // The name has 19 characters. The limit holds at saving for a stored name too, although
        // nothing was typed.
        page->saveButton()->click();
        EXPECT_EQ(page->nameErrorLabel()->text(), QStringLiteral("Name must be at most 16 characters"));
        EXPECT_FALSE(saved_);
        page->deleteLater();
        ModuleVM old = securityModule("4.50+100");
        old.name = QStringLiteral("Summer house by the lake, north gate");
        auto* legacy = host.hold(new RFSensorEditV(SSSensor::fromMap(parseJson(R"({"rid":1,"c":4242,"n":"","z":2,"t":1})")), old,
                                                   [this](SSSensor s) { saved_ = s; }));
        // At 14 characters the name is within the limit of 16, so the refusal below can come only
        // from the report budget.
        legacy->nameField()->setText(QStringLiteral("سنسور در ورودی"));
        legacy->saveButton()->click();
        EXPECT_TRUE(legacy->nameErrorLabel()->text().startsWith(QStringLiteral("This device's firmware drops reports for longer names.")))
            << legacy->nameErrorLabel()->text().toStdString();
        EXPECT_FALSE(saved_);
    }
}

TEST_F(SecurityUi, TheSheetsOfferTheKindsAndTheModulesInputs) {
    PageHost host(400, 800);
    auto* kinds = host.hold(new SensorTypeDialog);
    ASSERT_EQ(kinds->options().size(), 3);
    EXPECT_EQ(kinds->options()[2]->accessibleName(), QStringLiteral("Remote"));
    auto* inputs = host.hold(new SelectWiredInputDialog(securityModule()));
    ASSERT_EQ(inputs->rows().size(), 2);
    EXPECT_EQ(inputs->selectedIndex(), 0);
    QStringList first;
    for (QLabel* label : inputs->rows()[0]->findChildren<QLabel*>())
        if (!label->text().isEmpty()) first.append(label->text());
    // The input with id 0 counts as number 1, both in the first text and in the general label.
    EXPECT_EQ(first, (QStringList{"1", "Front", "Input 1"}));
    inputs->rows()[1]->click();
    EXPECT_EQ(inputs->selectedIndex(), 1);
    ModuleVM none = securityModule();
    none.dins.clear();
    auto* empty = host.hold(new SelectWiredInputDialog(none));
    EXPECT_TRUE(empty->rows().isEmpty());
    EXPECT_EQ(empty->selectButton(), nullptr);  // nothing to select
}

TEST_F(SecurityUi, SettingsTakeWholeSecondsAndWithoutAConfigurationOfferAWayBack) {
    // Each row is the typed text, the value that stands for an empty field, and the result. Only
    // an empty text takes that value: a typed 0 stays 0 beside a default of 120, and abc is
    // refused. The range is 0 to 65535 with both ends included, so 65536 fails, as does a number
    // too long for 64 bits.
    const QList<std::tuple<QString, qint64, std::optional<qint64>>> cases = {
        {QString(), 0, 0},        {QString(), 120, 120},        {QStringLiteral(" 30 "), 120, 30},
        {QStringLiteral("0"), 120, 0}, {QStringLiteral("65535"), 0, 65535}, {QStringLiteral("65536"), 0, std::nullopt},
        {QStringLiteral("-1"), 0, std::nullopt}, {QStringLiteral("1.5"), 0, std::nullopt}, {QStringLiteral("abc"), 120, std::nullopt},
        {QStringLiteral("99999999999999999999"), 0, std::nullopt}};
    for (const auto& [text, empty, expected] : cases) EXPECT_EQ(SSSettingsV::readSeconds(text, empty), expected) << text.toStdString();
    EXPECT_EQ(printJson(SSSettingsV::request(0, false, 120)).toStdString(),
              R"({"method":"config.set","params":{"ssc":{"ad":0,"ae":0,"tc":120},"reset":false}})");

    PageHost host(400, 600);
    auto* page = host.hold(new SSSettingsV(std::nullopt, securityModule()));
    EXPECT_EQ(takeNotices(), QStringList{"Error getting information"});
    ASSERT_TRUE(page->findChild<QAbstractButton*>(QStringLiteral("settingsBack")));
    EXPECT_FALSE(page->saveButton());
}

TEST_F(SecurityUi, AModuleMissingFromTheListShowsTheConnectionBannerUntilRetryFindsIt) {
    const ModuleVM vm = securityModule();
    PageHost host(400, 700);
    // The list is empty at this point, and the page goes by the list: being handed vm does not
    // count as finding the module.
    auto* page = host.hold(new RFSensorsV(vm));
    EXPECT_TRUE(page->hasConnectionError());
    EXPECT_FALSE(page->addButton()->isVisible());
    HomeModules::setModules({vm});
    page->findChild<QAbstractButton*>(QStringLiteral("connectionRetry"))->click();
    EXPECT_FALSE(page->hasConnectionError());
    EXPECT_EQ(page->sectionTitles(), (QStringList{"Wireless", "Wired", "Remote"}));
    ModuleVM none = vm;
    none.sssensors.reset();
    HomeModules::setModules({none});
    page->_init();
    EXPECT_TRUE(page->findChild<QWidget*>(QStringLiteral("entriesEmpty")));
    EXPECT_FALSE(page->addButton()->isVisible());
}

TEST_F(SecurityUi, TheAgeLineOfTheLastCode) {
    // Each unit starts exactly at its bound: 59 is still seconds and 60 is already 1m, then 3600
    // is 1h and 86400 is 1d. Below 10 seconds, and when the age is not known, the line says just
    // now.
    const QList<std::pair<std::optional<qint64>, QString>> cases = {
        {std::nullopt, QStringLiteral("Received just now")}, {9, QStringLiteral("Received just now")},
        {10, QStringLiteral("Received 10s ago")},           {59, QStringLiteral("Received 59s ago")},
        {60, QStringLiteral("Received 1m ago")},            {3600, QStringLiteral("Received 1h ago")},
        {86400, QStringLiteral("Received 1d ago")}};
    for (const auto& [age, text] : cases) EXPECT_EQ(RFSignalsV::ageLabel(age), text) << age.value_or(-1);
}

TEST_F(SecurityUi, OnlyPositiveWholeCodesActInEitherScreen) {
    ModuleVM vm = securityModule();
    vm.config_flags = ConfigFlags(32);  // no RF code library: the codes screen reads nothing
    HomeModules::setModules({vm});
    PageHost host(400, 800);
    auto* entries = host.hold(new RFSensorsV(vm));
    auto* codes = host.hold(new RFSignalsV(vm));
    // The code a push carries: "c", or "code" when "c" is absent or null; a whole number above 0
    // (a real cut to its whole part, a text of digits with blanks around it), else no code.
    const struct {
        const char* params;
        std::optional<qint64> code;
    } cases[] = {
        {R"({"c":12})", 12},
        {R"({"c":0})", std::nullopt},
        {R"({"c":-3})", std::nullopt},
        {R"({"c":2.9})", 2},
        {R"({"c":-0.5})", std::nullopt},
        {R"({"c":"15"})", 15},
        {R"({"c":" 16 "})", 16},
        {R"({"c":"1e3"})", std::nullopt},
        {R"({"c":"x"})", std::nullopt},
        {R"({"c":true})", std::nullopt},
        {R"({"c":[5]})", std::nullopt},
        {R"({"c":{"c":5}})", std::nullopt},
        {R"({"c":1e300})", std::nullopt},
        {R"({"c":9223372036854775807})", 9223372036854775807},
        {R"({"c":18446744073709551615})", std::nullopt},
        {R"({"code":13})", 13},
        {R"({"c":null,"code":" 17 "})", 17},
        {R"({"code":3.5})", 3},
        {R"({"c":null,"code":null})", std::nullopt},
        {R"(12)", std::nullopt},
        {R"("12")", std::nullopt},
        {R"(null)", std::nullopt},
    };
    // The edges of the number rule: -0.5 cut to its whole part is 0 and so no code;
    // 9223372036854775807 is the largest signed 64-bit value and passes, while
    // 18446744073709551615, which a cast would turn into -1, is refused. 1e3 is refused as text,
    // though as a number it would be whole.
    for (const auto& c : cases) {
        const Json params = parseJson(QByteArray(c.params));
        const std::optional<qint64> expected = c.code;
        WSData data;
        data.method = QStringLiteral("NotifyRFCode");
        data.params = params;
        data.srcIp = QStringLiteral("ws://127.0.0.5/ws");
        // Only the growth is compared, since the list carries over from round to round. The eight
        // accepted codes all differ, so no row depends on how a repeated code is treated.
        const qsizetype before = entries->recentCodes().size();
        entries->_handleWsData(data);
        codes->_handleWsData(data);
        EXPECT_EQ(entries->recentCodes().size(), before + (expected ? 1 : 0)) << printJson(params).toStdString();
        if (expected) {
            EXPECT_EQ(codes->lastCode(), expected) << printJson(params).toStdString();
        }
        clock_.advance(1s);
    }
}

TEST_F(SecurityUi, APushCountsOnlyFromItsModule) {
    ModuleVM vm = securityModule();
    vm.localIp = QStringLiteral("127.0.0.5");
    struct Case {
        const char* what;
        QString source;
        Json params;
        bool counts;
    };
    // A local link is matched by its address and needs no mid. The cloud's address tells nothing
    // about the module, so there the push has to name it, and ss1 matches SS1 whatever the case. A
    // push with no source counts; one whose source cannot be parsed does not.
    const QList<Case> cases = {
        {"its own link", QStringLiteral("ws://127.0.0.5/ws"), Json::object({{"c", 1}}), true},
        {"another link", QStringLiteral("ws://127.0.0.6/ws"), Json::object({{"c", 1}}), false},
        {"the cloud naming it", QStringLiteral("wss://cloud.invalid/api/v1"), Json::object({{"c", 1}, {"mid", "ss1"}}), true},
        {"the cloud naming another", QStringLiteral("wss://cloud.invalid/api/v1"), Json::object({{"c", 1}, {"mid", "SS2"}}), false},
        {"the cloud naming none", QStringLiteral("wss://cloud.invalid/api/v1"), Json::object({{"c", 1}}), false},
        {"no source", QString(), Json::object({{"c", 1}}), true},
        {"an unparsable source", QStringLiteral("ws://[bad"), Json::object({{"c", 1}}), false},
    };
    for (const Case& c : cases) {
        WSData data;
        data.method = QStringLiteral("NotifyRFCode");
        data.params = c.params;
        data.srcIp = c.source;
        EXPECT_EQ(SecurityEntries::isFromModule(data, vm), c.counts) << c.what;
    }
    // The packet log keeps no code of an RF code reply.
    const Json reply = parseJson(R"({"method":"rf.codes_get_all","params":[{"rid":1,"c":4242,"n":"Gate"}]})");
    // Only the value of c is replaced; rid and name stay. The number becomes a text, so a reader
    // of the log cannot take c for a number.
    EXPECT_EQ(printJson(PacketLogger::scrub(reply)).toStdString(),
              R"({"method":"rf.codes_get_all","params":[{"rid":1,"c":"<RF_CODE>","n":"Gate"}]})");
}

}  // namespace detail_security_system_ui_test
