// The legacy rule-store estimate and its save test, and the device calls recognised inside a rule's
// HTTP action with their descriptions.

#include "models/http_device_command.h"
#include "models/module_vm.h"
#include "models/rule_store_guard.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_rule_guard_and_http_test {

using namespace detail_record_test_support;

IFTTM rule(const char* text) { return IFTTM::fromMap(json(text)); }

TEST(LegacyRuleStore, CostOfListsAndWhatCounts) {
    const QString mid = QStringLiteral("M1");
    EXPECT_EQ(legacyRuleStoreCost({}, mid), 87);
    const qint64 one = legacyRuleStoreCost({rule(R"({"i":1,"n":"A","ifs":[]})")}, mid);
    EXPECT_EQ(one, 201);

    // Costs that equal others: an empty or absent name is "null"; a repeated name counts once; an
    // uncounted condition or action adds nothing; "dur" 0 is no "dur".
    const std::pair<const char*, const char*> same[] = {
        {R"([{"i":1,"ifs":[]}])", R"([{"i":1,"n":"null","ifs":[]}])"},
        {R"([{"i":1,"n":"","ifs":[]}])", R"([{"i":1,"n":"null","ifs":[]}])"},
        {R"([{"i":1,"n":"A","ifs":[[{"t":20,"v":3},{"t":50},{"t":60,"code":5},{"t":61,"irh":1},{"t":70,"i":0,"v":1}]],"thens":[{"t":3,"ph":"1","message":"long text"},{"t":20,"del":5},{"t":15,"url":"http://x"}]}])",
         R"([{"i":1,"n":"A","ifs":[[]]}])"},
        {R"([{"i":1,"n":"A","ifs":[],"thens":[{"t":1,"i":0,"s":1,"dur":0}]}])", R"([{"i":1,"n":"A","ifs":[],"thens":[{"t":1,"i":0,"s":1}]}])"},
        {R"([{"i":1,"n":"A","ifs":[],"thens":[{"t":2,"dyn":1,"message":"hello"}]}])", R"([{"i":1,"n":"A","ifs":[],"thens":[{"t":2,"message":""}]}])"},
    };
    const auto list = [](const char* text) {
        QList<IFTTM> rules;
        for (const Json& item : json(text)) rules.append(IFTTM::fromMap(item));
        return rules;
    };
    for (const auto& [a, b] : same) EXPECT_EQ(legacyRuleStoreCost(list(a), mid), legacyRuleStoreCost(list(b), mid)) << a;
    // A second rule of the same name: its nodes only.
    EXPECT_EQ(legacyRuleStoreCost(list(R"([{"i":1,"n":"A","ifs":[]},{"i":2,"n":"A","ifs":[]}])"), mid), 201 + 6 * 16);

    // A counted condition: 5 nodes and its keys; "c" and "to" add a node and a key each when not 0.
    EXPECT_EQ(legacyRuleStoreCost(list(R"([{"i":1,"n":"A","ifs":[[{"t":1,"i":0,"v":1}]]}])"), mid),
              201 + 16 + 5 * 16 + 3 /*"i2"*/ + 2 /*"v"*/);
    EXPECT_EQ(legacyRuleStoreCost(list(R"([{"i":1,"n":"A","ifs":[[{"t":30,"i":0,"v":1,"c":1,"to":5}]]}])"), mid),
              201 + 16 + 7 * 16 + 3 + 2 + 2 /*"c"*/ + 3 /*"to"*/);
    // Actions that count: a notify's message text, scenes and schedules.
    EXPECT_EQ(legacyRuleStoreCost(list(R"([{"i":1,"n":"A","ifs":[],"thens":[{"t":2,"message":"hey"},{"t":11,"i":1}]}])"), mid),
              201 + 6 * 16 + 8 /*"message"*/ + 4 /*"hey"*/);
}

TEST(LegacyRuleStore, SaveRefusedOnlyWhenGrowingPastTheLimit) {
    ModuleVM vm;
    vm.mid = QStringLiteral("M1");
    const auto named = [](qint64 id, int length) {
        IFTTM r;
        r.i = id;
        r.n = QString(length, QLatin1Char('a' + static_cast<char>(id)));
        return r;
    };
    // 87, the rule keys once (16), and per rule 96 for its nodes and its name.
    vm.iftts = QList<IFTTM>();
    for (qint64 id = 0; id < 10; ++id) vm.iftts->append(named(id, 80));
    const qint64 before = legacyRuleStoreCost(*vm.iftts, vm.mid);
    EXPECT_EQ(before, 87 + 16 + 10 * (96 + 81));
    ASSERT_GT(before, kLegacyRuleStoreLimit);

    EXPECT_FALSE(legacyRuleSaveOverflows(vm, vm.iftts->at(3)));  // the same rule again: after == before
    EXPECT_FALSE(legacyRuleSaveOverflows(vm, named(3, 10)));     // shorter: the estimate falls
    EXPECT_TRUE(legacyRuleSaveOverflows(vm, named(3, 81)));      // longer, above the limit
    EXPECT_TRUE(legacyRuleSaveOverflows(vm, named(11, 1)));      // a new rule

    // Exactly at the limit is allowed; one above is not.
    vm.iftts = QList<IFTTM>();
    const qint64 base = legacyRuleStoreCost({}, vm.mid) + 16 /*keys*/ + 96;
    const int fits = static_cast<int>(kLegacyRuleStoreLimit - base - 1);
    EXPECT_FALSE(legacyRuleSaveOverflows(vm, named(1, fits)));
    EXPECT_EQ(legacyRuleStoreCost({named(1, fits)}, vm.mid), kLegacyRuleStoreLimit);
    EXPECT_TRUE(legacyRuleSaveOverflows(vm, named(1, fits + 1)));

    const QList<IFTTM> replaced = rulesWith({named(1, 1), named(2, 1), named(1, 2)}, named(1, 5));
    EXPECT_EQ(replaced.size(), 3);
    EXPECT_EQ(replaced[0].n->size(), 5);
    EXPECT_EQ(replaced[2].n->size(), 2);
    EXPECT_EQ(rulesWith({named(1, 1)}, named(4, 1)).size(), 2);
}

// Rules the app could not read still fill the module's store: each counts as stored (every value a
// node, every key and text a string), so the guard never estimates less than the store holds.
TEST(LegacyRuleStore, UnreadableRulesCountAsStored) {
    const QString mid = QStringLiteral("M1");
    // Counted as stored, a plain rule costs what it costs read.
    const RawMap plain = RawMap::fromMap(json(R"({"i":1,"n":"A","e":1,"ifs":[],"thens":[]})"));
    EXPECT_EQ(legacyRuleStoreCost({}, mid, {plain}), legacyRuleStoreCost({rule(R"({"i":1,"n":"A","e":1,"ifs":[],"thens":[]})")}, mid));
    // One the app cannot read (an unknown condition) costs all its values and texts.
    const RawMap odd = RawMap::fromMap(json(R"({"i":3,"n":"Odd","ifs":[[{"t":99,"x":[1,"long text of the module"]}]],"thens":[]})"));
    // 11 values; the new texts "i", "n", "Odd", "ifs", "x", the long text and "thens" ("t" is counted
    // already).
    EXPECT_EQ(legacyRuleStoreCost({}, mid, {odd}), 87 + 16 * 11 + (2 + 2 + 4 + 4 + 2 + 24 + 6));

    // A save that fits by the readable rules alone is refused once the unreadable one is counted.
    ModuleVM vm;
    vm.mid = mid;
    vm.iftts = QList<IFTTM>();
    IFTTM added;
    added.i = 2;
    added.n = QString(1400, QLatin1Char('n'));
    EXPECT_FALSE(legacyRuleSaveOverflows(vm, added));
    vm.unreadable_iftt_ids = {3};
    const std::string unreadable = R"({"i":3,"n":")" + std::string(400, 'u') + R"(","ifs":[[{"t":99}]],"thens":[]})";
    vm.unreadable_iftt_maps = {RawMap::fromMap(json(unreadable.c_str()))};
    EXPECT_TRUE(legacyRuleSaveOverflows(vm, added));
}

TEST(HttpDeviceCommands, RecognisedAndDescribed) {
    ModuleVM garden;
    garden.mid = QStringLiteral("garden_01");
    garden.name = QStringLiteral(" Garden ");
    garden.douts = QList<ModuleDOut>{ModuleDOut{}, ModuleDOut{}};
    (*garden.douts)[0].id = 0;
    (*garden.douts)[1].id = 1;
    (*garden.douts)[1].name = QStringLiteral("Pump");
    SceneM night;
    night.i = 3;
    night.n = QStringLiteral("Night");
    SceneM unnamed;
    unnamed.i = 2;
    unnamed.n = QStringLiteral("  ");
    garden.scenes = QList<SceneM>{night, unnamed};
    IFTTM rain;
    rain.i = 4;
    rain.n = QStringLiteral("Rain");
    garden.iftts = QList<IFTTM>{rain};
    ModuleVM nameless;
    nameless.mid = QStringLiteral("other");
    const QList<ModuleVM> modules = {nameless, garden};

    const QString url = QStringLiteral("http://ivra-garden_01.local/api/rpc");
    struct Case {
        QString url;
        const char* body;
        const char* described;  // none: not recognised
    };
    const Case cases[] = {
        {url, R"({"method":"sw.set","params":{"id":0,"state":1}})", "Turn on output 1 on Garden"},
        {QStringLiteral("HTTP://IVRA-GARDEN_01.LOCAL/API/RPC"), R"({"method":"sw.set","params":{"id":1,"state":0,"dur":null}})", "Turn off Pump on Garden"},
        {url, R"({"method":"sw.set","params":{"id":1,"state":1,"dur":30}})", "Turn on Pump on Garden for 30 s"},
        {url, R"({"method":"sw.set","params":{"id":1,"state":2,"dur":30}})", "Toggle Pump on Garden"},
        {url, R"({"method":"scenes.run","params":{"i":2}})", "Run scene 2 on Garden"},
        {url, R"({"method":"scenes.run","params":{"i":3}})", "Run Night on Garden"},
        {url, R"({"method":"ift.run","params":{"i":4}})", "Run Rain on Garden"},
        {url, R"({"method":"ift.run","params":{"i":5}})", "Run rule 5 on Garden"},
        {QStringLiteral("http://ivra-Lost-9.local/api/rpc"), R"({"method":"sw.set","params":{"id":4,"state":1}})",
         "Turn on output 5 on Lost-9"},
        {QStringLiteral("http://ivra-other.local/api/rpc"), R"({"method":"scenes.run","params":{"i":1}})", "Run scene 1 on other"},
        // not recognised
        {QStringLiteral("http://ivra-garden_01.local:80/api/rpc"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("http://ivra-garden_01.local/api/rpc/"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("http://ivra-garden_01.local/api/rpc?x=1"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("https://ivra-garden_01.local/api/rpc"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("http://node-garden_01.local/api/rpc"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("http://ivra-garden_01.local/api/rpc\n"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {QStringLiteral("http://ivra-.local/api/rpc"), R"({"method":"ift.run","params":{"i":4}})", nullptr},
        {url, R"({"method":"sw.set","params":{"id":0,"state":3}})", nullptr},
        {url, R"({"method":"sw.set","params":{"id":0,"state":"1"}})", nullptr},
        {url, R"({"method":"sw.set","params":{"id":0.0,"state":1}})", nullptr},
        {url, R"({"method":"sw.set","params":{"id":0,"state":1,"dur":1.5}})", nullptr},
        {url, R"({"method":"sw.set","params":[0,1]})", nullptr},
        {url, R"({"method":"SW.SET","params":{"id":0,"state":1}})", nullptr},
        {url, R"({"method":"scenes.run","params":{"i":"2"}})", nullptr},
        {url, R"({"method":"config.get","params":{}})", nullptr},
        {url, R"([{"method":"ift.run","params":{"i":4}}])", nullptr},
        {url, R"({"method":"ift.run","params":{"i":4})", nullptr},
        {url, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString() + " " + c.body);
        const std::optional<HttpDeviceCommand> command = HttpDeviceCommand::tryParse(ThenHttp{c.url, QString::fromUtf8(c.body)});
        ASSERT_EQ(command.has_value(), c.described != nullptr);
        if (command) {
            EXPECT_EQ(HttpDeviceCommand::describe(*command, modules), c.described);
        }
    }
    const std::optional<HttpDeviceCommand> upper =
        HttpDeviceCommand::tryParse(ThenHttp{QStringLiteral("http://ivra-GARDEN_01.local/api/rpc"), QStringLiteral(R"({"method":"ift.run","params":{"i":4}})")});
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->deviceId, "GARDEN_01");  // the case of the URL kept, the lookup ignoring it
    EXPECT_EQ(upper->state, HttpOutputState::on);
    EXPECT_EQ(toString(upper->kind), "HttpDeviceCommandKind.rule");
    EXPECT_EQ(toString(HttpOutputState::toggle), "HttpOutputState.toggle");
}

}  // namespace detail_rule_guard_and_http_test
