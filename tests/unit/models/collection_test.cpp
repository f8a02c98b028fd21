// Collection: the per-module list document, read leniently about absent parts, written whole.

#include "models/collection.h"
#include "models/raw_map.h"
#include "platform/json_read.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_collection_test {

using namespace detail_record_test_support;

// An item with a field of its own, so a failing item reader shows through.
struct NamedItem {
    QString n;
    // An absent "n" becomes an empty text, but a value of the wrong type makes readText throw an
    // error naming "n". The refusal test below relies on that error passing through Collection
    // unchanged.
    static NamedItem fromMap(const Json& map) { return {readText(map, "n").value_or(QString())}; }
    Json toMap() const { return Json{{"n", n}}; }
    QString toString() const { return n; }
    bool operator==(const NamedItem&) const = default;
};

// The unknown key "x" is dropped, while "_v" is written even though it is null. The items go
// through NamedItem's own fromMap and toMap, and toString joins their own texts.
TEST(Collection, ReadsAndWritesTheStoredForm) {
    const Json stored = json(R"({"t":"scenes","_v":null,"_c":7,"mid":"M1","items":[{"n":"a"},{"n":"b"}],"x":1})");
    const auto list = Collection<NamedItem>::fromMap(stored);
    EXPECT_EQ(list.cnt(), 7);
    EXPECT_EQ(list.t, "scenes");
    EXPECT_EQ(list.mid, "M1");
    ASSERT_EQ(list.items.size(), 2);
    EXPECT_EQ(list[1].n, "b");
    EXPECT_EQ(printed(list.toMap()), R"({"t":"scenes","_v":null,"_c":7,"mid":"M1","items":[{"n":"a"},{"n":"b"}]})");
    EXPECT_EQ(list.toString(), "{mid:M1, t:scenes, _c:7, items=(a, b)}");

    // Without "items" and "_c": an empty list with revision 0; written back with every key, nulls too.
    const auto bare = Collection<RawMap>::fromMap(json(R"({"mid":"M2"})"));
    EXPECT_TRUE(bare.items.isEmpty());
    // cnt() gives 0 for an absent revision, but the record itself keeps it absent: the next check
    // finds null under "_c", not 0. Code that must tell the two apart cannot go by cnt().
    EXPECT_EQ(bare.cnt(), 0);
    EXPECT_EQ(printed(bare.toMap()), R"({"t":null,"_v":null,"_c":null,"mid":"M2","items":[]})");
    EXPECT_EQ(Collection<RawMap>::fromMap(json(R"({"items":null,"_c":null})")), Collection<RawMap>{});

    Collection<RawMap> fresh;
    fresh.t = "ifts";
    fresh.mid = "M1";
    EXPECT_EQ(printed(fresh.toMap()), R"({"t":"ifts","_v":null,"_c":null,"mid":"M1","items":[]})");
    EXPECT_EQ(Collection<RawMap>::fromMap(fresh.toMap()), fresh);
    EXPECT_EQ(fresh.toString(), "{mid:M1, t:ifts, _c:null, items=()}");
}

// The revision must be a whole number here, so 3.5 is refused and not cut down. A bad element
// fails the entire list: one that is no map is reported as "items", whereas a map that its reader
// refuses is reported under the inner key, here "n".
TEST(Collection, RefusesWrongTypesNamingTheField) {
    const struct {
        const char* map;
        const char* field;
    } cases[] = {
        {R"({"_c":"3"})", "_c"},
        {R"({"_c":3.5})", "_c"},
        {R"({"_c":true})", "_c"},
        {R"({"t":5})", "t"},
        {R"({"mid":["M1"]})", "mid"},
        {R"({"items":{}})", "items"},
        {R"({"items":"none"})", "items"},
        {R"({"items":[{"n":"a"},1]})", "items"},  // every element must be a map
        {R"({"items":[{"n":5}]})", "n"},          // the item reader's own refusal
        {R"([])", "collection"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatErrorOf([&] { Collection<NamedItem>::fromMap(json(c.map)); }), c.field) << c.map;
    }
}

// The items hold "name" instead of "n", which NamedItem::fromMap would read as empty texts.
// Getting "x" and "y" therefore proves that the passed reader replaces the default one, and the
// counter shows that it runs once per item.
TEST(Collection, TakesTheCallersItemReader) {
    int calls = 0;
    const auto list = Collection<NamedItem>::fromMap(json(R"({"items":[{"name":"x"},{"name":"y"}]})"),
                                                     [&calls](const Json& map) {
                                                         ++calls;
                                                         return NamedItem{readText(map, "name").value()};
                                                     });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(list.items, (QList<NamedItem>{{"x"}, {"y"}}));
}

}  // namespace detail_collection_test
