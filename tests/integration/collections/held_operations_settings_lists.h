#pragma once

// The settings a module holds that its screens write as a whole or one rule at a time: the LoRa range
// ("rg" of the configuration, "config.set"), the SIM users (the local configuration, "lconfig.set"),
// the direct alert rules (one rule a "dnotif.patch", or the rules of the local configuration on
// firmware without it), and the codes that reach the IR store otherwise than through a code's own
// edit: a learned code and the library's import ("ir.set"). Each screen is pressed as the user presses
// it, over FakeModule's verified local road, on what the module holds with fields of its own, an item
// of a kind this app does not read and, in turn, each boundary number in every number of item 1: every
// write sent is compared with what the module holds with only the named change put in, and so is what
// the module holds afterwards. None of these is kept in the store: each screen reads it from the
// module when it opens, and a sample module answers its device calls without holding anything.

#include "dialogs/d_confirmation.h"
#include "fake_cloud_ir_catalog.h"
#include "fake_module_dnotif.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/cloud_http_client.h"
#include "services/ir_catalog_service.h"
#include "services/notification_settings_state.h"
#include "services/rpc_remote_service.h"
#include "started.h"
#include "views/ir/ir_name_dialog.h"
#include "views/notification_settings/alert_rule_editor_sheet.h"
#include "views/ir/ir_preset_model_v.h"
#include "views/ir/ir_remote_layout.h"
#include "views/ir/ir_remotes_v.h"
#include "views/lora/lora_range_v.h"
#include "views/settings/network/sim_users_v.h"
#include "wids/app_button.h"
#include "wids/w_toggle.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace detail_held_operations_sweep_test {

// One setting list as its screen offers it.
struct SettingsList {
    const char* list;        // as the user knows it
    QStringList writes;      // the methods its screen writes with
    const char* held;        // what the module holds (item 1: `item`)
    const char* item;        // JSON pointer to item 1 in `held`
    std::map<Op, const char*> notOffered;  // why
    QStringList kindKeys = {};  // keys (at any depth) of item 1 that keep their number through the boundary numbers
};

inline const char* const kSettingsStore =
    "not kept in the store: the screen reads it from the module as it opens, and a sample module answers the "
    "device call without holding it";

inline const QList<SettingsList>& settingsLists() {
    static const char* const notAList = "one setting, not a list";
    static const QList<SettingsList> table = {
        {"LoRa range", {"config.set"}, R"({"p":1,"c":0,"st":2,"fn":4,"bw":7,"zz":{"k":[1,2]}})", "",
         {{Op::add, notAList}, {Op::deleteOther, notAList}, {Op::switchOff, notAList}, {Op::reorder, notAList},
          {Op::rename, "a range has no name"}},
         {"st"}},
        // A preset code no preset matches (set by the installer): the user picks one to replace it.
        {"LoRa range of an unknown preset", {"config.set"}, R"({"p":9,"c":1,"st":0,"zz":{"k":[1,2]}})", "",
         {{Op::add, notAList}, {Op::deleteOther, notAList}, {Op::switchOff, notAList}, {Op::reorder, notAList},
          {Op::rename, "a range has no name"}},
         {"st"}},
        {"SIM users", {"lconfig.set"},
         R"({"ssid":"garden","zq":{"k":[3]},"susers":[{"ph":"989121111111","n":"Ali","lim":3,"zz":{"k":[1,2]}},"not a user",
             {"ph":"989122222222","n":"Bita"},{"k":"group","ids":[1,2]},{"ph":"989123333333"}]})",
         "/susers/0",
         {{Op::switchOff, "a SIM user has no switch"}, {Op::reorder, "the screen lists the users in the module's order and offers no reordering"}}},
        // One rule per event type: a rule is added by turning a method on for a type without one, and
        // deleted by turning its last method off. The device form is read strictly: a rule of a kind
        // the app does not read refuses the whole reply, so that one is held in the legacy list only.
        {"direct rules", {"dnotif.patch"},
         R"({"susers":[{"ph":"09121112222","n":"Sara"},{"ph":"09123334444"}],
             "dnotifs":[{"t":"SS_TRG","zr":5,"ms":[{"m":"dsms","u":["09121112222"],"zm":[1,2]},{"m":"dcal","u":["09121112222"],"du":30,"zc":7}]},
                        {"t":"SCH_RUN","ms":[{"m":"dsms","u":["09123334444"]}]}]})",
         "/dnotifs/0",
         {{Op::reorder, "the rules stand in the module's order, one per event type; the screen offers no reordering"},
          {Op::rename, "a rule is named by its event type"}},
         {"du"}},
        {"direct rules of the local configuration", {"lconfig.set"},
         R"({"susers":[{"ph":"09121112222","n":"Sara"},{"ph":"09123334444"}],
             "dnotifs":[{"t":"SS_TRG","zr":5,"ms":[{"m":"dsms","u":["09121112222"],"zm":[1,2]},{"m":"dcal","u":["09121112222"],"du":30,"zc":7}]},
                        {"t":"SS_ODD","ms":[{"m":"dfax","u":["1"]}],"zo":1},"not a rule",
                        {"t":"SCH_RUN","ms":[{"m":"dsms","u":["09123334444"]}]}]})",
         "/dnotifs/0",
         {{Op::reorder, "the rules stand in the module's order, one per event type; the screen offers no reordering"},
          {Op::rename, "a rule is named by its event type"}},
         {}},
        // A learned code joins the codes the module holds; it is then edited and deleted as any code.
        {"IR learning", {"ir.set"},
         R"([{"id":1,"n":"Power ","dev":"TV","ky":"power","hash":17,"bl":8,"p":"NEC","bits":32,"zz":{"k":[1,2]}},
             {"id":3,"n":"C","dev":"TV","hash":18},{"id":5,"n":"Odd","dev":"TV","ky":"warp:9","hash":19,"p":"X9","bl":3}])",
         "/0",
         {{Op::editUnchanged, "a learned code is edited as any stored code: the IR codes row"},
          {Op::editField, "a learned code is edited as any stored code: the IR codes row"},
          {Op::deleteOther, "a learned code is deleted as any stored code: the IR codes row"},
          {Op::switchOff, "an IR code has no switch"},
          {Op::reorder, "learning offers no order"},
          {Op::rename, "a learned code is renamed as any stored code: the IR codes row"}}},
        // The library's codes of one model, each with fields of its own, stored beside what the module
        // holds; the boundary numbers go into item 1 and into the library's first code.
        {"IR library import", {"ir.set"},
         R"([{"id":1,"n":"Power ","dev":"TV","ky":"power","hash":17,"bl":8,"zz":{"k":[1,2]}},{"id":5,"n":"Odd","dev":"TV","ky":"warp:9","p":"X9"}])",
         "/0",
         {{Op::editUnchanged, "the library only adds codes; stored ones are edited on the IR remotes screen: the IR codes row"},
          {Op::editField, "the library only adds codes; stored ones are edited on the IR remotes screen: the IR codes row"},
          {Op::deleteOther, "the library only adds codes; stored ones are deleted on the IR remotes screen: the IR codes row"},
          {Op::switchOff, "an IR code has no switch"},
          {Op::reorder, "the library offers no order"},
          {Op::rename, "the library only adds codes; stored ones are renamed on the IR remotes screen: the IR codes row"}}},
    };
    return table;
}

// The library model the import row takes its codes from: the first with fields of its own.
inline Json importedModelFile() {
    return parseJson(R"({"codes":[{"k":"power","pt":"NEC","v":1,"zl":{"k":[4,5]}},{"k":"mute","pt":"RC5","v":2,"bits":12}]})");
}

class HeldSettingsScreens : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        Registry::put(std::make_unique<CloudHttpClient>());
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        RoutingWorld::cloud_.irCatalog().setJson(
            "index.json", parseJson(R"({"sources":[],"models":[{"id":"tv-1","t":"tv","b":"Sony","m":["Bravia"],"n":2}]})"));
    }
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // A module on its verified local link with a SIM card, the direct alerts, a LoRa radio, an IR
    // receiver and transmitter with roles and blasters 2 and 8, its direct rules answered beside; and
    // one whose local configuration is its own (the SIM users').
    void addModule() {
        fake_ = &module(kMid, kLink, true);
        dnotif_.install(fake_->rpc());
        sims_ = &module(kSimMid, kSimLink, true);
        const qint64 flags = 1 | 4 | 32 | 128 | 0x10000 | 0x4000 | 0x100000 | 1024 | 2048 | 4096;
        for (const auto& [mid, link] : {std::pair{kMid, kLink}, std::pair{kSimMid, kSimLink}}) {
            runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                            {"cf", flags}, {"ib", 2 | 8}, {"network", 1}}),
                                              ConfigTransport::local),
                    10s);
            storeState(mid, Json::object({{"ip", address(link).toStdString()}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        }
        fake_->lora().switchTakes = 0ms;  // each change done by the next call
        WsHub::I().testing_setStatus(WSReconnectStatus::disconnected);  // the local road only
    }

    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("held item 1 with %1:").arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const SettingsList& list : settingsLists()) {
            SCOPED_TRACE(list.list);
            Json held = parseJson(list.held);
            Json library = importedModelFile();
            if (number) {
                Json& item = held[Json::json_pointer(list.item)];
                const Json kept = item;
                item = withNumber(item, *number, Round::everyNumber);
                keepKinds(item, kept, list.kindKeys + QStringList{QStringLiteral("id")});
                library["codes"][0] = withNumber(library["codes"][0], *number, Round::everyNumber);
            }
            table << operationRows(list.list, list.notOffered, !number, [&](Op op) { return run(list, held, library, op); });
            if (!number) table << QStringLiteral("  %1 in the store: %2").arg(QString::fromUtf8(list.list), QString::fromUtf8(kSettingsStore));
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // The values of `keys`, at any depth of `item`, back as they were in `was` (same shape).
    static void keepKinds(Json& item, const Json& was, const QStringList& keys) {
        if (item.is_object() && was.is_object()) {
            for (auto it = item.begin(); it != item.end(); ++it) {
                if (!was.contains(it.key())) continue;
                if (keys.contains(QString::fromStdString(it.key()))) it.value() = was[it.key()];
                else keepKinds(it.value(), was[it.key()], keys);
            }
        } else if (item.is_array() && was.is_array()) {
            for (size_t i = 0; i < std::min(item.size(), was.size()); ++i) keepKinds(item[i], was[i], keys);
        }
    }

    // What a pressed operation left: why it did not run (none: it ran), the writes it should have sent
    // and what the module should hold afterwards.
    struct Pressed {
        std::optional<QString> outcome;
        QList<Json> sent;
        Json holds;
    };

    QString run(const SettingsList& list, const Json& held, const Json& library, Op op) {
        const QLatin1String name(list.list);
        FakeModule* fake = name == QLatin1String("SIM users") ? sims_ : fake_;
        const qsizetype before = fake->rpc().received().size();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        PageHost host(900, 800);
        Pressed pressed;
        std::function<Json()> holds;
        if (name.startsWith(QLatin1String("LoRa"))) {
            pressed = pressLoRa(host, held, op);
            holds = [this] {
                Json rg = fake_->config().document().value("rg", Json());
                if (rg.is_object()) rg.erase("st");  // the module's own progress
                return rg;
            };
        } else if (name == QLatin1String("SIM users")) {
            pressed = pressSimUsers(host, held, op);
            holds = [this] { return sims_->network().document(); };
        } else if (name.startsWith(QLatin1String("direct rules"))) {
            pressed = pressDirect(held, op, name != QLatin1String("direct rules"));
            holds = [this] { return Json::object({{"susers", dnotif_.susers}, {"dnotifs", dnotif_.dnotifs}}); };
        } else {
            pressed = name == QLatin1String("IR learning") ? pressLearn(host, held) : pressImport(host, held, library);
            holds = [this] { return fake_->irCodes().codes; };
        }
        if (pressed.outcome) {
            EXPECT_FALSE(pressed.outcome->startsWith(QLatin1String("FAULT"))) << pressed.outcome->toStdString();
            return *pressed.outcome;
        }

        QStringList faults;
        QList<Json> sent;
        const QList<ReceivedRequest>& received = fake->rpc().received();
        for (qsizetype i = before; i < received.size(); ++i) {
            const Json request = parseJson(received[i].body);
            const QString method = QString::fromStdString(request.value("method", std::string()));
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            if (list.writes.contains(method)) sent << params;
            else if (!method.contains(QLatin1String(".get")) && method != QLatin1String("diag.get")) faults << method + QStringLiteral(" sent");
        }
        if (sent.size() != pressed.sent.size()) faults << QStringLiteral("%1 writes sent, %2 wanted").arg(sent.size()).arg(pressed.sent.size());
        for (qsizetype i = 0; i < std::min(sent.size(), pressed.sent.size()); ++i)
            if (!sameJson(sent[i], pressed.sent[i], NumberMatch::byValueAndKind))
                faults << QStringLiteral("sent %1, the module holds %2").arg(QString::fromUtf8(printJson(sent[i])), QString::fromUtf8(printJson(pressed.sent[i])));
        const Json now = holds();
        if (!sameJson(now, pressed.holds, NumberMatch::byValueAndKind))
            faults << QStringLiteral("the module holds %1, not %2").arg(QString::fromUtf8(printJson(now)), QString::fromUtf8(printJson(pressed.holds)));
        QStringList said = notices_.texts();
        said.removeAll(QStringLiteral("Saved"));
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        if (!faults.isEmpty()) return QStringLiteral("FAULT ") + faults.join(QStringLiteral("; "));
        if (pressed.sent.isEmpty()) return QStringLiteral("nothing to send: held as it was");
        return QStringLiteral("sent and held with only that change");
    }

    // The range screen as the overview opens it, with the reading of what the module holds.
    Pressed pressLoRa(PageHost& host, const Json& held, Op op) {
        Json config = fake_->config().document();
        config["rg"] = held;
        fake_->config().setDocument(config);
        const std::optional<LoRaRangeM> reading = LoRaRangeM::fromConfigParams(Json::object({{"rg", held}}));
        if (!reading) return {QStringLiteral("FAULT no reading"), {}, {}};
        auto* screen = host.hold(new LoRaRangeV(vmOf(kMid), *reading, 5s));
        Json want = held;
        want.erase("st");
        const auto click = [&](const QString& key) {
            auto* button = screen->findChild<QAbstractButton*>(key);
            if (button && button->isEnabled()) button->click();
        };
        auto* apply = screen->findChild<AppButton*>(QStringLiteral("lora-range-apply"));
        if (op == Op::editUnchanged) {
            // The setting as held chosen again: Apply stays off.
            if (reading->preset()) click(QStringLiteral("lora-preset-") + loraPresetName(*reading->preset()));
            if (reading->channel()) click(reading->channel() == LoRaChannel::a ? QStringLiteral("lora-channel-a") : QStringLiteral("lora-channel-b"));
            apply = screen->findChild<AppButton*>(QStringLiteral("lora-range-apply"));
            if (apply && apply->isEnabled()) return {QStringLiteral("FAULT Apply on for the setting as held"), {}, {}};
            return {std::nullopt, {}, want};
        }
        // One field: the other channel, or for an unknown preset a preset in its place (and a channel
        // when that is unknown too: Apply needs both).
        Json rg = held;
        if (!reading->preset()) {
            click(QStringLiteral("lora-preset-standard"));
            rg["p"] = loraPresetCode(LoRaPreset::standard);
            if (!reading->channel()) {
                click(QStringLiteral("lora-channel-a"));
                rg["c"] = loraChannelCode(LoRaChannel::a);
            }
        } else {
            const bool a = reading->channel() == LoRaChannel::a;
            click(a ? QStringLiteral("lora-channel-b") : QStringLiteral("lora-channel-a"));
            rg["c"] = loraChannelCode(a ? LoRaChannel::b : LoRaChannel::a);
        }
        apply = screen->findChild<AppButton*>(QStringLiteral("lora-range-apply"));
        if (!apply || !apply->isEnabled()) return {QStringLiteral("FAULT Apply stays off after the change"), {}, {}};
        const qsizetype sets = fake_->lora().rangeSets.size();
        apply->click();
        if (!waitUntil([&] { return fake_->lora().rangeSets.size() > sets && !screen->isWaiting(); })) return {QStringLiteral("FAULT nothing sent"), {}, {}};
        want = rg;
        want.erase("st");
        return {std::nullopt, {Json::object({{"rg", rg}})}, want};
    }

    // The SIM users screen over the local configuration the module holds; item 1 edited, item 4
    // deleted.
    Pressed pressSimUsers(PageHost& host, const Json& held, Op op) {
        sims_->network().setDocument(held);
        ModuleVM vm = vmOf(kSimMid);
        vm.localStatus = WSReconnectStatus::connected;
        auto* screen = host.hold(new SimUsersV(vm));
        if (!waitUntil([&] { return !screen->isLoading(); })) return {QStringLiteral("FAULT the users did not load"), {}, {}};
        if (screen->users().size() != 4) return {QStringLiteral("FAULT %1 users shown").arg(screen->users().size()), {}, {}};
        Json want = held;
        Json& users = want["susers"];
        std::optional<Started<>> action;
        const auto answer = [&](const QString& name, const QString& phone) {
            if (!waitUntil([&] { return host.dialog<SimUserDialog>() != nullptr; })) return false;
            SimUserDialog* dialog = host.dialog<SimUserDialog>();
            dialog->nameField()->setText(name);
            dialog->phoneField()->setText(phone);
            dialog->confirmButton()->click();
            return true;
        };
        bool answered = true;
        const SimUserM ali = screen->users()[0];
        if (op == Op::add) {
            action.emplace(screen->_onAddUser());
            answered = answer(QStringLiteral("Dana"), QStringLiteral("+98 912 444 4444"));
            users.push_back(Json::object({{"ph", "989124444444"}, {"n", "Dana"}}));
        } else if (op == Op::deleteOther) {
            action.emplace(screen->_onDeleteUser(screen->users()[3]));
            answered = waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; });
            if (answered) host.dialog<ConfirmationDialog>()->confirmButton()->click();
            users.erase(4);
        } else {
            action.emplace(screen->_onEditUser(ali));
            QString name = QStringLiteral("Ali"), phone = QStringLiteral("989121111111");
            if (op == Op::editField) phone = QStringLiteral("989125555555");
            if (op == Op::rename) name = QStringLiteral("Sara");
            answered = answer(name, phone);
            users[0]["ph"] = phone.toStdString();
            users[0]["n"] = name.toStdString();
        }
        if (!answered) return {QStringLiteral("FAULT no dialog"), {}, {}};
        if (!waitUntil([&] { return action->done() && !screen->isBusy(); })) return {QStringLiteral("FAULT the operation did not end"), {}, {}};
        Json sent = want;
        sent["reset"] = false;
        return {std::nullopt, {sent}, want};
    }

    // The notification settings' rule editor sheet pressed and saved through the screen's state: item 1
    // is the alarm's rule (an SMS and a call to Sara), SCH_RUN another rule; SS_ARM has none.
    Pressed pressDirect(const Json& held, Op op, bool legacy) {
        dnotif_.susers = held["susers"];
        dnotif_.dnotifs = held["dnotifs"];
        dnotif_.refusal = legacy ? std::optional<Json>(rpcError(404, QStringLiteral("Method Not Found"))) : std::nullopt;
        ModuleVM vm = vmOf(kMid);
        NotificationSettingsV2State state(vm);
        state.start();
        if (!waitUntil([&] { return state.directState() != NotificationSourceState::loading && state.cloudState() != NotificationSourceState::loading; }))
            return {QStringLiteral("FAULT the rules did not load"), {}, {}};
        settle(30ms);
        if (NotificationSourceStateX::isUnavailable(state.directState()))
            return {QStringLiteral("the rules not read by the app (state %1): not offered on them").arg(int(state.directState())), {}, {}};
        Json rules = held["dnotifs"];
        Json want;  // the rule the patch carries (none: no write)
        QString type = op == Op::add ? QStringLiteral("SS_ARM") : op == Op::deleteOther ? QStringLiteral("SCH_RUN") : QStringLiteral("SS_TRG");
        // The rule editor sheet of the event type, as the screen opens it, saving through the screen's
        // save flow.
        std::optional<bool> saved;
        AlertRuleEditorSheet sheet(state.editorConfig(type), [&state, &saved, type](_RuleEditorResult result) -> Task<bool> {
            const bool done = co_await state._saveEventRuleChanges(type, std::move(result));
            saved = done;
            co_return done;
        });
        sheet.resize(500, 900);
        sheet.show();
        const auto flip = [&](const char* channel) {
            WSwitch* toggle = sheet.channelSwitch(QString::fromLatin1(channel));
            if (!toggle) return false;
            toggle->setFocus();
            QTest::keyClick(toggle, Qt::Key_Space);
            return true;
        };
        bool pressed = true;
        if (op == Op::add) {
            // The SMS on, to the second SIM user.
            pressed = flip("dsms") && sheet.chips(QStringLiteral("dsms")).size() == 2;
            if (pressed) sheet.chips(QStringLiteral("dsms"))[1]->click();
            want = parseJson(R"({"t":"SS_ARM","ms":[{"m":"dsms","u":["09123334444"]}]})");
            rules.push_back(want);
        } else if (op == Op::editField) {
            pressed = sheet.durationField() != nullptr;
            if (pressed) sheet.durationField()->setText(QStringLiteral("45"));
            rules[0]["ms"][1]["du"] = 45;
            want = rules[0];
        } else if (op == Op::switchOff) {
            pressed = flip("dsms");
            rules[0]["ms"].erase(0);
            want = rules[0];
        } else if (op == Op::deleteOther) {
            pressed = flip("dsms");
            want = parseJson(R"({"t":"SCH_RUN","ms":[]})");
            for (size_t r = 0; r < rules.size(); ++r)
                if (rules[r].is_object() && rules[r].value("t", Json()) == "SCH_RUN") rules.erase(r--);
        }
        if (!pressed) return {QStringLiteral("FAULT the sheet offers no such control"), {}, {}};
        sheet.saveButton()->click();
        if (!waitUntil([&] { return saved.has_value() || !notices_.texts().isEmpty(); }, 30s))
            return {QStringLiteral("FAULT the save did not end"), {}, {}};
        QStringList said;
        for (const InfoRequest& info : navigator_.infos) said << info.message;
        navigator_.infos.clear();
        said << notices_.texts();
        if (saved != true) return {QStringLiteral("REFUSED: ") + said.join(QStringLiteral("; ")), {}, {}};
        QList<Json> sent;
        if (!want.is_null()) sent << (legacy ? Json::object({{"dnotifs", rules}, {"reset", false}}) : want);
        return {std::nullopt, sent, Json::object({{"susers", held["susers"]}, {"dnotifs", rules}})};
    }

    // Learning a code on the IR remotes screen: named, then heard by the module's receiver.
    Pressed pressLearn(PageHost& host, const Json& held) {
        fake_->irCodes().codes = held;
        fake_->irCodes().learning = false;
        auto* screen = host.hold(new IRRemotesV(vmOf(kMid)));
        if (!waitUntil([&] { return !screen->isBusy() && !screen->codes().isEmpty(); })) return {QStringLiteral("FAULT the codes did not load"), {}, {}};
        Started<> learning(screen->onLearn());
        IrNameDialog* dialog = nullptr;
        if (!waitUntil([&] { return (dialog = host.dialog<IrNameDialog>()) != nullptr; })) return {QStringLiteral("FAULT no name dialog"), {}, {}};
        dialog->nameField()->setText(QStringLiteral("Learned"));
        dialog->deviceField()->setText(QStringLiteral("Fan"));
        dialog->confirm();
        if (!waitUntil([&] { return learning.done() && fake_->irCodes().learning; })) return {QStringLiteral("FAULT the learn did not start"), {}, {}};
        const Json heard = parseJson(R"({"p":"NEC","bits":32,"hash":77,"zh":[1]})");
        WSData push;
        push.method = QStringLiteral("NotifyIRCode");
        push.params = fake_->irCodes().hear(heard)["params"];
        push.srcIp = localSource(kLink);
        WsHub::I().wsStream()->publish(push);
        if (!waitUntil([&] { return !screen->isLearning() && screen->codes().size() == qsizetype(held.size()) + 1 && !screen->isBusy(); }))
            return {QStringLiteral("FAULT the learned code not shown"), {}, {}};
        Json want = held;
        Json learned = heard;
        learned.update(parseJson(R"({"n":"Learned","dev":"Fan"})"));
        learned["id"] = fake_->irCodes().codes.back().value("id", Json());
        want.push_back(learned);
        return {std::nullopt, {parseJson(R"({"learn":1,"n":"Learned","dev":"Fan"})")}, want};
    }

    // The codes of a library model chosen and saved, as the library's model screen saves them.
    Pressed pressImport(PageHost& host, const Json& held, const Json& library) {
        fake_->irCodes().codes = held;
        RoutingWorld::cloud_.irCatalog().setJson("tv-1.json", library);
        const IrCatalogIndex index = runTask(IrCatalogService::I().index(), 10s);
        if (index.models.isEmpty()) return {QStringLiteral("FAULT no library index"), {}, {}};
        auto* page = host.hold(new IrPresetModelV(IrPresetInputs{vmOf(kMid), 10, {}}, index.models[0], QString()));
        if (!waitUntil([&] { return page->device() || page->error(); })) return {QStringLiteral("FAULT the model did not load"), {}, {}};
        if (!page->device()) return {QStringLiteral("the library's codes not read by the app (%1): not offered on them").arg(page->error().value_or(QString())), {}, {}};
        if (page->device()->codes.size() != 2) return {QStringLiteral("FAULT %1 codes read").arg(page->device()->codes.size()), {}, {}};
        page->toggle(QStringLiteral("power"), true);
        page->toggle(QStringLiteral("mute"), true);
        page->deviceName()->setText(QStringLiteral("Den TV"));
        page->saveButton()->click();
        if (!waitUntil([&] { return !page->isSaving() && page->savedCount() == 2; }))
            return {QStringLiteral("FAULT saved %1 (%2)").arg(page->savedCount()).arg(notices_.texts().join(QStringLiteral("; "))), {}, {}};
        Json want = held;
        QList<Json> sent;
        for (const Json& code : library["codes"]) {
            Json params = code;
            params.erase("k");
            params["n"] = irPresetLabel(QString::fromStdString(code["k"].get<std::string>())).toStdString();
            params["dev"] = "Den TV";
            params["ky"] = code["k"];
            sent << params;
        }
        // The codes as the module stored them, each under the id it gave.
        const Json& now = fake_->irCodes().codes;
        for (qsizetype i = 0; i < sent.size(); ++i) {
            Json stored = sent[i];
            stored["id"] = qsizetype(now.size()) > qsizetype(held.size()) + i ? now[held.size() + i].value("id", Json()) : Json();
            want.push_back(stored);
        }
        return {std::nullopt, sent, want};
    }

    const QString kMid = QStringLiteral("M1");
    const QString kSimMid = QStringLiteral("M2");
    static constexpr int kLink = 86;
    static constexpr int kSimLink = 87;
    ModuleDirectNotifs dnotif_;
    InstalledKeptNotices notices_;
    FakeModule* fake_ = nullptr;
    FakeModule* sims_ = nullptr;
};

}  // namespace detail_held_operations_sweep_test
