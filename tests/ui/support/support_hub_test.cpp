// The support hub against FakeCloud's desk: its counts, the panel for an empty or unavailable list,
// a reload on every return, and "Ask for help" only once the configuration is known.

#include "shell_host.h"
#include "unopenable.h"
#include "support_world.h"

#include "daos/app_state_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "services/ws/ws_hub.h"
#include "theme/app_theme.h"
#include "views/support/support_page_components.h"
#include "wids/app_button.h"

#include "platform/navigator.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_hub_v.h"
#include "views/support/support_ticket_v.h"
#include "views/support/support_routes.h"
#include "wids/app_card.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace detail_support_hub_test {

using namespace support_world;

class SupportHub : public SupportWorld {
protected:
    SupportHubV* open(PageHost& host) {
        auto* hub = host.hold(new SupportHubV);
        EXPECT_TRUE(waitUntil([hub] { return !hub->isLoading(); }));
        return hub;
    }
};

}  // namespace detail_support_hub_test

using namespace detail_support_hub_test;

TEST_F(SupportHub, CountsActiveAgainstWaitingForYou) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("a", "open", "waiting_for_customer"));
    // Waiting by status only: active, but not waiting for the user.
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("b", "waiting_for_customer", "none"));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("c", "resolved", "none"));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("d", "new", "none"));
    PageHost host(1000, 800);
    SupportHubV* hub = open(host);
    EXPECT_EQ(hub->activeMetric()->countText(), QStringLiteral("3"));
    EXPECT_EQ(hub->waitingMetric()->countText(), QStringLiteral("1"));
    ASSERT_EQ(hub->ticketCards().size(), 4);
    EXPECT_EQ(hub->emptyPanel(), nullptr);
    // The tertiary accent only for the request waiting for the user.
    const auto accent = [hub](int i) { return static_cast<SupportTicketCard*>(hub->ticketCards()[i])->accent()->property("accentRole").toString(); };
    EXPECT_EQ(accent(0), QStringLiteral("tertiary"));
    EXPECT_EQ(accent(1), QStringLiteral("primary"));
    EXPECT_EQ(params("support.tickets.list").last(), parseJson(R"({"page":1,"limit":50})"));

    // A tap opens that request's conversation, not as just created.
    static_cast<SupportTicketCard*>(hub->ticketCards()[2])->card()->setFocus();
    QTest::keyClick(static_cast<SupportTicketCard*>(hub->ticketCards()[2])->card(), Qt::Key_Space);
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].name, SupportRoutes::kSupportTicketV);
    EXPECT_EQ(host.opened[0].args.id, QStringLiteral("c"));
}

TEST_F(SupportHub, TheErrorPanelShowsOnlyWhileTheListIsEmpty) {
    cloud_.support().failNext(QStringLiteral("support.tickets.list"), 500, QStringLiteral("Down"));
    PageHost host(400, 800);
    SupportHubV* hub = open(host);
    ASSERT_NE(hub->emptyPanel(), nullptr);
    EXPECT_EQ(hub->emptyPanel()->objectName(), QStringLiteral("support-hub-unavailable"));
    EXPECT_EQ(hub->activeMetric()->countText(), QStringLiteral("0"));
    EXPECT_TRUE(notices_.texts().isEmpty());

    // "Ask for help" does nothing while the configuration never loaded.
    QTest::mouseClick(hub->actionCard(), Qt::LeftButton);
    EXPECT_TRUE(host.opened.isEmpty());

    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("a"));
    hub->findChild<QPushButton*>(QStringLiteral("support-hub-retry"))->click();
    ASSERT_TRUE(waitUntil([hub] { return !hub->isLoading() && !hub->ticketCards().isEmpty(); }));
    EXPECT_EQ(hub->emptyPanel(), nullptr);

    // A failing refresh keeps the list and counts and shows no panel.
    cloud_.support().failNext(QStringLiteral("support.configuration"), 500, QStringLiteral("Down"));
    runTask(hub->_load(), 10s);
    EXPECT_TRUE(hub->hasLoadError());
    EXPECT_EQ(hub->ticketCards().size(), 1);
    EXPECT_EQ(hub->emptyPanel(), nullptr);
    EXPECT_EQ(hub->activeMetric()->countText(), QStringLiteral("1"));
}

TEST_F(SupportHub, EmptyListSaysSoAndAskForHelpOpensTheFormWithTheConfiguration) {
    PageHost host(1000, 800);
    SupportHubV* hub = open(host);
    ASSERT_NE(hub->emptyPanel(), nullptr);
    EXPECT_EQ(hub->emptyPanel()->objectName(), QStringLiteral("support-hub-empty"));
    QTest::mouseClick(hub->actionCard(), Qt::LeftButton);
    ASSERT_EQ(host.opened.size(), 1);
    EXPECT_EQ(host.opened[0].name, SupportRoutes::kNewSupportTicketV);
    const NewSupportTicketArgs given = NewSupportTicketArgs::fromRoute(host.opened[0].args);
    ASSERT_TRUE(given.configuration.has_value());
    ASSERT_EQ(given.configuration->categories.size(), 2);
    EXPECT_EQ(given.configuration->categories[1].defaultPriority, QStringLiteral("high"));
    EXPECT_FALSE(given.initialMid || given.initialCategoryKey || given.initialSubject || given.levelInstallReport);
}

TEST_F(SupportHub, ReloadsOnEveryReturn) {
    PageHost host(1000, 800);
    SupportHubV* hub = open(host);
    const qsizetype before = params("support.tickets.list").size();
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("new-one"));
    for (int i = 1; i <= 2; ++i) {
        appRouteObserver().didPop(nullptr, hub);
        ASSERT_TRUE(waitUntil([&] { return params("support.tickets.list").size() == before + i && !hub->isLoading(); }));
    }
    EXPECT_EQ(hub->ticketCards().size(), 1);
}

TEST_F(SupportHub, TheSupportScreensOpenByNameWithWhatTheirOpenersHand) {
    PageHost host(1000, 800);
    std::unique_ptr<QWidget> hub(ScreenRoutes::build(ScreenRoutes::kSupportHubV));
    EXPECT_NE(dynamic_cast<SupportHubV*>(hub.get()), nullptr);
    std::unique_ptr<QWidget> conversation(ScreenRoutes::build(SupportRoutes::kSupportTicketV, SupportTicketArgs{QStringLiteral("t-9"), true}.toRoute()));
    ASSERT_NE(dynamic_cast<SupportTicketV*>(conversation.get()), nullptr);
    EXPECT_EQ(static_cast<SupportTicketV*>(conversation.get())->ticketId(), QStringLiteral("t-9"));
    // Without a ticket id there is nothing to show.
    {
        ExpectUnopenable unopenable;
        EXPECT_EQ(ScreenRoutes::build(SupportRoutes::kSupportTicketV, RouteArgs{}), nullptr);
        EXPECT_EQ(unopenable.messages.size(), 1);
    }
    // The installer's form: its module, category, subject and report.
    NewSupportTicketArgs installer{SupportConfiguration::fromJson(parseJson(R"({"categories":[{"key":"general"},{"key":"device"}]})")),
                                   QStringLiteral("M-1"), QStringLiteral("device"), QStringLiteral("Level meter installation problem"),
                                   parseJson(R"({"verdict":"weak"})")};
    EXPECT_EQ(NewSupportTicketArgs::fromRoute(installer.toRoute()), installer) << "what the opener writes, the form reads";
    std::unique_ptr<QWidget> form(ScreenRoutes::build(SupportRoutes::kNewSupportTicketV, installer.toRoute()));
    auto* newTicket = dynamic_cast<NewSupportTicketV*>(form.get());
    ASSERT_NE(newTicket, nullptr);
    EXPECT_EQ(newTicket->selectedModule(), QStringLiteral("M-1"));
    EXPECT_EQ(newTicket->selectedCategory(), QStringLiteral("device"));
    EXPECT_EQ(newTicket->subjectField()->text(), QStringLiteral("Level meter installation problem"));
    // The hub's first load ends before the pages go.
    ASSERT_TRUE(waitUntil([&] { return !static_cast<SupportHubV*>(hub.get())->isLoading(); }, 10s));
    settle(100ms);
}

// In the app's shell, the hub's openers build the real screens: a ticket card its conversation, "Ask
// for help" the form with the desk's configuration, whose request reaches the desk and gives way to
// the new ticket's conversation.
TEST_F(SupportHub, ItsOpenersBuildTheRealScreensInTheShellAndANewRequestReachesTheDesk) {
    const QString kOld = QStringLiteral("3f2504e0-4f89-41d3-9a0c-0305e82c3301");
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket(kOld));
    // The stores the home pages read, as start-up registers them.
    PreferenceContainer& defaults = *PreferenceStore::I().opened(PreferenceStore::kDefault);
    if (!Registry::tryFind<AppStateDao>()) Registry::put(std::make_unique<AppStateDao>(defaults));
    if (!Registry::tryFind<DashboardPrefsDao>()) Registry::put(std::make_unique<DashboardPrefsDao>(defaults));
    auto host = std::make_unique<ShellHost>(1000, 800);
    ShellHost& shell = *host;
    ExpectUnopenable unopenable;
    // The hub, as the drawer's Contact support opens it (pressed in the demo's screen walk).
    Navigator::pushNamed(ScreenRoutes::kSupportHubV);
    SupportHubV* hub = shell.onTop<SupportHubV>();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(waitUntil([hub] { return !hub->isLoading() && hub->ticketCards().size() == 1; }));
    const int hubDepth = shell.pageCount();

    // A ticket card: its conversation, loaded from the desk.
    QTest::mouseClick(static_cast<SupportTicketCard*>(hub->ticketCards()[0])->card(), Qt::LeftButton);
    SupportTicketV* conversation = shell.onTop<SupportTicketV>();
    ASSERT_TRUE(conversation);
    EXPECT_EQ(conversation->ticketId(), kOld);
    ASSERT_TRUE(waitUntil([&] { return conversation->detail().has_value(); }));
    EXPECT_EQ(params("support.tickets.get").last(), Json::object({{"ticketId", kOld.toStdString()}}));
    shell.shell()->pop();
    ASSERT_TRUE(waitUntil([&] { return shell.pageCount() == hubDepth && !hub->isLoading(); }));

    // Ask for help: the form with the desk's categories; the request reaches the desk.
    QTest::mouseClick(hub->actionCard(), Qt::LeftButton);
    NewSupportTicketV* form = shell.onTop<NewSupportTicketV>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(waitUntil([form] { return !form->deviceOptions().isEmpty(); }));
    EXPECT_EQ(form->selectedCategory(), std::optional<QString>(QStringLiteral("general")));
    QTest::keyClicks(form->subjectField(), QStringLiteral("Pump offline"));
    form->descriptionField()->setPlainText(QStringLiteral("It drops every evening."));
    form->consentTile()->checkBox()->setChecked(true);
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return uploadsOf(FakeCloudSupport::kReports).size() == 1; }, 20s));
    const Json sent = uploadsOf(FakeCloudSupport::kReports)[0];
    EXPECT_EQ(textOf(sent, "subject"), QStringLiteral("Pump offline"));
    EXPECT_EQ(textOf(sent, "categoryKey"), QStringLiteral("general"));
    SupportTicketV* created = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (created = qobject_cast<SupportTicketV*>(shell.top())) && created->ticketId() == QStringLiteral("t-new-1"); }, 10s));
    EXPECT_EQ(shell.pageCount(), hubDepth + 1) << "the form gives way to the conversation";
    EXPECT_TRUE(unopenable.messages.isEmpty()) << unopenable.messages.join(QStringLiteral("; ")).toStdString();
    while (shell.pageCount() > 1) shell.shell()->pop();
    // The hub's reset ends what the home's workspace started.
    host.reset();
    if (Registry::tryFind<WsHub>()) runTask(WsHub::I().reset(), 10s);
    settle(100ms);
}

// A theme switch colours the hub where it stands: the same cards and buttons (so a focused card and a
// press are kept), drawn as a hub opened in the new theme is drawn.
TEST_F(SupportHub, AThemeSwitchRecoloursTheHubInPlace) {
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("a", "open", "waiting_for_customer"));
    cloud_.support().addTicket(FakeCloudSupport::sampleTicket("b", "new", "none"));
    AppTheme::apply(ThemeMode::light);
    // Drawn once the page has settled: two grabs a moment apart that agree.
    const auto steadyGrab = [](QWidget* page) {
        QImage last;
        for (int i = 0; i < 40; ++i) {
            settle(25ms);
            QImage now = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
            if (now == last) break;
            last = std::move(now);
        }
        return last;
    };
    QImage switched;
    {
        PageHost host(1000, 800);
        SupportHubV* hub = open(host);
        ASSERT_EQ(hub->ticketCards().size(), 2);
        QList<QPointer<QWidget>> kept;
        for (QWidget* card : hub->ticketCards()) kept.append(card);
        kept.append(hub->findChild<QToolButton*>(QStringLiteral("support-hub-refresh")));
        kept.append(hub->findChild<QWidget*>(QStringLiteral("support-action-card")));
        AppTheme::apply(ThemeMode::dark);
        settle(50ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& widget : kept) EXPECT_TRUE(widget && widget->isVisibleTo(hub)) << "the same widgets";
        switched = steadyGrab(hub);
    }
    PageHost host(1000, 800);
    SupportHubV* fresh = open(host);
    EXPECT_EQ(steadyGrab(fresh), switched) << "drawn as a hub opened in the dark theme";
    AppTheme::apply(ThemeMode::light);
}
