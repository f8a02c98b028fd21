// Scenes and groups: their written forms, the kinds of scene steps, and copies that own their lists.

#include "models/group.h"
#include "models/scene.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_scene_group_test {

using namespace detail_record_test_support;

// Scene and group maps are read, written, read again and compared as text, which pins key order
// and shows that one pass settles the form. Their readers are strict: a wrong type raises an error
// that names the field, and the refusal loops collect those names. Further checks change a copy
// and then look at the original. This map serves both scene tests; its four steps have type 13,
// none, 14 and 12.
constexpr const char* kNamed = R"({"i":1,"n":"Night","e":1,"o":[{"i":7,"t":13,"v":3},{"i":2,"v":1},{"i":5,"t":14},{"i":3,"t":12}]})";

// A missing and an empty name both leave out "n", while a missing "i" or "e" is written as null. A
// missing or null "o" becomes an empty list. In a step, an absent "t" or "v" writes no key.
TEST(SceneM, ReadsAndWrites) {
    const struct {
        const char* map;
        const char* written;
    } cases[] = {
        {R"({"i":4})", R"({"i":4,"e":null,"o":[]})"},
        {R"({"i":4,"n":"","e":1,"o":null})", R"({"i":4,"e":1,"o":[]})"},
        {R"({"n":"Evening","e":0,"o":[{"i":7,"t":13,"v":3},{"i":2,"v":1},{"t":14,"i":9}]})",
         R"({"i":null,"n":"Evening","e":0,"o":[{"i":7,"t":13,"v":3},{"i":2,"v":1},{"i":9,"t":14}]})"},
    };
    for (const auto& c : cases) {
        const SceneM scene = SceneM::fromMap(json(c.map));
        EXPECT_EQ(printed(scene.toMap()), c.written) << c.map;
        EXPECT_EQ(printed(SceneM::fromMap(scene.toMap()).toMap()), c.written) << c.map;
    }
    const SceneM named = SceneM::fromMap(json(kNamed));
    EXPECT_EQ(SceneM::fromMap(named.toMap()), named);
    // Equal scenes must hash equally, or a lookup in a QHash or QSet could miss an entry that is
    // there.
    EXPECT_EQ(qHash(SceneM::fromMap(named.toMap())), qHash(named));
    // The first entry is spelled as std::pair because plain braces alone give the loop no element
    // type to deduce.
    for (const auto& [map, field] : {std::pair{R"({"o":[1]})", "o"}, {R"({"o":{}})", "o"}, {R"({"e":true})", "e"},
                                     {R"({"o":[{"v":"1"}]})", "v"}, {R"({"n":3})", "n"}}) {
        EXPECT_EQ(formatErrorOf([&] { SceneM::fromMap(json(map)); }), field) << map;
    }
}

TEST(SceneM, StepKindsCopiesAndDescription) {
    const SceneM scene = SceneM::fromMap(json(kNamed));
    QList<bool> switches;
    for (const SceneOutputM& step : scene.o) switches.append(step.isSwitch());
    // Types 13 and 14 are not switches; type 12 is, and so is a step without a type.
    EXPECT_EQ(switches, QList<bool>({false, true, false, true}));

    SceneM copy = scene.copyWith("Late");
    // If the copy shared its list with the original, these edits would show there as a value of 0
    // and three steps.
    copy.o[1].v = 0;
    copy.o.removeLast();
    EXPECT_EQ(scene.o[1].v, 1);
    EXPECT_EQ(scene.o.size(), 4);
    EXPECT_EQ(copy.n, "Late");
    EXPECT_NE(copy, scene);
    EXPECT_EQ(scene.copyWith(), scene);
    EXPECT_EQ(SceneM::fromMap(json(R"({"i":1,"o":[{"i":2}]})")).toString(),
              "SceneM{id: 1, name: null, enabled: null, outputs: [O{id: 2, type: null, value: null}]}");
}

// Unlike a scene, a group must have a name: missing or null is refused, but an empty text is
// accepted and written back. An item's "i2" is written when present and left out otherwise.
TEST(GroupM, ReadsWritesAndCopies) {
    const struct {
        const char* map;
        const char* written;
    } cases[] = {
        {R"({"i":1,"n":"Garden"})", R"({"i":1,"n":"Garden","items":[]})"},
        {R"({"n":"","items":[{"i":3,"t":3,"i2":1},{"i":3,"t":4},{"t":1}]})",
         R"({"i":null,"n":"","items":[{"i":3,"t":3,"i2":1},{"i":3,"t":4},{"i":null,"t":1}]})"},
    };
    for (const auto& c : cases) {
        const GroupM group = GroupM::fromMap(json(c.map));
        EXPECT_EQ(printed(group.toMap()), c.written) << c.map;
        EXPECT_EQ(printed(GroupM::fromMap(group.toMap()).toMap()), c.written) << c.map;
    }
    // A bad or missing "t" inside an item is reported under its own key, while an item that is not
    // a map is reported as "items".
    for (const auto& [map, field] : {std::pair{R"({"i":1})", "n"}, {R"({"n":null})", "n"}, {R"({"n":5})", "n"},
                                     {R"({"n":"G","items":[{"i":3}]})", "t"}, {R"({"n":"G","items":[{"t":"1"}]})", "t"},
                                     {R"({"n":"G","items":[7]})", "items"}}) {
        EXPECT_EQ(formatErrorOf([&] { GroupM::fromMap(json(map)); }), field) << map;
    }

    const GroupM group = GroupM::fromMap(json(R"({"i":2,"n":"Pumps","items":[{"i":1,"t":1},{"i":2,"t":3,"i2":0}]})"));
    GroupM copy = group.copyWith();
    copy.items.removeFirst();
    EXPECT_EQ(group.items.size(), 2);
    EXPECT_EQ(copy.n, "Pumps");
    EXPECT_EQ(group.copyWith("Valves").n, "Valves");
    // An "i2" of 0 counts as present and is printed as id2, whereas the first item has none and
    // shows nothing.
    EXPECT_EQ(group.toString(), "{id: 2, name: Pumps, items: [{id: 1, type: 1}, {id: 2, type: 3, id2: 0}]}");
}

}  // namespace detail_scene_group_test
