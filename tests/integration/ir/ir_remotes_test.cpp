// The IR remotes screen and its hold against FakeModule's local HTTP road on FakeClock: what the
// screen shows of the module's codes, what each action sends, how learning ends, which pushes count,
// the remembered AC role in the real preference file, and how a hold paces, skips and ends.

#include "../packets/packet_world.h"

#include "dialogs/d_confirmation.h"
#include "kept_notices.h"
#include "page_host.h"
#include "views/page_link.h"
#include "services/home_modules.h"
#include "services/ir_sender.h"
#include "services/jrpc.h"
#include "utils/app_notice.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_preset_link.h"
#include "views/ir/ir_press_hold.h"
#include "views/ir/ir_remote_cards.h"
#include "views/ir/ir_remotes_v.h"
#include "wids/app_button.h"
#include "wids/pull_to_refresh.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QStyleHints>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace detail_ir_remotes_test {

using namespace packet_world;

constexpr qint64 kIr = 1024 | 2048 | 4096;

class IrRemotesTest : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    void TearDown() override {
        HomeModules::setModules({});
        drain();  // a send a test ends on finishes before the services it runs on go
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module at 127.0.0.<n> on the local road with IR flags `cf`, firmware `v` and blasters `ib`.
    // `listening` false: the hub believes in the link, but nothing answers at that address.
    ModuleVM addModule(const QString& mid, int n, qint64 cf = kIr, const char* v = "4.105+600", qint64 ib = 2 | 8, bool listening = true) {
        if (listening) fake_ = &module(mid, n, true);
        else WsHub::I().testing_putLocalClient(mid, address(n), WSReconnectStatus::connected, true);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", v}, {"cf", cf},
                                                        {"ib", ib}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        storeState(mid, Json::object({{"ip", address(n).toStdString()}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(mid);
    }

    IRRemotesV* open(PageHost& host, const ModuleVM& vm) {
        auto* screen = host.hold(new IRRemotesV(vm));
        EXPECT_TRUE(waitUntil([&] { return !screen->isBusy() && sentCount() > 0; }));
        settle(20ms);
        return screen;
    }

    int sentCount() const { return int(fake_->rpc().received().size()); }
    // The params of every "ir.send" so far, without the local actor the app adds.
    QList<Json> irSends() const {
        QList<Json> list = fake_->rpc().receivedParams("ir.send");
        for (Json& params : list) params.erase("_ac");
        return list;
    }
    // The requests the module got since the last call, as "method params".
    QStringList takeSent() {
        QStringList texts;
        const QList<ReceivedRequest>& all = fake_->rpc().received();
        for (qsizetype i = seen_; i < all.size(); ++i) {
            Json request = parseJson(all[i].body);
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            const QString method = QString::fromStdString(request.value("method", std::string()));
            texts.append(params.is_null() || (params.is_object() && params.empty()) ? method : method + QLatin1Char(' ') + QString::fromUtf8(printJson(params)));
        }
        seen_ = all.size();
        return texts;
    }
    QStringList takeNotices() {
        settle(30ms);
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    void settle(std::chrono::milliseconds span) { waitUntil([] { return false; }, span); }
    void push(const Json& code, const QString& source) {
        WSData data;
        data.method = QStringLiteral("NotifyIRCode");
        data.params = code;
        data.srcIp = source;
        WsHub::I().wsStream()->publish(data);
        settle(20ms);
    }
    template <typename Card>
    Card* waitDialog(PageHost& host) {
        Card* card = nullptr;
        waitUntil([&] { return (card = host.dialog<Card>()) != nullptr; });
        return card;
    }
    static QStringList titles(IRRemotesV* screen) {
        QStringList list;
        for (IrRemoteCard* card : screen->cards()) list.append(card->title()->text());
        return list;
    }

    FakeModule* fake_ = nullptr;
    KeptNotices notices_;
    qsizetype seen_ = 0;
};

const char* kCodes = R"([{"id":1,"n":"Power","dev":"TV","ky":"power","hash":17,"bl":1},
  {"id":2,"n":"Vol","dev":" TV ","ky":"volumeUp","hash":18,"bl":1},
  {"id":3,"n":"Cool 24","dev":"AC","ky":"cool:24","hash":30,"bl":3},
  {"id":4,"n":"Cool 26","dev":"AC","ky":"cool:26","hash":31,"bl":3},
  {"id":5,"n":"Off","dev":"AC","ky":"off","hash":32,"bl":3},
  {"id":6,"n":"Swing","dev":"AC","hash":33,"bl":1},
  {"id":7,"n":"Loose","hash":17}])";

TEST_F(IrRemotesTest, LoadsGroupsIntoRemotesAndShowsTheLastCode) {
    const ModuleVM vm = addModule(QStringLiteral("I1"), 60);
    fake_->irCodes().codes = parseJson(kCodes);
    fake_->irCodes().last = parseJson(R"({"p":"NEC","bits":32,"hash":255,"dev":"TV"})");
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    EXPECT_EQ(takeSent(), (QStringList{"ir.get", R"(ir.get {"last":1})"}));
    EXPECT_EQ(titles(screen), (QStringList{"AC", "TV", "Other"}));
    IrRemoteCard* ac = screen->card(QStringLiteral("AC"));
    ASSERT_TRUE(ac && ac->acPanel());
    ASSERT_EQ(ac->grid()->tiles().size(), 1);  // only "Swing": the panel sends the rest
    EXPECT_EQ(ac->acPanel()->selection(), (IrAcSelection{QStringLiteral("cool"), 24.0}));
    EXPECT_EQ(screen->card(QStringLiteral("TV"))->grid()->tiles().size(), 2);
    ASSERT_TRUE(screen->lastCard());
    EXPECT_EQ(screen->lastCard()->texts(), (QStringList{"Last received IR code", "TV", "Device: TV", "NEC - 32 bits"}));
    ASSERT_TRUE(screen->learnButton());
    EXPECT_TRUE(screen->learnButton()->isEnabled());
    // Blasters 1 and 3 besides the built-in one, each named with its remotes.
    EXPECT_EQ(screen->sendingBlasters(),
              (QList<IrBlasterM>{{0, QStringLiteral("Built-in")}, {1, QString::fromUtf8("Blaster 1 \u00b7 AC, TV")}, {3, QString::fromUtf8("Blaster 3 \u00b7 AC")}}));
    EXPECT_EQ(screen->card(QStringLiteral("AC"))->values().blasterSummary, QStringLiteral("Blaster 3, Blaster 1"));

    // F5 and the Refresh button read the codes again, the spinner standing meanwhile.
    takeSent();
    PullToRefresh* pull = screen->pullToRefresh();
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("irScroll"));
    ASSERT_TRUE(scroll);
    QTest::keyClick(scroll->viewport(), Qt::Key_F5);
    EXPECT_TRUE(pull->isRefreshing());
    ASSERT_TRUE(waitUntil([&] { return !pull->isRefreshing(); }));
    EXPECT_EQ(takeSent(), (QStringList{"ir.get", R"(ir.get {"last":1})"}));
    // The app bar's Refresh runs the same refresh (the touch pull is the kit piece's own test).
    const int before = sentCount();
    pull->refreshButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !pull->isRefreshing() && sentCount() == before + 2; }));
    takeSent();

    // The library opens with the free places the module's memory leaves and the blasters to choose.
    // It waits for the library's answer; one without saved codes reads nothing again.
    Task<> opening = screen->openPresets();
    ASSERT_TRUE(waitUntil([&] { return !host.opened.isEmpty(); }));
    EXPECT_EQ(takeSent(), QStringList{R"(diag.get {"reset":false})"});
    ASSERT_EQ(host.openedNames(), QStringList{"IrPresetCatalogV"});
    EXPECT_EQ(host.opened.last().args.module->mid, QStringLiteral("I1"));
    EXPECT_EQ(host.opened.last().args.extra["freeSlots"], 41);
    EXPECT_EQ(host.opened.last().args.extra["blasters"].size(), 3u);
    PageLink::handBack(host.opened.last().args.id, false);
    runTask(std::move(opening), 10s);
    settle(20ms);
    EXPECT_TRUE(takeSent().isEmpty());

    // Edit mode shows every code and no panel.
    screen->toggleEdit(QStringLiteral("AC"));
    EXPECT_EQ(screen->card(QStringLiteral("AC"))->acPanel(), nullptr);
    EXPECT_EQ(screen->card(QStringLiteral("AC"))->grid()->tiles().size(), 4);

    // A failed load keeps the codes and names the failure; the learn button waits for a good load.
    fake_->irCodes().failWith.insert(QStringLiteral("ir.get"), 500);
    runTask(screen->load(), 10s);
    EXPECT_EQ(screen->errorText(), QStringLiteral("failed"));
    EXPECT_EQ(screen->codes().size(), 7);
    EXPECT_FALSE(screen->learnButton()->isEnabled());
}

// A push of a new code changes the last-code card where it stands: a focused Save keeps the focus, and
// a press on Send begun before the push is a tap once released after it.
TEST_F(IrRemotesTest, APushUpdatesTheLastCodeCardInPlaceKeepingFocusAndAPress) {
    const ModuleVM vm = addModule(QStringLiteral("I5"), 64);
    fake_->irCodes().codes = parseJson(kCodes);
    fake_->irCodes().last = parseJson(R"({"p":"NEC","bits":32,"hash":255,"dev":"TV"})");
    PageHost host(900, 800);
    host.activateWindow();
    IRRemotesV* screen = open(host, vm);
    const QPointer<IrLastCodeCard> card = screen->lastCard();
    ASSERT_TRUE(card && card->sendButton());
    const QPointer<QWidget> save = card->saveButton();
    save->setFocus();
    push(parseJson(R"({"p":"SONY","bits":12,"hash":256})"), localSource(64));
    ASSERT_TRUE(card && save) << "the card was made anew";
    EXPECT_EQ(screen->lastCard(), card.data());
    EXPECT_TRUE(save->hasFocus());
    EXPECT_EQ(card->texts().value(2), QStringLiteral("0x00000100"));
    takeSent();
    QTest::mousePress(card->sendButton(), Qt::LeftButton);
    push(parseJson(R"({"p":"NEC","bits":32,"hash":257,"dev":"Fan"})"), localSource(64));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->texts().value(2), QStringLiteral("Device: Fan"));
    QTest::mouseRelease(card->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !takeSent().isEmpty() || !irSends().isEmpty(); }));
    EXPECT_EQ(irSends(), QList<Json>{parseJson(R"({"last":1,"rep":1})")});
}

TEST_F(IrRemotesTest, NothingIsReadWithoutIr) {
    const ModuleVM vm = addModule(QStringLiteral("I2"), 61, 0);
    PageHost host(900, 700);
    auto* screen = host.hold(new IRRemotesV(vm));
    ASSERT_TRUE(waitUntil([&] { return screen->errorText().has_value(); }));
    EXPECT_EQ(*screen->errorText(), QStringLiteral("IR receiver is not configured on this module."));
    settle(50ms);
    EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(IrRemotesTest, LearningEndsAfter45SecondsOrWithTheModulesCode) {
    const ModuleVM vm = addModule(QStringLiteral("I3"), 62, kIr, "4.105+600", 0);
    fake_->irCodes().codes = parseJson(kCodes);
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    takeSent();

    // Learn without external blasters: no "bl"; the role is left out when none is chosen.
    Started<void> learning(screen->onLearn());
    auto* dialog = waitDialog<IrNameDialog>(host);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->blasterPicker(), nullptr);
    dialog->nameField()->setText(QStringLiteral(" Mute "));
    dialog->deviceField()->setText(QStringLiteral("TV"));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return learning.done(); }));
    EXPECT_EQ(takeSent(), QStringList{R"(ir.set {"learn":1,"n":"Mute","dev":"TV"})"});
    EXPECT_TRUE(screen->isLearning());
    EXPECT_TRUE(fake_->irCodes().learning);
    EXPECT_TRUE(screen->findChild<QWidget*>(QStringLiteral("irLearningBanner")));
    clock_.advance(44999ms);
    settle(20ms);
    EXPECT_TRUE(takeSent().isEmpty());
    clock_.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !fake_->irCodes().learning; }));
    EXPECT_EQ(takeSent(), QStringList{R"(ir.set {"learn":0})"});
    EXPECT_FALSE(screen->isLearning());
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("irLearningBanner")));

    // Learning again; a code from another module's link changes nothing, the module's own ends it.
    Started<void> again(screen->onLearn());
    ASSERT_TRUE((dialog = waitDialog<IrNameDialog>(host)));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return again.done(); }));
    EXPECT_EQ(takeSent(), QStringList{R"(ir.set {"learn":1})"});
    takeNotices();
    push(parseJson(R"({"i":9,"p":"NEC","h":17})"), localSource(99));
    EXPECT_TRUE(screen->isLearning());
    EXPECT_FALSE(screen->lastCode().has_value());
    push(parseJson(R"({"i":9,"p":"NEC","h":17})"), localSource(62));
    EXPECT_FALSE(screen->isLearning());
    EXPECT_EQ(takeNotices(), QStringList{"IR code learned"});
    ASSERT_TRUE(waitUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(takeSent(), (QStringList{"ir.get", R"(ir.get {"last":1})"}));
    // Tiles of the same hash glow for 900 ms.
    const auto glowing = [&] {
        QStringList names;
        for (IrRemoteCard* card : screen->cards())
            for (IrCodeTile* tile : card->grid()->tiles())
                if (tile->isActiveLook()) names.append(tile->code().displayName());
        return names;
    };
    EXPECT_EQ(glowing(), (QStringList{"Power", "Loose"}));
    clock_.advance(899ms);
    settle(10ms);
    EXPECT_EQ(glowing().size(), 2);
    clock_.advance(1ms);
    settle(10ms);
    EXPECT_TRUE(glowing().isEmpty());
    // 45 s later nothing more is sent: the learn ended with the code.
    clock_.advance(45s);
    settle(20ms);
    EXPECT_TRUE(takeSent().isEmpty());
}

TEST_F(IrRemotesTest, SaveEditDeleteMoveAndDetailsSendWhatTheModuleExpects) {
    const ModuleVM vm = addModule(QStringLiteral("I4"), 63);
    fake_->irCodes().codes = parseJson(kCodes);
    fake_->irCodes().codes[6]["raw"] = Json::array({9000, 4500, 560, 560});
    fake_->irCodes().last = parseJson(R"({"p":"NEC","hash":99})");
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    takeSent();

    // Saving the last code on the built-in blaster leaves "bl" out; the role left empty too.
    Started<void> saving(screen->onSaveLast());
    auto* dialog = waitDialog<IrNameDialog>(host);
    ASSERT_TRUE(dialog && dialog->blasterPicker());
    dialog->nameField()->setText(QStringLiteral("Hdmi"));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return saving.done(); }));
    EXPECT_EQ(takeSent(), (QStringList{R"(ir.set {"last":1,"n":"Hdmi","hash":99})", "ir.get", R"(ir.get {"last":1})"}));
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});

    // An edit of a code with roles and blasters: an emptied role is "", blaster 0 is sent, and an
    // emptied device field sends no "dev".
    Started<void> editing(screen->onRename(screen->codes()[0]));
    ASSERT_TRUE((dialog = waitDialog<IrNameDialog>(host)));
    dialog->deviceField()->setText(QStringLiteral("  "));
    dialog->rolePicker()->setCurrentIndex(0);
    dialog->pickBlaster(0);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return editing.done(); }));
    EXPECT_EQ(takeSent().first(), QStringLiteral(R"(ir.set {"id":1,"n":"Power","ky":"","bl":0})"));
    EXPECT_EQ(takeNotices(), QStringList{"Saved"});

    // Delete asks first; No sends nothing, Yes deletes.
    Started<void> keep(screen->onDelete(screen->codes()[0]));
    auto* confirm = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(confirm);
    confirm->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return keep.done(); }));
    EXPECT_TRUE(takeSent().isEmpty());
    const qint64 first = *screen->codes()[0].id;
    Started<void> remove(screen->onDelete(screen->codes()[0]));
    ASSERT_TRUE((confirm = waitDialog<ConfirmationDialog>(host)));
    confirm->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return remove.done(); }));
    EXPECT_EQ(takeSent().first(), QStringLiteral(R"(ir.set {"id":%1,"del":1})").arg(first));
    EXPECT_EQ(takeNotices(), QStringList{"IR code deleted"});

    // Moving the AC remote to blaster 1: one request per code not already there, in the remote's order.
    IrRemoteGroup ac = screen->card(QStringLiteral("AC"))->values().remote;
    runTask(screen->setGroupBlaster(ac, 1), 10s);
    EXPECT_EQ(takeSent().mid(0, 3), (QStringList{R"(ir.set {"id":5,"bl":1})", R"(ir.set {"id":3,"bl":1})", R"(ir.set {"id":4,"bl":1})"}));
    ac = screen->card(QStringLiteral("AC"))->values().remote;
    runTask(screen->setGroupBlaster(ac, 1), 10s);
    EXPECT_TRUE(takeSent().isEmpty());

    // The details sheet reads the module's full record with its raw timings.
    QWidget* sheet = nullptr;
    QObject::connect(screen, &IRRemotesV::detailsShown, screen, [&](QWidget* shown) { sheet = shown; });
    IRCodeM loose;
    for (const IRCodeM& c : screen->codes())
        if (c.id == 7) loose = c;
    Started<void> details(screen->onDetails(loose));
    ASSERT_TRUE(waitUntil([&] { return sheet != nullptr; }));
    EXPECT_EQ(takeSent(), QStringList{R"(ir.get {"id":7})"});
    EXPECT_TRUE(screen->isBusy());
    auto* raw = sheet->findChild<QLabel*>(QStringLiteral("irDetailsRaw"));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->text(), QStringLiteral("9000, 4500, 560, 560"));
    EXPECT_TRUE(irDetailRows(loose).contains(QStringLiteral("Raw samples|4")));
    ModalFrame::dismissTop(&host);
    ASSERT_TRUE(waitUntil([&] { return details.done(); }));
    EXPECT_FALSE(screen->isBusy());
}

TEST_F(IrRemotesTest, TheLastAcRoleIsKeptInThePreferenceFile) {
    const ModuleVM vm = addModule(QStringLiteral("I5"), 64);
    fake_->irCodes().codes = parseJson(kCodes);
    {
        PageHost host(900, 800);
        IRRemotesV* screen = open(host, vm);
        IrAcControls* panel = screen->card(QStringLiteral("AC"))->acPanel();
        panel->step(1);
        static_cast<AppButton*>(panel->sendButton())->click();
        ASSERT_TRUE(waitUntil([&] { return screen->acLastRole(QStringLiteral("AC")).has_value(); }));
        EXPECT_EQ(irSends().last(), parseJson(R"({"id":4,"rep":1})"));
        EXPECT_EQ(screen->acKey(QStringLiteral("AC")), QStringLiteral("ir_remote_last.I5.AC"));
    }
    // A fresh store reads the container's file again.
    PreferenceStore::install(std::make_unique<PreferenceStore>(testFolder()));
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    ASSERT_TRUE(waitUntil([&] { return screen->card(QStringLiteral("AC")) && screen->card(QStringLiteral("AC"))->lastSent(); }));
    EXPECT_EQ(screen->card(QStringLiteral("AC"))->lastSent()->text(), QString::fromUtf8("Last sent: Cool 26°"));
    EXPECT_EQ(screen->card(QStringLiteral("AC"))->acPanel()->selection(), (IrAcSelection{QStringLiteral("cool"), 26.0}));
}

TEST_F(IrRemotesTest, ClosingWhileLearningEndsTheLearn) {
    const ModuleVM vm = addModule(QStringLiteral("I6"), 65, kIr, "4.105+600", 0);
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    Started<void> learning(screen->onLearn());
    auto* dialog = waitDialog<IrNameDialog>(host);
    ASSERT_TRUE(dialog);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return learning.done() && fake_->irCodes().learning; }));
    takeSent();
    delete screen;
    ASSERT_TRUE(waitUntil([&] { return !fake_->irCodes().learning; }));
    EXPECT_EQ(takeSent(), QStringList{R"(ir.set {"learn":0})"});
    settle(200ms);  // its reply, which nobody waits for, still lands
}

// Closed while the module still holds its answer to the learn: the learn is ended all the same, the
// late answers reach no closed page, and the module is not left listening.
TEST_F(IrRemotesTest, ClosedWhileTheLearnIsUnansweredEndsTheLearn) {
    const ModuleVM vm = addModule(QStringLiteral("I7"), 66, kIr, "4.105+600", 0);
    PageHost host(900, 800);
    QPointer<IRRemotesV> screen = open(host, vm);
    takeSent();
    fake_->local().setSilent(true);  // the module takes its time to answer
    screen->learnButton()->click();
    auto* dialog = waitDialog<IrNameDialog>(host);
    ASSERT_TRUE(dialog);
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 1; }));
    delete screen.data();  // the user goes back
    ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 2; })) << "the learn is ended";
    fake_->local().setSilent(false);
    fake_->local().answerHeld();
    settle(200ms);
    EXPECT_FALSE(fake_->irCodes().learning);
    EXPECT_EQ(takeSent(), (QStringList{R"(ir.set {"learn":1})", R"(ir.set {"learn":0})"}));
    EXPECT_TRUE(takeNotices().isEmpty());
}

// ---- the hold ----

TEST_F(IrRemotesTest, AHoldPacesSkipsBusyAndEndsOnFailure) {
    const ModuleVM vm = addModule(QStringLiteral("H1"), 66);
    fake_->irCodes().codes = parseJson(kCodes);
    IrSender sender(vm);
    const auto sends = [&] { return int(fake_->rpc().receivedParams("ir.send").size()); };
    bool keep = true;
    Started<void> hold(sender.startHold([] { return JRPC::ir_code_send(1); }, [&] { return keep; }, QStringLiteral("Connection error")));
    ASSERT_TRUE(waitUntil([&] { return sends() == 1; }));
    settle(30ms);
    clock_.advance(119ms);
    settle(30ms);
    EXPECT_EQ(sends(), 1);
    clock_.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return sends() == 2; }));
    // A reply slower than the period is followed at once.
    fake_->rpc().on(QStringLiteral("ir.send"), [&](const Json&) {
        clock_.advance(150ms);
        return Json::object({{"params", Json::object()}});
    });
    clock_.advance(120ms);
    ASSERT_TRUE(waitUntil([&] { return sends() >= 5; }));
    // Busy replies are skipped without a word and the pace stays.
    fake_->irCodes().install(fake_->rpc());
    fake_->irCodes().failWith.insert(QStringLiteral("ir.send"), 409);
    settle(150ms);  // the request in flight is answered and the hold waits out its pause
    for (int i = 0; i < 3; ++i) {
        const int before = sends();
        clock_.advance(120ms);
        ASSERT_TRUE(waitUntil([&] { return sends() == before + 1; }));
    }
    EXPECT_TRUE(takeNotices().isEmpty());
    EXPECT_FALSE(hold.done());
    // Another error ends the hold with its text for 3 s.
    fake_->irCodes().failWith.insert(QStringLiteral("ir.send"), 500);
    clock_.advance(120ms);
    ASSERT_TRUE(waitUntil([&] { return hold.done(); }));
    ASSERT_EQ(notices_.shown.size(), 1);
    EXPECT_EQ(notices_.shown.first().text, QStringLiteral("failed"));
    EXPECT_EQ(notices_.shown.first().duration, std::chrono::milliseconds(3000));
    takeNotices();

    // A second hold makes the first stop after its reply.
    fake_->irCodes().failWith.clear();
    const int before = sends();
    Started<void> first(sender.startHold([] { return JRPC::ir_code_send(1); }, [] { return true; }, QStringLiteral("Connection error")));
    Started<void> second(sender.startHold([] { return JRPC::ir_code_send(2); }, [] { return true; }, QStringLiteral("Connection error")));
    ASSERT_TRUE(waitUntil([&] { return first.done() && sends() == before + 2; }));
    clock_.advance(120ms);
    ASSERT_TRUE(waitUntil([&] { return sends() == before + 3; }));
    EXPECT_EQ(irSends().last(), parseJson(R"({"id":2,"rep":1})"));
    sender.stopHold();
    clock_.advance(120ms);
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    EXPECT_EQ(sends(), before + 3);
    EXPECT_TRUE(takeNotices().isEmpty());
    keep = false;
}

TEST_F(IrRemotesTest, AHoldWithoutAReplyOrWithoutTheTransmitterSendsNoMore) {
    // Without flag 4096 nothing is sent.
    const ModuleVM receiveOnly = addModule(QStringLiteral("H2"), 67, 1024 | 2048);
    IrSender none(receiveOnly);
    runTask(none.startHold([] { return JRPC::ir_code_send(1); }, [] { return true; }, QStringLiteral("Connection error")), 5s);
    EXPECT_TRUE(fake_->rpc().receivedParams("ir.send").isEmpty());

    // A module whose link answers nothing: the hold ends with the connection error at once.
    ModuleVM silent = addModule(QStringLiteral("H3"), 68, kIr, "4.105+600", 0, false);
    IrSender sender(silent);
    Started<void> hold(sender.startHold([] { return JRPC::ir_code_send(1); }, [] { return true; }, QStringLiteral("Connection error")));
    ASSERT_TRUE(waitUntil([&] { return hold.done(); }, 10s));
    EXPECT_EQ(takeNotices(), QStringList{"Connection error"});
}

// A tile's press: held past the platform's interval it repeats; release, deactivation and hiding end it.
TEST_F(IrRemotesTest, ATilesHoldEndsWithItsPress) {
    const ModuleVM vm = addModule(QStringLiteral("H4"), 69);
    fake_->irCodes().codes = parseJson(kCodes);
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    const auto sends = [&] { return int(fake_->rpc().receivedParams("ir.send").size()); };
    const auto tile = [&] { return screen->card(QStringLiteral("TV"))->grid()->tiles().first(); };
    const auto interval = std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval());

    // A click sends once.
    QTest::mouseClick(tile(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sends() == 1 && !screen->isBusy(); }));
    EXPECT_EQ(takeNotices(), QStringList{"IR code sent"});

    struct Ending {
        const char* name;
        std::function<void(IrCodeTile*)> end;
    };
    for (const Ending& ending : {Ending{"release", [](IrCodeTile* t) { QTest::mouseRelease(t, Qt::LeftButton); }},
                                 Ending{"deactivation", [](IrCodeTile* t) {
                                     QEvent event(QEvent::WindowDeactivate);
                                     QCoreApplication::sendEvent(t->window(), &event);
                                 }},
                                 Ending{"hiding", [](IrCodeTile* t) { t->hide(); }}}) {
        SCOPED_TRACE(ending.name);
        IrCodeTile* t = tile();
        const int before = sends();
        QTest::mousePress(t, Qt::LeftButton);
        clock_.advance(interval);
        ASSERT_TRUE(waitUntil([&] { return sends() == before + 1; }));
        EXPECT_TRUE(t->holding());
        clock_.advance(120ms);
        ASSERT_TRUE(waitUntil([&] { return sends() == before + 2; }));
        ending.end(t);
        EXPECT_FALSE(t->holding());
        settle(30ms);
        clock_.advance(120ms);
        settle(50ms);
        clock_.advance(120ms);
        settle(50ms);
        EXPECT_EQ(sends(), before + 2);
        t->show();
    }
    EXPECT_TRUE(takeNotices().isEmpty());
}

// Random pushes and replies through the screen's readers: no crash, non-maps skipped.
TEST_F(IrRemotesTest, RandomPushesAndRepliesAreReadSafely) {
    const ModuleVM vm = addModule(QStringLiteral("R1"), 70);
    PageHost host(900, 800);
    IRRemotesV* screen = open(host, vm);
    QRandomGenerator random(58);
    const auto value = [&](int depth, auto& self) -> Json {
        switch (random.bounded(depth > 2 ? 5 : 7)) {
        case 0: return Json(random.bounded(1000) - 500);
        case 1: return Json("x" + std::to_string(random.bounded(50)));
        case 2: return Json(random.bounded(2) == 1);
        case 3: return Json();
        case 4: return Json(random.generateDouble() * 1e12);
        case 5: {
            Json list = Json::array();
            for (int i = random.bounded(4); i > 0; --i) list.push_back(self(depth + 1, self));
            return list;
        }
        default: {
            static const char* keys[] = {"i", "id", "n", "dev", "ky", "bl", "hash", "h", "raw", "rl", "frq", "p", "bits", "ac"};
            Json map = Json::object();
            for (int i = random.bounded(6); i > 0; --i) map[keys[random.bounded(14)]] = self(depth + 1, self);
            return map;
        }
        }
    };
    for (int round = 0; round < 60; ++round) {
        const Json params = value(0, value);
        push(params, localSource(70));
        Json list = Json::array();
        for (int i = random.bounded(5); i > 0; --i) list.push_back(value(1, value));
        fake_->irCodes().reply = Json::object({{"params", list}});
        runTask(screen->load(), 10s);
        qsizetype maps = 0;
        for (const Json& item : list) maps += item.is_object() ? 1 : 0;
        EXPECT_EQ(screen->codes().size(), maps);
    }
}

}  // namespace detail_ir_remotes_test
