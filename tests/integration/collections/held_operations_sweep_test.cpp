// Every operation the app offers on a module's list (add, edit unchanged, edit one field, delete
// another item, the enable switch, reorder, rename), over FakeModule's verified local road, on lists
// the module holds with an item of a kind this app does not read, fields of its own and, in turn,
// each boundary number in every number of the edited item: what each operation sends, on every
// method sent, is the item (or, where the module takes the whole list, the list) the module holds
// with only the named change put in, and once the module took it the store holds the same list. A
// save the app refuses reads as refused, with what it said, and leaves module and store alone.
//
// The table (held_operation_rows.h, shared with the store half on the sample modules) holds one row
// per list and operation the screens offer; an operation a list does not offer names why. The lists
// a module keeps item by item (RF and IR codes, virtual sensors) are pressed on their screens:
// held_operations_more_lists.h; the settings written whole or a rule at a time (the LoRa range, the
// SIM users, the direct alert rules) and the codes that reach the IR store by learning or from the
// library: held_operations_settings_lists.h; a legacy module's outputs and inputs, renamed one by
// index: held_operations_legacy_lists.h. Every method the app writes to a module's lists either
// has a row there or names the test that sweeps it (EveryListWriteHasARow, from the app's source),
// and so does every place that builds a configuration write (EveryConfigurationWriteHasARow).

#include "../packets/packet_world.h"

#include "boundary_numbers.h"
#include "built_methods.h"
#include "held_operation_rows.h"
#include "kept_notices.h"
#include "utils/app_notice.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

namespace detail_held_operations_sweep_test {

using namespace packet_world;

using namespace held_operation_rows;

// The table rows of one list: each operation run, or why it is not offered (told once, on the held
// list as written).
QStringList operationRows(const char* list, const std::map<Op, const char*>& notOffered, bool asWritten, const std::function<QString(Op)>& run) {
    QStringList rows;
    for (const auto& [op, name] : opNames()) {
        SCOPED_TRACE(name);
        if (const auto why = notOffered.find(op); why != notOffered.end()) {
            if (asWritten) rows << QStringLiteral("  %1 × %2: not offered (%3)").arg(QString::fromUtf8(list), QString::fromUtf8(name), QString::fromUtf8(why->second));
            continue;
        }
        rows << QStringLiteral("  %1 × %2: %3").arg(QString::fromUtf8(list), QString::fromUtf8(name), run(op));
    }
    return rows;
}

class HeldOperationsSweep : public PacketWorld {
protected:
    // A current and a legacy module on their verified local links, answering every list write.
    void addModules() {
        for (const auto& [mid, n, legacy] : {std::tuple{kCurrent, 81, false}, std::tuple{kLegacy, 82, true}}) {
            FakeModule& fake = module(mid, n);
            for (const HeldList& list : heldLists())
                for (const char* method : {list.upsert, list.remove})
                    if (method && !list.configKey)
                        fake.rpc().on(QString::fromLatin1(method), [](const Json&) { return Json::object({{"params", Json::object()}}); });
            // A configuration write is merged into what the module holds, and answered with all of it.
            fake.rpc().on(QStringLiteral("config.set"), [&fake](const Json& params) {
                fake.config().merge(params);
                return Json::object({{"result", "ok"}, {"params", fake.config().document()}});
            });
            if (legacy) {
                Json config = parseJson(R"({"type":20,"rc":1,"relays":[{"n":"Pump"}]})");
                config["mid"] = mid.toStdString();
                config["network"] = 1;
                runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
            } else {
                const Json config = Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.10+1"}, {"network", 1}});
                fake.config().setDocument(config);
                runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
            }
            storeState(mid, Json::object({{"douts", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
            fakes_[mid] = &fake;
        }
    }

    // Every list × operation with the held lists carrying `number` (none: as written above) in every
    // number of item 1 but its id and kinds; the rows' outcomes as a table.
    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("held item 1 with %1:").arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const HeldList& list : heldLists()) {
            SCOPED_TRACE(list.list);
            const Json held = heldWith(list, number);
            table << operationRows(list.list, list.notOffered, !number, [&](Op op) { return run(list, held, op); });
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // One operation on a fresh copy of the held list; what came of it.
    QString run(const HeldList& list, const Json& held, Op op) {
        const QString mid = list.legacy ? kLegacy : kCurrent;
        hold(list, mid, held);
        const ModuleVM vm = vmOf(mid);
        const qsizetype before = fakes_[mid]->rpc().received().size();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();

        // What the module should hold afterwards, and the app's operation.
        Json expected;
        std::optional<Json> item;  // the item the request should carry (none: a delete or a whole list)
        bool saved = true;
        try {
            Pressed pressed = press(list, held, op, vm);
            expected = std::move(pressed.expected);
            item = std::move(pressed.item);
            saved = pressed.saved;
        } catch (const FormatError& e) {
            return QStringLiteral("item 1 not read by the app (%1): not offered on it").arg(QString::fromUtf8(e.what()));
        }

        // Every request sent: the named item as expected, or the whole list.
        const QList<ReceivedRequest>& received = fakes_[mid]->rpc().received();
        QStringList faults;
        for (qsizetype i = before; i < received.size(); ++i) {
            const Json request = parseJson(received[i].body);
            const std::string method = request.value("method", std::string());
            Json params = request.value("params", Json());
            if (params.is_object()) params.erase("_ac");
            Json want = list.whole ? Json::object({{list.whole, expected}}) : op == Op::deleteOther ? Json() : item.value_or(Json());
            if (list.whole && list.besideWhole) want.update(parseJson(list.besideWhole));
            if (op == Op::deleteOther && !list.whole) {
                if (method != list.remove || !params.is_object() || !sameJson(idOf(params), Json(3), NumberMatch::byValueAndKind))
                    faults << QString::fromStdString(method + " " + printJson(params).toStdString());
            } else if (method != list.upsert || !sameJson(params, want, NumberMatch::byValueAndKind)) {
                faults << QStringLiteral("%1 %2, the module holds %3")
                              .arg(QString::fromStdString(method), QString::fromUtf8(printJson(params)), QString::fromUtf8(printJson(want)));
            }
        }
        const qsizetype sent = received.size() - before;
        QStringList said = notices_.texts();
        said.removeAll(QStringLiteral("Saved"));
        said.removeAll(QStringLiteral("Deleted"));
        const Json storedItems = storedList(list, mid);
        if (!saved) {
            // Refused by the app: nothing sent, the store as it was, and the user told why.
            EXPECT_EQ(sent, 0) << faults.join(QStringLiteral("; ")).toStdString();
            EXPECT_TRUE(sameJson(storedItems, held, NumberMatch::byValueAndKind)) << printJson(storedItems).toStdString();
            EXPECT_FALSE(said.isEmpty()) << "a refused save says why";
            return QStringLiteral("REFUSED: ") + said.join(QStringLiteral("; "));
        }
        EXPECT_EQ(sent, 1);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(sameJson(storedItems, expected, NumberMatch::byValueAndKind))
            << "stored " << printJson(storedItems).toStdString() << "\nheld   " << printJson(expected).toStdString();
        return faults.isEmpty() ? QStringLiteral("sent and stored as held with only that change") : QStringLiteral("SENT ") + faults.join(QStringLiteral("; "));
    }

    // The module holds `held` as the list, and the store has it as the module gave it.
    void hold(const HeldList& list, const QString& mid, const Json& held) {
        if (!list.configKey) {
            runTask(DataDao::I().set(Json::object({{"t", list.kind}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", held}}),
                                     mid + QLatin1Char('-') + QString::fromLatin1(list.kind)),
                    10s);
            return;
        }
        Json config = fakes_[mid]->config().document();
        config[list.configKey] = held;
        fakes_[mid]->config().setDocument(config);
        config["t"] = "config";
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
    }
    // The list as stored now.
    Json storedList(const HeldList& list, const QString& mid) {
        if (list.configKey) {
            const std::optional<Json> config = runTask(storedModuleConfig(mid), 10s);
            return config ? config->value(list.configKey, Json()) : Json();
        }
        const std::optional<Json> stored = doc(QStringLiteral("datas"), mid + QLatin1Char('-') + QString::fromLatin1(list.kind));
        return stored ? stored->value("items", Json()) : Json();
    }

    const QString kCurrent = QStringLiteral("O1");
    const QString kLegacy = QStringLiteral("O0");
    QMap<QString, FakeModule*> fakes_;
    InstalledKeptNotices notices_;
};

}  // namespace detail_held_operations_sweep_test

#include "held_operations_more_lists.h"
#include "held_operations_settings_lists.h"
#include "held_operations_legacy_lists.h"

namespace detail_held_operations_sweep_test {

// Every operation of every list is a row or says why it is not offered.
TEST(HeldOperationsTable, EveryOperationOfEveryListIsARowOrNotOffered) {
    for (const HeldList& list : heldLists()) {
        for (const auto& [op, name] : opNames()) {
            const bool notOffered = list.notOffered.count(op) > 0;
            const bool row = op == Op::editUnchanged || (op == Op::add ? list.added != nullptr
                                                          : op == Op::deleteOther ? list.del != nullptr
                                                                                  : list.changes.count(op) > 0);
            EXPECT_NE(row, notOffered) << list.list << " × " << name << (row ? ": a row and not offered" : ": neither a row nor not offered");
        }
    }
    // A list kept item by item runs every operation but those it names as not offered.
    for (const ItemList& list : itemLists())
        EXPECT_LT(list.notOffered.size(), opNames().size()) << list.list << " offers nothing";
}

// The app's reorder actions, read from its source: each reorders the items of a module list that has
// a reorder row, or the app's own preferences.
TEST(HeldOperationsTable, EveryReorderTheScreensOfferHasARow) {
    static const QMap<QString, QString> reorders{
        {"IFTTDetailsV", "rules"},  // a rule's actions
        {"SchedEditV", "schedules"},  // a schedule's steps
        {"HomeLocationsV", ""},  // the locations: the app's own preferences, no module's list
        {"HomeLocationManualOrderV", ""},  // the manual order of modules: the same
    };
    QSet<QString> found;
    static const QRegularExpression definition(QStringLiteral(R"(^[\w:<>]+\s+(\w+)::_?\w*[Rr]eorder\w*\()"),
                                               QRegularExpression::MultilineOption);
    QDirIterator it(QStringLiteral(IVRA_SOURCE_DIR "/app"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        if (!source.open(QIODevice::ReadOnly)) continue;
        for (auto match = definition.globalMatch(QString::fromUtf8(source.readAll())); match.hasNext();) {
            const QString owner = match.next().captured(1);
            if (owner != QStringLiteral("ReorderableColumn")) found.insert(owner);
        }
    }
    for (const QString& owner : found) {
        ASSERT_TRUE(reorders.contains(owner)) << owner.toStdString() << " offers a reorder the table does not know";
        const QString list = reorders.value(owner);
        if (list.isEmpty()) continue;
        bool rowed = false;
        for (const HeldList& row : heldLists())
            rowed = rowed || (QString::fromLatin1(row.list).startsWith(list) && row.changes.count(Op::reorder) > 0);
        EXPECT_TRUE(rowed) << owner.toStdString() << " reorders " << list.toStdString() << ", which has no reorder row";
    }
    EXPECT_GE(found.size(), 2) << "the app's source was not read";
}

// The table's lists against the methods the app writes to a module's lists: each such method has a
// row here or names the test that sweeps its operations.
TEST(HeldOperationsTable, EveryListWriteHasARow) {
    static const QMap<QString, QString> elsewhere{
        {"config.set", "a module's settings beside its lists: AbsurdModuleSweep (unchanged saves)"},
        {"lconfig.set", "network settings: AbsurdModuleSweep"},
    };
    // Methods of that shape that change no list: they do something now.
    // ("sss.set" arms or disarms the security system; its entries are written by config.set, a row.)
    static const QSet<QString> commands{"sw.set", "rf.code_send", "time.set", "sensors.test_set", "sss.set"};
    QSet<QString> rowed;
    for (const HeldList& list : heldLists())
        for (const char* method : {list.upsert, list.remove})
            if (method) rowed.insert(QString::fromLatin1(method));
    for (const ItemList& list : itemLists())
        for (const QString& method : list.methods) rowed.insert(method);
    for (const SettingsList& list : settingsLists())
        for (const QString& method : list.writes) rowed.insert(method);
    for (const LegacyList& list : legacyLists()) rowed.insert(QString::fromLatin1(list.method));
    static const QRegularExpression writes(QStringLiteral(R"(\.(upsert|set|del|del_by_id|dout_upsert|din_upsert|patch|code_\w+)$)"));
    QStringList missing;
    for (const QString& method : builtMethods())
        if (writes.match(method).hasMatch() && !rowed.contains(method) && !elsewhere.contains(method) && !commands.contains(method))
            missing << method;
    EXPECT_TRUE(missing.isEmpty()) << "a list write with no row: " << missing.join(QStringLiteral(", ")).toStdString();
    for (const QString& method : elsewhere.keys())
        EXPECT_TRUE(builtMethods().contains(method)) << method.toStdString() << " is no longer sent";
}

// "config.set" and "lconfig.set" each carry several of a module's lists and settings, so the method
// alone cannot tell which: every place in the app that builds one is named here with the row that
// presses what it writes, or the test that sweeps it. A new place fails until it is named.
TEST(HeldOperationsTable, EveryConfigurationWriteHasARow) {
    static const QMap<QString, QString> writers{
        {"models/lora_m.cpp", "row:LoRa range"},
        {"views/settings/network/sim_users_v.cpp", "row:SIM users"},
        {"services/direct_notif_service.cpp", "row:direct rules of the local configuration"},
        {"views/security_system/security_entries.cpp", "row:security entries"},
        {"views/security_system/ss_settings_v.cpp", "the security system's settings, one object: AbsurdModuleSweep (unchanged saves)"},
        {"views/device_details/device_settings_v.cpp", "a module's settings beside its lists: AbsurdModuleSweep (unchanged saves); a legacy "
                                                       "module's automatic control: LegacySettingsSocket.AnEditedAutomaticControlKeepsWhatTheModuleHoldsOfItsOutputs"},
        {"services/handlers_module.cpp", "network settings (MQTT, Modbus): AbsurdModuleSweep, LconfigScreensTest"},
        {"views/settings/network/module_network_settings_v.cpp", "network settings (Wi-Fi): AbsurdModuleSweep"},
        {"services/jrpc.cpp", "the request builders themselves"},
        {"services/local_rpc_client.cpp", "the local road's request builder"},
        {"services/communication_service.cpp", "reads a request's method to choose what the cloud's log keeps; writes nothing"},
    };
    QSet<QString> rows;
    for (const HeldList& list : heldLists()) rows.insert(QString::fromLatin1(list.list));
    for (const SettingsList& list : settingsLists()) rows.insert(QString::fromLatin1(list.list));
    static const QRegularExpression write(QStringLiteral(R"re(\bl?config_set\(|jrpc_lconfig_set\(|"l?config\.set")re"));
    const QDir app(QStringLiteral(IVRA_SOURCE_DIR "/app"));
    QSet<QString> found;
    QDirIterator it(app.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile source(it.next());
        if (source.open(QIODevice::ReadOnly) && write.match(QString::fromUtf8(source.readAll())).hasMatch())
            found.insert(app.relativeFilePath(source.fileName()));
    }
    for (const QString& file : found) {
        ASSERT_TRUE(writers.contains(file)) << file.toStdString() << " writes a module's configuration and names no row or sweep";
        const QString named = writers.value(file);
        if (named.startsWith(QLatin1String("row:"))) {
            EXPECT_TRUE(rows.contains(named.mid(4))) << file.toStdString() << ": no row " << named.toStdString();
        }
    }
    for (const QString& file : writers.keys()) EXPECT_TRUE(found.contains(file)) << file.toStdString() << " no longer writes a configuration";
}

// A module's sharing (its members, an invite, a transfer of ownership) lives in the cloud account: the
// sharing screens call the cloud's module-member endpoints, and no method the app sends a module
// writes a member list ("user.delete_account" ends the account in the cloud). A list write of that
// kind would need a row above.
TEST(HeldOperationsTable, SharingIsNoListTheAppWritesToAModule) {
    static const QRegularExpression sharing(QStringLiteral(R"(share|member|owner|invite)"), QRegularExpression::CaseInsensitiveOption);
    QStringList written;
    for (const QString& method : builtMethods())
        if (sharing.match(method).hasMatch()) written << method;
    EXPECT_TRUE(written.isEmpty()) << "a module method of sharing: " << written.join(QStringLiteral(", ")).toStdString();
    QFile screen(QStringLiteral(IVRA_SOURCE_DIR "/app/views/sharing/share_with_v.cpp"));
    ASSERT_TRUE(screen.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(screen.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("v1_module_share_with_user")) && text.contains(QStringLiteral("v1_module_remove_user")))
        << "the sharing screen no longer writes through the cloud's member endpoints";
}

// A legacy schedule's start is one time of day in "h", "m" and "s": kept to the second while the user
// leaves it, on its minute once the user moves it.
TEST_F(HeldOperationsSweep, ALegacyStartMovedStartsOnItsMinute) {
    addModules();
    const Json held = parseJson(heldLists()[4].held);
    ASSERT_STREQ(heldLists()[4].list, "schedules of a legacy module");
    const auto sentFor = [&](qint64 start) {
        runTask(DataDao::I().set(Json::object({{"t", "scheds"}, {"mid", kLegacy.toStdString()}, {"_c", 3}, {"items", held}}),
                                 kLegacy + QStringLiteral("-scheds")),
                10s);
        ScheduleM schedule = ScheduleM::fromMap(held[0]);
        schedule.starts = {start};
        const qsizetype before = fakes_[kLegacy]->rpc().received().size();
        EXPECT_TRUE(runTask(Handlers::sched_upsert(vmOf(kLegacy), schedule), 10s));
        const QList<ReceivedRequest>& received = fakes_[kLegacy]->rpc().received();
        return received.size() > before ? parseJson(received.back().body).value("params", Json()) : Json();
    };
    Json sent = sentFor(75);  // 01:15, as held
    EXPECT_EQ(printJson(Json::array({sent["h"], sent["m"], sent["s"]})), "[1,15,30]");
    sent = sentFor(7 * 60);
    EXPECT_EQ(printJson(Json::array({sent["h"], sent["m"], sent["s"]})), "[7,0,0]");
    EXPECT_EQ(sent["zz"], held[0]["zz"]);
}

// Plain held lists, then each boundary number in item 1: a suite a quarter of the numbers, so CTest
// runs them side by side.
class HeldOperationsSweepAsWritten : public HeldOperationsSweep {};
TEST_F(HeldOperationsSweepAsWritten, EveryListAndOperation) {
    addModules();
    sweep(std::nullopt);
}

#define HELD_OPERATIONS_SHARD(shard, from, to)                            \
    class HeldOperationsSweep##shard : public HeldOperationsSweep {};     \
    TEST_F(HeldOperationsSweep##shard, BoundaryNumbers) {                 \
        addModules();                                                     \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_OPERATIONS_SHARD(A, 0, 5)
HELD_OPERATIONS_SHARD(B, 5, 10)
HELD_OPERATIONS_SHARD(C, 10, 15)
HELD_OPERATIONS_SHARD(D, 15, 21)

#undef HELD_OPERATIONS_SHARD

// The lists kept item by item, pressed on their screens: as written, then each boundary number in
// item 1, in two halves.
class HeldItemScreensAsWritten : public HeldItemScreens {};
TEST_F(HeldItemScreensAsWritten, EveryListAndOperation) {
    addModule();
    sweep(std::nullopt);
}

#define HELD_ITEM_SCREENS_SHARD(shard, from, to)                          \
    class HeldItemScreens##shard : public HeldItemScreens {};             \
    TEST_F(HeldItemScreens##shard, BoundaryNumbers) {                     \
        addModule();                                                      \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_ITEM_SCREENS_SHARD(A, 0, 11)
HELD_ITEM_SCREENS_SHARD(B, 11, 21)

#undef HELD_ITEM_SCREENS_SHARD

// The settings written whole or a rule at a time, pressed on their screens: as written, then each
// boundary number in item 1, in two halves.
class HeldSettingsScreensAsWritten : public HeldSettingsScreens {};
TEST_F(HeldSettingsScreensAsWritten, EveryListAndOperation) {
    addModule();
    sweep(std::nullopt);
}

#define HELD_SETTINGS_SCREENS_SHARD(shard, from, to)                      \
    class HeldSettingsScreens##shard : public HeldSettingsScreens {};     \
    TEST_F(HeldSettingsScreens##shard, BoundaryNumbers) {                 \
        addModule();                                                      \
        for (int n = from; n < to && n < boundaryNumbers().size(); ++n) { \
            SCOPED_TRACE(printJson(boundaryNumbers()[n]).toStdString());  \
            sweep(boundaryNumbers()[n]);                                  \
        }                                                                 \
    }

HELD_SETTINGS_SCREENS_SHARD(A, 0, 11)
HELD_SETTINGS_SCREENS_SHARD(B, 11, 21)

#undef HELD_SETTINGS_SCREENS_SHARD

}  // namespace detail_held_operations_sweep_test
