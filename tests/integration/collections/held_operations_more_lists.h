#pragma once

// The lists a module keeps item by item, each request naming one item whose fields the module
// replaces with those the request carries: the saved RF codes, the IR codes, grouped into remotes,
// and the virtual sensors (whose list the store keeps too: it must end as the module's).
// Their screens are pressed as the user presses them, over FakeModule's verified local road, on held
// lists with fields of their own, an item of a kind this app does not read, a hidden item and, in turn,
// each boundary number in every number of item 1 but its id: after each operation the module holds
// its list with only the named change put in.

#include "dialogs/d_confirmation.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "started.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_remote_cards.h"
#include "views/ir/ir_remotes_v.h"
#include "views/security_system/rf_signals_v.h"
#include "wids/app_button.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace detail_held_operations_sweep_test {

// One list the module keeps item by item, as its screen offers it.
struct ItemList {
    const char* list;           // as the user knows it
    QStringList methods;        // every method its screen writes with
    const char* idKey;          // the key of an item's id
    const char* held;           // item 1 with fields of its own, item 3 plain, item 5 of a kind the app does not read
    std::map<Op, const char*> notOffered;  // why
    QStringList kindKeys = {};  // keys of item 1 that keep their number through the boundary numbers
    const char* noBoundaryNumbers = nullptr;  // why item 1 does not take the boundary numbers
};

inline const QList<ItemList>& itemLists() {
    static const QList<ItemList> table = {
        {"RF codes", {"rf.code_upsert", "rf.code_rename", "rf.code_delete"}, "rid",
         R"([{"rid":1,"c":4242,"n":" Gate ","dev":"Yard","bt":1,"pc":350,"pl":24,"zz":{"k":[1,2]}},
             {"rid":3,"c":77,"n":"C","dev":""},{"rid":5,"c":99,"n":"Odd","dev":"","bt":99,"kind":"x"},
             {"rid":6,"c":5,"n":"Hidden","rh":1}])",
         {{Op::switchOff, "a stored RF code has no switch: the screen sends it now (rf.code_send)"},
          {Op::reorder, "the screen lists the codes in the module's order and offers no reordering"}}},
        {"IR codes", {"ir.set"}, "id",
         R"([{"id":1,"n":"Power ","dev":"TV","ky":"power","hash":17,"bl":8,"p":"NEC","bits":32,"zz":{"k":[1,2]}},
             {"id":3,"n":"C","dev":"TV","hash":18},{"id":5,"n":"Odd","dev":"TV","ky":"warp:9","hash":19,"p":"X9","bl":3}])",
         {{Op::switchOff, "an IR code has no switch: a tap sends it now (ir.send)"},
          {Op::reorder, "a remote's codes stand in the module's order; the screen offers no reordering"}}},
        // A remote is the codes of one device name: its own operation moves them all to a blaster
        // (the one field it edits); its name and codes change through a code's edit, rows above.
        {"IR remotes", {"ir.set"}, "id",
         R"([{"id":1,"n":"Power","dev":"TV","ky":"power","hash":17,"bl":8,"p":"NEC","bits":32,"zz":{"k":[1,2]}},
             {"id":3,"n":"C","dev":"TV","hash":18,"bl":3},{"id":5,"n":"Odd","dev":"Den","ky":"warp:9","hash":19,"p":"X9"}])",
         {{Op::add, "a remote is added by learning or saving a code into it: the IR codes row"},
          {Op::editUnchanged, "moving a remote to the blaster it is on sends nothing"},
          {Op::deleteOther, "a remote goes when its codes are deleted: the IR codes row"},
          {Op::switchOff, "a remote has no switch"},
          {Op::reorder, "the remotes stand in the order of their codes; the screen offers no reordering"},
          {Op::rename, "a remote is renamed by the device name of its codes, edited one by one: the IR codes row"}}},
        // The sensors' own screen: a virtual sensor's settings (its name and values), and its delete.
        {"virtual sensors", {"sensors.upsert", "sensors.del_by_id"}, "i",
         R"([{"i":1,"n":"Bench","p":50,"s":2,"cl":3,"cr":4,"pe":1,"zz":{"k":[1,2]},
              "values":[{"n":"Damp","v":40,"t":3,"m":2,"lo":20,"hi":80,"d":1,"p":30,"j":2,"q":7},{"n":"Heat","v":1,"t":999,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0}]},
             {"i":3,"n":"C","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"Value","v":0,"t":50,"m":0,"lo":0,"hi":100,"d":1,"p":60,"j":0}]},
             {"i":5,"n":"Odd","p":77,"w":[1,2]}])",
         {{Op::add, "the app makes no virtual sensor: the module's own configuration does"},
          {Op::switchOff, "a virtual sensor has no switch: its status is one of its settings (the edited field)"},
          {Op::reorder, "a sensor's values are added and removed; the screen offers no reordering"}},
         {"p"}},
    };
    return table;
}

class HeldItemScreens : public PacketWorld {
protected:
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // A current module on its verified local link with the RF code library, an IR receiver and
    // transmitter with roles, and blasters 2 and 8 beside the built-in one.
    void addModule() {
        fake_ = &module(kMid, kLink, true);
        const qint64 flags = 0x4000 | 0x100000 | 1024 | 2048 | 4096;
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", "4.105+600"},
                                                        {"cf", flags}, {"ib", 2 | 8}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        storeState(kMid, Json::object({{"ip", address(kLink).toStdString()}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
    }

    // Every list × operation with item 1 carrying `number` (none: as written) in each of its numbers
    // but its id; the outcomes as a table.
    void sweep(const std::optional<Json>& number) {
        QStringList table{QStringLiteral("held item 1 with %1:").arg(number ? QString::fromUtf8(printJson(*number)) : QStringLiteral("its own numbers"))};
        for (const ItemList& list : itemLists()) {
            SCOPED_TRACE(list.list);
            Json held = parseJson(list.held);
            if (number && list.noBoundaryNumbers) continue;
            if (number) {
                const Json id = held[0][list.idKey];
                const Json kept = held[0];
                held[0] = withNumber(held[0], *number, Round::everyNumber);
                held[0][list.idKey] = id;
                for (const QString& key : list.kindKeys) held[0][key.toStdString()] = kept[key.toStdString()];
            }
            table << operationRows(list.list, list.notOffered, !number, [&](Op op) { return run(list, held, op); });
        }
        std::printf("%s\n", table.join(QLatin1Char('\n')).toLocal8Bit().constData());
    }

    // One operation on a fresh screen over the held list; what came of it.
    QString run(const ItemList& list, const Json& held, Op op) {
        const QLatin1String name(list.list);
        const bool rf = name == QLatin1String("RF codes");
        const bool sensors = name == QLatin1String("virtual sensors");
        Json& holds = rf ? fake_->rfCodes().codes : sensors ? fake_->sensors().items : fake_->irCodes().codes;
        holds = held;
        // The store has the sensors as the module gave them.
        if (sensors)
            runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", kMid.toStdString()}, {"_c", 3}, {"items", held}}), kMid + QStringLiteral("-sensors")), 10s);
        fake_->irCodes().last = parseJson(R"({"p":"NEC","bits":32,"hash":99,"zz":1})");
        const qsizetype before = fake_->rpc().received().size();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        PageHost host(900, 800);
        Json expected = held;
        const std::optional<QString> pressed = rf        ? pressRf(host, op, expected)
                                               : sensors ? pressSensor(host, op, expected)
                                                         : pressIr(host, list, held, op, expected);
        if (pressed) {
            EXPECT_FALSE(pressed->startsWith(QLatin1String("FAULT"))) << pressed->toStdString();
            return *pressed;
        }
        if (op == Op::add && holds.size() == expected.size() + 1) expected.push_back(addedAs(holds.back(), rf));

        QStringList faults;
        const QList<ReceivedRequest>& received = fake_->rpc().received();
        for (qsizetype i = before; i < received.size(); ++i) {
            const QString method = QString::fromStdString(parseJson(received[i].body).value("method", std::string()));
            if (method.contains(QLatin1String(".get")) || method.endsWith(QLatin1String("get_all"))) continue;
            if (!list.methods.contains(method)) faults << method + QStringLiteral(" sent");
        }
        if (!sameJson(holds, expected, NumberMatch::byValueAndKind))
            faults << QStringLiteral("the module holds %1, not %2").arg(QString::fromUtf8(printJson(holds)), QString::fromUtf8(printJson(expected)));
        if (sensors) {
            const std::optional<Json> stored = doc(QStringLiteral("datas"), kMid + QStringLiteral("-sensors"));
            const Json items = stored ? stored->value("items", Json()) : Json();
            if (!sameJson(items, expected, NumberMatch::byValueAndKind)) faults << QStringLiteral("the store holds %1").arg(QString::fromUtf8(printJson(items)));
        }
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QStringLiteral("; ")).toStdString();
        return faults.isEmpty() ? QStringLiteral("held with only that change") : QStringLiteral("FAULT ") + faults.join(QStringLiteral("; "));
    }

    // The new item as the module added it, checked against what the user named: its id aside.
    static Json addedAs(const Json& added, bool rf) {
        Json want = rf ? parseJson(R"({"c":5151,"n":"New","dev":""})") : parseJson(R"({"p":"NEC","bits":32,"hash":99,"zz":1,"n":"New"})");
        want[rf ? "rid" : "id"] = added.value(rf ? "rid" : "id", Json());
        return want;
    }

    // The saved RF codes screen: the operation `op` pressed; none when it ran, else why not.
    std::optional<QString> pressRf(PageHost& host, Op op, Json& expected) {
        ModuleVM vm = vmOf(kMid);
        auto* page = host.hold(new RFSignalsV(vm));
        if (!waitUntil([&] { return !page->isLoading(); })) return QStringLiteral("FAULT the list did not load");
        RFCodeM one;
        one.rid = 1;
        const auto edit = [&](const char* field, const QString& text) -> std::optional<QString> {
            QAbstractButton* button = page->editButton(one);
            if (!button) return QStringLiteral("item 1 not shown: not offered on it");
            button->click();
            if (!waitUntil([&] { return shownChild<QAbstractButton>(host, QStringLiteral("rfSave")) != nullptr; }))
                return QStringLiteral("FAULT no edit dialog");
            if (field) shownChild<QLineEdit>(host, QString::fromLatin1(field))->setText(text);
            shownChild<QAbstractButton>(host, QStringLiteral("rfSave"))->click();
            return std::nullopt;
        };
        const qsizetype changes = fake_->rfCodes().changes.size();
        std::optional<QString> refused;
        if (op == Op::add) {
            WSData data;
            data.method = QStringLiteral("NotifyRFCode");
            data.params = Json::object({{"c", 5151}});
            data.srcIp = localSource(kLink);
            WsHub::I().wsStream()->publish(data);
            if (!waitUntil([&] { return page->lastCode() == 5151; })) return QStringLiteral("FAULT the pushed code was not taken");
            page->saveLastButton()->click();
            if (!waitUntil([&] { return shownChild<QAbstractButton>(host, QStringLiteral("rfSave")) != nullptr; }))
                return QStringLiteral("FAULT no edit dialog");
            shownChild<QLineEdit>(host, QStringLiteral("rfNameField"))->setText(QStringLiteral("New"));
            shownChild<QAbstractButton>(host, QStringLiteral("rfSave"))->click();
        } else if (op == Op::deleteOther) {
            RFCodeM three;
            three.rid = 3;
            QAbstractButton* button = page->deleteButton(three);
            if (!button) return QStringLiteral("FAULT item 3 not shown");
            button->click();
            if (!waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; })) return QStringLiteral("FAULT no confirmation");
            host.dialog<ConfirmationDialog>()->confirmButton()->click();
            expected.erase(1);
        } else if (op == Op::editUnchanged) {
            refused = edit(nullptr, QString());
        } else if (op == Op::editField) {
            refused = edit("rfDeviceField", QStringLiteral("Porch"));
            expected[0]["dev"] = "Porch";
        } else {
            refused = edit("rfNameField", QStringLiteral("Renamed"));
            expected[0]["n"] = "Renamed";
        }
        if (refused) return refused;
        if (!waitUntil([&] { return fake_->rfCodes().changes.size() > changes && !page->isLoading(); }))
            return QStringLiteral("FAULT nothing sent (%1)").arg(notices_.texts().join(QStringLiteral("; ")));
        return std::nullopt;
    }

    // The IR remotes screen: the operation `op` pressed on item 1 (or its remote); none when it ran.
    std::optional<QString> pressIr(PageHost& host, const ItemList& list, const Json& held, Op op, Json& expected) {
        auto* screen = host.hold(new IRRemotesV(vmOf(kMid)));
        if (!waitUntil([&] { return !screen->isBusy() && fake_->rpc().received().size() > 0; })) return QStringLiteral("FAULT the list did not load");
        waitUntil([] { return false; }, 20ms);
        const auto codeOf = [&](qint64 id) -> std::optional<IRCodeM> {
            for (const IRCodeM& code : screen->codes())
                if (code.id == id) return code;
            return std::nullopt;
        };
        const std::optional<IRCodeM> one = codeOf(1);
        if (!one) return QStringLiteral("item 1 not shown: not offered on it");
        std::optional<Started<void>> running;
        const auto named = [&](Task<> opened, const char* field, const QString& text) -> std::optional<QString> {
            running.emplace(std::move(opened));
            IrNameDialog* dialog = nullptr;
            if (!waitUntil([&] { return (dialog = host.dialog<IrNameDialog>()) != nullptr; })) return QStringLiteral("FAULT no name dialog");
            if (field) (QLatin1String(field) == QLatin1String("n") ? dialog->nameField() : dialog->deviceField())->setText(text);
            dialog->confirm();
            return std::nullopt;
        };
        std::optional<QString> refused;
        if (QLatin1String(list.list) == QLatin1String("IR remotes")) {
            // The remote of item 1 moved to blaster 2: "bl" of each of its codes, and nothing else.
            IrRemoteCard* card = screen->card(one->dev);
            if (!card) return QStringLiteral("FAULT the remote of item 1 not shown");
            running.emplace(screen->setGroupBlaster(card->values().remote, 2));
            for (Json& code : expected)
                if (code.value("dev", Json()) == held[0].value("dev", Json())) code["bl"] = 2;
        } else if (op == Op::add) {
            if (!waitUntil([&] { return screen->lastCode().has_value(); })) return QStringLiteral("FAULT no last code");
            refused = named(screen->onSaveLast(), "n", QStringLiteral("New"));
        } else if (op == Op::deleteOther) {
            const std::optional<IRCodeM> three = codeOf(3);
            if (!three) return QStringLiteral("FAULT item 3 not shown");
            running.emplace(screen->onDelete(*three));
            if (!waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; })) return QStringLiteral("FAULT no confirmation");
            host.dialog<ConfirmationDialog>()->confirmButton()->click();
            expected.erase(1);
        } else if (op == Op::editUnchanged) {
            refused = named(screen->onRename(*one), nullptr, QString());
        } else if (op == Op::editField) {
            refused = named(screen->onRename(*one), "dev", QStringLiteral("Den"));
            expected[0]["dev"] = "Den";
        } else {
            refused = named(screen->onRename(*one), "n", QStringLiteral("Renamed"));
            expected[0]["n"] = "Renamed";
        }
        if (refused) return refused;
        if (!waitUntil([&] { return running->done() && !screen->isBusy(); })) return QStringLiteral("FAULT the operation did not end");
        return std::nullopt;
    }

    // A virtual sensor's settings: the operation `op` pressed on item 1 (a delete on item 3); none when
    // it ran.
    std::optional<QString> pressSensor(PageHost& host, Op op, Json& expected) {
        auto* page = host.hold(new VirtualSensorSettingsV(vmOf(kMid), op == Op::deleteOther ? 3 : 1));
        if (!waitUntil([&] { return !page->isLoading(); })) return QStringLiteral("FAULT the sensor did not load");
        if (!page->sensor()) {
            const QString why = page->errorLabel();
            return op == Op::deleteOther ? QStringLiteral("FAULT item 3 not shown (%1)").arg(why)
                                         : QStringLiteral("item 1 not shown (%1): not offered on it").arg(why);
        }
        const qsizetype upserts = fake_->sensors().upserts.size();
        const qsizetype sent = fake_->rpc().received().size();
        if (op == Op::deleteOther) {
            page->deleteButton()->click();
            if (!waitUntil([&] { return host.dialog<ConfirmationDialog>() != nullptr; })) return QStringLiteral("FAULT no confirmation");
            host.dialog<ConfirmationDialog>()->confirmButton()->click();
            expected.erase(1);
            if (!waitUntil([&] { return fake_->rpc().received().size() > sent && !page->isBusy(); })) return QStringLiteral("FAULT nothing sent");
            waitUntil([] { return false; }, 30ms);  // the store's write after the reply
            return std::nullopt;
        }
        if (op == Op::editField) {
            type(page->valueCards()[0].numbers[2], QStringLiteral("90"));
            expected[0]["values"][0]["hi"] = 90.0;
        } else if (op == Op::rename) {
            type(page->nameField(), QStringLiteral("Renamed"));
            expected[0]["n"] = "Renamed";
        }
        page->saveButton()->click();
        if (!waitUntil([&] { return fake_->sensors().upserts.size() > upserts && !page->isBusy(); }))
            return QStringLiteral("FAULT nothing sent (%1)").arg(notices_.texts().join(QStringLiteral("; ")));
        return std::nullopt;
    }

    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The shown widget of type T named `name` in a dialog over `host`, or null.
    template <typename T>
    static T* shownChild(PageHost& host, const QString& name) {
        for (T* widget : host.findChildren<T*>(name))
            if (widget->isVisible()) return widget;
        return nullptr;
    }

    const QString kMid = QStringLiteral("H1");
    static constexpr int kLink = 84;
    InstalledKeptNotices notices_;
    FakeModule* fake_ = nullptr;
};

}  // namespace detail_held_operations_sweep_test
