// The home's module section on widget state: the name it shows, the crash warning it finds, which
// parts each form builds, the redesigned body while the module cannot be reached, the classic header
// at the wide threshold and with large text, the update banner, and what a tap and the header menu do.

#include "section_fixture.h"

#include "dialogs/d_confirmation.h"
#include "services/ws/local_link_records.h"
#include "services/ws/ws_hub.h"
#include "views/home/components/device_card.h"
#include "views/home/components/module_title_badges.h"
#include "views/locations/home_location_assignment.h"
#include "views/security_system/wss_on_off.h"
#include "views/workspace/redesigned_output_tile.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/io_state_unknown.h"
#include "wids/notification_card.h"

#include <QLabel>

namespace detail_module_section_test {

using namespace section_fixture;

class ModuleSectionTest : public SectionTest {
protected:
    // Gives a marker text when the label is missing, so that a comparison fails with a readable
    // message and not on a null pointer.
    static QString shownName(const ModuleSectionV* section) {
        auto* label = section->findChild<ElidedLabel*>(QStringLiteral("sectionName"));
        return label ? label->text() : QStringLiteral("<none>");
    }
    // A module the cloud reports as connected, while the app's cloud socket is up: reached remotely.
    ModuleVM cloudOnly(ModuleVM vm) const {
        // Needs a registered hub whose status is connected; the view model alone does not make the
        // module reachable. The local link is set to disconnected so that it cannot be the way in.
        vm.presence = CloudPresence::connected;
        vm.localStatus = WSReconnectStatus::disconnected;
        return vm;
    }
    // A module that needs a software update it may install itself.
    ModuleVM outdated(ModuleVM vm) const {
        // Model and version both count: the same model at 4.10+1 gets no update banner, and
        // neither does an RN3 at 3.10+1.
        vm.type = ModuleType::TZ5;
        vm.v = QStringLiteral("3.10+1");
        return vm;
    }
};

// Checks the name rule by itself and then on the label each form draws, so a form that went its
// own way would show up.
TEST_F(ModuleSectionTest, TheNameIsTheTrimmedUserNameElseTheIdCutTo16) {
    struct Case {
        const char* mid;
        std::optional<QString> name;
        const char* shown;
    };
    // An id of 20 characters is cut to its first 16, and one of exactly 16 stays whole. A missing
    // name, a null one and one of blanks alone all fall back to the id; "  Pump house \t" loses
    // the blanks at its ends but keeps the one inside.
    for (const Case& c : {Case{"ABCDEFGHIJKLMNOPQRST", std::nullopt, "ABCDEFGHIJKLMNOP"},
                          Case{"ABCDEFGHIJKLMNOP", std::nullopt, "ABCDEFGHIJKLMNOP"},
                          Case{"ABCDEFGHIJKLMNOPQRST", QStringLiteral("   "), "ABCDEFGHIJKLMNOP"},
                          Case{"M7", QStringLiteral("  Pump house \t"), "Pump house"},
                          Case{"M7", QString(), "M7"}}) {
        ModuleVM vm = module(QString::fromLatin1(c.mid));
        vm.name = c.name;
        EXPECT_EQ(ModuleSectionV::_displayName(vm), QString::fromUtf8(c.shown)) << c.mid;
        for (bool redesign : {false, true}) {
            auto* section = show(new ModuleSectionV(vm, redesign), 600);
            EXPECT_EQ(shownName(section), QString::fromUtf8(c.shown)) << c.mid << " redesign " << redesign;
        }
    }
}

TEST_F(ModuleSectionTest, TheCrashWarningIsFoundUnderTheIdWithoutItsLowerCasePrefix) {
    ModuleVM vm = module(QStringLiteral("ivra-AB12"));
    // Has to run before the hub is registered below: it shows that the lookup copes with an empty
    // registry.
    EXPECT_EQ(ModuleSectionV::_crashWarningFor(vm), std::nullopt) << "no hub, no warning";

    WsHub& hub = Registry::put(std::make_unique<WsHub>());
    CoredumpWarning warning;
    warning.crashAt = clock_.now() - 1h;
    warning.status = QStringLiteral("new");
    warning.valid = true;
    WsListEntry entry;
    // The hub lists the module without the prefix, which is why the section must strip it from its
    // own id before looking.
    entry.mid = QStringLiteral("AB12");
    entry.show = true;
    entry.coredumpWarning = warning;
    hub.testing_putDevice(entry);

    struct Case {
        const char* mid;
        bool found;
    };
    // "ivra-AB12" becomes "AB12" and is found, and "AB12" is found as it stands. "IVRA-AB12" keeps
    // its upper-case prefix and so matches nothing; "ivra-CD34" is stripped, but the hub has no
    // entry for CD34.
    for (const Case& c : {Case{"ivra-AB12", true}, Case{"AB12", true}, Case{"IVRA-AB12", false}, Case{"ivra-CD34", false}}) {
        vm.mid = QString::fromLatin1(c.mid);
        EXPECT_EQ(ModuleSectionV::_crashWarningFor(vm).has_value(), c.found) << c.mid;
        auto* section = show(new ModuleSectionV(vm, false), 600);
        auto* badge = section->findChild<DevCrashBadge*>();
        // The badge is built whether or not there is a warning, so its presence proves nothing;
        // what it holds is compared next.
        ASSERT_TRUE(badge) << c.mid;
        EXPECT_EQ(badge->warning().has_value(), c.found) << c.mid;
    }
}

TEST_F(ModuleSectionTest, GroupedOutputsAreLeftOutAndAnEmptyRedesignedBodySaysNoData) {
    ModuleVM vm = module();
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump")), output(1, QStringLiteral("Valve"))};
    // Both outputs are in the group, which leaves none for the section's own grid: neither the
    // grid nor its label is built.
    vm.groups = QList<GroupM>{groupOf({0, 1})};
    for (bool redesign : {false, true}) {
        auto* section = show(new ModuleSectionV(vm, redesign), 600);
        EXPECT_FALSE(section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"))) << "redesign " << redesign;
        EXPECT_FALSE(section->findChild<QWidget*>(QStringLiteral("sectionOutputsLabel"))) << "redesign " << redesign;
    }
    // The module does have outputs, but a group does not count as content here, so the redesigned
    // body still says it has none.
    auto* empty = show(new ModuleSectionV(vm, true), 600);
    auto* noData = empty->findChild<QLabel*>(QStringLiteral("sectionNoData"));
    ASSERT_TRUE(noData);
    EXPECT_EQ(noData->text(), QStringLiteral("No data"));
    EXPECT_TRUE(noData->font().italic());
    EXPECT_FALSE(show(new ModuleSectionV(vm, false), 600)->findChild<QLabel*>(QStringLiteral("sectionNoData")))
        << "the classic form has no such line";

    // One output leaves its group: it alone gets a tile, keyed by module and output.
    vm.groups = QList<GroupM>{groupOf({0})};
    for (bool redesign : {false, true}) {
        auto* section = show(new ModuleSectionV(vm, redesign), 600);
        auto* grid = section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"));
        ASSERT_TRUE(grid) << "redesign " << redesign;
        ASSERT_EQ(grid->tiles().size(), 1);
        // The last part is the output's id and not its place in the grid: output 1 is the first
        // tile here.
        EXPECT_EQ(grid->tiles().first()->objectName(), QStringLiteral("out-M1-1"));
        EXPECT_FALSE(section->findChild<QLabel*>(QStringLiteral("sectionNoData")));
    }

    // A security capability alone also counts as something to show.
    ModuleVM security = module(QStringLiteral("S1"));
    security.security_system_enabled = 1;
    auto* guarded = show(new ModuleSectionV(security, true), 600);
    EXPECT_TRUE(guarded->findChild<WSS_ON_OFF*>());
    EXPECT_FALSE(guarded->findChild<QLabel*>(QStringLiteral("sectionNoData")));
}

TEST_F(ModuleSectionTest, AnUnreachableBodyTakesNoTapWhileTheHeaderAndTheBannerStillReact) {
    // The hub is registered but has neither a cloud status nor a local client for R1, so the
    // module starts out unreachable.
    WsHub& hub = Registry::put(std::make_unique<WsHub>());
    ModuleVM vm = outdated(module(QStringLiteral("R1")));
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump"))};
    vm.security_system_enabled = 1;  // the arm and disarm buttons take focus
    auto* section = show(new ModuleSectionV(vm, true), 700);
    EXPECT_FALSE(section->reachable());
    // This is the opacity the body is heading for, so the check need not wait for a fade to end.
    EXPECT_DOUBLE_EQ(section->bodyOpacityTarget(), 0.46);
    EXPECT_FALSE(section->findChild<QWidget*>(QStringLiteral("sectionDivider"))->isVisible());

    auto* tile = section->findChild<RedesignedOutputTile*>(QStringLiteral("out-R1-0"));
    ASSERT_TRUE(tile);
    // The click is sent to the tile's inner face, the part that would take a tap if the body were
    // live.
    QWidget* face = tile->veil()->child();
    QTest::mouseClick(face, Qt::LeftButton, {}, face->rect().center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(tile->isBusy()) << "the tap never reached the tile";
    auto* body = section->findChild<QWidget*>(QStringLiteral("sectionBody"));
    // Counts the controls that were checked, as a loop that found none would pass without testing
    // anything.
    int focusable = 0;
    for (QWidget* control : body->findChildren<QWidget*>()) {
        if (control->focusPolicy() == Qt::NoFocus) continue;
        ++focusable;
        // isEnabledTo leaves the body itself out of account, so the controls must be disabled by
        // themselves or by a parent that lies below the body.
        EXPECT_FALSE(control->isEnabledTo(body)) << "keys reach " << control->metaObject()->className();
    }
    EXPECT_GT(focusable, 0);
    EXPECT_FALSE(tile->isEnabledTo(body));

    // The header is not part of the disabled body, so a tap on it still opens the module.
    auto* header = section->findChild<AppCard*>(QStringLiteral("sectionHeader"));
    QTest::mouseClick(header, Qt::LeftButton, {}, header->rect().center());
    ASSERT_TRUE(waitFor([this] { return opened_.size() == 1; }));
    EXPECT_EQ(opened_.first(), QStringLiteral("R1"));
    EXPECT_TRUE(ModuleSectionV::_tapPos.has_value()) << "the tap-down is kept for the menu";

    auto* banner = section->findChild<NotificationCard*>(QStringLiteral("sectionUpdateBanner"));
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->text(), QStringLiteral("Update device software"));
    auto* bannerCard = banner->findChild<AppCard*>();
    QTest::mouseClick(bannerCard, Qt::LeftButton, {}, bannerCard->rect().center());
    ASSERT_TRUE(waitFor([this] { return dialogFrame() != nullptr; })) << "the banner reacts while the body does not";
    auto* info = dialogFrame()->findChild<InfoDialog*>();
    ASSERT_TRUE(info);
    // Closed before the link comes up, so that the second half starts without a dialog over the
    // section.
    QTest::mouseClick(info->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dialogFrame() == nullptr; }));

    // The module's local link comes up: the body is live again, without a new view model.
    hub.testing_putLocalClient(QStringLiteral("R1"), QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, true);
    // The client is put in place first and the change announced after it, so that the section
    // finds the link connected when it asks.
    hub._publishLocalConnectivityIfChanged(QStringLiteral("R1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(section->reachable());
    EXPECT_DOUBLE_EQ(section->bodyOpacityTarget(), 1.0);
    EXPECT_TRUE(section->findChild<QWidget*>(QStringLiteral("sectionDivider"))->isVisible());
    EXPECT_TRUE(tile->isEnabledTo(body));
    // Asks the window which widget lies at the face's centre, as a real pointer would. A click
    // sent straight to the face would not notice something lying over it. A child of the face
    // counts as a hit too.
    const QPoint centre = face->mapTo(window_.get(), face->rect().center());
    QWidget* hit = window_->childAt(centre);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == face || face->isAncestorOf(hit)) << hit->objectName().toStdString();
}

TEST_F(ModuleSectionTest, TheDetailsButtonNeedsAWideSectionAndMovesToItsOwnLineWithLargeText) {
    struct Case {
        int width;
        double scaler;
        const char* place;  // "none", "row", "line"
    };
    // The widths stand on both sides of the 720 threshold. At 720 a text scale of 1.25 still
    // leaves the button in the header's row and 1.3 moves it below; at 719 there is no button,
    // however large the text.
    for (const Case& c : {Case{719, 1.0, "none"}, Case{720, 1.0, "row"}, Case{720, 1.25, "row"}, Case{720, 1.3, "line"},
                          Case{719, 1.3, "none"}}) {
        // The scale is global to the layout and is set before the section is built.
        DeviceControlLayout::setTextScaler(c.scaler);
        auto* section = new ModuleSectionV(module(), false);
        show(section, c.width);
        // Without this a margin around the section could push it below the threshold, and the case
        // would test another width than it names.
        ASSERT_EQ(section->width(), c.width);
        auto* button = section->findChild<AppButton*>(QStringLiteral("module-open-details"));
        const QString place = QString::fromLatin1(c.place);
        const std::string label = std::to_string(c.width) + " @" + std::to_string(c.scaler);
        if (place == "none") {
            // Kept for a wider window, not shown in this one.
            EXPECT_TRUE(!button || !button->isVisible()) << label;
            continue;
        }
        ASSERT_TRUE(button) << label;
        EXPECT_EQ(button->text(), QStringLiteral("Open device details"));
        auto* header = section->findChild<AppCard*>(QStringLiteral("sectionHeader"));
        // Both edges are brought into the section's coordinates. The header's height is the first
        // row below it, so a button that touches it from below has an equal value and counts as a
        // line of its own.
        const int headerBottom = header->mapTo(section, QPoint(0, header->height())).y();
        const int buttonTop = button->mapTo(section, QPoint(0, 0)).y();
        if (place == "row") {
            EXPECT_LT(buttonTop, headerBottom) << label;
        } else {
            EXPECT_GE(buttonTop, headerBottom) << label;
        }
    }
    // The button opens the module, as the name does.
    DeviceControlLayout::setTextScaler(1);
    auto* section = show(new ModuleSectionV(module(QStringLiteral("W1")), false), 900);
    QTest::mouseClick(section->findChild<AppButton*>(QStringLiteral("module-open-details")), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return opened_ == QStringList{QStringLiteral("W1")}; }));
}

TEST_F(ModuleSectionTest, TheClassicGridFollowsTheWidthAndTheTextScale) {
    ModuleVM vm = module();
    QList<ModuleDOut> outputs;
    // Seven outputs fill more than one row even at the widest case of four columns, so there is a
    // second row to measure.
    for (int i = 0; i < 7; ++i) outputs.append(output(i, QStringLiteral("Out %1").arg(i)));
    vm.douts = outputs;
    struct Case {
        int width;
        double scaler;
        // Columns with w as the section's width: 400 / 210 gives 1, raised to 2, and 719 / 210
        // gives 3. At 720, 734 / 254 gives 2, and at 1100, 1114 / 254 gives 4; with a scale of 1.5
        // the divisor grows to 374 and 1114 / 374 gives 2.
        int columns, height, gap;
    };
    // Narrow: floor(w / 210) within 2..6, 76 high, 10 apart. Wide: floor((w + 14) / (240 s + 14)) within 2..4.
    for (const Case& c : {Case{400, 1, 2, 76, 10}, Case{719, 1, 3, 76, 10}, Case{720, 1, 2, 96, 14}, Case{1100, 1, 4, 96, 14},
                          Case{1100, 1.5, 2, 120, 14}}) {
        DeviceControlLayout::setTextScaler(c.scaler);
        auto* section = show(new ModuleSectionV(vm, false), c.width);
        auto* grid = section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"));
        ASSERT_TRUE(grid) << c.width;
        const std::string label = std::to_string(c.width) + " @" + std::to_string(c.scaler);
        EXPECT_EQ(grid->columnsFor(grid->width()), c.columns) << label;
        const QRect first = grid->tiles()[0]->geometry();
        // The tile whose index equals the column count is the first of the second row, straight
        // below tile 0.
        const QRect below = grid->tiles()[c.columns]->geometry();
        EXPECT_EQ(first.height(), c.height) << label;
        // QRect::bottom() is the last row inside the tile, hence the 1: a tile at 0 that is 76
        // high ends at 75, and with the next at 86 the gap is 86 - 75 - 1 = 10.
        EXPECT_EQ(below.top() - first.bottom() - 1, c.gap) << label;
        EXPECT_EQ(below.left(), first.left()) << label;
    }
}

TEST_F(ModuleSectionTest, TheUpdateBannerOpensTheUpdateScreenOnlyOverTheLocalLink) {
    // The cloud socket is up, so the first module counts as reachable and the dialog comes from
    // the missing local link alone.
    Registry::put(std::make_unique<WsHub>()).testing_setStatus(WSReconnectStatus::connected);
    // Reached over the cloud only: the information dialog, and no update screen.
    auto* remote = show(new ModuleSectionV(cloudOnly(outdated(module(QStringLiteral("U1")))), false), 700);
    remote->findChild<NotificationCard*>(QStringLiteral("sectionUpdateBanner"))->tap();
    ASSERT_TRUE(waitFor([this] { return dialogFrame() != nullptr; }));
    auto* info = dialogFrame()->findChild<InfoDialog*>();
    ASSERT_TRUE(info);
    auto* message = info->findChild<QLabel*>(QStringLiteral("dialogMessage"));
    ASSERT_TRUE(message);
    // The expected text has a non-breaking hyphen in "Wi‑Fi"; typed with a plain one it would not
    // match.
    EXPECT_EQ(message->text(), QStringLiteral("To update, you must be connected to the device local Wi‑Fi network."));
    EXPECT_NE(topPage(), QStringLiteral("ModuleUpdateV"));
    // The dialog has to be gone before the local case, which checks that none is open.
    QTest::mouseClick(info->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return dialogFrame() == nullptr; }));

    ModuleVM local = outdated(module(QStringLiteral("U2")));
    local.localStatus = WSReconnectStatus::connected;
    auto* near = show(new ModuleSectionV(local, true), 700);
    near->findChild<NotificationCard*>(QStringLiteral("sectionUpdateBanner"))->tap();
    ASSERT_TRUE(waitFor([this] { return topPage() == QStringLiteral("ModuleUpdateV"); }));
    EXPECT_EQ(dialogFrame(), nullptr);

    // Up to date, or a model that is not updated from the app: no banner.
    ModuleVM current = local;
    current.v = QStringLiteral("4.10+1");
    EXPECT_FALSE(show(new ModuleSectionV(current, false), 700)->findChild<NotificationCard*>());
    ModuleVM otherModel = local;
    otherModel.type = ModuleType::RN3;
    EXPECT_FALSE(show(new ModuleSectionV(otherModel, false), 700)->findChild<NotificationCard*>());
}

TEST_F(ModuleSectionTest, ATapOpensTheModuleAndTheHeaderMenuOpensAtTheTapDown) {
    // The classic section: a tap on its name or on a free spot of the column opens the module.
    auto* section = show(new ModuleSectionV(module(QStringLiteral("T1")), false), 600);
    auto* header = section->findChild<AppCard*>(QStringLiteral("sectionHeader"));
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(10, header->height() / 2));
    ASSERT_TRUE(waitFor([this] { return opened_.size() == 1; }));
    // Near the top edge and in the middle, away from the name: the section itself takes this tap.
    QTest::mouseClick(section, Qt::LeftButton, {}, QPoint(section->width() / 2, 4));
    ASSERT_TRUE(waitFor([this] { return opened_.size() == 2; }));
    EXPECT_EQ(opened_, (QStringList{QStringLiteral("T1"), QStringLiteral("T1")}));

    // Long press: the menu at the last tap-down, in the fixed order; "Locations" opens the assignment.
    QTest::mousePress(header, Qt::LeftButton, {}, QPoint(30, 8));
    // A full click and not a press alone, so it opens the module a third time; what matters for
    // the menu is the position the press leaves behind.
    QTest::mouseRelease(header, Qt::LeftButton, {}, QPoint(30, 8));
    ASSERT_TRUE(waitFor([this] { return opened_.size() == 3; }));
    // The position is kept in window coordinates, so the header's own point is mapped before it is
    // compared.
    ASSERT_EQ(ModuleSectionV::_tapPos, header->mapTo(section->window(), QPoint(30, 8)));
    // Called directly, which spares the test holding the button down; the menu uses the position
    // kept from the click above.
    section->_onHeaderLongPress();
    ASSERT_TRUE(waitFor([] { return openMenu() != nullptr; }));
    QMenu* menu = openMenu();
    QStringList labels;
    for (QAction* action : menu->actions()) labels.append(action->text());
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Settings"), QStringLiteral("Locations"), QStringLiteral("Hide"), QStringLiteral("Remove")}));
    choose(menu, QStringLiteral("Locations"));
    // Looks the sheet up afresh on every call, since the dialog comes and goes while the test
    // waits. With no dialog, or with another card in it, the result is null.
    const auto sheet = [this] { return dialogFrame() ? qobject_cast<_HomeLocationAssignmentSheet*>(dialogFrame()->card()) : nullptr; };
    ASSERT_TRUE(waitFor([&] { return sheet() != nullptr; }));
    dialogFrame()->dismiss();
    ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));

    // Dismissing the menu does nothing.
    section->_onHeaderLongPress();
    ASSERT_TRUE(waitFor([] { return openMenu() != nullptr; }));
    openMenu()->hide();
    // Gives a late reaction time to arrive, as the checks below are about something that must not
    // happen.
    QTest::qWait(20);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(opened_.size(), 3);
}

// A packet hands the section a new view model: the tiles it has show the new values and keep the
// keyboard focus; only a new row (here a third output) builds the content again.
TEST_F(ModuleSectionTest, APushUpdatesTheTilesInPlaceKeepingFocusAndANewRowRebuilds) {
    // Reached over its local link, so that the redesigned body takes focus.
    WsHub& hub = Registry::put(std::make_unique<WsHub>());
    // Put in place before the section is built, so the redesigned body is live from the start and
    // its tile can take the focus.
    hub.testing_putLocalClient(QStringLiteral("P1"), QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, true);
    ModuleVM vm = module(QStringLiteral("P1"));
    vm.douts = QList<ModuleDOut>{output(0, QStringLiteral("Pump")), output(1, QStringLiteral("Valve"))};
    vm.security_system_enabled = 1;
    vm.ssState = SSState::off;
    for (bool redesign : {false, true}) {
        SCOPED_TRACE(redesign ? "redesigned" : "classic");
        auto* section = show(new ModuleSectionV(vm, redesign), 900);
        auto* grid = section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"));
        auto* security = section->findChild<WSS_ON_OFF*>();
        ASSERT_TRUE(grid && security);
        const QList<QWidget*> tiles = grid->tiles();
        ASSERT_EQ(tiles.size(), 2);
        // The forms differ in what takes the focus: the redesigned tile does so itself, while in
        // the classic form it is the card inside the tile.
        QWidget* focusTarget = redesign ? tiles.at(1) : static_cast<QWidget*>(DeviceCard::of(tiles.at(1))->card());
        focusTarget->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(section->window()->focusWidget(), focusTarget);

        // A copy with the same rows and other values. Changing it leaves `vm` as it was, so the
        // second form starts from the same data as the first.
        ModuleVM pushed = vm;
        (*pushed.douts)[1].state = 1;
        (*pushed.douts)[1].name = QStringLiteral("Drip line");
        (*pushed.douts)[0].stateUnknown = true;
        pushed.ssState = SSState::away;
        section->setModule(pushed, redesign);
        QCoreApplication::processEvents();
        // Compares the widgets' addresses and not what they show, so tiles built again with equal
        // content would fail.
        EXPECT_EQ(grid->tiles(), tiles) << "the same tiles";
        EXPECT_EQ(section->findChild<WSS_ON_OFF*>(), security) << "the same security control";
        EXPECT_EQ(section->window()->focusWidget(), focusTarget) << "the focus stays on the tile";
        EXPECT_TRUE(security->choice(SSState::away)->property("selected").toBool());
        if (redesign) {
            // The cast relies on the form: redesigned grids hold this tile type, while the classic
            // ones are reached through DeviceCard::of or as IoStateUnknown.
            auto* tile = static_cast<RedesignedOutputTile*>(tiles.at(1));
            EXPECT_EQ(tile->_displayLabel(), QStringLiteral("Drip line"));
            EXPECT_EQ(tile->stateText(), QStringLiteral("On"));
            EXPECT_TRUE(static_cast<RedesignedOutputTile*>(tiles.at(0))->veil()->isUnknown());
        } else {
            DeviceCard* card = DeviceCard::of(tiles.at(1));
            EXPECT_EQ(card->title(), QStringLiteral("Drip line"));
            EXPECT_EQ(card->stateText(), QStringLiteral("On"));
            EXPECT_TRUE(card->isOn());
            EXPECT_TRUE(static_cast<IoStateUnknown*>(tiles.at(0))->isUnknown());
        }

        // A locked output takes no taps: its tile is built again, as is the rest of the content.
        ModuleVM locked = pushed;
        (*locked.douts)[0].locked = 1;
        section->setModule(locked, redesign);
        // Widgets given to deleteLater() are not reliably gone after a plain processEvents().
        // Deleting them here keeps findChild from returning the old grid in place of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* rebuilt = section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"));
        ASSERT_TRUE(rebuilt);
        EXPECT_NE(rebuilt->tiles().first(), tiles.first());

        // A third output is a new row.
        ModuleVM grown = locked;
        // Built on the locked module, so the number of outputs is the one thing that changes in
        // this step.
        grown.douts->append(output(2, QStringLiteral("Lights")));
        section->setModule(grown, redesign);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        auto* regrown = section->findChild<SectionGrid*>(QStringLiteral("sectionOutputs"));
        ASSERT_TRUE(regrown);
        EXPECT_EQ(regrown->tiles().size(), 3);
        EXPECT_EQ(regrown->tiles().at(2)->objectName(), QStringLiteral("out-P1-2"));
    }
}

}  // namespace detail_module_section_test
