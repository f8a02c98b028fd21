// parseJson refuses whatever is not one sound JSON text; printJson never throws; sameJson compares
// objects as maps.

#include "platform/errors.h"
#include "platform/json.h"
#include "platform/json_members.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace detail_json_test {

QByteArray nested(int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); }

TEST(ParseJson, RefusesWithFormatError) {
    const QByteArray cases[] = {
        nested(10000),
        nested(kMaxJsonDepth + 1),
        QByteArray(5000, '{'),                         // deep and unfinished
        "1e400",
        R"({"n": -1e400})",
        QByteArray("\"caf\xC3\"", 6),                  // cut UTF-8 sequence
        QByteArray("{\"a\xFF\": 1}", 9),               // invalid UTF-8 byte in a key
        QByteArray("\"\xED\xA0\x80\"", 5),             // an encoded surrogate
        "",
        "{\"a\": 1,}",
        "[1] [2]",
        "NaN",
        "{\"a\": 1",
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_THROW(parseJson(bytes), FormatError) << bytes.left(40).toStdString();
    }
    try {
        parseJson(R"({"token": "eyJ-secret", )");
        ADD_FAILURE();
    } catch (const FormatError& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << "the error quotes the input";
    }
}

TEST(ParseJson, TakesNestingUpToTheLimitAndBracketsInsideTexts) {
    EXPECT_NO_THROW(parseJson(nested(kMaxJsonDepth)));
    const Json parsed = parseJson(R"({"z": "[[[[{{{{\"", "a": [1, 2.5, "x"], "m": {"b": true, "a": null}})");
    EXPECT_EQ(printJson(parsed), R"({"z":"[[[[{{{{\"","a":[1,2.5,"x"],"m":{"b":true,"a":null}})");  // key order kept
}

TEST(ParseJsonMembers, BuildsOnlyTheWantedTopLevelMembersOfASoundObject) {
    const auto only = [](std::initializer_list<const char*> names) {
        return [names](const std::string& name) {
            for (const char* wanted : names)
                if (name == wanted) return true;
            return false;
        };
    };
    // Nested values of a wanted member whole, those of the others skipped, a repeated name's last
    // value in its first place (as parseJson keeps it), and a nested member of a wanted name ignored.
    const QByteArray text = R"({"t":"ifts","items":[{"t":"x","_c":9}],"_c":{"a":[1,{"b":null}],"c":2.5},"mid":"M","t":"scheds"})";
    EXPECT_EQ(printJson(parseJsonMembers(text, only({"t", "_c"}))), R"({"t":"scheds","_c":{"a":[1,{"b":null}],"c":2.5}})");
    EXPECT_EQ(parseJsonMembers(text, only({"t", "_c", "items", "mid"})), parseJson(text));
    EXPECT_EQ(printJson(parseJsonMembers("{}", only({"t"}))), "{}");
    // What parseJson refuses it refuses too, and a sound text that is not an object.
    for (const QByteArray& bad : {nested(kMaxJsonDepth + 1), QByteArray(R"({"t":"a","n":-1e400})"), QByteArray(R"({"t":"a",})"),
                                  QByteArray("{\"a\xFF\": 1}", 9), QByteArray("[1]"), QByteArray("\"t\"")})
        EXPECT_THROW(parseJsonMembers(bad, only({"t"})), FormatError) << bad.constData();
}

TEST(PrintJson, ReplacesInvalidUtf8InsteadOfThrowing) {
    Json value = Json::object();
    value["t"] = std::string("ok\xFF", 3);
    EXPECT_EQ(printJson(value), "{\"t\":\"ok\xEF\xBF\xBD\"}");
    EXPECT_EQ(printJson(parseJson(R"({"a":[1]})"), 1), "{\n \"a\": [\n  1\n ]\n}");
}

TEST(JsonTextForm, GivesTextsAsTheyAreAndOtherValuesAsJson) {
    const std::pair<Json, const char*> cases[] = {
        {Json(" a\"b "), " a\"b "},  // no quotes, no escapes, blanks kept
        {Json(42), "42"},
        {Json(2.5), "2.5"},
        {Json(), "null"},
        {Json(true), "true"},
        {Json::parse(R"({"b":1,"a":[null]})"), R"({"b":1,"a":[null]})"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(jsonTextForm(value), QString::fromUtf8(text)) << text;
}

TEST(SameJson, ComparesObjectsAsMapsAndNumbersByTheChosenRule) {
    const Json a = parseJson(R"({"x": 1, "y": {"p": [1, 2], "q": "t"}})");
    const Json reordered = parseJson(R"({"y": {"q": "t", "p": [1, 2]}, "x": 1})");
    EXPECT_NE(a, reordered);  // what ordered_json's own == says
    EXPECT_TRUE(sameJson(a, reordered));
    EXPECT_FALSE(sameJson(a, parseJson(R"({"x": 1, "y": {"p": [2, 1], "q": "t"}})")));
    EXPECT_FALSE(sameJson(a, parseJson(R"({"x": 1, "y": {"p": [1, 2]}})")));
    EXPECT_FALSE(sameJson(a, parseJson(R"({"x": 1, "y": {"p": [1, 2], "q": "t", "r": 0}})")));

    EXPECT_TRUE(sameJson(parseJson("3"), parseJson("3.0")));
    EXPECT_FALSE(sameJson(parseJson("3"), parseJson("3.0"), NumberMatch::byValueAndKind));
    EXPECT_TRUE(sameJson(parseJson("-3"), Json(static_cast<qint64>(-3)), NumberMatch::byValueAndKind));
    EXPECT_FALSE(sameJson(parseJson("18446744073709551615"), parseJson("-1")));
    EXPECT_FALSE(sameJson(parseJson("9007199254740993"), parseJson("9007199254740992.0")));
    EXPECT_FALSE(sameJson(parseJson("1"), parseJson("true")));
    EXPECT_FALSE(sameJson(parseJson("\"1\""), parseJson("1")));
}

}  // namespace detail_json_test
