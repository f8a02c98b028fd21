// The condition-group editor's RF and IR code loads against FakeModule's code stores on the local
// road and, for a module without a verified local link, FakeCloud's user socket relaying to the same
// module: what is sent, what the sections show for each kind of reply, one request at a time, a reply
// after the page closed, and a seeded run of random replies.

#include "../packets/packet_world.h"

#include "iftt/ift_if_parts.h"
#include "iftt/ift_if_v.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "wids/w_toggle.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QToolButton>

namespace detail_iftt_condgroup_load_test {

using namespace packet_world;
using Section = IFT_ifV::Section;

// Each test feeds the code stores of a fake module, opens the real condition editor the way a
// route would, waits for both loads and then reads back requests, widgets and the group handed
// back. addModule() comes first in a test, because it sets the `fake_` pointer the other helpers
// read. What was sent is counted from a running mark, while `handed_` keeps the last group handed
// back until another page replaces it.
enum class Road { local, cloud };

// A request to close a page only notes its pointer here; the page itself is left alone, so a test
// can go on reading it.
class Host : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

// Compares groups by their stored form, so a field that toMap() leaves out is missing from the
// text too. An empty group gives "[]", which differs from the "none" of handedGroup().
std::string printed(const QList<IfBase>& group) {
    Json list = Json::array();
    for (const IfBase& condition : group) list.push_back(condition.toMap());
    return printJson(list).toStdString();
}

class IftCondLoads : public PacketWorld {
protected:
    // The messenger goes in before the base SetUp, so that notices raised while the world starts
    // already land in `notices_`.
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    // The messenger is taken out only after the base has shut down, and before the fixture dies:
    // `notices_` is a member, and the key would otherwise keep a pointer to it into the next test.
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module that receives RF and IR codes; its configuration lists two RF codes, one hidden.
    ModuleVM addModule(Road road, int n) {
        const QString mid = QStringLiteral("K%1").arg(n);
        FakeModule& fake = module(mid, n, road == Road::local);
        fake_ = &fake;
        if (road == Road::cloud) {
            cloudConnected();
            // Relayed requests are handed straight to answer() and do not show up in the module's
            // received(), so they are kept in `remote_.sent` for takeSent(). The road a request
            // took can be told from which of the two lists holds it.
            RoutingWorld::cloud_.userSocket().setModuleResponder([this](const Json& envelope) -> std::optional<Json> {
                const Json payload = envelope.value("payload", Json());
                remote_.sent.append(payload);
                return fake_->rpc().answer(printJson(payload));
            });
        }
        // The "rfs" list is what the RF section falls back on after a failed load. Configuration
        // and state are both stored before rebuild(), since the returned module is read after it.
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                        {"cf", 0x4000 | 2 | 2048}, {"network", road == Road::local ? 1 : 2},
                                                        {"rfs", parseJson(R"([{"rid":5,"n":"Gate"},{"rid":9,"n":"Shed","rh":1}])")}}),
                                          ConfigTransport::local),
                10s);
        storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(mid);
    }

    // `given` is a JSON array of condition maps, empty for a new group. The link records the page
    // in `host.opened`; the record is taken out and built through IftRoutes, so the group passes
    // through the same route arguments as in the app.
    IFT_ifV* open(Host& host, const ModuleVM& module, const char* given = "[]") {
        QList<IfBase> group;
        for (const Json& map : parseJson(given)) group.append(IfBase::fromMap(map));
        IftPageLink::open(IftRoutes::kIFT_ifV, module, std::any(group), &opener_, [this](std::any result) { handed_ = std::move(result); });
        const PageHost::Opened opened = host.opened.takeLast();
        auto* page = qobject_cast<IFT_ifV*>(IftRoutes::build(opened.name, opened.args));
        EXPECT_NE(page, nullptr);
        return host.hold(page);
    }
    // Waits for the end of both loads, not for their success: a load that ended in an error counts
    // as loaded.
    static bool loaded(IFT_ifV* page) {
        return waitUntil([page] { return !page->state().rf.loading && !page->state().ir.loading; }, 10s);
    }
    // The methods the module was sent on either road since the last call.
    QStringList takeSent() {
        // Local requests come first, then relayed ones, and those counted before are skipped: with
        // 3 seen and 5 now, mid(3) gives the last 2. This holds because a test uses one road; if
        // both lists grew, a new local request would shift the relayed ones past the mark.
        QList<Json> requests;
        for (const ReceivedRequest& request : fake_->rpc().received()) requests.append(parseJson(request.body));
        requests.append(remote_.sent);
        QStringList methods;
        for (const Json& request : requests.mid(sentBefore_)) {
            const QString method = QString::fromStdString(request.value("method", std::string()));
            // Configuration reads are left out of the result, so the tests can compare exact lists
            // of code loads. They still count towards the mark.
            if (method != QLatin1String("config.get")) methods.append(method);
        }
        sentBefore_ = int(requests.size());
        return methods;
    }
    static QStringList items(IFT_ifV* page, const char* name) {
        auto* box = page->findChild<QComboBox*>(QString::fromLatin1(name));
        if (!box) return {QStringLiteral("<none>")};
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) texts.append((i == box->currentIndex() ? QStringLiteral("*") : QString()) + box->itemText(i));
        return texts;
    }
    static QString label(IFT_ifV* page, const QString& name) {
        auto* text = page->findChild<QLabel*>(name);
        return text ? text->text() : QStringLiteral("<none>");
    }
    // The pointer form of any_cast gives null instead of throwing when nothing, or something else,
    // was handed back.
    std::string handedGroup() const {
        const auto* group = std::any_cast<QList<IfBase>>(&handed_);
        return group ? printed(*group) : "none";
    }

    KeptNotices notices_;
    FakeModule* fake_ = nullptr;
    // Number of requests takeSent() has already reported or skipped, over both lists together.
    int sentBefore_ = 0;
    QObject opener_;
    std::any handed_;
};

TEST_F(IftCondLoads, WithoutALocalLinkRfSendsNothingAndIrTakesTheCloud) {
    const ModuleVM vm = addModule(Road::cloud, 91);
    fake_->rfCodes().codes = parseJson(R"([{"rid":5,"n":"Gate","c":999}])");
    fake_->irCodes().codes = parseJson(R"([{"id":7,"n":"TV on","hash":255}])");
    // Drops what the setup itself sent, so that the later lists hold the page's requests alone.
    takeSent();
    Host host(480, 1400);
    IFT_ifV* page = open(host, vm);
    ASSERT_TRUE(loaded(page));
    // The page was given no RF condition, so its section is switched on before its lines are read.
    page->findChild<WSwitch*>(QStringLiteral("ifRfSwitch"))->click();
    EXPECT_EQ(label(page, QStringLiteral("ifRf-error")), "Local connection required");
    EXPECT_EQ(items(page, "ifRfCodes"), QStringList{"<none>"});
    page->findChild<QToolButton*>(QStringLiteral("ifRfRefresh"))->click();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(label(page, QStringLiteral("ifRf-error")), "Local connection required");
    page->findChild<WSwitch*>(QStringLiteral("ifIrSwitch"))->click();
    EXPECT_EQ(items(page, "ifIrCodes"), QStringList{"TV on"});
    // One "ir.get" and no RF method, even after the press on Refresh: the missing local link is
    // noticed before anything is sent.
    EXPECT_EQ(takeSent(), QStringList{"ir.get"});
    EXPECT_TRUE(fake_->rpc().received().isEmpty());

    // A chosen RF code stands as the extra entry, chosen, and is handed back.
    Host second(480, 1400);
    IFT_ifV* given = open(second, vm, R"([{"t":60,"rid":7,"to":300}])");
    ASSERT_TRUE(loaded(given));
    EXPECT_EQ(items(given, "ifRfCodes"), QStringList{"*RF 7"});
    EXPECT_EQ(label(given, QStringLiteral("ifRf-error")), "<none>");
    ASSERT_TRUE(given->_onSave());
    EXPECT_EQ(handedGroup(), R"([{"t":60,"rid":7,"to":300}])");
    EXPECT_EQ(takeSent(), QStringList{"ir.get"});
}

TEST_F(IftCondLoads, RfCodesOnTheLocalRoad) {
    const ModuleVM vm = addModule(Road::local, 92);
    // The last two entries have no name and no usable stored-code id: a "rid" of 0 counts like a
    // missing one, so they are shown by raw value, as "RF 4242" and "RF 77".
    fake_->rfCodes().codes = parseJson(R"([{"rid":5,"n":"Gate","c":999},{"rid":6,"n":"Hidden","rh":1},{"c":4242},{"rid":0,"c":77}])");
    Host host(480, 1400);
    IFT_ifV* page = open(host, vm, R"([{"t":60,"rid":7,"to":300}])");
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(takeSent(), (QStringList{"rf.codes_get_all", "ir.get"}));
    // Hidden codes are not offered; the stored code 7 is gone, so it stands last, chosen.
    EXPECT_EQ(items(page, "ifRfCodes"), (QStringList{"Gate", "RF 4242", "RF 77", "*RF 7"}));
    ASSERT_TRUE(page->_onSave());
    EXPECT_EQ(handedGroup(), R"([{"t":60,"rid":7,"to":300}])");

    // Choosing a code without a stored-code id keeps its raw value; a new condition gets "to" 1100.
    Host second(480, 1400);
    IFT_ifV* fresh = open(second, vm);
    ASSERT_TRUE(loaded(fresh));
    fresh->findChild<WSwitch*>(QStringLiteral("ifRfSwitch"))->click();
    auto* codes = fresh->findChild<QComboBox*>(QStringLiteral("ifRfCodes"));
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->currentIndex(), -1);
    // Choosing is done by the signal, as setCurrentIndex() does not emit activated(). Index 2 is
    // "RF 77", because the hidden code takes no place in the list. The signal alone does not move
    // the box, so the "*" checked next shows that the page took the choice.
    emit codes->activated(2);
    EXPECT_EQ(items(fresh, "ifRfCodes"), (QStringList{"Gate", "RF 4242", "*RF 77"}));
    ASSERT_TRUE(fresh->_onSave());
    // Only the raw value is kept: neither the "rid" of 0 nor a "to" appears in the stored form.
    EXPECT_EQ(handedGroup(), R"([{"t":60,"code":77}])");

    // A failed load shows the configuration's codes (hidden ones too) and no error line.
    fake_->rfCodes().reply = parseJson(R"({"error":{"msg":"busy"}})");
    Host third(480, 1400);
    IFT_ifV* failed = open(third, vm, R"([{"t":60,"rid":5}])");
    ASSERT_TRUE(loaded(failed));
    // The state keeps the error although no line shows it; the random run relies on this to tell
    // the fallback list from a loaded one.
    EXPECT_EQ(failed->state().rf.error, QStringLiteral("busy"));
    EXPECT_EQ(items(failed, "ifRfCodes"), (QStringList{"*Gate", "Shed"}));
    EXPECT_EQ(label(failed, QStringLiteral("ifRf-error")), "<none>");
}

TEST_F(IftCondLoads, IrRepliesAndAHashAlone) {
    const ModuleVM vm = addModule(Road::local, 93);
    struct Case {
        const char* reply;
        const char* error;    // the error line, "<none>" without one
        const char* codes;    // the drop-down's items joined by "|"
    };
    // In order: a refusal wins over the codes sent with it; "status" alone is enough for an error;
    // the "Exception: " prefix is cut from the text; an empty error object is no error; and params
    // that are not a list give no codes and no error. In the fourth case the entry without an id
    // is dropped although its hash 3 is the one asked for, so "Fan" stands unchosen.
    for (const Case& c : {Case{R"({"success":false,"params":[{"id":1,"n":"Fan"}]})", "Error sending data", "<none>"},
                          Case{R"({"status":"error"})", "Error sending data", "<none>"},
                          Case{R"({"error":"Exception: timeout"})", "timeout", "<none>"},
                          Case{R"({"error":{},"params":[{"id":1,"n":"Fan"},{"n":"no id","hash":3}]})", "<none>", "Fan"},
                          Case{R"({"params":{"id":1}})", "<none>", "<none>"}}) {
        SCOPED_TRACE(c.reply);
        fake_->irCodes().reply = parseJson(c.reply);
        Host host(480, 1400);
        IFT_ifV* page = open(host, vm, R"([{"t":61,"irh":3}])");
        ASSERT_TRUE(loaded(page));
        EXPECT_EQ(label(page, QStringLiteral("ifIr-error")), c.error);
        EXPECT_EQ(items(page, "ifIrCodes").join(QLatin1Char('|')), c.codes);
    }

    // A hash alone takes the id of the first code with that hash, and hands it back.
    fake_->irCodes().reply.reset();
    // Two codes share hash 255. The first in list order wins, so id 7 is taken and not 9.
    fake_->irCodes().codes = parseJson(R"([{"id":8,"n":"Fan","hash":1},{"id":7,"n":"TV on","hash":255},{"id":9,"n":"TV too","hash":255}])");
    Host host(480, 1400);
    IFT_ifV* page = open(host, vm, R"([{"t":61,"irh":255}])");
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(items(page, "ifIrCodes"), (QStringList{"Fan", "*TV on", "TV too"}));
    EXPECT_EQ(label(page, QStringLiteral("ifIrHash")), "<none>");
    ASSERT_TRUE(page->_onSave());
    EXPECT_EQ(handedGroup(), R"([{"t":61,"irh":255,"irid":7}])");

    // Without such a code: the hash line, and the hash handed back alone.
    fake_->irCodes().codes = parseJson(R"([{"id":8,"n":"Fan","hash":1}])");
    Host second(480, 1400);
    IFT_ifV* alone = open(second, vm, R"([{"t":61,"irh":255}])");
    ASSERT_TRUE(loaded(alone));
    // The hash is padded to eight hex digits: 255 is FF.
    EXPECT_EQ(label(alone, QStringLiteral("ifIrHash")), "Hash 0x000000FF");
    ASSERT_TRUE(alone->_onSave());
    EXPECT_EQ(handedGroup(), R"([{"t":61,"irh":255}])");
}

TEST_F(IftCondLoads, OneRequestAtATimeAndNothingAfterClosing) {
    const ModuleVM vm = addModule(Road::local, 94);
    fake_->rfCodes().codes = parseJson(R"([{"rid":5,"n":"Gate"}])");
    takeSent();
    {
        // A silent link holds requests instead of answering, which keeps the loads running for as
        // long as the test needs.
        fake_->local().setSilent(true);
        Host host(480, 1400);
        IFT_ifV* page = open(host, vm, R"([{"t":60,"rid":5}])");
        // Waits for at least one request, then lets things settle and takes the count as found.
        // The test thus does not depend on whether the second load sends while the first is still
        // held.
        ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() >= 1; }));
        settle(100ms);
        const qsizetype waiting = fake_->local().heldRequests();
        EXPECT_EQ(label(page, QStringLiteral("ifRf-loading")), "Loading…");
        EXPECT_EQ(label(page, QStringLiteral("ifIr-loading")), "Loading…");
        // Refresh while the loads run asks nothing more.
        detach(page->loadRf(), "test");
        detach(page->loadIr(), "test");
        settle(100ms);
        EXPECT_EQ(fake_->local().heldRequests(), waiting);
        // Silence ends before the held requests are answered; a request sent only after the first
        // answer would otherwise be held too, and the loads would not finish.
        fake_->local().setSilent(false);
        fake_->local().answerHeld();
        ASSERT_TRUE(loaded(page));
        // Four load calls, two from opening and two from the test, gave one request of each kind.
        EXPECT_EQ(takeSent(), (QStringList{"rf.codes_get_all", "ir.get"}));
        EXPECT_EQ(items(page, "ifRfCodes"), QStringList{"*Gate"});
    }
    // The page closes while its loads wait: their replies change nothing and touch no widget.
    {
        fake_->local().setSilent(true);
        Host host(480, 1400);
        QPointer<IFT_ifV> page = open(host, vm, R"([{"t":60,"rid":5}])");
        ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() >= 1; }));
        // Deletes the page while its load tasks are still waiting for the module, so the replies
        // released below arrive with no page left.
        delete page.data();
        fake_->local().setSilent(false);
        fake_->local().answerHeld();
        settle(300ms);
        // No page in this test was saved, so any value here would come from a late reply.
        EXPECT_FALSE(handed_.has_value());
    }
}

// ---- random replies through both readers ----

Json randomCode(QRandomGenerator& random) {
    static const char* keys[] = {"rid", "id", "c", "code", "n", "name", "rh", "hidden", "hash", "h", "dev", "p"};
    Json code = Json::object();
    // The count is drawn once in the initialiser; drawn in the condition, it would change at every
    // step.
    for (int i = 0, count = int(random.bounded(5)); i < count; ++i) {
        const char* key = keys[random.bounded(12)];
        switch (random.bounded(6)) {
        case 0: code[key] = qint64(random.bounded(2000)) - 100; break;
        case 1: code[key] = "0x" + std::to_string(random.bounded(4096)); break;
        case 2: code[key] = random.bounded(2) == 1; break;
        case 3: code[key] = 1e300; break;
        case 4: code[key] = Json(); break;
        default: code[key] = std::string(random.bounded(4), 'z'); break;
        }
    }
    return code;
}

Json randomReply(QRandomGenerator& random) {
    Json reply = Json::object();
    switch (random.bounded(5)) {
    case 0: {
        Json params = Json::array();
        // About one entry in four is a bare number instead of an object, which a reader has to get
        // past.
        for (int i = 0, count = int(random.bounded(5)); i < count; ++i) params.push_back(random.bounded(4) ? randomCode(random) : Json(int(random.bounded(9))));
        reply["params"] = params;
        break;
    }
    case 1: reply["params"] = random.bounded(2) ? Json("list") : Json::object({{"id", 1}}); break;
    // Three equally likely errors, none with a message: an empty object, an object with only a
    // number, and an empty text. They test that an error shown to the user is never blank.
    case 2: reply["error"] = random.bounded(3) == 0 ? Json::object() : random.bounded(2) ? Json::object({{"code", random.bounded(600)}}) : Json(""); break;
    case 3: reply["payload"] = Json::object({{"error", Json::object({{"message", "Exception: full"}})}}); break;
    default: reply[random.bounded(2) ? "success" : "status"] = random.bounded(2) ? Json(false) : Json("error"); break;
    }
    // One reply in three gets a one-code list on top, so errors and refusals also arrive together
    // with codes.
    if (random.bounded(3) == 0) reply["params"] = Json::array({randomCode(random)});
    return reply;
}

TEST_F(IftCondLoads, RandomRepliesGiveAListOrAnErrorText) {
    const ModuleVM vm = addModule(Road::local, 95);
    Host host(480, 1400);
    IFT_ifV* page = open(host, vm, R"([{"t":60,"rid":5},{"t":61,"irh":9}])");
    ASSERT_TRUE(loaded(page));
    // A fixed seed makes a failing round repeat, and the trace below prints both of its replies.
    QRandomGenerator random(43);
    for (int round = 0; round < 40; ++round) {
        fake_->rfCodes().reply = randomReply(random);
        fake_->irCodes().reply = randomReply(random);
        SCOPED_TRACE(printJson(*fake_->rfCodes().reply).toStdString() + " / " + printJson(*fake_->irCodes().reply).toStdString());
        // All rounds load into the same page, so an error or a list left over from the round
        // before would show up in the checks.
        detach(page->loadRf(), "test");
        detach(page->loadIr(), "test");
        ASSERT_TRUE(loaded(page));
        const IftCondGroup& state = page->state();
        // No error is fine, but one that is set must have text that is more than spaces.
        EXPECT_TRUE(!state.rf.error || !state.rf.error->trimmed().isEmpty());
        EXPECT_TRUE(!state.ir.error || !state.ir.error->trimmed().isEmpty());
        for (const RFCodeM& code : state.rf.codes) EXPECT_FALSE(code.rh && !state.rf.error);  // hidden codes only from the stand-in list
        // The sections show one of their states.
        EXPECT_TRUE(page->findChild<QComboBox*>(QStringLiteral("ifRfCodes")) || page->findChild<QLabel*>(QStringLiteral("ifRf-error")) ||
                    page->findChild<QLabel*>(QStringLiteral("ifRf-empty")));
    }
}

}  // namespace detail_iftt_condgroup_load_test
