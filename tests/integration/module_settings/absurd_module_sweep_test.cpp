// The boundary numbers arriving from a module: FakeModule W1, on its verified local link, holds its
// configuration, outputs, sensors, LoRa links and state with one boundary number in every numeric
// field (but those that say what a record is, and the capability word that says which screens it
// has), the app stores them as the module's pushes do, and every screen the local walk reaches is
// opened over them, its Save pressed unchanged. A sanitizer report ends the process, so a green shard
// means none; and what an unchanged save sends the module holds already, compared on every method the
// app sends (the table below names what is done with each method the app writes). The
// module also holds controllers (one of a kind this app does not know, with a field of its own), and
// every card switch of their list is pressed: each sends its controller as held with only "e" turned.

#include "absurd_records.h"
#include "boundary_numbers.h"
#include "built_methods.h"
#include "local_screen_openers.h"
#include "unopenable.h"

#include "acs/acs_routes.h"
#include "db/idb.h"
#include "kept_notices.h"
#include "services/packet_router.h"
#include "utils/app_notice.h"
#include "views/device_details/module_routes.h"

#include <QAbstractButton>
#include <QSet>

#include <gtest/gtest-spi.h>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace detail_absurd_module_sweep_test {

using namespace local_screen_openers;

// The fields of `sent` that differ from what `held` has under the same key.
QStringList differing(const Json& sent, const Json& held) {
    QStringList fields;
    if (!sent.is_object()) return fields;
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        // The caller's tag, the module's id, the app's count of its own saves and the restart the save
        // asks for are the request's, not fields the module holds.
        if (it.key() == "_ac" || it.key() == "mid" || it.key() == "v_c" || it.key() == "reset") continue;
        const bool same = held.is_object() && held.contains(it.key()) && sameJson(held[it.key()], it.value(), NumberMatch::byValue);
        if (!same) fields << QString::fromStdString(it.key()) + QStringLiteral(" ") + QString::fromUtf8(printJson(it.value()));
    }
    return fields;
}

// What the sweep does with a device method a screen sends.
enum class Sent {
    config,    // compared with the configuration the module holds
    network,   // compared with the local configuration it holds
    heldItem,  // compared with the item of the same id in the module's list of `kind`
    read,      // a read: changes nothing
    command,   // does something now and holds nothing of the request (`why`)
    never,     // an unchanged save or a switch never sends it: flagged when sent
};
struct MethodRule {
    Sent sent;
    const char* kind = "";  // heldItem: the stored list; command: why nothing is compared
    // heldItem: the module merges the fields sent into the item it holds, so a field left out stays;
    // otherwise the item sent replaces the held one and a field left out is lost.
    bool merges = false;
};

// Every method the app writes into a request, each with what the sweep does with it; a method added
// to the app without a row here fails EveryMethodTheAppSendsHasARule.
const QMap<QString, MethodRule>& methodRules() {
    static const QMap<QString, MethodRule> rules{
        {"config.set", {Sent::config}},
        {"lconfig.set", {Sent::network}},
        {"acs.upsert", {Sent::heldItem, "acs"}},
        {"ift.upsert", {Sent::heldItem, "ifts"}},
        {"sched.upsert", {Sent::heldItem, "scheds"}},
        {"scenes.upsert", {Sent::heldItem, "scenes"}},
        {"groups.upsert", {Sent::heldItem, "groups"}},
        {"sensors.upsert", {Sent::heldItem, "sensors", true}},
        {"config.dout_upsert", {Sent::heldItem, "douts"}},
        {"config.din_upsert", {Sent::heldItem, "dins", true}},
        {"acs.get_all", {Sent::read}},
        {"auth.pbkey_get", {Sent::read}},
        {"config.din_get_all", {Sent::read}},
        {"config.dout_get_all", {Sent::read}},
        {"config.get", {Sent::read}},
        {"diag.get", {Sent::read}},
        {"groups.get_all", {Sent::read}},
        {"ift.get_all", {Sent::read}},
        {"iftt.get", {Sent::read}},
        {"ir.get", {Sent::read}},
        {"lconfig.get", {Sent::read}},
        {"rf.codes_get_all", {Sent::read}},
        {"scenes.get_all", {Sent::read}},
        {"sched.get_all", {Sent::read}},
        {"sensors.config_get_all", {Sent::read}},
        {"status.get", {Sent::read}},
        {"sys.wifi_scan_sync", {Sent::read}},
        {"diag.connections_get", {Sent::read}},
        {"dnotif.get", {Sent::read}},
        {"module.tasks", {Sent::read}},
        {"sensors.test_set", {Sent::command, "the virtual sensor's values tried now, not its stored record"}},
        {"time.set", {Sent::command, "the module's clock"}},
        {"diag.connection_test", {Sent::command, "a LoRa link tested now"}},
        {"module.tasks_report", {Sent::command, "the app's report of a task it ran"}},
        {"auth.local_actor_token_get", {Sent::command, "the local link's sign-in"}},
        {"auth.sign", {Sent::command, "the local link's sign-in"}},
        {"ir.set", {Sent::command, "the IR library's Save adds the picked model's codes as new codes; a rename sends only the labels"}},
        {"NotifyConfig", {Sent::command, "a packet the app hands itself (the module's identity answer), never sent"}},
        {"dnotif.patch", {Sent::never}},
        {"user.delete_account", {Sent::never}},
        {"acs.del_by_id", {Sent::never}},
        {"config.din_set", {Sent::never}},
        {"config.dout_set", {Sent::never}},
        {"groups.del_by_id", {Sent::never}},
        {"ift.del_by_id", {Sent::never}},
        {"ift.run", {Sent::never}},
        {"iftt.set", {Sent::never}},
        {"ir.send", {Sent::never}},
        {"reboot", {Sent::never}},
        {"rf.code_delete", {Sent::never}},
        {"rf.code_rename", {Sent::never}},
        {"rf.code_send", {Sent::never}},
        {"rf.code_upsert", {Sent::never}},
        {"scenes.del_by_id", {Sent::never}},
        {"scenes.run", {Sent::never}},
        {"sched.del", {Sent::never}},
        {"sched.del_by_id", {Sent::never}},
        {"sched.run", {Sent::never}},
        {"sensors.del_by_id", {Sent::never}},
        {"sensors.flow_clear", {Sent::never}},
        {"sss.set", {Sent::never}},
        {"sw.set", {Sent::never}},
    };
    return rules;
}

TEST(AbsurdModuleSweepMethods, EveryMethodTheAppSendsHasARule) {
    const QStringList built = builtMethods();
    ASSERT_GT(built.size(), 40) << "the app's source was not read";
    const QSet<QString> ruled(methodRules().keyBegin(), methodRules().keyEnd());
    const QSet<QString> sent(built.cbegin(), built.cend());
    QStringList unruled = (sent - ruled).values(), gone = (ruled - sent).values();
    unruled.sort();
    gone.sort();
    EXPECT_TRUE(unruled.isEmpty()) << "sent by the app, no rule: " << unruled.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "a rule for a method the app no longer sends: " << gone.join(QStringLiteral(", ")).toStdString();
}

// The item of `list` whose "i" is `params`' "i".
std::optional<Json> heldWithId(const Json& list, const Json& params) {
    if (!list.is_array() || !params.is_object() || !params.contains("i")) return std::nullopt;
    for (const Json& item : list)
        if (item.is_object() && item.contains("i") && sameJson(item["i"], params["i"], NumberMatch::byValueAndKind)) return item;
    return std::nullopt;
}

// Two controllers the module holds: one of a kind this app does not know, with a field of its own and a
// whole number where the app writes reals; one of a known kind.
Json heldControllers() {
    return parseJson(R"([{"i":1,"n":"Heat","e":1,"t":7,"i1":12,"i2":0,"io":0,"s":20,"h":2,"zz":{"k":[1,2]}},
                         {"i":2,"n":"Cool","e":0,"t":1,"i1":12,"i2":0,"io":0,"s":25.5,"h":1.5,"st":30,"fs":0,"mx":0}])");
}

// Screens whose unchanged save is known to send the module what it does not hold, with the cause;
// still swept and shown in the table, not asserted. Each is taken off once its cause is mended.
const QMap<QString, QString>& knownSends() {
    static const QMap<QString, QString> known{};
    return known;
}

class AbsurdModuleSweep : public LocalWalkWorld {
protected:
    // W1 with `number` in its records, on the module and in the store; its view model as read before.
    ModuleVM absurdModule(const Json& number) {
        ModuleVM before = localModule();
        withSensors();
        // The module as read with its controllers (stored below with the numbers), for the screens when
        // the boundary numbers keep its configuration from being read.
        runTask(DataDao::I().set(Json::object({{"t", "acs"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", heldControllers()}})), 10s);
        before = vmOf(kMid);
        const auto absurd = [&](const Json& value) {
            Json out = withNumber(value, number, Round::allButKindsAndIds);
            // The capability word stays: it says which screens the module has, which the sweep opens.
            if (value.is_object() && value.contains("cf")) out["cf"] = value["cf"];
            return out;
        };
        const Json config = absurd(fake_->config().document());
        fake_->config().setDocument(config);
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        fake_->network().setDocument(absurd(fake_->network().document()));
        config_ = config;
        network_ = fake_->network().document();
        fake_->sensors().items = absurd(walkSensors());
        fake_->lora().links = absurd(fake_->lora().links);
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", fake_->sensors().items}})), 10s);
        runTask(DataDao::I().set(absurd(Json::object({{"t", "douts"}, {"mid", kMid.toStdString()}, {"_c", 1},
                                                      {"items", Json::array({Json::object({{"i", 0}, {"n", "Pump"}})})}}))),
                10s);
        // Controllers: one of a kind this app does not know with a field of its own and a whole number
        // where the app writes reals, one with the number in every field; and the module answers their saves.
        Json controllers = heldControllers();
        controllers.push_back(absurd(controllers[1]));
        controllers[2]["i"] = 3;
        runTask(DataDao::I().set(Json::object({{"t", "acs"}, {"mid", kMid.toStdString()}, {"_c", 1}, {"items", controllers}})), 10s);
        for (const char* method : {"acs.upsert", "acs.del_by_id"})
            fake_->rpc().on(QString::fromLatin1(method), [](const Json&) { return Json::object({{"params", Json::object()}}); });

        held_ = Json::object();
        for (const char* kind : {"acs", "ifts", "scheds", "scenes", "groups", "sensors", "douts", "dins"}) {
            const std::optional<Json> doc = runTask(IDb::I().doc(QStringLiteral("datas"), kMid + QLatin1Char('-') + QString::fromLatin1(kind)), 10s);
            held_[kind] = doc && doc->contains("items") ? (*doc)["items"] : Json::array();
        }
        held_["sensors"] = fake_->sensors().items;
        Json state = absurd(Json::object({{"douts", 0}, {"uptime", 100}, {"tmpr", 21.5}, {"rssi", -60}}));
        state["mid"] = kMid.toStdString();
        state["uat"] = (clock_.now() - 1min).toIsoUtc().toStdString();
        // Stored as a push of the module is, or refused as the router refuses it.
        try {
            runTask(PacketRouter::storeIncomingStateMap(state, false, kMid), 10s);
        } catch (const FormatError&) {
            // Refused as a whole: the state stored before stays.
        }
        try {
            return vmOf(kMid);
        } catch (const std::runtime_error&) {
            return before;  // not read with these numbers: the screens read the stored records themselves
        }
    }

    void sweep(int index) {
        const Json number = boundaryNumbers()[index];
        SCOPED_TRACE(printJson(number).toStdString());
        const ModuleVM vm = absurdModule(number);
        HomeModules::setModules({vm});
        putLibrary(RoutingWorld::cloud_.irCatalog());
        drain();
        QStringList table{QStringLiteral("boundary number %1 from FakeModule:").arg(QString::fromUtf8(printJson(number)))};
        int opened = 0, screens = 0;
        for (const LocalOpener& opener : sweptOpeners()) {
            if (opener.mid != kLocalMid) continue;
            ++screens;
            SCOPED_TRACE(opener.screen.toStdString());
            ShellHost shell(1280, 800);
            ExpectUnopenable unopenable;
            const qsizetype before = fake_->rpc().received().size();
            // A screen the boundary numbers keep from being reached (a row or card they leave out) is
            // listed, not failed: what the opener expected on the way is kept here.
            bool reached = false;
            {
                ::testing::TestPartResultArray onTheWay;
                const ::testing::ScopedFakeTestPartResultReporter quiet(::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                                                                        &onTheWay);
                reached = opener.open(shell, vm) && shell.top()->objectName() == opener.screen;
            }
            // Whatever the opener left open closes before the next screen, reached or not: an opener that
            // waits for its page's close (the module card's tap) hears it and finishes here, not after the
            // last event loop of the test.
            const auto closeAll = [this, &shell] {
                while (shell.pageCount() > 1) shell.shell()->pop();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                drain();
            };
            if (!reached) {
                table << QStringLiteral("  %1: not reached").arg(opener.screen);
                closeAll();
                continue;
            }
            ++opened;
            drain();
            const int saves = pressSave(shell.top());
            closeDialogs(shell.window());
            drain();
            // What the unchanged save sent: each field as the module holds it.
            QStringList sent = sentSince(before, {});
            // The controllers' list: every card's switch pressed, each sending its controller as held
            // with only "e" turned (1 to 0, anything else to 1).
            int switched = 0;
            if (opener.screen == ModuleRoutes::kACsV) {
                for (QAbstractButton* toggle : shell.top()->findChildren<QAbstractButton*>(QStringLiteral("ac-switch"))) {
                    const qsizetype at = fake_->rpc().received().size();
                    QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
                    ++switched;
                    waitUntil([&] { return fake_->rpc().received().size() > at; }, 2s);
                    drain();
                    sent << sentSince(at, QStringLiteral("e"));
                    if (fake_->rpc().received().size() == at) sent << QStringLiteral("a switch sent nothing");
                }
                operations_ += switched;
            }
            const QStringList refusals = takeRefusals();
            const QString known = knownSends().value(opener.screen);
            if (known.isEmpty()) EXPECT_TRUE(sent.isEmpty()) << "an unchanged save sent: " << sent.join(QStringLiteral("; ")).toStdString();
            else if (!sent.isEmpty()) sent << QStringLiteral("(known: ") + known + QLatin1Char(')');
            const QString outcome = !sent.isEmpty()       ? QStringLiteral("SENT ") + sent.join(QStringLiteral("; "))
                                    : !refusals.isEmpty() ? QStringLiteral("refused: ") + refusals.join(QStringLiteral("; "))
                                                          : QStringLiteral("nothing sent the module does not hold");
            table << QStringLiteral("  %1: %2 save(s) pressed unchanged, %3 switch(es) pressed, %4").arg(opener.screen).arg(saves).arg(switched).arg(outcome);
            closeAll();
        }
        table << QStringLiteral("opened %1 of the %2 screens the local walk reaches on W1; %3 list switch(es) pressed").arg(opened).arg(screens).arg(operations_);
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // The requests the module got from `from` on, each compared as methodRules() says: the fields of
    // each that differ from what the module holds, a method that should not have been sent, or an item
    // the module does not hold. `turned`: the field an operation changed on the held item ("e" for a
    // switch: 1 becomes 0, anything else 1).
    QStringList sentSince(qsizetype from, const QString& turned) {
        QStringList sent;
        const QList<ReceivedRequest>& received = fake_->rpc().received();
        for (qsizetype i = from; i < received.size(); ++i) {
            const Json request = parseJson(received[i].body);
            const QString method = QString::fromStdString(request.value("method", std::string()));
            const Json params = request.value("params", Json());
            const auto rule = methodRules().constFind(method);
            QStringList fields;
            if (rule == methodRules().cend()) {
                fields << QStringLiteral("a method the sweep has no rule for");
            } else if (rule->sent == Sent::config) {
                fields = differing(params, config_);
            } else if (rule->sent == Sent::network) {
                fields = differing(params, network_);
            } else if (rule->sent == Sent::heldItem) {
                std::optional<Json> held = heldWithId(held_[rule->kind], params);
                if (!held) {
                    fields << QStringLiteral("an item the module does not hold: ") + QString::fromUtf8(printJson(params));
                } else {
                    if (!turned.isEmpty()) {
                        const std::string key = turned.toStdString();
                        const bool on = held->contains(key) && sameJson((*held)[key], Json(1), NumberMatch::byValueAndKind);
                        (*held)[key] = on ? 0 : 1;
                    }
                    fields = differing(params, *held);
                    // A field the module holds and a whole-item request left out is lost to it.
                    if (!rule->merges)
                        for (auto it = held->begin(); it != held->end(); ++it)
                            if (!params.is_object() || !params.contains(it.key())) fields << QString::fromStdString(it.key()) + QStringLiteral(" left out");
                }
            } else if (rule->sent == Sent::never) {
                fields << QStringLiteral("sent at all");
            }
            if (!fields.isEmpty()) sent << method + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        }
        return sent;
    }

    // The notices shown since the last call: what a refused save said.
    QStringList takeRefusals() {
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        texts.removeAll(QStringLiteral("Saved"));
        return texts;
    }

    // The local walk's screens and the controllers' list and editor. The list opens by its route, as
    // the hub's row opens it (the row is shown only while the module has a visible output and a sensor,
    // which the boundary numbers often take away), and the editor from a card's Edit.
    static QList<LocalOpener> sweptOpeners() {
        QList<LocalOpener> all = localOpeners();
        const auto openList = [](ShellHost& shell, const ModuleVM& vm) {
            Navigator::pushNamed(ModuleRoutes::kACsV, RouteArgs{vm, QString(), Json()});
            return onTopNamed(shell, ModuleRoutes::kACsV);
        };
        all.append({ModuleRoutes::kACsV, kLocalMid, QStringLiteral("hub, controllers"), openList});
        all.append({AcsRoutes::kACEditV, kLocalMid, QStringLiteral("hub, controllers, a card's Edit"), [openList](ShellHost& shell, const ModuleVM& vm) {
                        return openList(shell, vm) && tapNamed(shell, QStringLiteral("ac-edit")) && onTopNamed(shell, AcsRoutes::kACEditV);
                    }});
        return all;
    }

    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        LocalWalkWorld::SetUp();
    }
    void TearDown() override {
        LocalWalkWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // What the module held before the saves (set by the sweep's records).
    Json config_;
    Json network_;
    Json held_;  // the module's lists by kind
    int operations_ = 0;
    KeptNotices notices_;
};

// One boundary number a shard: each opens some twenty screens over FakeModule in a minute or so.
#define ABSURD_MODULE_SHARD(shard, n)                                      \
    class AbsurdModuleSweep##shard : public AbsurdModuleSweep {};          \
    TEST_F(AbsurdModuleSweep##shard, Number##n) { sweep(n); }

ABSURD_MODULE_SHARD(A, 0)
ABSURD_MODULE_SHARD(B, 1)
ABSURD_MODULE_SHARD(C, 2)
ABSURD_MODULE_SHARD(D, 3)
ABSURD_MODULE_SHARD(E, 4)
ABSURD_MODULE_SHARD(F, 5)
ABSURD_MODULE_SHARD(G, 6)
ABSURD_MODULE_SHARD(H, 7)
ABSURD_MODULE_SHARD(I, 8)
ABSURD_MODULE_SHARD(J, 9)
ABSURD_MODULE_SHARD(K, 10)
ABSURD_MODULE_SHARD(L, 11)
ABSURD_MODULE_SHARD(M, 12)
ABSURD_MODULE_SHARD(N, 13)
ABSURD_MODULE_SHARD(O, 14)
ABSURD_MODULE_SHARD(P, 15)
ABSURD_MODULE_SHARD(Q, 16)
ABSURD_MODULE_SHARD(R, 17)
ABSURD_MODULE_SHARD(S, 18)
ABSURD_MODULE_SHARD(T, 19)
ABSURD_MODULE_SHARD(U, 20)

#undef ABSURD_MODULE_SHARD

}  // namespace detail_absurd_module_sweep_test
