// The LoRa client, overview, link test and range screen against FakeModule's radio on FakeClock.

#include "lora_world.h"

#include "views/lora/lora_routes.h"
#include "views/device_details/module_routes.h"
#include "views/lora/lora_link_v.h"
#include "views/lora/lora_parts.h"
#include "views/lora/lora_range_v.h"
#include "views/lora/lora_texts.h"
#include "views/lora/lora_v.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QPointer>
#include <QTest>

namespace detail_lora_test {

using namespace lora_world;

// --- the client ---

TEST_F(LoRaWorld, ClientTimeOutsDeviceErrorsAndTheRoutersSilence) {
    // With its default arguments the base can be reached on the local road, which the client
    // confirms below.
    const ModuleVM vm = addBase();
    const DeviceLoRaClient client(vm);
    EXPECT_TRUE(client.localAvailable());

    // A module that falls silent on the local road: the router's time-out.
    fake_->local().setSilent(true);
    // The count is taken before sending, so the wait below ends only when this request has reached
    // the module. Moving the clock earlier could let the time pass before the request is under
    // way.
    const qsizetype before = fake_->rpc().received().size();
    auto silent = client.send(LoRaRequests::diagConnections(), true);
    ASSERT_TRUE(waitUntil([&] { return fake_->rpc().received().size() > before; }));
    // The time-out runs on the fake clock, so three seconds pass here without a real wait.
    clock_.advance(3s);
    const LoRaReply timedOut = runTask(std::move(silent), 5s);
    EXPECT_TRUE(timedOut.failed && timedOut.timedOut);
    EXPECT_EQ(LoRaTexts::replyError(timedOut), QStringLiteral("Request timed out."));
    // The module must speak again before the held answer is let out, and before the error replies
    // below are asked for.
    fake_->local().setSilent(false);
    fake_->local().answerHeld();  // the late answer, which nobody waits for any more
    settle();

    // The error code may come as a number or as a string; both must read as 409. The message is
    // sent with spaces around it and must arrive trimmed.
    for (const Json& code : {Json(409), Json("409")}) {
        fake_->rpc().on(QStringLiteral("diag.connections_get"), [code](const Json&) {
            return Json::object({{"error", Json::object({{"code", code}, {"msg", "  busy  "}})}});
        });
        const LoRaReply busy = runTask(client.send(LoRaRequests::diagConnections()), 5s);
        EXPECT_EQ(busy.code, 409) << printJson(code).toStdString();
        EXPECT_EQ(busy.message, QStringLiteral("busy"));
    }
}

// Without a local road the request goes through the cloud. The responder counts it and returns
// nothing, so the wait runs out there. The reply is then failed but not timed out, and the user
// reads another text than for a silent module on the local road.
TEST_F(LoRaWorld, ASilentCloudGivesAConnectionErrorNotATimeOut) {
    const ModuleVM vm = addBase(false);
    cloudConnected();
    int asked = 0;
    cloud_.userSocket().setModuleResponder([&asked](const Json&) -> std::optional<Json> {
        ++asked;
        return std::nullopt;
    });
    const DeviceLoRaClient client(vm);
    EXPECT_FALSE(client.localAvailable());
    auto waiting = client.send(LoRaRequests::diagConnections());
    // The clock moves only after the cloud has been asked, so the twelve seconds are spent waiting
    // for the answer.
    ASSERT_TRUE(waitUntil([&] { return asked > 0; }));
    clock_.advance(12s);
    const LoRaReply reply = runTask(std::move(waiting), 5s);
    EXPECT_TRUE(reply.failed);
    EXPECT_FALSE(reply.timedOut);
    EXPECT_EQ(LoRaTexts::replyError(reply), QStringLiteral("Connection error"));
}

// --- the overview ---

QStringList rowTexts(QWidget* root, const QString& name) {
    // Gives the texts of the row's labels that are not empty, in child order: the title at 0, the
    // subtitle at 1. A row that is not shown gives an empty list, and the callers' value(1) then
    // yields an empty string, so the comparison fails instead of reading out of range.
    QStringList texts;
    if (auto* row = shown<QWidget>(root, name))
        for (QLabel* label : row->findChildren<QLabel*>()) if (!label->text().isEmpty()) texts << label->text();
    return texts;
}

// The first reading asks for the range and the diagnostics once each. Later polls ask for the
// diagnostics alone as long as no range change is running.
TEST_F(LoRaWorld, OverviewReadsBothTogetherThenPollsTheDiagnostics) {
    const ModuleVM vm = addBase();
    PageHost host(480, 640);
    auto* screen = host.hold(new LoRaV(vm, 5s, false));
    ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && !screen->isLoading(); }));
    EXPECT_EQ(requests("config.get"), 1);
    EXPECT_EQ(requests("diag.connections_get"), 1);
    ASSERT_TRUE(screen->range());
    EXPECT_EQ(screen->rangeSubtitle(), QStringLiteral("Standard · Channel A · 434.500 MHz"));

    // Links by node number; a disabled link reads "Off" and does not open.
    flushRedraw();
    QList<LoRaLinkRow*> rows;
    // Hidden rows are left out, so the count and the indexes below speak of what the user sees.
    for (LoRaLinkRow* row : screen->findChildren<LoRaLinkRow*>())
        if (row->isVisibleTo(screen)) rows.append(row);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->objectName(), QStringLiteral("lora-link-1"));
    EXPECT_EQ(rowTexts(screen, QStringLiteral("lora-link-1")).value(1), QStringLiteral("Connected · Signal 50% · Heard 100 s ago"));
    EXPECT_EQ(rowTexts(screen, QStringLiteral("lora-link-2")).value(1), QStringLiteral("Off · Not heard since restart"));
    EXPECT_EQ(rowTexts(screen, QStringLiteral("lora-link-3")).value(1), QStringLiteral("Not connected (no route) · Not heard since restart"));
    // Link 2 is the disabled one. The host records the pages opened, so an empty list proves the
    // click did nothing.
    QTest::mouseClick(rows[1], Qt::LeftButton);
    EXPECT_TRUE(host.opened.isEmpty());

    // One poll interval, hence exactly one more diagnostics request.
    advance(5s, screen);
    EXPECT_EQ(requests("diag.connections_get"), 2);
    EXPECT_EQ(requests("config.get"), 1) << "the range is read again only while it changes";

    // Errors are kept under the Links title and cleared by the next good reading.
    fake_->rpc().on(QStringLiteral("diag.connections_get"), [](const Json&) { return rpcError(5, QStringLiteral("radio busy")); });
    advance(5s, screen);
    EXPECT_EQ(screen->linksError(), QStringLiteral("radio busy"));
    EXPECT_TRUE(shown<LoRaLinkRow>(screen, QStringLiteral("lora-link-3"))) << "the last links stay";
    // Installing the radio again puts its own answer back in place of the failing one, so the next
    // poll succeeds and clears the error.
    fake_->lora().install(fake_->rpc(), fake_->config(), fake_->security());
    advance(5s, screen);
    EXPECT_FALSE(screen->linksError());
}

TEST_F(LoRaWorld, OverviewCountsTheAgeOfItsReadingAndStopsWhileASubScreenIsOpen) {
    const ModuleVM vm = addBase();
    PageHost host(480, 640);
    // The poll interval is 60 s so that the next 25 s bring no new reading, and the age shown can
    // only grow by the screen's own counting.
    auto* screen = host.hold(new LoRaV(vm, 60s, false));
    ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value(); }));
    advance(25s, screen);
    // The reading said 100 s. With the 25 s passed since, that makes 125 s, shown as 2 min.
    EXPECT_EQ(rowTexts(screen, QStringLiteral("lora-link-1")).value(1), QStringLiteral("Connected · Signal 50% · Heard 2 min ago"));

    screen->openLink(1);
    ASSERT_EQ(host.openedNames(), QStringList{ModuleRoutes::kLoRaLinkV});
    // The arguments are read back the way the opened screen would read them, so this also checks
    // that node and module survive the route.
    const std::optional<LoRaLinkArgs> link = LoRaLinkArgs::fromRoute(host.opened[0].args);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->node, 1);
    EXPECT_EQ(link->module.mid, vm.mid);
    EXPECT_FALSE(screen->timersRunning());
    const int before = requests("diag.connections_get");
    // 65 s is longer than the 60 s interval, so a poll timer left running would have sent a
    // request by now.
    advance(65s, screen);
    EXPECT_EQ(requests("diag.connections_get"), before);
    // The owner of the sub-screen has to report its closing. That starts the timers again and asks
    // for a reading at once, not only after the next interval.
    screen->subScreenClosed();
    EXPECT_TRUE(screen->timersRunning());
    EXPECT_TRUE(waitUntil([&] { return requests("diag.connections_get") == before + 1; })) << "a fresh reading on return";
    // The reading begun on return must be finished before the range is opened.
    ASSERT_TRUE(waitUntil([&] { return !screen->isWaiting(); }));

    screen->openRange();
    ASSERT_EQ(host.opened.size(), 2);
    EXPECT_EQ(host.opened[1].name, ModuleRoutes::kLoRaRangeV);
    const std::optional<LoRaRangeArgs> range = LoRaRangeArgs::fromRoute(host.opened[1].args);
    ASSERT_TRUE(range);
    // The route carries the bare range object, while the parser expects it under "rg" as in the
    // module's configuration, so it is wrapped again here.
    EXPECT_TRUE(LoRaRangeM::fromConfigParams(Json::object({{"rg", range->range}})));
}

TEST_F(LoRaWorld, OverviewOfANodeAsksNoRangeAndNoLinksSaysSo) {
    const ModuleVM vm = addBase(true, "4.105+510", 0x20000 | 0x80000);
    // The links are emptied before the screen is made, so its first reading already has none.
    fake_->lora().links = Json::array();
    PageHost host(480, 640);
    auto* screen = host.hold(new LoRaV(vm, 5s, false));
    ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value(); }));
    // The count is checked after a further poll as well, so neither the opening nor the polling
    // may ask for the range.
    advance(5s, screen);
    EXPECT_EQ(requests("config.get"), 0);
    EXPECT_FALSE(shown<QWidget>(screen, QStringLiteral("lora-range-row")));
    EXPECT_TRUE(shown<QLabel>(screen, QStringLiteral("lora-no-links")));
}

TEST_F(LoRaWorld, OverviewReadsTheRangeOnEveryPollWhileItChanges) {
    const ModuleVM vm = addBase();
    Json config = fake_->config().document();
    // State 1 is a change under way. The subtitle then gets a second line with the notice, and the
    // configuration is read with the polls too: once at the start and once after 5 s makes two.
    config["rg"] = Json::object({{"p", 1}, {"c", 1}, {"st", 1}});
    fake_->config().setDocument(config);
    PageHost host(480, 640);
    auto* screen = host.hold(new LoRaV(vm, 5s, false));
    ASSERT_TRUE(waitUntil([&] { return screen->range().has_value(); }));
    EXPECT_TRUE(screen->rangeSubtitle().endsWith(QStringLiteral("\nChanging the base and all nodes. This can take up to about 3 minutes.")));
    advance(5s, screen);
    EXPECT_EQ(requests("config.get"), 2);
}

// --- the link test ---

TEST_F(LoRaWorld, LinkTestPollsFastWhileItRunsAndShowsItsProgress) {
    // The screen takes two poll intervals: 2 s while a test runs and 5 s otherwise. The same
    // button starts and stops the test, and its object name tells which of the two it does now.
    const ModuleVM vm = addBase();
    PageHost host(480, 720);
    auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
    ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value(); }));
    EXPECT_EQ(screen->pollInterval(), std::chrono::milliseconds(5s));
    ASSERT_TRUE(screen->actionButton()->isEnabled());
    screen->actionButton()->click();
    ASSERT_TRUE(waitUntil([&] { return screen->test().has_value(); }));
    // Asserted, not just expected, because the next line reads the first entry.
    ASSERT_EQ(fake_->lora().testRequests.size(), 1);
    const Json start = fake_->lora().testRequests[0];
    EXPECT_EQ(start.value("ac", std::string()), "start");
    EXPECT_EQ(start.value("ln", 0), 1);
    EXPECT_EQ(start.value("mid", std::string()), "L1");
    EXPECT_EQ(start.value("bt", 0), 7);
    // The screen keeps the id it sent with the start. It is what marks the test as its own when
    // the screen closes.
    EXPECT_EQ(screen->ownTestId(), start.value("id", qint64(0)));
    EXPECT_EQ(screen->pollInterval(), std::chrono::milliseconds(2s));

    // Sixteen seconds are eight polls at the fast interval, and the heading counts up to the same
    // 16 s.
    advance(16s, screen);
    ASSERT_TRUE(screen->progress());
    const QLabel* heading = shown<QLabel>(screen, QStringLiteral("lora-test-state"));
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->text(), QStringLiteral("Testing · 16 s of 60 s"));
    EXPECT_EQ(screen->actionButton()->objectName(), QStringLiteral("lora-test-stop"));
    EXPECT_TRUE(shown<QLabel>(screen, QStringLiteral("lora-test-verdict")));

    // 16 s and 50 s make 66 s, past the test's 60 s. The test is over, so the screen returns to
    // the slow interval and offers the start again.
    advance(50s, screen);
    EXPECT_FALSE(screen->test()->running);
    EXPECT_EQ(screen->pollInterval(), std::chrono::milliseconds(5s));
    EXPECT_EQ(screen->actionButton()->objectName(), QStringLiteral("lora-test-start"));
}

TEST_F(LoRaWorld, ARunningTestShowsItsProgressSignalsAnswersAndVerdict) {
    const ModuleVM vm = addBase();
    // The test is already running before the screen opens, so the screen has to take it up from
    // the module's answer without having started it.
    fake_->lora().test = parseJson(R"({"id":5,"ln":1,"st":"running","on":1,"du":60000,"el":15000,"rx":14,"tm":1,"rs":-96,"sn":4})");
    PageHost host(480, 720);
    auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
    ASSERT_TRUE(waitUntil([&] { return screen->test().has_value() && screen->progress(); }));
    // The bar counts in thousandths: 15000 ms of 60000 ms is a quarter, or 250.
    EXPECT_EQ(screen->progress()->value(), 250);
    EXPECT_EQ(shown<QLabel>(screen, QStringLiteral("lora-test-state"))->text(), QStringLiteral("Testing · 15 s of 60 s"));
    EXPECT_EQ(shown<QWidget>(screen, QStringLiteral("lora-signal-here"))->findChild<QLabel*>(QStringLiteral("value"))->text(), QStringLiteral("50%"));
    EXPECT_EQ(shown<QWidget>(screen, QStringLiteral("lora-signal-remote"))->findChild<QLabel*>(QStringLiteral("value"))->text(), QStringLiteral("28%"));
    EXPECT_EQ(shown<QLabel>(screen, QStringLiteral("lora-test-verdict"))->text(), QStringLiteral("Weak: it works, with little margin"));
    EXPECT_EQ(screen->pollInterval(), std::chrono::milliseconds(2s));
}

// Three screens are closed in turn: one with its own test running, one showing a test of the same
// node started elsewhere, and one whose module is testing another node. Only the first may send a
// stop.
TEST_F(LoRaWorld, ClosingStopsOnlyTheScreensOwnRunningTest) {
    const ModuleVM vm = addBase();
    {
        // The inner block is the closing: the host goes out of scope with its screen while the
        // test runs.
        PageHost host(480, 720);
        auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
        ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value(); }));
        screen->actionButton()->click();
        ASSERT_TRUE(waitUntil([&] { return screen->test().has_value(); }));
    }
    // The stop leaves the screen as it closes and arrives later, so it is waited for. The two
    // requests are the start and the stop.
    ASSERT_TRUE(waitUntil([&] { return fake_->lora().testRequests.size() == 2; }));
    EXPECT_EQ(fake_->lora().testRequests[1].value("ac", std::string()), "stop");

    // Another app's test of this node, and a test of another node.
    fake_->lora().test = parseJson(R"({"id":5,"ln":1,"st":"running","on":1,"du":60000,"el":1000})");
    {
        PageHost host(480, 720);
        auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
        ASSERT_TRUE(waitUntil([&] { return screen->test().has_value(); }));
        // The stop is offered for a test started elsewhere too, but only a press may send it, not
        // the closing of the screen.
        EXPECT_EQ(screen->actionButton()->objectName(), QStringLiteral("lora-test-stop"));
    }
    fake_->lora().test = parseJson(R"({"id":6,"ln":3,"st":"running","on":1,"du":60000})");
    {
        PageHost host(480, 720);
        auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
        ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value(); }));
        EXPECT_FALSE(screen->test()) << "another node's test is not this screen's";
        EXPECT_EQ(screen->actionButton()->objectName(), QStringLiteral("lora-test-start"));
        EXPECT_TRUE(screen->actionButton()->isEnabled());
    }
    // Gives a stray stop from the last two screens time to arrive. The count is still the two
    // requests of the first screen.
    settle();
    EXPECT_EQ(fake_->lora().testRequests.size(), 2);
}

// Closed while the module still holds its answer to the start: the late answer reaches no closed
// screen, and the test the module took is stopped, since it was this screen's own.
TEST_F(LoRaWorld, ClosedWhileTheStartIsUnansweredStopsTheTestItStarted) {
    const ModuleVM vm = addBase();
    // A QPointer turns null when its object is deleted, which lets the test check after the block
    // that the screen is really gone.
    QPointer<LoRaLinkV> screen;
    {
        PageHost host(480, 720);
        screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
        // The screen must be idle before the module falls silent. Otherwise the first reading
        // could be the request that is held, and the count of one below would not mean the start.
        ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && !screen->isWaiting(); }));
        fake_->local().setSilent(true);  // the module takes its time to answer
        screen->actionButton()->click();
        ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 1; }));
    }  // the user goes back
    // Checked before the answer is let out, so that what follows happens with no screen left.
    ASSERT_FALSE(screen);
    fake_->local().setSilent(false);
    fake_->local().answerHeld();
    ASSERT_TRUE(waitUntil([&] { return fake_->lora().testRequests.size() == 2; }));
    EXPECT_EQ(fake_->lora().testRequests[0].value("ac", std::string()), "start");
    EXPECT_EQ(fake_->lora().testRequests[1].value("ac", std::string()), "stop");
    // The stop has to name the id of the start, or the module could not tell which test is meant.
    EXPECT_EQ(fake_->lora().testRequests[1].value("id", Json()), fake_->lora().testRequests[0].value("id", Json()));
    settle();
    EXPECT_EQ(fake_->lora().testRequests.size(), 2) << "nothing after the stop";
}

TEST_F(LoRaWorld, OldFirmwareWithoutALocalLinkNeedsTheLocalNetwork) {
    // This version is one step below the first that allows the link test over the cloud. With no
    // local road either, the screen has no way to the module and disables its button.
    const ModuleVM vm = addBase(false, "4.105+506");
    cloudConnected();
    PageHost host(480, 720);
    auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
    ASSERT_TRUE(waitUntil([&] { return screen->errorText().has_value(); }));
    EXPECT_EQ(screen->errorText(), QStringLiteral("Connection error"));
    EXPECT_TRUE(shown<QLabel>(screen, QStringLiteral("lora-needs-local")));
    EXPECT_FALSE(screen->actionButton()->isEnabled());
    // The cloud is connected, so an empty list means that the screen held the request back, not
    // that it could not be sent.
    EXPECT_TRUE(remote_.sent.isEmpty()) << "nothing goes to the cloud";
    EXPECT_FALSE(screen->cloudAllowed());

    // From 4.105+507 the cloud road is allowed.
    ModuleVM newer = vm;
    // Only the version differs from the module above, so the other outcome can come from nothing
    // else.
    newer.v = QStringLiteral("4.105+507");
    auto* later = host.hold(new LoRaLinkV(newer, 1, 2s, 5s));
    EXPECT_TRUE(later->cloudAllowed());
    // The first reading has to end before the checks: the hint must stay away and a request must
    // have gone to the cloud.
    ASSERT_TRUE(waitUntil([&] { return !later->isWaiting(); }));
    EXPECT_FALSE(shown<QLabel>(later, QStringLiteral("lora-needs-local")));
    EXPECT_FALSE(remote_.sent.isEmpty());
}

// --- the range screen ---

LoRaRangeM rangeOf(const char* rg) { return *LoRaRangeM::fromConfigParams(Json::object({{"rg", parseJson(QByteArray(rg))}})); }

// Follows one change from the choice to a failed end. Node 3 is set not to answer, so the module
// reports a failure after the switching time.
TEST_F(LoRaWorld, RangeApplyLocksAndFollowsTheChangeToItsEnd) {
    const ModuleVM vm = addBase();
    fake_->lora().failNode = 3;
    PageHost host(480, 800);
    // The range held by the screen has a key it does not know, "zz", which must go back to the
    // module unchanged.
    auto* screen = host.hold(new LoRaRangeV(vm, rangeOf(R"({"p":0,"c":0,"st":2,"zz":[1]})"), 5s));
    auto* apply = screen->findChild<AppButton*>(QStringLiteral("lora-range-apply"));
    // The choices start at the range given, so there is nothing to apply until one of them
    // differs.
    EXPECT_FALSE(apply->isEnabled()) << "the module's own setting again";
    screen->choosePreset(LoRaPreset::long_);
    screen->chooseChannel(LoRaChannel::b);
    EXPECT_TRUE(screen->canApply());
    runTask(screen->apply(), 5s);
    ASSERT_EQ(fake_->lora().rangeSets.size(), 1);
    Json sent = fake_->lora().rangeSets[0];
    // The token is added on the way to the module and is not part of the range. It is taken out so
    // that the rest can be compared as exact text.
    sent.erase("_ac");  // the local actor token
    EXPECT_EQ(printJson(sent), R"({"rg":{"p":1,"c":1,"st":2,"zz":[1]}})") << "the held range with only the choice put in";
    EXPECT_TRUE(screen->isLocked());
    EXPECT_TRUE(screen->isPolling());
    flushRedraw();
    // While the change runs no preset can be chosen; hidden buttons do not count.
    for (QRadioButton* preset : screen->findChildren<QRadioButton*>()) {
        if (preset->isVisibleTo(screen)) {
            EXPECT_FALSE(preset->isEnabled());
        }
    }
    const int before = requests("config.get");
    // Two polls of 5 s, each reading the configuration once.
    advance(10s, screen);
    EXPECT_EQ(requests("config.get"), before + 2);
    // With the 10 s before, 35 s have passed. The change has ended by then, and the polling must
    // end with it.
    advance(25s, screen);
    EXPECT_FALSE(screen->isPolling());
    EXPECT_EQ(screen->stateText(), QStringLiteral("Failed: node 3 did not answer. Everything stayed on the previous setting."));
    EXPECT_EQ(screen->chosenPreset(), LoRaPreset::long_) << "the choices follow the module's setting";
}

TEST_F(LoRaWorld, RangeBusyAnswerFollowsTheRunningChangeAndAReplyWithoutRgSwitchesFromTheOldSetting) {
    const ModuleVM vm = addBase();
    for (const Json& code : {Json(409), Json("409")}) {
        fake_->lora().busyCode = code;
        // Sent by a separate client, so the screen learns of this change only from the busy answer
        // to its own apply.
        runTask(DeviceLoRaClient(vm).send(LoRaRequests::rangeSet(LoRaRangeM{}, LoRaPreset::max, LoRaChannel::a)), 5s);  // a change elsewhere
        PageHost host(480, 800);
        auto* screen = host.hold(new LoRaRangeV(vm, rangeOf(R"({"p":0,"c":0})"), 5s));
        screen->choosePreset(LoRaPreset::ultra);
        runTask(screen->apply(), 5s);
        EXPECT_EQ(screen->errorText(), QStringLiteral("A range change is already running.")) << printJson(code).toStdString();
        EXPECT_TRUE(screen->isPolling());
        // Long enough for the other change to end, which also leaves the module free for the next
        // round of the loop.
        advance(35s, screen);
        EXPECT_EQ(screen->range().state, LoRaRangeState::done);
        // The range reads done, yet the busy error still takes the place of the state text.
        EXPECT_EQ(screen->stateText(), screen->errorText()) << "the error stays until the next apply";
    }

    // The module now accepts the change but leaves the range out of its reply. The screen has to
    // make up the switching state from the range it holds.
    fake_->lora().rangeReplyWithoutRg = true;
    PageHost host(480, 800);
    auto* screen = host.hold(new LoRaRangeV(vm, rangeOf(R"({"p":2,"c":0})"), 5s));
    screen->choosePreset(LoRaPreset::standard);
    runTask(screen->apply(), 5s);
    EXPECT_EQ(screen->range().state, LoRaRangeState::switching);
    // The code is still 2, the setting before the change, and not the preset just chosen: the new
    // one does not count until the module reports it.
    EXPECT_EQ(screen->range().presetCode, 2);
    EXPECT_EQ(screen->stateText(), QStringLiteral("Changing the base and all nodes. This can take up to about 3 minutes."));
}

TEST_F(LoRaWorld, RangeOpenedWhileSwitchingOrWithACustomPreset) {
    const ModuleVM vm = addBase();
    {
        PageHost host(480, 800);
        // State 1 in the range given at opening is enough to lock the screen and start the
        // polling, before anything has been read from the module.
        auto* screen = host.hold(new LoRaRangeV(vm, rangeOf(R"({"p":1,"c":0,"st":1})"), 5s));
        EXPECT_TRUE(screen->isLocked());
        EXPECT_TRUE(screen->isPolling());
        screen->choosePreset(LoRaPreset::max);
        EXPECT_EQ(screen->chosenPreset(), LoRaPreset::long_) << "locked";
        advance(5s, screen);
        // The range came with the opening, so the first request is that of the first poll.
        EXPECT_EQ(requests("config.get"), 1);
    }
    PageHost host(480, 800);
    // Neither code matches a choice on the screen, so nothing is chosen at first. Both a preset
    // and a channel must be picked before the change can be applied.
    auto* screen = host.hold(new LoRaRangeV(vm, rangeOf(R"({"p":7,"c":9})"), 5s));
    EXPECT_TRUE(shown<QLabel>(screen, QStringLiteral("lora-range-custom-note")));
    EXPECT_EQ(shown<QLabel>(screen, QStringLiteral("lora-range-current"))->text(), QStringLiteral("Custom · Other"));
    EXPECT_FALSE(screen->canApply());
    screen->choosePreset(LoRaPreset::standard);
    EXPECT_FALSE(screen->canApply()) << "no channel chosen yet";
    screen->chooseChannel(LoRaChannel::a);
    EXPECT_TRUE(screen->canApply());
}

// The live screens keep their rows while readings come in: a focused row or button stays focused
// through ten updates, and a key pressed on it afterwards still acts.
TEST_F(LoRaWorld, TenUpdatesKeepTheFocusedRowOrButtonAndItsKeys) {
    const ModuleVM vm = addBase();
    {
        SCOPED_TRACE("overview");
        PageHost host(480, 640);
        auto* screen = host.hold(new LoRaV(vm, 2s, false));
        ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && !screen->isWaiting(); }));
        // The pointer is kept to be compared later: a row built anew would have the same name but
        // would have lost the focus.
        QWidget* range = shown<QWidget>(screen, QStringLiteral("lora-range-row"));
        ASSERT_TRUE(range);
        EXPECT_TRUE(range->focusPolicy() & Qt::TabFocus) << "reached with Tab";
        // QApplication::focusWidget() reports a widget only in the active window, so the window is
        // activated before the focus is set.
        host.activateWindow();
        range->setFocus(Qt::TabFocusReason);
        advance(10s, screen);  // ten ticks of the age and five readings
        EXPECT_EQ(shown<QWidget>(screen, QStringLiteral("lora-range-row")), range) << "the same row";
        EXPECT_EQ(QApplication::focusWidget(), range);
        // Space has to open the range page, which shows that the row still acts on keys after the
        // updates and is not merely the same object.
        QTest::keyClick(range, Qt::Key_Space);
        EXPECT_EQ(host.openedNames(), QStringList{ModuleRoutes::kLoRaRangeV});
    }
    {
        SCOPED_TRACE("link test");
        PageHost host(480, 720);
        auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
        ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && !screen->isWaiting(); }));
        screen->actionButton()->click();
        // Waits until the test is known to run and no request is open, so that the button fetched
        // below is already the stop button.
        ASSERT_TRUE(waitUntil([&] { return screen->test().has_value() && screen->test()->running && !screen->isWaiting(); }));
        advance(1s, screen);
        AppButton* stop = screen->actionButton();
        ASSERT_EQ(stop->objectName(), QStringLiteral("lora-test-stop"));
        host.activateWindow();
        stop->setFocus(Qt::TabFocusReason);
        // Five polls at the fast interval. The test lasts 60 s, so it is still running and the
        // button must not change its role.
        advance(10s, screen);
        EXPECT_EQ(screen->actionButton(), stop) << "the same button";
        EXPECT_EQ(QApplication::focusWidget(), stop);
        QTest::keyClick(stop, Qt::Key_Space);
        // The start is the first request, so the second one is what the key press sent.
        ASSERT_TRUE(waitUntil([&] { return fake_->lora().testRequests.size() == 2; }));
        EXPECT_EQ(fake_->lora().testRequests[1].value("ac", std::string()), "stop");
        ASSERT_TRUE(waitUntil([&] { return !screen->isWaiting(); })) << "the stop's answer is in";
        advance(1s, screen);
    }
}

}  // namespace detail_lora_test
