#pragma once

// A legacy module's outputs and inputs live in its configuration: "relays" and "inputs", position k
// being output or input k. A long press on their tiles opens the name-and-icon dialog, whose answer
// goes to the module as "config.dout_set" or "config.din_set" with one item over the verified local
// socket. Over a real local link to FakeModule (whose configuration pushes the app stores), on held
// lists with fields of their own, an icon this app does not know, a name with spaces around it and,
// in turn, each boundary number in every number of item 1 but its kind: every operation the dialog
// offers sends item 1 as the module holds it with only the named change put in; the module then
// holds its list with only that change, and once it pushes its configuration, so does the store.

#include "../local_links/local_links_world.h"
#include "../packets/packet_store.h"

#include "daos/config_dao.h"
#include "services/handlers.h"
#include "services/home_module_list_service.h"

#include <vector>

namespace detail_held_operations_sweep_test {

// One list of a legacy module's configuration, as its tiles offer it.
struct LegacyList {
    const char* list;    // as the user knows it
    const char* key;     // the configuration's key
    const char* method;  // what the dialog's answer sends
    const char* held;    // item 1 with fields of its own, item 2 plain, item 3 empty
    const char* kindKey;  // the item's kind, kept through the boundary numbers
    std::map<Op, const char*> notOffered;  // why
    std::function<Task<>(ModuleVM, qint64)> longPress;
};

inline const std::vector<LegacyList>& legacyLists() {
    static const std::vector<LegacyList> table = {
        {"outputs of a legacy module", "relays", "config.dout_set",
         R"([{"n":" Pump ","ic":999,"thr":40,"hys":5,"ac":1,"inv":1,"d":3,"off_delay":7,"zz":{"k":[1,2]}},{"n":"C","ac":0},{}])", "ac",
         {{Op::add, "a module's outputs are its hardware: none is added"},
          {Op::deleteOther, "a module's outputs are its hardware: none is deleted"},
          {Op::switchOff, "the output's switch sets its state now (sw.set), not a field of its record"},
          {Op::reorder, "the tiles stand in output order and offer no reordering"}},
         [](ModuleVM vm, qint64 id) { return Handlers::onSubmoduleOutputLongTap(std::move(vm), id); }},
        {"inputs of a legacy module", "inputs", "config.din_set",
         R"([{"n":" Door ","ic":999,"t":1,"o":0,"inv":1,"it":5,"zz":{"k":[1,2]}},{"n":"C"},{}])", "t",
         {{Op::add, "a module's inputs are its hardware: none is added"},
          {Op::deleteOther, "a module's inputs are its hardware: none is deleted"},
          {Op::switchOff, "an input has no switch"},
          {Op::reorder, "the tiles stand in input order and offer no reordering"}},
         [](ModuleVM vm, qint64 id) { return Handlers::onSubmoduleInputLongTap(std::move(vm), id); }},
    };
    return table;
}

class HeldLegacyLists : public local_links_world::LocalLinksWorld {
protected:
    void SetUp() override {
        LocalLinksWorld::SetUp();
        packet_store::putStore();
    }
    void TearDown() override {
        Handlers::setNameIconEditor(nullptr);
        LocalLinksWorld::TearDown();
    }

    // The legacy module on its verified local link.
    void addModule() {
        fake_ = &module(kMid, kLink);
        fake_->config().setDocument(Json::object({{"type", 20}, {"rc", 3}, {"ic", 3}, {"network", 1}}));
        list(kMid, kLink);
        reconcile();
        ASSERT_TRUE(waitVerified(kMid));
        ASSERT_TRUE(waitUntil([this] { return hub().verifiedLocalWebSocketFor(kMid) != nullptr; }));
        // The identity answer, stored as the module's configuration, before any list is held.
        ASSERT_TRUE(waitUntil([this] { return runTask(ConfigDao::I().getByMid(kMid), 5s).has_value(); }));
    }

    // Every list × operation with item 1 carrying `number` (none: as written) in each of its numbers
    // but its kind; the outcomes as a table.
    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("legacy module, held item 1 with %1:").arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const LegacyList& list : legacyLists()) {
            SCOPED_TRACE(list.list);
            Json held = parseJson(list.held);
            if (number) {
                const Json kind = held[0][list.kindKey];
                held[0] = withNumber(held[0], *number, Round::everyNumber);
                held[0][list.kindKey] = kind;
            }
            table << operationRows(list.list, list.notOffered, !number, [&](Op op) { return run(list, held, op); });
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // The module holds `held` under `key` and pushes its configuration; the configuration the store
    // keeps afterwards, as stored (none: not read).
    std::optional<Json> holdAndPush(const char* key, const Json& held) {
        runTask(ConfigDao::I().delete_by_id(kMid), 10s);
        Json config = fake_->config().document();
        config[key] = held;
        fake_->config().setDocument(config);
        pushed();
        return runTask(ConfigDao::I().heldByMid(kMid), 10s);
    }
    // The module pushes its configuration, and a state after it that marks it handled.
    void pushed() {
        fake_->socket().pushConfig();
        clock_.advance(1s);
        const qint64 marker = ++marker_;
        fake_->socket().pushState(marker);
        EXPECT_TRUE(waitUntil([&] {
            const std::optional<StateM> state = runTask(StateDao::I().get(kMid), 5s);
            return state && state->s == marker;
        }));
    }
    ModuleVM vmOf() {
        for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
            if (vm.mid == kMid) return vm;
        throw std::runtime_error("no view model");
    }

    // One operation from a long press on item 1's tile; what came of it.
    QString run(const LegacyList& list, const Json& held, Op op) {
        const std::optional<Json> stored = holdAndPush(list.key, held);
        if (!stored) return QStringLiteral("item 1 not read by the app: the configuration is not stored, no tile offers it");
        if (!sameJson(stored->value(list.key, Json()), held, NumberMatch::byValueAndKind))
            return fault(QStringLiteral("the store took %1").arg(QString::fromUtf8(printJson(stored->value(list.key, Json())))));
        const ModuleVM vm = vmOf();
        EXPECT_EQ(vm.schema, 0);

        // The dialog gives back the name trimmed, and the icon as it opened unless the user picks one.
        Json expected = held;
        Handlers::setNameIconEditor([op](std::optional<CIcon> icon, std::optional<QString> name) -> Task<std::optional<Handlers::NameAndIcon>> {
            Handlers::NameAndIcon chosen{name.value_or(QString()).trimmed(), icon};
            if (op == Op::rename) chosen.name = QStringLiteral("Renamed");
            if (op == Op::editField) chosen.icon = CIcon::fromInt(121);
            co_return chosen;
        });
        if (op == Op::rename) expected[0]["n"] = "Renamed";
        if (op == Op::editField) expected[0]["ic"] = 121;

        const int before = fake_->config().socketSets();
        const qsizetype frames = fake_->socket().received().size();
        runTask(list.longPress(vm, 0), 10s);
        if (!waitUntil([&] { return fake_->config().socketSets() > before; })) return fault(QStringLiteral("nothing sent"));
        QStringList faults;
        for (qsizetype i = frames; i < fake_->socket().received().size(); ++i) {
            const QString& text = fake_->socket().received()[i];
            if (!text.startsWith(QLatin1Char('{'))) continue;
            const Json frame = parseJson(text.toUtf8());
            const Json want = Json::object({{"i", 0}, {"data", expected[0]}});
            if (frame.value("method", Json()) != Json(list.method) || !sameJson(frame.value("params", Json()), want, NumberMatch::byValueAndKind))
                faults << QStringLiteral("%1, the module holds %2").arg(QString::fromUtf8(printJson(frame)), QString::fromUtf8(printJson(want)));
        }
        const Json holds = fake_->config().document().value(list.key, Json());
        if (!sameJson(holds, expected, NumberMatch::byValueAndKind)) faults << QStringLiteral("the module holds %1").arg(QString::fromUtf8(printJson(holds)));
        pushed();
        const std::optional<Json> after = runTask(ConfigDao::I().heldByMid(kMid), 10s);
        const Json storedAfter = after ? after->value(list.key, Json()) : Json();
        if (!sameJson(storedAfter, expected, NumberMatch::byValueAndKind)) faults << QStringLiteral("the store holds %1").arg(QString::fromUtf8(printJson(storedAfter)));
        return faults.isEmpty() ? QStringLiteral("sent, held and stored as held with only that change") : fault(faults.join(QStringLiteral("; ")));
    }

    static QString fault(const QString& what) {
        ADD_FAILURE() << what.toStdString();
        return QStringLiteral("FAULT ") + what;
    }

    const QString kMid = QStringLiteral("L0");
    static constexpr int kLink = 86;
    FakeModule* fake_ = nullptr;
    qint64 marker_ = 0;
};

// The lists as written, then each boundary number in item 1.
TEST_F(HeldLegacyLists, EveryOperationOfTheTilesAsWritten) {
    addModule();
    sweep(std::nullopt);
}

TEST_F(HeldLegacyLists, EveryOperationOfTheTilesWithBoundaryNumbers) {
    addModule();
    for (const Json& number : boundaryNumbers()) {
        SCOPED_TRACE(printJson(number).toStdString());
        sweep(number);
    }
}

// An output of a mode, or an input of a type, outside the tables makes the configuration unread: the
// store keeps none, so no tile shows it and nothing is sent that could lose it.
TEST_F(HeldLegacyLists, AnItemOfAnUnknownKindLeavesTheConfigurationUnread) {
    addModule();
    for (const LegacyList& list : legacyLists()) {
        SCOPED_TRACE(list.list);
        Json held = parseJson(list.held);
        held[2][list.kindKey] = 7;
        const int before = fake_->config().socketSets();
        EXPECT_FALSE(holdAndPush(list.key, held).has_value());
        EXPECT_EQ(fake_->config().socketSets(), before);
    }
}

}  // namespace detail_held_operations_sweep_test
