// The dashboard's page against its stored record: the order and visibility of the sections, the
// header at both sides of 720 px, the sections sheet (also from the keyboard), favourites, rooms and
// their sheets and dialog, and the saves: applied to the record as stored, and a refused write shown.

#include "dashboard_world.h"

#include "l10n/app_localizations.h"
#include "platform/memory_trim.h"
#include "views/dashboard/dashboard_cards.h"
#include "views/dashboard/dashboard_sections.h"
#include "views/home/lazy_home_body.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace detail_dashboard_view_test {

using namespace dashboard_world;

class DashboardViewTest : public DashboardWorld {
protected:
    // One plain module with two outputs, so that favourites, rooms and home control have items.
    QList<ModuleVM> plainModules() {
        StoredModule m{QStringLiteral("P1"), QStringLiteral("Porch")};
        m.douts = Json::array({item(0, "Lamp"), item(1, "Fan")});
        store(m);
        return modules();
    }
    static QStringList menuEntries(QWidget* header) {
        QStringList entries;
        auto* more = header->findChild<QToolButton*>(QStringLiteral("dashboardMenuButton"));
        for (QAction* action : more->menu()->actions()) entries.append(action->text());
        return entries;
    }
    // Opens the room-name dialog's answer: `text` typed and saved, or cancelled when none.
    void answerRoomName(std::optional<QString> text) {
        ASSERT_TRUE(waitUntil([this] { return sheet<_RoomNameDialog>() != nullptr; }, 5s));
        _RoomNameDialog* dialog = sheet<_RoomNameDialog>();
        if (!text) {
            QTest::keyClick(dialog->field(), Qt::Key_Escape);
            return;
        }
        dialog->field()->setText(*text);
        QTest::keyClick(dialog->field(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

TEST_F(DashboardViewTest, SectionsFollowTheStoredOrderAndStayHiddenWhenTheyFill) {
    const QList<ModuleVM> modules = plainModules();
    struct Case {
        Json order;
        QStringList shown;
    };
    // The one module is unreachable (an alert), has home control, no purpose card and no rooms.
    const Case cases[] = {
        {Json::array({"rooms", "controls"}), {"controls", "alerts", "favorites", "allModules"}},
        {Json::array({"allModules"}), {"allModules", "alerts", "favorites", "controls"}},
        {Json::array({"bogus", "favorites", "alerts"}), {"favorites", "alerts", "controls", "allModules"}},
    };
    for (const Case& c : cases) {
        writePrefs(Json::object({{"sectionOrder", c.order}}));
        open(modules);
        EXPECT_EQ(dashboard_->shownSectionKeys(), c.shown) << printJson(c.order).toStdString();
        EXPECT_EQ(dashboard_->prefs().sectionOrder.size(), 8);
    }

    // Every section hidden: the header alone.
    writePrefs(Json::object({{"hiddenSections", Json(DashboardPrefs::defaultSectionOrder())}}));
    open(modules);
    EXPECT_TRUE(dashboard_->shownSectionKeys().isEmpty());
    EXPECT_TRUE(dashboard_->header()->isVisible());

    // A hidden section that gets content stays hidden; a shown one appears when it fills.
    writePrefs(Json::object({{"hiddenSections", Json::array({"rooms"})}}));
    open(modules);
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("rooms")));
    runTask(dashboard_->_savePrefs([](const DashboardPrefs& p) { return DashboardChanges::addRoom(p, QStringLiteral("1"), QStringLiteral("Kitchen")); }), 5s);
    settleTiles();
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("rooms")));
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("security")));
    StoredModule alarm{QStringLiteral("A1"), QStringLiteral("Alarm box")};
    store(alarm);
    setModules(this->modules());
    EXPECT_TRUE(dashboard_->shownSectionKeys().contains(QStringLiteral("security"))) << "an alarm name gives the security purpose";
}

TEST_F(DashboardViewTest, WithoutModulesTheTopCardsOrTheNoDeviceCardShow) {
    open({});
    EXPECT_NE(dashboard_->noDeviceCard(), nullptr);
    EXPECT_TRUE(dashboard_->noDeviceCard()->isVisible());

    const HomeBodyPart card{QStringLiteral("invites"), [] { return new QLabel(QStringLiteral("invites")); }, {}};
    open({}, 1000, 900, {card});
    EXPECT_TRUE(dashboard_->noDeviceCard() == nullptr || !dashboard_->noDeviceCard()->isVisible());
    EXPECT_EQ(dashboard_->shownSectionKeys(), QStringList({"favorites", "allModules"}));
    EXPECT_NE(dashboard_->sectionWidget(QStringLiteral("allModules"))->findChild<_EmptyHintCard*>(), nullptr);
}

TEST_F(DashboardViewTest, TheHeaderOffersAddBesideTheMenuFrom720) {
    const QList<ModuleVM> modules = plainModules();
    open(modules, 719);
    EXPECT_EQ(dashboard_->header()->findChild<QWidget*>(QStringLiteral("dashboardAddButton")), nullptr);
    EXPECT_EQ(menuEntries(dashboard_->header()), QStringList({"Add item", "Manage sections"}));
    EXPECT_EQ(section<QWidget>(QStringLiteral("favorites"))->findChild<QToolButton*>(QStringLiteral("dashboardSectionAction")), nullptr);

    host_->resize(720, 900);
    settle(30ms);
    ASSERT_NE(dashboard_->header()->findChild<QWidget*>(QStringLiteral("dashboardAddButton")), nullptr);
    EXPECT_EQ(menuEntries(dashboard_->header()), QStringList({"Manage sections"}));
    EXPECT_NE(section<QWidget>(QStringLiteral("favorites"))->findChild<QToolButton*>(QStringLiteral("dashboardSectionAction")), nullptr);

    // Another language words the same sections in it, in the same order.
    const QStringList shown = dashboard_->shownSectionKeys();
    QList<std::pair<QPointer<QWidget>, std::string>> before;
    for (QWidget* w : dashboard_->findChildren<QWidget*>())
        before.append({w, std::string(w->metaObject()->className()) + " " + w->objectName().toStdString()});
    installAppLanguage(QStringLiteral("de"));
    settle(30ms);
    EXPECT_EQ(dashboard_->shownSectionKeys(), shown);
    EXPECT_EQ(menuEntries(dashboard_->header()), QStringList({"Bereiche verwalten"}));
    for (const auto& [w, what] : before) EXPECT_TRUE(w) << "the page keeps its widgets: " << what;
    QStringList titles;
    for (const QString& key : shown)
        if (auto* title = section<QWidget>(key)->findChild<ElidedLabel*>(QStringLiteral("dashboardSectionTitle"))) titles.append(title->text());
    QStringList expected;
    for (const QString& key : shown) expected.append(HomeDashboardV::_sectionLabel(key));
    EXPECT_EQ(titles, expected);
}

// The header, the cards and the section headings keep the page's gutter from both edges (the drawer
// beside the page, the window's edge), in either reading direction, at the window's two widths.
TEST_F(DashboardViewTest, TheContentKeepsThePageGutterFromBothEdges) {
    const QList<ModuleVM> modules = plainModules();
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        for (const int width : {480, 1280}) {
            SCOPED_TRACE(std::to_string(width));
            open(modules, width);
            host_->setLayoutDirection(direction);
            settle(30ms);
            const double gutter = LazyHomeBody::gutterFor(dashboard_->width());
            QList<QWidget*> shown{dashboard_->header()};
            for (_DashboardSection* section : dashboard_->findChildren<_DashboardSection*>())
                if (section->isVisible()) shown.append(section);
            ASSERT_GT(shown.size(), 1);
            for (QWidget* widget : shown) {
                const QRect place(widget->mapTo(dashboard_, QPoint(0, 0)), widget->size());
                EXPECT_GE(place.left(), gutter) << widget->metaObject()->className();
                EXPECT_LE(place.right(), dashboard_->width() - 1 - gutter) << widget->metaObject()->className();
            }
        }
    }
}

TEST_F(DashboardViewTest, TheSectionsSheetSavesEachMoveAndTick) {
    const QList<ModuleVM> modules = plainModules();
    open(modules);
    detach(dashboard_->_showSectionsSheet(), "test");
    ASSERT_TRUE(waitUntil([this] { return sheet<_SectionsSheet>() != nullptr; }, 5s));
    _SectionsSheet* s = sheet<_SectionsSheet>();
    ASSERT_EQ(s->tiles().size(), 8);
    EXPECT_FALSE(s->tiles().first()->up()->isEnabled());
    EXPECT_TRUE(s->tiles().first()->down()->isEnabled());
    EXPECT_FALSE(s->tiles().last()->down()->isEnabled());
    EXPECT_TRUE(s->tiles().last()->up()->isEnabled());

    // "alerts" down twice, from the keyboard: saved after each press, and the focus stays on its button.
    s->tile(QStringLiteral("alerts"))->down()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().sectionOrder.indexOf(QStringLiteral("alerts")) == 1; }, 5s));
    EXPECT_EQ(prefsOnDisk()["sectionOrder"][1], "alerts");
    ASSERT_EQ(QApplication::focusWidget(), s->tile(QStringLiteral("alerts"))->down());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().sectionOrder.indexOf(QStringLiteral("alerts")) == 2; }, 5s));
    EXPECT_EQ(s->tiles()[2]->key(), QStringLiteral("alerts"));
    EXPECT_EQ(dashboard_->shownSectionKeys().indexOf(QStringLiteral("alerts")), 1) << "the page behind follows (no rooms section)";

    // Unticking hides and saves; unticking a hidden key again does not add it twice; ticking shows it.
    s->tile(QStringLiteral("favorites"))->tick()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().hiddenSections == QStringList({"favorites"}); }, 5s));
    settleTiles();
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("favorites")));
    runTask(dashboard_->_savePrefs([](const DashboardPrefs& p) { return DashboardChanges::setHidden(p, QStringLiteral("favorites"), true); }), 5s);
    EXPECT_EQ(storedPrefs().hiddenSections, QStringList({"favorites"}));
    s->tile(QStringLiteral("favorites"))->tick()->click();
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().hiddenSections.isEmpty(); }, 5s));
    EXPECT_GE(refreshes_, 4) << "the home refreshes after every save";

    // The sheet takes 65 % of the window's height, also after the window changes.
    EXPECT_NEAR(s->height(), 0.65 * host_->height(), 2);
    host_->resize(host_->width(), 700);
    settle(30ms);
    EXPECT_NEAR(s->height(), 0.65 * 700, 2);

    // Escape closes the sheet.
    QTest::keyClick(s, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([this] { return sheet<_SectionsSheet>() == nullptr; }, 5s));
}

TEST_F(DashboardViewTest, AFavouriteToggledTwiceEndsLast) {
    const QList<ModuleVM> modules = plainModules();
    writePrefs(Json::object({{"favorites", Json::array({Json::object({{"type", "output"}, {"mid", "P1"}, {"id", 0}}),
                                                        Json::object({{"type", "output"}, {"mid", "P1"}, {"id", 1}}),
                                                        Json::object({{"type", "module"}, {"mid", "gone"}})})}}));
    open(modules);
    EXPECT_EQ(titles(tilesOf(QStringLiteral("favorites"))), QStringList({"Lamp", "Fan"})) << "an unresolved favourite is left out";
    const DashboardItemRef lamp{QStringLiteral("output"), QStringLiteral("P1"), 0, std::nullopt};
    runTask(dashboard_->_toggleFavorite(lamp), 5s);
    settleTiles();
    EXPECT_EQ(titles(tilesOf(QStringLiteral("favorites"))), QStringList({"Fan"}));
    runTask(dashboard_->_toggleFavorite(lamp), 5s);
    settleTiles();
    EXPECT_EQ(titles(tilesOf(QStringLiteral("favorites"))), QStringList({"Fan", "Lamp"}));
    QStringList stored;
    for (const DashboardItemRef& r : storedPrefs().favorites) stored.append(r.key());
    EXPECT_EQ(stored, QStringList({"output|P1|1|", "module|gone||", "output|P1|0|"})) << "the unresolved one stays stored";

    // With no favourite resolving, the hint's tap opens the add-item sheet.
    writePrefs(Json::object({{"favorites", Json::array({Json::object({{"type", "module"}, {"mid", "gone"}})})}}));
    open(modules);
    auto* hint = section<QWidget>(QStringLiteral("favorites"))->findChild<_EmptyHintCard*>();
    ASSERT_TRUE(hint && hint->isVisible());
    EXPECT_EQ(hint->title(), QStringLiteral("No favorites yet"));
    click(hint->card());
    ASSERT_TRUE(waitUntil([this] { return sheet<_AddItemSheet>() != nullptr; }, 5s));
    _AddItemSheet* add = sheet<_AddItemSheet>();
    EXPECT_EQ(add->builtRows(), 3) << "the module and its two outputs";
    click(add->row(1)->findChild<QToolButton*>(QStringLiteral("dashboardRowStar")));
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().favorites.size() == 2; }, 5s));
    EXPECT_NE(sheet<_AddItemSheet>(), nullptr) << "the sheet stays open";
    EXPECT_EQ(add->row(1)->findChild<QToolButton*>(QStringLiteral("dashboardRowStar"))->toolTip(), QStringLiteral("Remove favorite"));
}

TEST_F(DashboardViewTest, RoomsTakeTrimmedNamesAndRefuseBlankOnes) {
    const QList<ModuleVM> modules = plainModules();
    HomeDashboardV::setRoomIdSource([] { return QStringLiteral("1700000000000"); });
    open(modules, 719);
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("rooms")));
    const DashboardItemRef fan{QStringLiteral("output"), QStringLiteral("P1"), 1, std::nullopt};

    // "Add to room" with no room asks for a first room; the picker then lists it and only a tap puts
    // the item in.
    detach(dashboard_->_showItemMenu(fan), "test");
    ASSERT_TRUE(waitUntil([this] { return sheet<_ChoiceSheet>() != nullptr; }, 5s));
    EXPECT_EQ(sheet<_ChoiceSheet>()->values(), QStringList({"favorite", "room", "open"})) << "no room, so no removal";
    click(sheet<_ChoiceSheet>()->choice(QStringLiteral("room")));
    answerRoomName(QStringLiteral("  Kitchen  "));
    ASSERT_TRUE(waitUntil([this] { return sheet<_ChoiceSheet>() != nullptr; }, 5s));
    ASSERT_EQ(storedPrefs().rooms.size(), 1);
    EXPECT_EQ(storedPrefs().rooms.first().name, QStringLiteral("Kitchen"));
    EXPECT_EQ(storedPrefs().rooms.first().id, QStringLiteral("1700000000000"));
    EXPECT_TRUE(storedPrefs().rooms.first().items.isEmpty());
    EXPECT_EQ(sheet<_ChoiceSheet>()->values(), QStringList({"+add", "room:1700000000000"}));
    click(sheet<_ChoiceSheet>()->choice(QStringLiteral("room:1700000000000")));
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().rooms.first().items.size() == 1; }, 5s));
    settleTiles();
    EXPECT_EQ(dashboard_->shownSectionKeys().indexOf(QStringLiteral("rooms")), 2);
    EXPECT_EQ(section<QWidget>(QStringLiteral("rooms"))->findChild<QToolButton*>(QStringLiteral("dashboardSectionAction")), nullptr)
        << "no Room button below 720";
    auto* panel = section<QWidget>(QStringLiteral("rooms"))->findChild<_RoomPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(titles(tilesOf(QStringLiteral("rooms"))), QStringList({"Fan"}));

    // Adding it again leaves the room as it was (and writes it).
    runTask(dashboard_->_addItemToRoom(QStringLiteral("1700000000000"), fan), 5s);
    EXPECT_EQ(storedPrefs().rooms.first().items.size(), 1);

    // Blank names neither create nor rename.
    detach(dashboard_->_addRoom(), "test");
    answerRoomName(QStringLiteral("   "));
    detach(dashboard_->_renameRoom(storedPrefs().rooms.first()), "test");
    ASSERT_TRUE(waitUntil([this] { return sheet<_RoomNameDialog>() != nullptr; }, 5s));
    EXPECT_EQ(sheet<_RoomNameDialog>()->title(), QStringLiteral("Rename room"));
    EXPECT_EQ(sheet<_RoomNameDialog>()->field()->text(), QStringLiteral("Kitchen"));
    answerRoomName(QString());
    settle(30ms);
    ASSERT_EQ(storedPrefs().rooms.size(), 1);
    EXPECT_EQ(storedPrefs().rooms.first().name, QStringLiteral("Kitchen"));

    // Inside a room the menu offers "Remove from this room", which takes it out of that room alone.
    tilesOf(QStringLiteral("rooms")).first()->longPress();
    ASSERT_TRUE(waitUntil([this] { return sheet<_ChoiceSheet>() != nullptr; }, 5s));
    EXPECT_EQ(sheet<_ChoiceSheet>()->values(), QStringList({"favorite", "room", "removeFromRoom", "open"}));
    click(sheet<_ChoiceSheet>()->choice(QStringLiteral("removeFromRoom")));
    ASSERT_TRUE(waitUntil([this] { return storedPrefs().rooms.first().items.isEmpty(); }, 5s));
    settleTiles();
    EXPECT_TRUE(panel->emptyHint()->isVisible());

    // Deleting the room asks first; its items stay favourites. Only "Delete" deletes.
    runTask(dashboard_->_addItemToRoom(QStringLiteral("1700000000000"), fan), 5s);
    runTask(dashboard_->_toggleFavorite(fan), 5s);
    for (const char* answer : {"dialogCancel", "dialogConfirm"}) {
        detach(dashboard_->_deleteRoom(storedPrefs().rooms.first()), "test");
        QWidget* button = nullptr;
        QWidget* overlay = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QWidget* o : host_->findChildren<QWidget*>(QStringLiteral("dialogOverlay")))
                if (o->isVisible()) overlay = o;
            return overlay && (button = overlay->findChild<QWidget*>(QString::fromLatin1(answer)));
        }, 5s));
        EXPECT_EQ(overlay->findChild<QLabel*>(QStringLiteral("dialogMessage"))->text(),
                  QStringLiteral("This removes \"Kitchen\" from the dashboard. Devices and modules are not deleted."));
        click(button);
        settle(30ms);
    }
    settleTiles();
    EXPECT_TRUE(storedPrefs().rooms.isEmpty());
    EXPECT_EQ(storedPrefs().favorites.size(), 1);
    EXPECT_FALSE(dashboard_->shownSectionKeys().contains(QStringLiteral("rooms")));

    // A right click on a home-control tile opens the menu without the room entry.
    _DashboardItemTile* control = tilesOf(QStringLiteral("controls")).first();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), control->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(control->findChild<AppCard*>(), &menuKey);
    ASSERT_TRUE(waitUntil([this] { return sheet<_ChoiceSheet>() != nullptr; }, 5s));
    EXPECT_FALSE(sheet<_ChoiceSheet>()->values().contains(QStringLiteral("removeFromRoom")));
}

TEST_F(DashboardViewTest, ChangesApplyToTheStoredRecordAndARefusedWriteIsShown) {
    const QList<ModuleVM> modules = plainModules();
    writePrefs(Json::object({{"favorites", Json::array({Json::object({{"type", "output"}, {"mid", "ivra-P1"}, {"id", 0}}),
                                                        Json::object({{"type", "output"}, {"mid", "Q7"}, {"id", 0}})})},
                             {"rooms", Json::array({Json::object({{"id", "r"}, {"name", "Den"},
                                                                  {"items", Json::array({Json::object({{"type", "module"}, {"mid", "Q7"}})})}})})}}));
    open(modules);
    // A deleted module's references go while the dashboard is open; its next change keeps that.
    runTask(DashboardPrefsDao::I().removeDevice(QStringLiteral("Q7")), 5s);
    runTask(dashboard_->_toggleFavorite({QStringLiteral("output"), QStringLiteral("P1"), 1, std::nullopt}), 5s);
    QStringList favourites;
    for (const DashboardItemRef& r : storedPrefs().favorites) favourites.append(r.key());
    EXPECT_EQ(favourites, QStringList({"output|ivra-P1|0|", "output|P1|1|"}));
    EXPECT_TRUE(storedPrefs().rooms.first().items.isEmpty());
    EXPECT_EQ(prefsOnDisk()["favorites"].size(), 2u);

    // A write the disk refuses (a folder where the preference file should be).
    const QString file = prefsFile();
    const Json before = prefsOnDisk();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    const int refreshesBefore = refreshes_;
    runTask(dashboard_->_toggleFavorite({QStringLiteral("module"), QStringLiteral("P1"), std::nullopt, std::nullopt}), 5s);
    EXPECT_TRUE(notices().contains(QStringLiteral("Error saving changes")));
    EXPECT_EQ(dashboard_->prefs().favorites.size(), 2) << "the dashboard shows the stored record";
    EXPECT_EQ(storedPrefs().favorites.size(), 2) << "and the next change starts from it";
    EXPECT_EQ(refreshes_, refreshesBefore) << "no home refresh for a failed save";
    settleTiles();
    EXPECT_EQ(titles(tilesOf(QStringLiteral("favorites"))).size(), 1) << "ivra-P1 does not resolve; P1's fan does";
    ASSERT_TRUE(QDir(file).removeRecursively());
    Q_UNUSED(before);
}

TEST_F(DashboardViewTest, TheAddSheetBuildsRowsAsTheyComeIntoViewAndARightClickOpensTheMenu) {
    StoredModule big{QStringLiteral("M1"), QStringLiteral("Board")};
    for (int i = 0; i < 60; ++i) big.douts.push_back(item(i, "Relay"));
    store(big);
    open(modules(), 1000, 700);
    detach(dashboard_->_showAddItemSheet(), "test");
    ASSERT_TRUE(waitUntil([this] { return sheet<_AddItemSheet>() != nullptr; }, 5s));
    _AddItemSheet* add = sheet<_AddItemSheet>();
    EXPECT_LT(add->builtRows(), 61) << "only the rows near the visible part";
    auto* area = add->findChild<QScrollArea*>();
    for (int i = 0; i < 10 && add->builtRows() < 61; ++i) {
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        settle(20ms);
    }
    EXPECT_EQ(add->builtRows(), 61) << "the module and its 60 outputs";
    QTest::keyClick(add, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([this] { return sheet<_AddItemSheet>() == nullptr; }, 5s));

    // On the desktop a right click is a long press: the toolkit's context-menu event, sent to the
    // label under the pointer, reaches the tile's card.
    _DashboardItemTile* tile = tilesOf(QStringLiteral("controls")).first();
    QWidget* title = tile->findChild<QWidget*>(QStringLiteral("dashboardTileTitle"));
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), title->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(title, &rightClick);
    ASSERT_TRUE(waitUntil([this] { return sheet<_ChoiceSheet>() != nullptr; }, 5s));
    EXPECT_EQ(sheet<_ChoiceSheet>()->values(), QStringList({"favorite", "room", "open"}));
}

// Ninety water cards, three a row: only the rows in and near the window are built (about a third of
// them in a window 900 high, once the first rows have their measured height); scrolled to the
// end, the last cards are built and the first let go (their memory handed back to the system), all
// but the one holding the focus; new data
// reaches a built card in place and a card built later shows the data of its time.
TEST_F(DashboardViewTest, CardsAreBuiltAsTheyScrollInAndLetGoFarOutOfView) {
    constexpr int kModules = 90;
    for (int i = 0; i < kModules; ++i) {
        StoredModule m{QStringLiteral("W%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Tank %1").arg(i)};
        m.dp = 2;
        store(m);
    }
    QList<ModuleVM> all = modules();
    writePrefs(Json::object({{"sectionOrder", Json::array({"water"})}}));
    open(all, 1000, 900);
    auto* grid = section<QWidget>(QStringLiteral("water"))->findChild<_ResponsiveGrid*>(QStringLiteral("dashboardGrid"));
    ASSERT_NE(grid, nullptr);
    const QList<ModuleVM> cards = DashboardItems::modulesWith(all, DashboardItems::Purpose::water);
    ASSERT_EQ(grid->tileCount(), kModules);
    const QString first = cards.first().mid, second = cards[1].mid, last = cards.last().mid;
    const qsizetype builtAtTop = grid->tiles().size();
    EXPECT_GE(builtAtTop, 3);
    EXPECT_LT(builtAtTop, kModules / 2) << "the cards far below the window wait";
    EXPECT_EQ(grid->tile(last), nullptr);

    QWidget* focused = grid->tile(first)->findChild<AppCard*>();
    ASSERT_NE(focused, nullptr);
    focused->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), focused);
    auto* scroll = qobject_cast<QScrollArea*>(dashboard_->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    const int trimsBefore = memoryTrimPasses();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntil([&] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());  // the end moves as rows are measured
        return grid->tile(last) != nullptr;
    }, 5s));
    EXPECT_EQ(grid->tile(second), nullptr) << "far out of view";
    EXPECT_NE(grid->tile(first), nullptr) << "it holds the focus";
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_LT(grid->tiles().size(), kModules / 2);
    EXPECT_TRUE(waitUntil([&] { return memoryTrimPasses() > trimsBefore; }, 5s)) << "the let-go cards' memory goes back to the system";

    // New names: the built last card takes its own in place; the released second is built with its new one.
    auto* lastCard = static_cast<_DashboardModuleCard*>(grid->tile(last));
    for (ModuleVM& vm : all) vm.name = vm.name.value_or(QString()) + QStringLiteral(" (new)");
    setModules(all);
    EXPECT_EQ(grid->tile(last), lastCard);
    EXPECT_EQ(lastCard->module().name, cards.last().name.value_or(QString()) + QStringLiteral(" (new)"));
    scroll->verticalScrollBar()->setValue(0);
    ASSERT_TRUE(waitUntil([&] { return grid->tile(second) != nullptr; }, 5s));
    EXPECT_EQ(static_cast<_DashboardModuleCard*>(grid->tile(second))->module().name, cards[1].name.value_or(QString()) + QStringLiteral(" (new)"));
}

TEST_F(DashboardViewTest, SectionsTakingTheirDataOverSeveralTurnsEndWithEveryModulesNewestData) {
    // New data of all modules taken one section a turn; a change of one module's data arrives while
    // most sections still wait for it, and has the time for all of them.
    const struct Restore {
        ~Restore() { HomeDashboardV::setSectionSlice(25); }
    } restore;
    for (const char* mid : {"A1", "A2", "A3"}) store(StoredModule{QString::fromLatin1(mid), QStringLiteral("Alarm ") + QLatin1String(mid)});
    const QList<ModuleVM> stored = modules();
    open(stored);
    const auto renamed = [](QList<ModuleVM> modules, qsizetype only, const QString& suffix) {
        for (qsizetype i = 0; i < modules.size(); ++i)
            if (only < 0 || i == only) modules[i].name = modules.at(i).name.value_or(QString()) + suffix;
        return modules;
    };
    const QList<ModuleVM> renamedAll = renamed(stored, -1, QStringLiteral(" new"));
    HomeDashboardV::setSectionSlice(0);
    dashboard_->setInputs([&] {
        HomeDashboardInputs inputs = dashboard_->inputs();
        inputs.modules = renamedAll;
        return inputs;
    }());
    const QList<ModuleVM> newest = renamed(renamedAll, 1, QStringLiteral(" newer"));
    HomeDashboardV::setSectionSlice(1000);
    dashboard_->updateModules(newest, {newest.at(1).mid}, {});
    settle(50ms);
    settleTiles();

    QStringList shown;
    for (auto* card : dashboard_->sectionWidget(QStringLiteral("security"))->findChildren<_SecurityModuleCard*>())
        shown.append(card->module().name.value_or(QString()));
    shown.sort();
    EXPECT_EQ(shown, QStringList({"Alarm A1 new", "Alarm A2 new newer", "Alarm A3 new"}));
    EXPECT_TRUE(dashboard_->shownSectionKeys().contains(QStringLiteral("security")));
}

}  // namespace detail_dashboard_view_test
