// The readers check type and range before they convert, strictly or leniently as a record asks.

#include "platform/errors.h"
#include "platform/json_read.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <limits>

namespace detail_json_read_test {

// The numbers sit on type limits: `huge` is 2^64-1, which only an unsigned 64-bit integer holds,
// and `wide` is 2^40, which fits 64 bits but not an int. Both `text` and `realText` are numbers
// inside texts, the second with blanks around it.
const Json kRecord = parseJson(R"({
    "int": 42, "neg": -7, "real": 3.9, "negReal": -3.9, "text": "12", "realText": " 2.5 ", "word": "abc",
    "huge": 18446744073709551615, "big": 1e300, "wide": 1099511627776, "null": null,
    "yes": true, "one": 1, "two": 2, "sYes": "true", "sZero": "0", "list": [1, 2, 3], "mixed": [1, "x"]
})");

TEST(ReadInt, TakesWhatTheRuleAllowsAndChecksTheRange) {
    // Reals lose their fraction toward zero, so -3.9 gives -3 and not -4. Even the lenient rule
    // refuses a bool, a word, and numbers beyond the signed 64-bit range.
    const struct {
        const char* key;
        ReadRule rule;
        std::optional<qint64> expected;  // none with `fails` false: absent or null
        bool fails;
    } cases[] = {
        {"int", strict, 42, false},       {"neg", strict, -7, false},
        {"absent", strict, {}, false},    {"null", strict, {}, false},
        {"real", strict, {}, true},       {"real", lenient, 3, false},
        {"negReal", lenient, -3, false},  {"text", strict, {}, true},
        {"text", lenient, 12, false},     {"realText", lenient, 2, false},
        {"word", lenient, {}, true},      {"yes", lenient, {}, true},
        {"huge", lenient, {}, true},      {"big", lenient, {}, true},
        {"realText", ReadRule{.textAsNumber = true}, {}, true},  // a real in a text needs realAsInt
    };
    for (const auto& c : cases) {
        if (c.fails) {
            EXPECT_THROW(readInt(kRecord, c.key, c.rule), FormatError) << c.key;
        } else {
            // An absent key and a null both compare equal to an empty optional; neither counts as
            // an error.
            EXPECT_EQ(readInt(kRecord, c.key, c.rule), c.expected) << c.key;
        }
    }
    EXPECT_EQ(readIntAs<int>(kRecord, "int"), 42);
    // A plain cast would keep the low 32 bits of 2^40 and silently give 0; in the next check it
    // would turn -7 into 249.
    EXPECT_THROW(readIntAs<int>(kRecord, "wide"), FormatError);
    EXPECT_THROW(readIntAs<quint8>(kRecord, "neg"), FormatError);
}

TEST(ReadOthers, CheckTheTypeFirst) {
    EXPECT_EQ(readNum(kRecord, "real"), 3.9);
    // An integer is a fitting number even without the lenient rule, while a number inside a text
    // is not.
    EXPECT_EQ(readNum(kRecord, "int"), 42.0);
    EXPECT_THROW(readNum(kRecord, "text"), FormatError);
    EXPECT_EQ(readNum(kRecord, "realText", lenient), 2.5);

    EXPECT_EQ(readText(kRecord, "word"), QStringLiteral("abc"));
    EXPECT_THROW(readText(kRecord, "int"), FormatError);
    EXPECT_EQ(readText(kRecord, "int", lenient), QStringLiteral("42"));
    // Absence is told by an empty optional, and a wrong type by an exception, so callers can tell
    // the two apart.
    EXPECT_EQ(readText(kRecord, "absent"), std::nullopt);

    EXPECT_EQ(readBool(kRecord, "yes"), true);
    EXPECT_THROW(readBool(kRecord, "one"), FormatError);
    EXPECT_EQ(readBool(kRecord, "one", lenient), true);
    EXPECT_EQ(readBool(kRecord, "sYes", lenient), true);
    EXPECT_EQ(readBool(kRecord, "sZero", lenient), false);
    // Lenient reading of numbers as bools stops at 0 and 1: a 2 is refused, not taken as true.
    EXPECT_THROW(readBool(kRecord, "two", lenient), FormatError);

    // List items have no key of their own, so the converter passes the list's key.
    const auto asInt = [](const Json& item) { return jsonInt(item, "list").value(); };
    EXPECT_EQ(readList(kRecord, "list", asInt), QList<qint64>({1, 2, 3}));
    EXPECT_EQ(readList(kRecord, "absent", asInt), std::nullopt);
    // One unfit item fails the whole list; the 1 before it is not returned as a partial result.
    EXPECT_THROW(readList(kRecord, "mixed", asInt), FormatError);
    EXPECT_THROW(readList(kRecord, "int", asInt), FormatError);
    EXPECT_THROW(readInt(parseJson("[1]"), "int"), FormatError);  // not a map

    const auto keyCount = [](const Json& map) { return map.size(); };
    // An empty map still counts as a map, so the result has an entry for it: sizes 1 and 0.
    EXPECT_EQ(readMapList(parseJson(R"({"maps":[{"a":1},{}]})"), "maps", keyCount), QList<std::size_t>({1, 0}));
    // A JSON string reports size 1, so without the reader's own type check `keyCount` would accept
    // "b" and return a plausible number.
    EXPECT_THROW(readMapList(parseJson(R"({"maps":[{"a":1},"b"]})"), "maps", keyCount), FormatError);
}

TEST(JsonLooseInt, ReadsWhatParsesAndGivesNoneForTheRest) {
    // A JSON real is cut to its integer part, but a text must be an integer as a whole, so 1.9
    // gives 1 while "1.5" gives none. The magnitude of the lowest value, 2^63, is one more than
    // the maximum, so the sign has to be taken into account before the range is judged.
    const struct {
        const char* value;
        std::optional<qint64> expected;
    } cases[] = {
        {"7", 7},
        {"-7", -7},
        {"1.9", 1},
        {"-1.9", -1},
        {R"(" 12 ")", 12},
        {R"("+5")", 5},
        {R"("0x1F")", 31},
        {R"("-0X1f")", -31},
        {R"("9223372036854775807")", std::numeric_limits<qint64>::max()},
        {R"("-9223372036854775808")", std::numeric_limits<qint64>::min()},
        {R"("-0x8000000000000000")", std::numeric_limits<qint64>::min()},
        {R"("9223372036854775808")", std::nullopt},
        {R"("0x")", std::nullopt},
        {R"("1.5")", std::nullopt},
        {R"("12abc")", std::nullopt},
        {R"("")", std::nullopt},
        {R"("  ")", std::nullopt},
        {R"("-")", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e300", std::nullopt},
        {"true", std::nullopt},
        {"[1]", std::nullopt},
        {R"({"a":1})", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) {
        // Unlike readInt, this reader answers unfit input with an empty optional, so no row
        // expects an exception.
        EXPECT_EQ(jsonLooseInt(parseJson(c.value)), c.expected) << c.value;
    }
}

TEST(ReadInt, ErrorNamesTheField) {
    try {
        readInt(kRecord, "word");
        // Reached only when nothing was thrown. It records a failure and returns, so the handler
        // below does not swallow it.
        FAIL();
    } catch (const FormatError& e) {
        // The message is exactly the key, with no part of the value in it.
        EXPECT_STREQ(e.what(), "word");
    }
}

}  // namespace detail_json_read_test
