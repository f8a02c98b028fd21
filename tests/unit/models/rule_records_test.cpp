// If-then rules, their conditions and actions: both wire forms (key order, nulls, aliases, the legacy
// renaming), the tolerant number readers and the reader's refusals.

#include "models/iftt_rule.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace detail_rule_records_test {

using namespace detail_record_test_support;

// Each row pairs one input map with the exact text expected from each of the two writers, so key
// order and number formatting are checked too. expectForms takes a row through the reader, both
// writers and a second read, and three tests feed it tables for conditions, actions and the rule's
// own fields. The other tests pin the error texts for rejected maps, call the two number readers
// directly, and compare full equality with the looser sameness checks. No test depends on another
// having run.
struct FormCase {
    const char* in;
    const char* current;
    const char* legacy;
};

// One rule is read and then written both ways, so a difference between the two texts comes from
// the writers and not from the reading.
void expectForms(const FormCase& c) {
    // The helper is called from loops in three tests. Without the trace a failure would point at a
    // line in here and not tell which row caused it.
    SCOPED_TRACE(c.in);
    const IFTTM rule = IFTTM::fromMap(json(c.in));
    EXPECT_EQ(printed(rule.toMap()), c.current);
    // The legacy writer leaves out what the current one writes as null: a rule read without an id
    // has "i":null in the first text and no "id" key in this one.
    EXPECT_EQ(printed(rule.toMap_v0()), c.legacy);
    // The written current form reads back to the same written form.
    EXPECT_EQ(printed(IFTTM::fromMap(rule.toMap()).toMap()), c.current);
}

// The kind in "t" (or "type") decides which keys are written. Kinds 1, 2, 20, 30, 40, 70 and 71
// share the layout with "i", "i2" and "v"; 50, 60 and 61 each have their own. The nesting of "ifs"
// is kept as it was read, so two inner lists stay two lists.
TEST(RuleRecords, EveryConditionKindInBothForms) {
    // Zero and absent differ in the sensor layout: "i":0 and "to":0 are written, while a missing
    // "to" or "hy" writes no key. For kind 60 an id of 0 counts as not set, so "rfId":0 with
    // "0x1E240" writes the code 123456. Its timeout is left out at 1100 and written at 500.
    const FormCase cases[] = {
        // a sensor threshold: the value from a text, keys in their order, "i2" null in the current form only
        {R"({"i":1,"ifs":[[{"c":1,"v":"21.5","i2":1,"i":2,"t":30}]]})",
         R"({"i":1,"ifs":[[{"t":30,"i":2,"i2":1,"v":21.5,"c":1}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":30,"id":2,"id2":1,"v":21.5,"c":1}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":30,"i":2,"c":1,"v":21.5}]]})",
         R"({"i":1,"ifs":[[{"t":30,"i":2,"i2":null,"v":21.5,"c":1}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":30,"id":2,"v":21.5,"c":1}]],"thens":[]})"},
        // long keys; an integer value is written as a real; "0x" reads hexadecimal
        {R"({"i":1,"ifs":[[{"type":"1","id":3,"id2":0,"trigVal":1,"condition":-1,"timeout":"0x10"}]]})",
         R"({"i":1,"ifs":[[{"t":1,"i":3,"i2":0,"v":1.0,"c":-1,"to":16}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":1,"id":3,"id2":0,"v":1.0,"c":-1,"to":16}]],"thens":[]})"},
        // the short key wins, also when it does not read; non-finite texts read as absent
        {R"({"i":1,"ifs":[[{"t":2,"i":"x","id":4,"v":"nan","trigVal":1,"hy":"inf"}]]})",
         R"({"i":1,"ifs":[[{"t":2,"i":null,"i2":null,"v":null}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":2}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":30,"i":0,"v":-3,"c":-1,"to":0,"hy":0.5}]]})",
         R"({"i":1,"ifs":[[{"t":30,"i":0,"i2":null,"v":-3.0,"c":-1,"to":0,"hy":0.5}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":30,"id":0,"v":-3.0,"c":-1,"to":0,"hy":0.5}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":40,"v":1},{"t":70,"i":0,"v":2}],[{"t":71,"i":0,"v":7},{"t":20,"v":30}]]})",
         R"({"i":1,"ifs":[[{"t":40,"i":null,"i2":null,"v":1.0},{"t":70,"i":0,"i2":null,"v":2.0}],[{"t":71,"i":0,"i2":null,"v":7.0},{"t":20,"i":null,"i2":null,"v":30.0}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":40,"v":1.0},{"t":70,"id":0,"v":2.0}],[{"t":71,"id":0,"v":7.0},{"t":20,"v":30.0}]],"thens":[]})"},
        // time range: defaults, and the long keys
        {R"({"i":1,"ifs":[[{"t":50}]]})", R"({"i":1,"ifs":[[{"t":50,"st":0,"et":0,"dw":127}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":50,"st":0,"et":0,"dw":127}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":"50","startTime":60,"endTime":"120","daysOfWeek":3,"inverted":1}]]})",
         R"({"i":1,"ifs":[[{"t":50,"st":60,"et":120,"dw":3,"inv":1}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":50,"st":60,"et":120,"dw":3,"inv":1}]],"thens":[]})"},
        // RF: a stored id hides the raw code; without one the code is written; defaults write nothing
        {R"({"i":1,"ifs":[[{"t":60,"rid":5,"code":123456}]]})", R"({"i":1,"ifs":[[{"t":60,"rid":5}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":60,"rid":5}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":60,"rfId":0,"rfCode":"0x1E240","timeout":500}]]})",
         R"({"i":1,"ifs":[[{"t":60,"code":123456,"to":500}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":60,"code":123456,"to":500}]],"thens":[]})"},
        {R"({"i":1,"ifs":[[{"t":60,"rid":0,"code":0,"to":1100}]]})", R"({"i":1,"ifs":[[{"t":60}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":60}]],"thens":[]})"},
        // IR: each of the three hash keys and the id keys
        {R"({"i":1,"ifs":[[{"t":61,"hash":7,"irCodeId":2}],[{"t":61,"irHash":8,"codeId":3}],[{"t":61,"irh":0}]]})",
         R"({"i":1,"ifs":[[{"t":61,"irh":7,"irid":2}],[{"t":61,"irh":8,"irid":3}],[{"t":61}]],"thens":[]})",
         R"({"id":1,"ifs":[[{"t":61,"irh":7,"irid":2}],[{"t":61,"irh":8,"irid":3}],[{"t":61}]],"thens":[]})"},
    };
    // The checks inside are non-fatal, so one failing row does not hide the results of the rows
    // after it.
    for (const FormCase& c : cases) expectForms(c);
}

// What an absent field becomes depends on the kind. Kind 1 writes a missing state as null in the
// current form but leaves out a missing duration or delay. Kind 4 writes a missing duration as 0,
// kind 20 a missing delay as 0, and kind 15 a missing url as an empty text, in both forms.
TEST(RuleRecords, EveryActionKindInBothForms) {
    // A short key that does not read still shadows the long one: "i":"y" beside "id":2 gives null
    // and not 2. Kind 5 is written with "dyn":1 even when it arrived with 0, and its message is
    // dropped. Repeats of -2 are raised to 1 and therefore write no "rep".
    const FormCase cases[] = {
        {R"({"ifs":[],"thens":[{"t":1,"id":3,"state":2,"duration":"60"}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":1,"i":3,"s":2,"dur":60}]})",
         R"({"ifs":[],"thens":[{"t":1,"id":3,"s":2,"dur":60}]})"},
        {R"({"ifs":[],"thens":[{"t":1,"i":1,"delay":5},{"type":1,"i":"y","id":2,"s":1,"del":0}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":1,"i":1,"s":null,"del":5},{"t":1,"i":null,"s":1,"del":0}]})",
         R"({"ifs":[],"thens":[{"t":1,"id":1,"del":5},{"t":1,"s":1,"del":0}]})"},
        // notify: "dyn" 1 drops the message; any other "dyn" keeps it
        {R"({"ifs":[],"thens":[{"t":2,"dyn":1,"message":"hi"},{"t":2,"dyn":2,"message":"hi"},{"t":2,"dyn":"1"},{"t":2}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":2,"dyn":1},{"t":2,"message":"hi"},{"t":2,"dyn":1},{"t":2,"message":null}]})",
         R"({"ifs":[],"thens":[{"t":2,"dyn":1},{"t":2,"message":"hi"},{"t":2,"dyn":1},{"t":2}]})"},
        {R"({"ifs":[],"thens":[{"t":3,"phone":"+4912","message":42},{"t":3,"ph":"1","dyn":1,"message":"x"}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":3,"ph":"+4912","message":"42"},{"t":3,"ph":"1","dyn":1}]})",
         R"({"ifs":[],"thens":[{"t":3,"ph":"+4912","message":"42"},{"t":3,"ph":"1","dyn":1}]})"},
        {R"({"ifs":[],"thens":[{"t":5,"ph":"1","dyn":0,"message":"x"},{"t":4,"phone":"2"},{"t":4,"ph":"3","duration":20}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":5,"ph":"1","dyn":1},{"t":4,"ph":"2","dur":0},{"t":4,"ph":"3","dur":20}]})",
         R"({"ifs":[],"thens":[{"t":5,"ph":"1","dyn":1},{"t":4,"ph":"2","dur":0},{"t":4,"ph":"3","dur":20}]})"},
        {R"({"ifs":[],"thens":[{"t":10,"id":2},{"t":11,"i":4},{"t":12,"state":3}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":10,"i":2},{"t":11,"i":4},{"t":12,"s":3}]})",
         R"({"ifs":[],"thens":[{"t":10,"id":2},{"t":11,"id":4},{"t":12,"s":3}]})"},
        // IR repeats clamped into 1..5; "rep" written only above 1
        {R"({"ifs":[],"thens":[{"t":13,"codeId":4,"rep":9},{"t":13,"irid":4,"rep":1},{"t":13,"irCodeId":5,"rep":-2},{"t":13,"irid":6,"rep":3}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":13,"irid":4,"rep":5},{"t":13,"irid":4},{"t":13,"irid":5},{"t":13,"irid":6,"rep":3}]})",
         R"({"ifs":[],"thens":[{"t":13,"irid":4,"rep":5},{"t":13,"irid":4},{"t":13,"irid":5},{"t":13,"irid":6,"rep":3}]})"},
        {R"({"ifs":[],"thens":[{"t":14,"rid":8},{"t":15,"url":"x"},{"t":15,"url":"u","bd":"{}"},{"t":15}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":14,"rid":8},{"t":15,"url":"x"},{"t":15,"url":"u","bd":"{}"},{"t":15,"url":""}]})",
         R"({"ifs":[],"thens":[{"t":14,"rid":8},{"t":15,"url":"x"},{"t":15,"url":"u","bd":"{}"},{"t":15,"url":""}]})"},
        {R"({"ifs":[],"thens":[{"t":20},{"type":20,"delay":"7"}]})",
         R"({"i":null,"ifs":[],"thens":[{"t":20,"del":0},{"t":20,"del":7}]})",
         R"({"ifs":[],"thens":[{"t":20,"del":0},{"t":20,"del":7}]})"},
    };
    for (const FormCase& c : cases) expectForms(c);
}

// A short key holding null counts as missing, so "id" is consulted and " 5 " reads as 5, whereas
// "i":"x" blocks the fallback and leaves the id null. A repeat period of 0 or -5 writes no "rp",
// but "e":0 is written, because there 0 is a value of its own.
TEST(RuleRecords, RuleFieldsAliasesAndRepeatPeriod) {
    const FormCase cases[] = {
        {R"({"id":5,"repeatPeriod":30,"n":"A","e":1,"ifs":[]})", R"({"i":5,"ifs":[],"thens":[],"n":"A","e":1,"rp":30})",
         R"({"id":5,"ifs":[],"thens":[],"n":"A","e":1,"rp":30})"},
        // the short keys win, also when they do not read
        {R"({"i":"x","id":5,"rp":"y","repeatPeriod":30,"ifs":[]})", R"({"i":null,"ifs":[],"thens":[]})",
         R"({"ifs":[],"thens":[]})"},
        {R"({"i":null,"id":" 5 ","rp":0,"ifs":[],"thens":null})", R"({"i":5,"ifs":[],"thens":[]})",
         R"({"id":5,"ifs":[],"thens":[]})"},
        {R"({"i":1,"rp":-5,"e":0,"ifs":[[],[]]})", R"({"i":1,"ifs":[[],[]],"thens":[],"e":0})",
         R"({"id":1,"ifs":[[],[]],"thens":[],"e":0})"},
    };
    for (const FormCase& c : cases) expectForms(c);
}

// Tolerance ends at the structure and the kind. A missing "thens" reads as an empty list, but
// "ifs" has to be there as a list of lists of maps. A kind text without a number, such as
// "sensor", is reported as absent, just like a missing "t", while 99 appears in the message as it
// was given.
TEST(RuleRecords, ReaderRefusals) {
    // "n" and "e" are strict where most numbers of a rule are tolerant: the text "1" and the real
    // 1.0 are both refused for "e".
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "ifs"},
        {R"({"ifs":{}})", "ifs"},
        {R"({"ifs":[1]})", "ifs"},
        {R"({"ifs":[[1]]})", "ifs"},
        {R"({"ifs":[[{"t":0}]]})", "invalid type = IfType_NA(0)"},
        {R"({"ifs":[[{"v":1}]]})", "invalid type = IfType_NA(absent)"},
        {R"({"ifs":[[{"t":99}]]})", "invalid type = IfType_NA(99)"},
        {R"({"ifs":[[{"t":"sensor"}]]})", "invalid type = IfType_NA(absent)"},
        {R"({"ifs":[],"thens":{}})", "thens"},
        {R"({"ifs":[],"thens":[3]})", "thens"},
        {R"({"ifs":[],"thens":[{"t":6}]})", "invalid type = NA(6)"},
        {R"({"ifs":[],"thens":[{}]})", "invalid type = NA(absent)"},
        {R"({"ifs":[],"n":5})", "n"},
        {R"({"ifs":[],"e":"1"})", "e"},
        {R"({"ifs":[],"e":1.0})", "e"},
    };
    // The record itself is discarded, since the subject is the text of the thrown error. The
    // lambda captures a structured binding, which standard C++ permits from C++20 on.
    for (const auto& [in, error] : cases) EXPECT_EQ(formatErrorOf([&] { IFTTM::fromMap(json(in)); }), error) << in;
    // A list in place of the rule's map fails on the same field as an empty map does.
    EXPECT_EQ(formatErrorOf([] { IFTTM::fromMap(json("[]")); }), "ifs");
}

// Both readers answer nullopt for what they cannot read instead of throwing. The integer reader
// cuts a real number toward zero, 4.9 to 4 and -4.9 to -4, but a text must be a whole number, so
// "4.5" gives nothing.
TEST(RuleRecords, TolerantNumberReaders) {
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // The limits must neither wrap nor saturate. The text for max reads and one more does not;
    // 0x8000000000000000 is 2 to the power 63, which is also max plus one, and must not turn into
    // a negative number.
    const std::pair<const char*, std::optional<qint64>> ints[] = {
        {R"(" 42 ")", 42},     {R"("4.5")", std::nullopt}, {"4.9", 4},  {"-4.9", -4},
        {R"("")", std::nullopt}, {R"("  ")", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt},
        {"[1]", std::nullopt}, {R"({"a":1})", std::nullopt}, {R"("0x1F")", 31}, {R"("0X1f")", 31},
        {R"("-0x10")", -16},   {R"("010")", 10},  // a leading 0 is not octal
        {R"("0x")", std::nullopt}, {R"("1e3")", std::nullopt}, {R"("+7")", 7},
        {R"("9223372036854775807")", max}, {R"("9223372036854775808")", std::nullopt},
        {R"("0x8000000000000000")", std::nullopt}, {"18446744073709551615", std::nullopt}, {"1e19", std::nullopt},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
    };
    for (const auto& [in, expected] : ints) EXPECT_EQ(IfBase::_to_int_v0(json(in)), expected) << in;

    // On texts the real reader accepts the opposite notations to the integer reader: "1e3" is 1000
    // here and nothing above, while "0x10" is nothing here. "1e400" exceeds the range of a double
    // and reads as absent, not as infinity.
    const std::pair<const char*, std::optional<double>> reals[] = {
        {R"("1e3")", 1000.0}, {R"("abc")", std::nullopt}, {"7", 7.0},  {R"(" 2.5 ")", 2.5}, {"1.5", 1.5},
        {R"("")", std::nullopt}, {"true", std::nullopt}, {"null", std::nullopt}, {"[]", std::nullopt},
        {R"("nan")", std::nullopt}, {R"("inf")", std::nullopt}, {R"("-Infinity")", std::nullopt},
        {R"("1e400")", std::nullopt}, {R"("0x10")", std::nullopt}, {R"("-0.25")", -0.25},
    };
    // Exact comparison works because the expected values, such as 2.5 and -0.25, have exact binary
    // representations.
    for (const auto& [in, expected] : reals) EXPECT_EQ(IfBase::_to_double_v0(json(in)), expected) << in;
    // JSON text has no notation for infinity, so the value is built directly to show that a
    // non-finite number is refused as well as a non-finite text.
    EXPECT_EQ(IfBase::_to_double_v0(Json(std::numeric_limits<double>::infinity())), std::nullopt);
}

TEST(RuleRecords, ValueEqualityAndTheModulesNarrowerSameness) {
    const IfDIO a{IfType::Sensor, 2, 0, 21.5, 1, 10, std::nullopt};
    IfDIO b = a;
    b.t = IfType::DI_Trigger;
    b.i2 = 1;
    b.hy = 0.5;
    // The kind, "i2" and "hy" all differ by now, yet the conditions still count as the same; the
    // full comparison on the next line tells them apart.
    EXPECT_TRUE(a.sameCondition(b));
    EXPECT_NE(a, b);
    b.to = 11;
    // A different "to" is enough to end the sameness that survived the three earlier changes.
    EXPECT_FALSE(a.sameCondition(b));

    IFTTM first = IFTTM::fromMap(json(R"({"i":3,"n":"A","ifs":[]})"));
    IFTTM renamed = first;
    renamed.n = QStringLiteral("B");
    // The rule's name takes no part in sameRule, so a renamed rule still counts as the same one.
    EXPECT_TRUE(first.sameRule(renamed));
    EXPECT_NE(first, renamed);

    EXPECT_EQ(IfType::fromName(u"IntertnetConnection_Trigger"), IfType::IntertnetConnection_Trigger);
    // The lookup goes by exact spelling and falls back to IfType_NA, so a text one letter off
    // finds no kind.
    EXPECT_EQ(IfType::fromName(u"InternetConnection_Trigger"), IfType::IfType_NA);
    // Despite the name fromIndex, 61 is the code carried in "t" and not a position; the list has
    // 13 entries.
    EXPECT_EQ(IfType::fromIndex(61).name, std::string("IR_Trigger"));
    EXPECT_EQ(IfType::values().size(), 13);
    EXPECT_EQ(ThenType::values().size(), 13);
    // The description prints an absent field as null, although the written map leaves "dur" out.
    EXPECT_EQ(ThenBase(ThenSwitch{3, 1, std::nullopt, 5}).toString(), "ThenSwitch(id: 3, state: 1, duration: null, delay: 5)");
    EXPECT_EQ(ThenBase(ThenIRSend(1, QStringLiteral("TV"), 0)).getType(), ThenType::IR_SEND);
}

}  // namespace detail_rule_records_test
