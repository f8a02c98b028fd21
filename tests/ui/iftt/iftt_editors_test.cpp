// The rule editor: its save checks in order with their texts, groups and actions edited by position,
// a delay of zero, an HTTP action, reordering, the security state dialog and leaving without saving.
// The switch, message and call editors: their save checks, the cloud number table, the auto message
// only where offered, the ring time limits and the preview arrow by layout direction.

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_duration.h"
#include "dialogs/d_picker.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "iftt/iftt_details_v.h"
#include "iftt/thens_views/iftt_then_call_v.h"
#include "iftt/thens_views/iftt_then_message_v.h"
#include "iftt/thens_views/iftt_then_select_type_v.h"
#include "iftt/thens_views/iftt_then_switch_v.h"
#include "kept_notices.h"
#include "l10n/app_localizations.h"
#include "models/event_name_budget.h"
#include "page_host.h"
#include "print_qstring.h"
#include "utils/app_notice.h"
#include "wait_until.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/choice_button.h"
#include "wids/elided_label.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <nlohmann/json.hpp>

namespace detail_iftt_editors_test {

using namespace std::chrono_literals;

// The window the pages stand in; it records the pages asked to close.
class Host : public PageHost {
public:
    // The fixed window size keeps the layout the same from run to run. Tests that measure text
    // pass their own widths instead of relying on it.
    Host() : PageHost(480, 900) {}
    // The page is recorded by its object name, which `open` sets to the route name, so `closed`
    // can be compared with the route constants. Nothing is destroyed here: the editor stays usable
    // after a save, and a null page is recorded as an empty string.
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    QStringList closed;
};

// Output 0 carries a name and output 1 has none, so both the stored name and the fallback text
// ("Output 2") can be checked. `iftts` is set to an empty list, not left unset, because
// SaveChecksInOrder appends through it with `->`.
ModuleVM moduleAt(const char* firmware, QString name = QStringLiteral("Pump")) {
    ModuleVM m;
    m.mid = QStringLiteral("E1");
    m.schema = 1;
    m.v = QString::fromLatin1(firmware);
    m.name = std::move(name);
    ModuleDOut pump;
    pump.id = 0;
    pump.name = QStringLiteral("Pump");
    ModuleDOut plain;
    plain.id = 1;
    m.douts = QList<ModuleDOut>{pump, plain};
    m.iftts = QList<IFTTM>();
    return m;
}

// Collects the texts of labels at any depth below `widget`. Empty ones are left out, so the last
// entry is the last label that has something to read, which `takeInfo` depends on.
QStringList labelTexts(QWidget* widget) {
    QStringList texts;
    for (QLabel* label : widget->findChildren<QLabel*>())
        if (!label->text().isEmpty()) texts.append(label->text());
    return texts;
}

// Carries one page visit at a time: `open` sends a value through the page link, the link's
// callback puts the answer in `handed_`, and `handed` reads it back by type. A test that opens
// several pages has to reset `handed_` itself, or an earlier answer passes for the new one.
class IftEditors : public testing::Test {
protected:
    void SetUp() override {
        // The expected texts are compared letter by letter in English, so the language has to be
        // in place before any page is built.
        installAppLanguage(QStringLiteral("en"));
        // The guard is shared by the whole process. Without the reset, a notice shown by an
        // earlier test could keep the same text from appearing in this one.
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // `notices_` dies with the fixture, so the messenger has to let go of its pointer first.
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        installAppLanguage(QStringLiteral("en"));
    }

    // Opens the page `name` on `given` as its opener would, builds it in `host`, and keeps what it
    // hands back in `handed`.
    template <typename Page, typename Given>
    Page* open(Host& host, const QString& name, ModuleVM module, Given given) {
        // The page is asked for through the link and then built from the recorded request, the way
        // the window would do it. The callback writes to the fixture, so the fixture has to
        // outlive the page.
        IftPageLink::open(name, module, std::any(std::move(given)), &opener_, [this](std::any result) { handed_ = std::move(result); });
        // Taking the entry out leaves `host.opened` without this page's own request. Later checks
        // of `openedNames` therefore see just what the page itself asked for.
        const PageHost::Opened opened = host.opened.takeLast();
        QWidget* page = IftRoutes::build(opened.name, opened.args);
        EXPECT_NE(page, nullptr);
        page->setObjectName(name);
        // The cast is unchecked: `Page` has to be the class that the route `name` builds.
        return host.hold(static_cast<Page*>(page));
    }
    template <typename T>
    std::optional<T> handed() const {
        // The pointer form of `any_cast` gives null both for an empty `any` and for a value of
        // another type. An empty result here therefore means "no answer of type T", while
        // `handed_.has_value()` tells whether there was an answer at all.
        if (const T* value = std::any_cast<T>(&handed_)) return *value;
        return std::nullopt;
    }
    // The text of the open information dialog, closed after reading; empty without one.
    QString takeInfo(Host& host) {
        // The save checks may finish after the click, so the dialog is waited for. Running out of
        // time returns an empty text, which then fails the caller's comparison with the expected
        // message.
        if (!waitUntil([&] { return host.dialog<InfoDialog>() != nullptr; }, 2s)) return {};
        InfoDialog* dialog = host.dialog<InfoDialog>();
        // The texts are copied before the click, since confirming may take the dialog and its
        // labels away.
        const QStringList texts = labelTexts(dialog);
        dialog->confirmButton()->click();
        settle(30ms);
        // The message is the last non-empty label. With no labels the index is -1, for which
        // `value` returns an empty string instead of failing.
        return texts.value(texts.size() - 1);
    }
    // Hands over the notices shown since the last call and forgets them. The guard is reset too,
    // so that the same text can appear again, as it must in the second round of SwitchEditor.
    QStringList takeNotices() {
        settle(30ms);
        const QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }

    QObject opener_;
    std::any handed_;
    KeptNotices notices_;
};

// Builds a rule with no conditions and no actions; `std::nullopt` stands for a name that was not
// set. Its `i` is 1, which keeps it apart from the rules 2 to 11 that SaveChecksInOrder adds to
// the module.
IFTTM named(std::optional<QString> name) {
    IFTTM rule;
    rule.i = 1;
    rule.e = 1;
    rule.n = std::move(name);
    return rule;
}

// Runs a table of rules through the editor's save button, then looks at what the card shows before
// a save. Where a rule could break more than one limit, the expected text also fixes which check
// speaks first.
TEST_F(IftEditors, SaveChecksInOrder) {
    const ModuleVM budgeted = moduleAt("4.40+124");
    // The limit is asked for instead of written down, so the cases stay exactly on it and one
    // above it if the budget rule changes. The dereference needs firmware for which a budget
    // exists.
    const qint64 budget = *legacyEventNameBudget(budgeted, LegacyEventKind::rule, 1);
    // The 130-letter device name uses up the room that rule names share with it, so even the two
    // letters of "ab" are refused, with a text that points at the device name.
    ModuleVM crowded = moduleAt("4.40+124", QString(130, QLatin1Char('x')));
    ModuleVM full = moduleAt("4.19+110");
    // Ten further rules with 80 letters each put 800 characters of names on the module before the
    // edited rule adds its own 200.
    for (qint64 id = 2; id <= 11; ++id) {
        IFTTM other = named(QString(80, QLatin1Char('a' + char(id))));
        other.i = id;
        full.iftts->append(other);
    }
    IFTTM repeating = named(QStringLiteral("Rp"));
    // The last case opens this rule on firmware 4.33+117 and expects the saved copy to come back
    // without `rp`.
    repeating.rp = 90;
    struct Case {
        const char* what;
        ModuleVM module;
        IFTTM rule;
        QString refusal;  // empty: saved
    };
    // The refusal for a long name gives two numbers because a Persian letter takes two bytes in
    // UTF-8 and a Latin one takes one. The halving is an integer division, so an odd budget rounds
    // down and the advice stays within the limit.
    const QList<Case> cases = {
        {"empty name", budgeted, named(std::nullopt), "If-Then name cannot be empty"},
        {"blank name passes", budgeted, named(QStringLiteral(" ")), ""},
        {"budget met exactly", budgeted, named(QString(int(budget), QLatin1Char('n'))), ""},
        {"one byte over", budgeted, named(QString(int(budget) + 1, QLatin1Char('n'))),
         QStringLiteral("This device's firmware drops reports for longer names. Use at most %1 Persian letters or %2 Latin characters.")
             .arg(budget / 2)
             .arg(budget)},
        {"budget below 2", crowded, named(QStringLiteral("ab")),
         "The device name leaves no room for this name in the device's reports. Shorten the device name first."},
        {"no room on 4.19+110", full, named(QString(200, QLatin1Char('z'))),
         "This device's firmware has no room for this automation. Shorten names or messages, or delete an automation. A firmware update removes "
         "this limit."},
        {"rp dropped on 4.33+117", moduleAt("4.33+117"), repeating, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Host host;
        // Without the reset, the rule saved by the previous case would satisfy the wait below at
        // once.
        handed_.reset();
        auto* editor = open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, c.module, c.rule);
        editor->saveButton()->click();
        if (c.refusal.isEmpty()) {
            ASSERT_TRUE(waitUntil([&] { return handed<IFTTM>().has_value(); }, 2s));
            EXPECT_EQ(host.closed, QStringList{IftRoutes::kIFTTDetailsV});
            // This holds for all saved cases: the name cases start without `rp`, and the last one
            // starts with 90 and has to lose it.
            EXPECT_FALSE(handed<IFTTM>()->rp.has_value());
        } else {
            // Reading the dialog comes first because it waits for the check to end. Only then does
            // it mean anything that no page closed and no value came back.
            EXPECT_EQ(takeInfo(host), c.refusal);
            EXPECT_TRUE(host.closed.isEmpty());
            EXPECT_FALSE(handed_.has_value());
            // The button has to work again after a refusal, or the user could not save the
            // corrected rule.
            EXPECT_TRUE(editor->saveButton()->isEnabled());
        }
    }
    // The card shows the empty name and the budget text before any save.
    Host host;
    auto* fresh = open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, budgeted, named(std::nullopt));
    EXPECT_EQ(fresh->nameText(), "If-Then name cannot be empty");
    EXPECT_EQ(fresh->sectionNotes(), (QStringList{"No conditions yet - add one to start.", "No actions yet - add one to define what happens."}));
    EXPECT_EQ(fresh->repeatChipText(), "Disabled");
    // The name is one byte over the budget, and the error has to stand on the card without the
    // save button being touched.
    auto* over = open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, budgeted, named(QString(int(budget) + 1, QLatin1Char('n'))));
    EXPECT_FALSE(over->nameErrorText().isEmpty());
    // An empty optional means there is no repeat chip on this firmware, although the rule has `rp`
    // set. That differs from "Disabled", which the chip reads on 4.40+124 for a rule without one.
    EXPECT_EQ(open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, moduleAt("4.33+117"), repeating)->repeatChipText(), std::nullopt);
}

// Drives the editor's handlers directly with positions, where -1 stands for a new entry. The steps
// build on each other: each list of expected texts is the starting point for the next edit, so
// reordering the blocks changes the positions they use.
TEST_F(IftEditors, GroupsAndActionsByPosition) {
    Host host;
    IFTTM rule = named(QStringLiteral("R"));
    // The stored input 0 is shown as "Input 1", and the trailing space belongs to the expected
    // text.
    const IfBase input(IfDIO{IfType::DI_Trigger, 0, std::nullopt, 1.0, std::nullopt, std::nullopt, std::nullopt});
    const IfBase internet(IfDIO{IfType::IntertnetConnection_Trigger, std::nullopt, std::nullopt, 1.0, std::nullopt, std::nullopt, std::nullopt});
    // Two groups of one condition each, so one separator stands between them. Two conditions in a
    // single group would give none.
    rule.ifs = {{input}, {internet}};
    rule.thens = {ThenBase(ThenDelay{3}), ThenBase(ThenHttp{QStringLiteral("x"), QString()}), ThenBase(ThenNotify{std::nullopt, true})};
    auto* editor = open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, moduleAt("4.40+124"), rule);
    EXPECT_EQ(editor->groupTexts(), (QStringList{"Input 1 was on ", "Internet is connected"}));
    EXPECT_EQ(editor->orSeparatorCount(), 1);
    EXPECT_EQ(editor->sectionNotes(), (QStringList{"(any of these happen)", "(all these actions done)"}));

    // A group handed back empty is removed; a new one handed back empty adds nothing.
    editor->_applyGroup(0, {});
    EXPECT_EQ(editor->groupTexts(), QStringList{"Internet is connected"});
    EXPECT_EQ(editor->orSeparatorCount(), 0);
    // With -1 and an empty group there is nothing to add, so the one remaining group must still be
    // the only one.
    editor->_applyGroup(-1, {});
    EXPECT_EQ(editor->rule().ifs.size(), 1);
    // "Add another condition" opens the group editor by name with an empty group.
    editor->_onIfTap(-1);
    ASSERT_EQ(host.openedNames(), QStringList{IftRoutes::kIFT_ifV});
    EXPECT_EQ(IftPageLink::givenAs<QList<IfBase>>(host.opened[0].args.id), QList<IfBase>());
    // Clearing the request for the group editor lets the next block prove that the HTTP tap opened
    // nothing.
    host.opened.clear();

    // An HTTP action opens nothing.
    editor->_onThenTap(1, editor->rule().thens[1]);
    // Time has to pass before the checks, since a page or dialog that opens late would otherwise
    // go unnoticed.
    settle(30ms);
    EXPECT_TRUE(host.opened.isEmpty());
    EXPECT_EQ(host.dialog<PickerDialog>(), nullptr);

    // The first of three moved to the end.
    editor->_onThenReorder(0, 3);
    EXPECT_EQ(editor->actionTexts(), (QStringList{"HTTP GET x", "Auto message", "Wait for 3 seconds"}));
    // Ctrl+Down on the focused card moves it one place down, Ctrl+Up back.
    QWidget* first = editor->findChild<QWidget*>(QStringLiteral("iftThen-0"));
    ASSERT_NE(first, nullptr);
    QTest::keyClick(first, Qt::Key_Down, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return editor->actionTexts().value(1) == QLatin1String("HTTP GET x"); }));
    QTest::keyClick(editor->findChild<QWidget*>(QStringLiteral("iftThen-1")), Qt::Key_Up, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return editor->actionTexts().value(0) == QLatin1String("HTTP GET x"); }));

    // A delay edited to zero keeps the old delay; a new delay of zero adds nothing.
    detach(editor->_editThenByDialog(2, editor->rule().thens[2]), "test delay");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<DurationSheet>() != nullptr; }));
    for (AppButton* button : host.dialog<DurationSheet>()->findChildren<AppButton*>())
        if (button->text() == QLatin1String("Zero")) button->click();
    settle(30ms);
    detach(editor->_editThenByDialog(-1, ThenBase(ThenDelay{0})), "test new delay");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<DurationSheet>() != nullptr; }));
    for (AppButton* button : host.dialog<DurationSheet>()->findChildren<AppButton*>())
        if (button->text() == QLatin1String("Zero")) button->click();
    settle(30ms);
    // One comparison covers both edits: "Wait for 3 seconds" shows that the old delay survived,
    // and three entries show that no new one was added.
    EXPECT_EQ(editor->actionTexts(), (QStringList{"HTTP GET x", "Auto message", "Wait for 3 seconds"}));

    // The HTTP action can be deleted.
    detach(editor->_onThenRemoveTap(0), "test delete");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; }));
    host.dialog<ConfirmationDialog>()->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return editor->actionTexts().size() == 2; }));
    EXPECT_EQ(editor->actionTexts(), (QStringList{"Auto message", "Wait for 3 seconds"}));

    // The security state dialog: off, away, stay and night, night marked; no undefined row.
    detach(editor->_editThenByDialog(0, ThenBase(ThenSecurityState{4})), "test security");
    ASSERT_TRUE(waitUntil([&] { return host.dialog<PickerDialog>() != nullptr; }));
    settle(50ms);
    QStringList rows;
    // The labels of a row are joined with a slash, so the marked row reads "Night/Selected" and an
    // unmarked one has its name alone.
    for (PickerRow* row : host.dialog<PickerDialog>()->rows()) rows.append(labelTexts(row).join(QLatin1Char('/')));
    EXPECT_EQ(rows, (QStringList{"Off", "Away", "Stay", "Night/Selected"}));
    // Index 2 counts from zero and is "Stay".
    host.dialog<PickerDialog>()->rows().at(2)->click();
    ASSERT_TRUE(waitUntil([&] { return editor->actionTexts().value(0) == QLatin1String("Security: Stay"); }));

    // A module without schedules offers none.
    detach(editor->_editThenByDialog(-1, ThenBase(ThenSched{})), "test schedule");
    EXPECT_EQ(takeInfo(host), "Nothing available.");
    EXPECT_EQ(editor->actionTexts().size(), 2);

    // Leaving by the back control hands back nothing.
    delete editor;
    settle(30ms);
    EXPECT_FALSE(handed_.has_value());
}

// An action's text takes at most two lines; a longer one ends with an ellipsis.
TEST_F(IftEditors, ALongActionTextEndsWithAnEllipsis) {
    Host host;
    IFTTM rule = named(QStringLiteral("R"));
    rule.thens = {ThenBase(ThenNotify{std::nullopt, false}), ThenBase(ThenDelay{3})};
    auto* editor = open<IFTTDetailsV>(host, IftRoutes::kIFTTDetailsV, moduleAt("4.40+124"), rule);
    // The labels come in the order of the actions: 0 is the notification and 1 is the delay.
    const QList<ElidedLabel*> labels = editor->findChildren<ElidedLabel*>(QStringLiteral("iftAction"));
    ASSERT_EQ(labels.size(), 2);
    // At 400 pixels the delay text fits on one line, so it is shown whole and the label asks for
    // the height of a single line.
    const QStringList whole = labels[1]->shownLines(400);
    ASSERT_EQ(whole.size(), 1);
    EXPECT_EQ(whole[0], labels[1]->text());
    EXPECT_EQ(labels[1]->heightForWidth(400), labels[1]->fontMetrics().lineSpacing());
    // A text longer than two lines of the card.
    labels[0]->setText(QStringLiteral("Switch the garden pump and the front valve on for ten minutes when the tank is nearly empty"));
    // At 160 pixels the sentence needs more than two lines. The ellipsis may stand on the second
    // line alone, and the height asked for stays at two line spacings, which keeps a long text
    // from stretching the card.
    const QStringList cut = labels[0]->shownLines(160);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut[1].endsWith(QChar(0x2026))) << cut[1].toStdString();
    EXPECT_FALSE(cut[0].endsWith(QChar(0x2026)));
    EXPECT_EQ(labels[0]->heightForWidth(160), 2 * labels[0]->fontMetrics().lineSpacing());
}

TEST_F(IftEditors, ChooserHandsBackTheTappedKindOnly) {
    Host host;
    ModuleVM module = moduleAt("4.98+192");
    module.remote_transport = 1;
    // The chooser takes no value from its opener, so `std::monostate` fills the place.
    auto* page = open<IFTT_thenSelectTypeV>(host, IftRoutes::kIFTT_thenSelectTypeV, module, std::monostate());
    QMap<QString, QWidget*> rows;
    // The rows are keyed by their title, so the test does not depend on the order in which the
    // kinds are listed.
    for (QWidget* row : page->findChildren<QWidget*>(QStringLiteral("thenOption")))
        rows.insert(row->findChild<QLabel*>(QStringLiteral("thenOptionTitle"))->text(), row);
    ASSERT_TRUE(rows.contains(QStringLiteral("Cloud SMS")));
    // On this module the Cloud SMS row is listed, but a tap must neither answer nor close the
    // page.
    QTest::mouseClick(rows.value(QStringLiteral("Cloud SMS")), Qt::LeftButton);
    settle(30ms);
    EXPECT_FALSE(handed_.has_value());
    EXPECT_TRUE(host.closed.isEmpty());
    QTest::mouseClick(rows.value(QStringLiteral("Delay")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return handed<ThenBase>().has_value(); }, 2s));
    // The chooser answers with a fresh action of the tapped kind, here a delay that still stands
    // at zero.
    EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":20,"del":0})"));
    EXPECT_EQ(host.closed, QStringList{IftRoutes::kIFTT_thenSelectTypeV});
}

TEST_F(IftEditors, SwitchEditor) {
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        Host host;
        // The direction is set before the page is built, because the arrow in the preview follows
        // it.
        host.setLayoutDirection(direction);
        handed_.reset();
        auto* page = open<IFTT_thenSwitchV>(host, IftRoutes::kIFTT_thenSwitchV, moduleAt("4.40+124"), ThenBase(ThenSwitch{}));
        // With neither an output nor an action chosen, one notice appears and it names the output.
        // The action is asked for once the output is there.
        page->_onSave();
        EXPECT_EQ(takeNotices(), QStringList{"Select an output"});
        page->outputChip(0)->click();
        page->_onSave();
        EXPECT_EQ(takeNotices(), QStringList{"Select an action"});
        page->statePill(1)->click();
        EXPECT_EQ(page->previewMain(), direction == Qt::LeftToRight ? "Pump → On" : "Pump ← On");
        page->statePill(2)->click();
        EXPECT_EQ(page->previewMain(), "Toggle output Pump");
        // The field drops the letter even though the text is set by code: "9a0" becomes "90".
        page->durationField()->setText(QStringLiteral("9a0"));
        EXPECT_EQ(page->durationField()->text(), "90");
        EXPECT_EQ(page->previewDetails(), "for 90 seconds");
        page->delayField()->setText(QStringLiteral("5"));
        EXPECT_EQ(page->previewDetails(), "for 90 seconds · after 5 seconds delay");
        // This is one more than 2147483647, the largest signed 32-bit number. The output and
        // action are already chosen, so the delay is the sole reason for the refusal.
        page->delayField()->setText(QStringLiteral("2147483648"));
        EXPECT_FALSE(page->_onSave());
        EXPECT_EQ(page->delayError(), "Enter a number");
        EXPECT_FALSE(handed_.has_value());
        // Typing clears the error without another save. A delay of zero is left out of the
        // preview, yet it is still saved as `"del":0`.
        page->delayField()->setText(QStringLiteral("0"));
        EXPECT_EQ(page->delayError(), "");
        EXPECT_EQ(page->previewDetails(), "for 90 seconds");
        ASSERT_TRUE(page->_onSave());
        EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":1,"i":0,"s":2,"dur":90,"del":0})"));
    }
    // An output no longer listed: no chip marked, "Output" in the preview, and the id is kept.
    Host host;
    // Output 7 is not on the module, and the duration is the largest one that fits in 32 bits. The
    // delay was never set, so the saved map has no `del`, unlike the zero typed above.
    auto* page = open<IFTT_thenSwitchV>(host, IftRoutes::kIFTT_thenSwitchV, moduleAt("4.40+124"), ThenBase(ThenSwitch{7, 0, 2147483647, std::nullopt}));
    EXPECT_FALSE(page->outputChip(0)->isChecked());
    EXPECT_EQ(page->previewMain(), "Output → Off");
    ASSERT_TRUE(page->_onSave());
    EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":1,"i":7,"s":0,"dur":2147483647})"));
}

// Under the app's look a chosen chip and a chosen pill are filled, the others are not, in light and
// dark; a second click on the chosen one keeps it chosen.
TEST_F(IftEditors, TheSwitchEditorShowsWhichOutputAndStateAreChosen) {
    // The fill at the middle of the top edge, just inside the outline (the label stays clear of it).
    const auto fill = [](QAbstractButton* button) {
        // The picture is in device pixels and the button in logical ones. At a ratio of 2, a
        // button 100 wide gives a picture 200 wide, so the scale is 2 and the pixel read is at
        // 100, 10.
        const QImage image = button->grab().toImage();
        const qreal scale = image.width() / qreal(button->width());
        return image.pixelColor(int(button->width() / 2 * scale), int(5 * scale));
    };
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(mode);
        Host host;
        host.show();
        auto* page = open<IFTT_thenSwitchV>(host, IftRoutes::kIFTT_thenSwitchV, moduleAt("4.40+124"), ThenBase(ThenSwitch{0, 1, std::nullopt, std::nullopt}));
        settle(10ms);
        ASSERT_TRUE(dynamic_cast<ChoiceButton*>(page->outputChip(1)));
        ASSERT_TRUE(dynamic_cast<ChoiceButton*>(page->statePill(0)));
        EXPECT_TRUE(page->outputChip(0)->isChecked());
        EXPECT_FALSE(page->outputChip(1)->isChecked());
        EXPECT_NE(fill(page->outputChip(0)), fill(page->outputChip(1)));
        // Two pills that are not chosen must look alike. This makes the next comparison show the
        // effect of being chosen and not some difference between the pills.
        EXPECT_EQ(fill(page->statePill(0)), fill(page->statePill(2)));
        EXPECT_NE(fill(page->statePill(1)), fill(page->statePill(0)));
        page->statePill(1)->click();
        EXPECT_TRUE(page->statePill(1)->isChecked());
        page->statePill(2)->click();
        page->outputChip(1)->click();
        settle(10ms);
        EXPECT_FALSE(page->statePill(1)->isChecked());
        EXPECT_NE(fill(page->statePill(2)), fill(page->statePill(1)));
        EXPECT_NE(fill(page->outputChip(1)), fill(page->outputChip(0)));
        // Output 1 has no name, so the preview counts from one and calls it "Output 2".
        EXPECT_EQ(page->previewMain(), "Toggle output Output 2");
    }
    // The theme belongs to the whole application, so it is put back for the tests that follow.
    AppTheme::apply(ThemeMode::light);
}

TEST_F(IftEditors, MessageEditors) {
    // Push: a blank message is refused; the auto message needs no text and drops it.
    {
        Host host;
        auto* page = open<IFTT_thenMessageV>(host, IftRoutes::kIFTT_thenNotifyV, moduleAt("4.40+124"),
                                             IftActionEdit{ThenBase(ThenNotify{QStringLiteral("  "), false}), true});
        // Two spaces count as no message, both in the preview and in the save check.
        EXPECT_EQ(page->previewMessage(), "(no message)");
        EXPECT_FALSE(page->_onSave());
        EXPECT_EQ(page->messageError(), "Please fill in the required fields");
        page->setAutoMessage(true);
        EXPECT_EQ(page->previewMessage(), "Device generates the message based on the trigger");
        ASSERT_TRUE(page->_onSave());
        // The spaces given at the start are gone: with the auto message on, no `message` key is
        // written.
        EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":2,"dyn":1})"));
    }
    // Not offered: no auto-message row, and a stored flag opens off.
    {
        Host host;
        handed_.reset();
        auto* page = open<IFTT_thenMessageV>(host, IftRoutes::kIFTT_thenSmsV, moduleAt("4.12+109"),
                                             IftActionEdit{ThenBase(ThenSms{QStringLiteral("0912"), std::nullopt, true}), false});
        // The stored action asks for the auto message, but the opener says it is not offered. The
        // page has to open as if the flag were off, and so it needs a text.
        EXPECT_EQ(page->autoMessageSwitch(), nullptr);
        EXPECT_FALSE(page->autoMessage());
        EXPECT_FALSE(page->_onSave());
        EXPECT_EQ(page->messageError(), "Please fill in the required fields");
        // The text is trimmed on saving, so " Hi " becomes "Hi", and the saved map has no `dyn`.
        page->messageField()->setPlainText(QStringLiteral(" Hi "));
        EXPECT_EQ(page->messageError(), "");
        ASSERT_TRUE(page->_onSave());
        EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":3,"ph":"0912","message":"Hi"})"));
    }
    // Cloud: the number checks in order; a good number is kept as typed.
    struct Case {
        const char* phone;
        const char* error;
    };
    // A text with no digits counts as missing, which is why " + () - " gets the same error as an
    // empty one. The refused numbers have a zero right after the plus, 16 digits after the plus,
    // and ten digits behind a leading zero. The accepted ones both have 11 digits once spaces,
    // brackets and dashes are taken out.
    const Case cases[] = {{"", "Please enter your phone number"},
                          {" + () - ", "Please enter your phone number"},
                          {"+0123456", "Invalid phone number"},
                          {"+1234567890123456", "Invalid phone number"},
                          {"0912345678", "Invalid phone number"},
                          {"+1 555 123 4567", ""},
                          {"(0912) 345-6789", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone);
        Host host;
        handed_.reset();
        // The route is the same as for an ordinary SMS. The kind of action passed in turns the
        // page into the cloud form, which has no message field.
        auto* page = open<IFTT_thenMessageV>(host, IftRoutes::kIFTT_thenSmsV, moduleAt("4.98+192"), IftActionEdit{ThenBase(ThenCloudSms{}), true});
        EXPECT_TRUE(page->isCloudForm());
        EXPECT_EQ(page->messageField(), nullptr);
        page->phoneField()->setText(QString::fromUtf8(c.phone));
        EXPECT_EQ(page->_onSave(), QString::fromUtf8(c.error).isEmpty());
        EXPECT_EQ(page->phoneError(), QString::fromUtf8(c.error));
        if (!*c.error) {
            // The number keeps its spaces and brackets in the saved map, and `dyn` is written
            // although the test never sets it.
            Json expected = Json::object({{"t", 5}, {"ph", c.phone}, {"dyn", 1}});
            EXPECT_EQ(handed<ThenBase>()->toMap(), expected);
            EXPECT_EQ(page->previewNumber(), QString::fromUtf8(c.phone));
        }
    }
}

TEST_F(IftEditors, CallEditor) {
    Host host;
    // A stored duration of 0 opens the page on "Keep connected", where there is no ring time to
    // show.
    auto* page = open<IFTT_thenCallV>(host, IftRoutes::kIFTT_thenCallV, moduleAt("4.40+124"), ThenBase(ThenCall{std::nullopt, 0}));
    EXPECT_EQ(page->mode(), IFTT_thenCallV::CallMode::keepConnected);
    EXPECT_FALSE(page->ringShown());
    EXPECT_EQ(page->previewNumber(), "—");
    page->modeOption(IFTT_thenCallV::CallMode::missedCall)->click();
    EXPECT_TRUE(page->ringShown());
    // The stored 0 is not a usable ring time, so switching to the missed call fills in 15.
    EXPECT_EQ(page->ringField()->text(), "15");
    EXPECT_EQ(page->previewMode(), "Missed call alert · for 15 seconds");
    EXPECT_FALSE(page->_onSave());
    EXPECT_EQ(page->phoneError(), "Please enter your phone number");
    EXPECT_EQ(page->ringError(), "");
    page->phoneField()->setText(QStringLiteral("(0912) 111"));
    struct Case {
        const char* ring;
        bool saved;
    };
    // The limits are tried from both sides: 1 and 3600 are accepted, 0 and 3601 are refused, and
    // an empty field is refused like a number out of range.
    for (const Case c : {Case{"0", false}, Case{"3601", false}, Case{"", false}, Case{"1", true}, Case{"3600", true}}) {
        SCOPED_TRACE(c.ring);
        handed_.reset();
        page->ringField()->setText(QString::fromLatin1(c.ring));
        EXPECT_EQ(page->_onSave(), c.saved);
        EXPECT_EQ(page->ringError(), c.saved ? "" : "Enter a number");
        if (c.saved) {
            EXPECT_EQ(handed<ThenBase>()->toMap(), Json::object({{"t", 4}, {"ph", "(0912) 111"}, {"dur", std::stoi(c.ring)}}));
            // The link answers once: open it again for the next case.
            page = open<IFTT_thenCallV>(host, IftRoutes::kIFTT_thenCallV, moduleAt("4.40+124"), ThenBase(ThenCall{QStringLiteral("(0912) 111"), 45}));
            // A stored ring time is shown as it is and not replaced by the 15 used for a new
            // missed call.
            EXPECT_EQ(page->ringField()->text(), "45");
        }
    }
    // An invalid ring time does not matter once back on "Keep connected".
    handed_.reset();
    // The page here is the one reopened after the "3600" case, so it already holds the phone
    // number and a ring time of 45.
    page->ringField()->setText(QStringLiteral("0"));
    page->setMode(IFTT_thenCallV::CallMode::keepConnected);
    ASSERT_TRUE(page->_onSave());
    // The mode decides what is written: `dur` is 0 for "Keep connected", whatever the hidden field
    // holds.
    EXPECT_EQ(handed<ThenBase>()->toMap(), parseJson(R"({"t":4,"ph":"(0912) 111","dur":0})"));
}

}  // namespace detail_iftt_editors_test
