// The device list over the real hub: FakeModules announce themselves over multicast DNS on
// 127.0.0.N inside the test's namespace, the screen shows what the hub found, and every change the
// user makes lands in the hub's stored list; in the app's own shell, an address added by hand opens
// its module page.

#include "devices_world.h"
#include "built_in_view.h"

#include "services/home_module_list_service.h"
#include "shell_host.h"
#include "views/device_details/module_details_v.h"
#include "views/screen_routes.h"

#include <QApplication>
#include <QPointingDevice>
#include <QScroller>
#include <QTest>

#include <functional>

namespace detail_devices_list_test {

using namespace devices_world;

// `count` approved modules typed by address, named "Garden Pump N", straight into the hub's list:
// the layout needs no network.
void typedModules(WsHub& hub, int count) {
    for (int i = 0; i < count; ++i) {
        WsListEntry e;
        e.mid = QStringLiteral("M%1").arg(i, 3, 10, QLatin1Char('0'));
        e.ip = QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200 + 1);
        e.manualIp = e.ip;
        e.detection = Detection::manualIp;
        e.show = true;
        ConfigM config;
        config.mid = e.mid;
        config.nodeName = QStringLiteral("Garden Pump %1").arg(i);
        e.config = config;
        hub._putEntry(e);
    }
}

// Calls `paint` at each paint of `widget`.
class OnPaint : public QObject {
public:
    OnPaint(QWidget* widget, std::function<void()> paint) : paint_(std::move(paint)) { widget->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) paint_();
        return false;
    }

private:
    std::function<void()> paint_;
};

// Whether all of `w` lies inside the page, across its width.
bool withinWidth(const QWidget* w, const QWidget* page) {
    const QRect r(w->mapTo(page, QPoint(0, 0)), w->size());
    return w->isVisible() && r.left() >= 0 && r.right() < page->width();
}

TEST_F(DevicesList, AtPhoneWidthTheChipsScrollAndTheTitleTheSortTheSwitchAndEveryMenuStayOnScreen) {
    typedModules(hub(), 3);
    AppTheme::apply(ThemeMode::light);  // the app's style sheet, as the app draws the bar
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        installAppLanguage(language);
        for (const int width : {400, 1280}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(language).arg(width).toStdString());
            host_ = std::make_unique<PageHost>(width, 820);
            open();
            ASSERT_EQ(shown().size(), 3);
            // Nothing of the body runs off the side: no sideways scrolling of the page.
            EXPECT_EQ(page_->scrollArea()->horizontalScrollBar()->maximum(), 0);
            auto* title = page_->findChild<QLabel*>(QStringLiteral("devices-title"));
            ASSERT_TRUE(title);
            EXPECT_GE(title->width(), title->fontMetrics().horizontalAdvance(title->text())) << "the title is cut";
            EXPECT_TRUE(withinWidth(page_->sortButton(), page_));
            EXPECT_TRUE(withinWidth(page_->autoScanSwitch(), page_));
            for (const WsListEntry& e : page_->view().shown) {
                ASSERT_TRUE(page_->cardFor(e.mid)) << e.mid.toStdString();
                EXPECT_TRUE(withinWidth(page_->cardFor(e.mid)->moreButton(), page_)) << e.mid.toStdString();
            }
            // The chips scroll sideways in their own strip where they do not fit: the strip reaches
            // the end of every chip, and at desktop width they all fit.
            QScrollArea* strip = page_->chipStrip();
            EXPECT_EQ(strip->horizontalScrollBar()->maximum(), std::max(0, strip->widget()->width() - strip->viewport()->width()));
            if (width == 1280) {
                EXPECT_EQ(strip->horizontalScrollBar()->maximum(), 0);
            }
            host_.reset();
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

// Mouse drags over the filter chips at phone width, with real QTest events: a drag sideways past the
// drag distance scrolls the strip and picks nothing it began on, whether or not the press had reached
// the chip yet; a press that moves less, or a click, picks the chip at once.
TEST_F(DevicesList, AMouseDragScrollsTheChipStripAndOnlyAClickPicksAFilter) {
    typedModules(hub(), 3);
    AppTheme::apply(ThemeMode::light);
    const int slop = QApplication::startDragDistance();
    const struct {
        const char* name;
        QPoint by;        // where the pointer goes from the press, in eight moves
        bool pressFirst;  // the pointer rests until the press has reached the chip
        bool stripMoves;
        bool picks;
    } cases[] = {
        {"a drag sideways over a chip", QPoint(-150, 0), true, true, false},
        {"a drag sideways before the press reached the chip", QPoint(-150, 0), false, true, false},
        {"a short drag just past the drag distance", QPoint(-(slop + 6), 0), true, true, false},
        {"a press that moves less than the drag distance", QPoint(-(slop - 4), 0), true, false, true},
        {"a click on a chip", QPoint(0, 0), false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_ = std::make_unique<PageHost>(400, 820);
        open();
        QScrollArea* strip = page_->chipStrip();
        QScrollBar* bar = strip->horizontalScrollBar();
        ASSERT_GT(bar->maximum(), 0) << "the chips do not fit at phone width";
        auto* chip = page_->findChild<QPushButton*>(QStringLiteral("devices-filter-approved"));
        ASSERT_TRUE(chip);
        ASSERT_EQ(page_->filter(), DeviceFilter::all);
        const QPoint from = chip->rect().center();
        QTest::mousePress(chip, Qt::LeftButton, {}, from);
        if (c.pressFirst) QTest::qWait(20);  // the scroller hands the press on after 1 ms
        for (int i = 1; i <= 8 && !c.by.isNull(); ++i) QTest::mouseMove(chip, from + c.by * i / 8);
        if (c.stripMoves) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() != bar->minimum(); }, 2000));
        }
        QTest::mouseRelease(chip, Qt::LeftButton, {}, from + c.by);
        QScroller::scroller(strip->viewport())->stop();
        QTest::qWait(20);
        if (!c.stripMoves) {
            EXPECT_EQ(bar->value(), bar->minimum());
        }
        EXPECT_EQ(page_->filter(), c.picks ? DeviceFilter::approved : DeviceFilter::all);
        EXPECT_EQ(chip->isChecked(), c.picks);
        host_.reset();
    }

    // A finger's drag sideways over a chip scrolls the strip too and picks nothing.
    host_ = std::make_unique<PageHost>(400, 820);
    open();
    QScrollBar* bar = page_->chipStrip()->horizontalScrollBar();
    auto* chip = page_->findChild<QPushButton*>(QStringLiteral("devices-filter-approved"));
    ASSERT_TRUE(chip);
    const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
    QWidget* window = host_.get();
    const auto at = [&](int dx) { return chip->mapTo(window, chip->rect().center() + QPoint(dx, 0)); };
    QTest::touchEvent(window, finger.get()).press(0, at(0));
    for (int dx = -15; dx >= -150; dx -= 15) QTest::touchEvent(window, finger.get()).move(0, at(dx));
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() != bar->minimum(); }, 2000)) << "the strip followed the finger";
    QTest::touchEvent(window, finger.get()).release(0, at(-150));
    QScroller::scroller(page_->chipStrip()->viewport())->stop();
    QTest::qWait(20);
    EXPECT_EQ(page_->filter(), DeviceFilter::all);
}

TEST_F(DevicesList, TheAvatarCarriesADotInTheStateColourAtItsBottomEndCorner) {
    typedModules(hub(), 2);
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("M001"), false));  // hidden: another colour
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        SCOPED_TRACE(language.toStdString());
        installAppLanguage(language);
        host_ = std::make_unique<PageHost>(400, 820);
        open();
        for (const WsListEntry& e : page_->view().shown) {
            _DeviceCard* card = page_->cardFor(e.mid);
            ASSERT_TRUE(card);
            auto* avatar = card->findChild<QLabel*>(QStringLiteral("device-avatar"));
            auto* dot = card->findChild<QLabel*>(QStringLiteral("device-avatar-dot"));
            ASSERT_TRUE(avatar && dot);
            EXPECT_EQ(dot->parentWidget(), avatar);
            EXPECT_TRUE(dot->isVisible());
            const _DeviceState state = DeviceStateTexts::_resolveState(e, Clock::I().now(), false, std::nullopt);
            EXPECT_EQ(dot->property("stateColour").value<QColor>(), AppTheme::current()[state.colour]);
            const int endX = language == QLatin1String("fa") ? 0 : avatar->width() - 12;
            EXPECT_EQ(dot->geometry(), QRect(endX, avatar->height() - 12, 12, 12));
        }
        EXPECT_NE(page_->cardFor(QStringLiteral("M000"))->findChild<QLabel*>(QStringLiteral("device-avatar-dot"))->property("stateColour"),
                  page_->cardFor(QStringLiteral("M001"))->findChild<QLabel*>(QStringLiteral("device-avatar-dot"))->property("stateColour"));
        host_.reset();
    }
    installAppLanguage(QStringLiteral("en"));
}

TEST_F(DevicesList, RowsAreBuiltAsTheyScrollIntoViewAndReleasedFarOutOfIt) {
    typedModules(hub(), 90);
    for (const int width : {400, 1280}) {
        SCOPED_TRACE(width);
        host_ = std::make_unique<PageHost>(width, 820);
        open();
        LazyRows* rows = page_->rows();
        const int perRow = page_->columns();
        ASSERT_EQ(rows->rowCount(), (90 + perRow - 1) / perRow);
        const QString first = page_->view().shown.first().mid;
        const QString last = page_->view().shown.last().mid;
        EXPECT_TRUE(page_->cardFor(first));
        EXPECT_FALSE(page_->cardFor(last)) << "a row far below is not built";
        EXPECT_LT(rows->builtRowCount(), rows->rowCount() / 2);
        QList<QWidget*> built;
        for (const WsListEntry& e : page_->view().shown) built.append(page_->cardFor(e.mid));
        EXPECT_LE(lowestBuiltBelowView(*page_->scrollArea(), built), LazyRows::kCacheExtent) << "only the rows in view and near it are built";
        // Scrolled to the end: the last card is built and the first rows are released.
        QScrollBar* bar = page_->scrollArea()->verticalScrollBar();
        for (int i = 0; i < 20 && !page_->cardFor(last); ++i) {
            bar->setValue(bar->maximum());
            settle();
        }
        EXPECT_TRUE(page_->cardFor(last));
        EXPECT_FALSE(page_->cardFor(first)) << "a row far above is released";
        EXPECT_LT(rows->builtRowCount(), rows->rowCount());
        host_.reset();
    }
}

// A list built before its page has a place in the window (as the navigator builds every page) builds
// no row then: a row built there would be styled under the app's style sheet and measured for nothing,
// and styled and measured again when the page is placed. Placed and shown, the rows in view are built
// before the frame that shows the list.
TEST_F(DevicesList, RowsWaitUntilThePageIsPlacedAndComeBeforeItsFirstFrame) {
    typedModules(hub(), 30);
    AppTheme::apply(ThemeMode::light);
    auto* page = new DevicesV;
    EXPECT_EQ(page->rows()->builtRowCount(), 0);
    EXPECT_FALSE(page->cardFor(QStringLiteral("M000")));

    host_ = std::make_unique<PageHost>(1280, 820);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host_.get()));  // a page is pushed into a window on screen
    int rowsAtFirstPaint = -1;
    OnPaint watch(page->scrollArea()->viewport(), [&] {
        if (rowsAtFirstPaint < 0) rowsAtFirstPaint = page->rows()->builtRowCount();
    });
    page_ = host_->hold(page);
    settle();
    ASSERT_TRUE(page->cardFor(QStringLiteral("M000")));
    EXPECT_TRUE(page->cardFor(QStringLiteral("M000"))->isVisible());
    EXPECT_GT(rowsAtFirstPaint, 0) << "the list's first frame came without its rows";
    EXPECT_LT(page->rows()->builtRowCount(), page->rows()->rowCount());
    host_.reset();
}

TEST_F(DevicesList, GroupsChipsAndSearch) {
    threeModules();
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("AB12"), true));
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("EF56"), false));
    open();
    // Approved, then discovered, then hidden.
    EXPECT_EQ(shown(), QStringList({"AB12", "CD34", "EF56"}));
    const struct {
        QString query;
        QStringList want;
        int chipAll;
    } searches[] = {
        {QStringLiteral("cd3"), {"CD34"}, 1},              // by id, in another case
        {QStringLiteral("127.0.0.2"), {"EF56"}, 1},        // by IP digits
        {QStringLiteral("127.0.0.1"), {"AB12", "CD34"}, 2},
        {QStringLiteral("GARDEN"), {"AB12"}, 1},           // by title, in another case
        {QStringLiteral("pn-7"), {"CD34"}, 1},             // by part number
        {QStringLiteral("nothing"), {}, 0},
    };
    page_->setSearching(true);
    for (const auto& s : searches) {
        page_->searchField()->setText(QStringLiteral("  ") + s.query);
        settle();
        EXPECT_EQ(shown(), s.want) << s.query.toStdString();
        EXPECT_EQ(page_->view().searchedTotal(), s.chipAll) << s.query.toStdString();
        // The header counts every entry whatever the search.
        EXPECT_EQ(page_->view().allApproved, 1);
        EXPECT_EQ(page_->view().allDiscovered, 1);
    }
    auto* empty = page_->findChild<QLabel*>(QStringLiteral("devices-empty-title"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), QStringLiteral("No devices found."));
    QTest::keyClick(page_->searchField(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(page_->searchField()->isHidden());
    EXPECT_EQ(shown().size(), 3);

    const struct {
        DeviceFilter filter;
        QStringList want;
    } filters[] = {{DeviceFilter::approved, {"AB12"}}, {DeviceFilter::discovered, {"CD34"}}, {DeviceFilter::hidden, {"EF56"}}};
    for (const auto& f : filters) {
        page_->setFilter(f.filter);
        EXPECT_EQ(shown(), f.want);
    }
}

TEST_F(DevicesList, ApproveHideAndRestoreChangeTheStoredList) {
    threeModules();
    open();
    click(QStringLiteral("device-approve"), page_->cardFor(QStringLiteral("AB12")));
    EXPECT_EQ(storedShow(QStringLiteral("AB12")), true);
    click(QStringLiteral("device-hide"), page_->cardFor(QStringLiteral("CD34")));
    EXPECT_EQ(storedShow(QStringLiteral("CD34")), false);
    EXPECT_EQ(shown(), QStringList({"AB12", "EF56", "CD34"}));
    page_->setFilter(DeviceFilter::hidden);
    click(QStringLiteral("device-restore"), page_->cardFor(QStringLiteral("CD34")));
    EXPECT_FALSE(entry(QStringLiteral("CD34"))->show.has_value());
    auto* empty = page_->findChild<QLabel*>(QStringLiteral("devices-empty-line"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), QStringLiteral("No hidden devices."));
    // An approved card has no approval buttons and its menu starts with Refresh.
    page_->setFilter(DeviceFilter::all);
    _DeviceCard* approved = page_->cardFor(QStringLiteral("AB12"));
    ASSERT_TRUE(approved);
    EXPECT_FALSE(approved->findChild<QAbstractButton*>(QStringLiteral("device-approve")));
    EXPECT_EQ(approved->menuValues().first(), QStringLiteral("refresh"));
}

TEST_F(DevicesList, AddByIpChecksTheAddressFirst) {
    FakeModule& fake = module(QStringLiteral("AB12"), 21, false);
    open();
    // Malformed texts: the error under the field, the dialog stays with the text, nothing is sent.
    for (const char* bad : {"192.168.1.50/x", "user@host", "host:80", "module"}) {
        detach(page_->_addByIpDialog(), "test");
        settle();
        EXPECT_FALSE(answerIp(QString::fromUtf8(bad))) << bad;
        auto* dialog = host_->dialog<TextDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->field()->text(), QString::fromUtf8(bad));
        EXPECT_EQ(dialog->errorLabel()->text(), QStringLiteral("Enter an IPv4 address such as 192.168.1.50"));
        dialog->close();
        dialog->parentWidget()->close();
        settle();
    }
    EXPECT_EQ(requestsTo(fake), 0);
    EXPECT_TRUE(hub().devices().isEmpty());

    // A silent address: the hub's notice and no "Success".
    notices_.shown.clear();
    detach(page_->_addByIpDialog(), "test");
    settle();
    ASSERT_TRUE(answerIp(address(99)));
    ASSERT_TRUE(driveUntil(clock_, [&] { return !notices_.shown.isEmpty(); }, 30s));
    EXPECT_EQ(notices_.texts(), QStringList({QStringLiteral("Configuration is not available from ") + address(99)}));

    // The module's address: added, approved, typed by hand, "Success".
    AppNotice::resetDuplicateGuard();
    notices_.shown.clear();
    detach(page_->_addByIpDialog(), "test");
    settle();
    ASSERT_TRUE(answerIp(address(21)));
    ASSERT_TRUE(driveUntil(clock_, [&] { return notices_.texts().contains(QStringLiteral("Success")); }, 30s));
    const std::optional<WsListEntry> added = entry(QStringLiteral("AB12"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->show, true);
    EXPECT_EQ(added->detection, Detection::manualIp);
    // The probe of a typed address carries no stored token or password.
    for (const ReceivedRequest& r : fake.rpc().received()) {
        EXPECT_FALSE(r.headers.contains("authorization")) << "no credentials on the probe";
        EXPECT_FALSE(parseJson(r.body).contains("auth"));
    }
}

TEST_F(DevicesList, InTheShellAnAddressAddedByHandOpensItsModulePage) {
    FakeModule& fake = module(QStringLiteral("AB12"), 31, false);
    // As a module does once a local link opens: its configuration and state come over the socket.
    QObject::connect(&fake.socket(), &ModuleLocalSocket::socketOpened, &fake, [&fake] {
        fake.socket().pushConfig();
        fake.socket().pushState();
    });
    startScanning();  // as start-up does
    ShellHost shell(1200, 900);
    const int home = shell.pageCount();
    // As the drawer opens it while the classic home is chosen (the workspace opens a module in itself).
    Navigator::pushNamed(ScreenRoutes::kDevicesV, DevicesArgs{false}.toRoute());
    page_ = shell.onTop<DevicesV>();
    ASSERT_TRUE(page_);

    ASSERT_TRUE(shell.press(QStringLiteral("devices-add-by-ip")));
    TextDialog* typed = shell.dialog<TextDialog>();
    ASSERT_TRUE(typed);
    typed->field()->setText(address(31));
    typed->submit();
    ASSERT_TRUE(driveUntil(clock_, [&] { return page_->cardFor(QStringLiteral("AB12")) != nullptr; }, 30s));
    // The hand-typed address was probed with no stored credentials.
    EXPECT_GE(configReads(fake), 1);
    for (const ReceivedRequest& r : fake.rpc().received()) EXPECT_FALSE(r.headers.contains("authorization"));
    // The local link carries the module's configuration and state into the store.
    const auto listed = [] {
        for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
            if (vm.mid == QLatin1String("AB12")) return true;
        return false;
    };
    ASSERT_TRUE(driveUntil(clock_, listed, 30s));

    ASSERT_TRUE(shell.press(QStringLiteral("device-details-AB12"), page_->cardFor(QStringLiteral("AB12"))));
    ModuleDetailsV* modulePage = nullptr;
    ASSERT_TRUE(driveUntil(clock_, [&] { return (modulePage = qobject_cast<ModuleDetailsV*>(shell.top())) != nullptr; }, 10s));
    EXPECT_EQ(modulePage->module().mid, "AB12");
    EXPECT_EQ(shell.pageCount(), home + 2);
    shell.shell()->pop();
    ASSERT_TRUE(driveUntil(clock_, [&] { return shell.top() == page_; }, 10s));

    // In the shell, where Escape also leaves a page, Escape in the search closes the search first.
    page_->setSearching(true);
    QTest::keyClick(page_->searchField(), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(page_->searchField()->isHidden());
    EXPECT_EQ(shell.top(), page_);
    EXPECT_EQ(shell.pageCount(), home + 1);
}

TEST_F(DevicesList, ChangeIpToAnotherModulesAddressIsRefused) {
    module(QStringLiteral("AB12"), 11);
    module(QStringLiteral("CD34"), 12);
    startScanning();
    ASSERT_TRUE(configured(QStringLiteral("AB12")) && configured(QStringLiteral("CD34")));
    open();
    notices_.shown.clear();
    detach(page_->_changeIpDialog(QStringLiteral("AB12")), "test");
    settle();
    auto* dialog = host_->dialog<TextDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->field()->text(), address(11));
    ASSERT_TRUE(answerIp(address(12)));
    ASSERT_TRUE(driveUntil(clock_, [&] { return !notices_.shown.isEmpty(); }, 30s));
    EXPECT_EQ(notices_.texts(), QStringList({QStringLiteral("The new IP belongs to another device (CD34)")}));
    EXPECT_EQ(entry(QStringLiteral("AB12"))->ip, address(11));
}

TEST_F(DevicesList, SortIsRememberedAndADoubleTapOpensOnce) {
    threeModules();
    int opened = 0;
    auto release = std::make_shared<Completion<>>();
    open([&](QString) -> Task<> {
        ++opened;
        co_await Completion<>::wait(release);
    });
    EXPECT_EQ(page_->sort(), DeviceSort::recent);
    page_->_setSort(DeviceSort::name);
    settle();
    EXPECT_EQ(shown(), QStringList({"AB12", "CD34", "EF56"}));  // "Garden Pump", "PN-77", "TZ5"
    host_.reset();
    host_ = std::make_unique<PageHost>(1200, 900);
    open([&](QString) -> Task<> {
        ++opened;
        co_await Completion<>::wait(release);
    });
    EXPECT_EQ(page_->sort(), DeviceSort::name);
    auto* area = page_->cardFor(QStringLiteral("AB12"))->findChild<QPushButton*>(QStringLiteral("device-details-AB12"));
    ASSERT_TRUE(area);
    QTest::mouseClick(area, Qt::LeftButton);
    QTest::mouseClick(area, Qt::LeftButton);
    settle();
    EXPECT_EQ(opened, 1);
    release->succeed();
    settle();
}

// Sightings every scan, a new state and opened details reach the cards where they stand: the focused
// card stays that module's, Enter opens that module, and a press begun before an update lands after it.
TEST_F(DevicesList, LiveUpdatesKeepTheCardTheFocusAndAPressOnTheSameModule) {
    threeModules();
    QStringList opened;
    open([&](QString mid) -> Task<> {
        opened << mid;
        co_return;
    });
    host_->activateWindow();
    page_->_setSort(DeviceSort::name);
    settle();
    const QPointer<_DeviceCard> card = page_->cardFor(QStringLiteral("CD34"));
    ASSERT_TRUE(card);
    const QPointer<QPushButton> area = card->findChild<QPushButton*>(QStringLiteral("device-details-CD34"));
    ASSERT_TRUE(area);
    area->setFocus();
    const std::optional<Instant> seen = hub().devices().value(QStringLiteral("CD34"))->lastMdnsSeen;
    // A sighting that changes nothing shown, then the approval (the state line moves on, the card
    // changes group), then the details opened and the clock's next sighting.
    hub()._upsertFromMdns(QStringLiteral("127.0.0.12"), QStringLiteral("CD34"));
    settle();
    EXPECT_NE(hub().devices().value(QStringLiteral("CD34"))->lastMdnsSeen, seen);
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("CD34"), true));
    settle();
    ASSERT_TRUE(card && area) << "the card was made anew";
    EXPECT_NE(card->findChild<QLabel*>(QStringLiteral("device-state"))->text().section(QStringLiteral(" · "), 0, 0), QStringLiteral("Discovered"));
    EXPECT_EQ(card->findChild<QWidget*>(QStringLiteral("device-approve")), nullptr);
    EXPECT_TRUE(area->hasFocus());
    QTest::mouseClick(card->findChild<QToolButton*>(QStringLiteral("device-expand-CD34")), Qt::LeftButton);
    area->setFocus();
    driveUntil(clock_, [] { return false; }, 11s, 500ms);  // the periodic scan sights every module again
    ASSERT_TRUE(card && area);
    EXPECT_NE(card->findChild<QWidget*>(QStringLiteral("device-details-block")), nullptr);
    EXPECT_TRUE(area->hasFocus());
    QTest::keyClick(area, Qt::Key_Return);
    settle();
    EXPECT_EQ(opened, QStringList{QStringLiteral("CD34")});
    // A press begun before a sighting and ended after it is a click.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(10, 10));
    hub()._upsertFromMdns(QStringLiteral("127.0.0.12"), QStringLiteral("CD34"));
    settle();
    ASSERT_TRUE(area);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("CD34"), QStringLiteral("CD34")}));
}

TEST_F(DevicesList, ScanHoldsItsIndicator350msAndRunsOnce) {
    open();
    drive(clock_, hub().setMdnsEnabled(false));  // the hub's scan then answers at once
    detach(page_->_runScan(), "test");
    EXPECT_TRUE(page_->isScanning());
    detach(page_->_runScan(), "test");  // a pull while it runs starts nothing
    clock_.advance(349ms);
    EXPECT_TRUE(page_->isScanning());
    clock_.advance(1ms);
    EXPECT_FALSE(page_->isScanning());
}

TEST_F(DevicesList, RemoveAsksAndYesLeavesNothingStored) {
    module(QStringLiteral("AB12"), 11);
    startScanning();
    ASSERT_TRUE(configured(QStringLiteral("AB12")));
    drive(clock_, hub().setShowAndReconcile(QStringLiteral("AB12"), false));
    runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", "AB12"}, {"type", 20}, {"_c", 1}}), ConfigTransport::local), 10s);
    ASSERT_TRUE(runTask(PacketRouter::storeIncomingStateMap(Json::object({{"mid", "AB12"}, {"douts", 1}}), false, QStringLiteral("AB12")), 10s));
    open();
    page_->setFilter(DeviceFilter::hidden);
    const auto stored = [] { return runTask(ConfigDao::I().query(), 5s).size() + runTask(StateDao::I().query(), 5s).size(); };
    const qsizetype before = stored();
    ASSERT_GT(before, 0);
    for (const bool yes : {false, true}) {
        click(QStringLiteral("device-remove"), page_->cardFor(QStringLiteral("AB12")));
        auto* ask = host_->dialog<ConfirmationDialog>();
        ASSERT_TRUE(ask);
        QTest::mouseClick(yes ? static_cast<QWidget*>(ask->confirmButton()) : static_cast<QWidget*>(ask->cancelButton()), Qt::LeftButton);
        ASSERT_TRUE(driveUntil(clock_, [&] { return !yes || !entry(QStringLiteral("AB12")); }, 10s));
        settle();
        if (!yes) {
            EXPECT_TRUE(entry(QStringLiteral("AB12"))) << "\"No\" keeps the module";
            EXPECT_EQ(stored(), before);
        }
    }
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(page_->view().shown.isEmpty());
}

TEST_F(DevicesList, RefreshWithoutAVerifiedLinkDoesNothingMore) {
    FakeModule& fake = module(QStringLiteral("AB12"), 11);
    startScanning();
    ASSERT_TRUE(configured(QStringLiteral("AB12")));
    open();
    ASSERT_FALSE(hub().verifiedLocalIpFor(QStringLiteral("AB12")));
    const qsizetype reads = configReads(fake);
    notices_.shown.clear();
    drive(clock_, page_->_refreshConfig(QStringLiteral("AB12")));
    settle();
    EXPECT_FALSE(notices_.texts().contains(QStringLiteral("Success")));
    EXPECT_EQ(configReads(fake), reads) << "no configuration read without a verified link";
}

}  // namespace detail_devices_list_test
