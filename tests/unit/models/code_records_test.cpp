// IR and RF code records: lenient readers (long keys, numbers as texts, several flag forms), their
// written forms, display texts and the identity of RF codes.

#include "models/ir_code.h"
#include "models/rf_code.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

namespace detail_code_records_test {

using namespace detail_record_test_support;

TEST(IRCodeM, ReadsLenientlyAndWritesTheShortForm) {
    const struct {
        const char* map;
        const char* written;
    } cases[] = {
        // Long keys and numbers as texts; the id is written under "id", "bl" 0 left out, "hash" always.
        {R"({"id":" 17 ","name":"Power","device":"TV","h":255,"protocol":"NEC","decodeType":"3","bits":32.9,
             "value":"0x20DF10EF","address":"0x10","command":-4,"rawLen":"","freqKHz":38,"bl":0})",
         R"({"id":17,"n":"Power","dev":"TV","hash":255,"p":"NEC","pt":3,"bits":32,"v":"0x20DF10EF","a":16,)"
         R"("c":-4,"frq":38})"},
        // "i" wins over "id"; "hash" over "h"; a null short key lets the long one in.
        {R"({"i":5,"id":6,"hash":1,"h":2,"n":null,"name":"Fan"})", R"({"id":5,"n":"Fan","hash":1})"},
        // Flags: texts "true"/"1" (any case, blanks around), numbers other than 0.
        {R"({"rep":"TRUE ","ovf":2,"ac":0})", R"({"hash":0,"rep":true,"ovf":true})"},
        {R"({"rep":"yes","ovf":" 1","ac":true})", R"({"hash":0,"ovf":true,"ac":true})"},
        // Raw samples: unreadable ones dropped; a text is not a list.
        {R"({"raw":[100,"200","x",3.7,null],"bl":2})", R"({"bl":2,"hash":0,"raw":[100,200,3]})"},
        {R"({"raw":"100,200"})", R"({"hash":0})"},
        // Texts: empty is none, a number is its text, blanks are kept.
        {R"({"n":"","dev":42,"ky":"  "})", R"({"dev":"42","ky":"  ","hash":0})"},
        {R"({"id":"abc","hash":"zz","ts":true})", R"({"hash":0})"},
    };
    for (const auto& c : cases) {
        const IRCodeM code = IRCodeM::fromMap(json(c.map));
        EXPECT_EQ(printed(code.toMap()), c.written) << c.map;
        EXPECT_EQ(printed(IRCodeM::fromMap(code.toMap()).toMap()), c.written) << c.map;
    }
    EXPECT_EQ(formatErrorOf([] { IRCodeM::fromMap(json("[]")); }), "ir");
}

TEST(IRCodeM, DisplayTexts) {
    const struct {
        const char* map;
        const char* name;
        const char* detail;
    } cases[] = {
        {R"({"hash":255})", "0x000000FF", "0x000000FF"},
        {R"({"hash":"0x1234ABCD9"})", "0x1234ABCD9", "0x1234ABCD9"},
        {R"({"p":" NEC ","bits":32})", "NEC", "NEC - 32 bits"},
        {R"({"p":"NEC","bits":32,"rl":99})", "NEC", "NEC - 32 bits - 99 raw"},
        {R"({"n":"  ","dev":" TV ","bits":0,"rl":12})", "TV", "12 raw"},
        {R"({"n":" Power ","dev":"TV","p":"   "})", "Power", "0x00000000"},
    };
    for (const auto& c : cases) {
        const IRCodeM code = IRCodeM::fromMap(json(c.map));
        EXPECT_EQ(code.displayName(), c.name) << c.map;
        EXPECT_EQ(code.detailLine(), c.detail) << c.map;
    }
}

TEST(RFCodeM, ReadsLenientlyAndWritesTheShortForm) {
    const struct {
        const char* map;
        const char* written;
        bool hidden;
    } cases[] = {
        {R"({"code":"0x1F","id":5,"hidden":"1"})", R"({"c":31,"rid":5,"rh":1})", true},
        {R"({"c":1234567,"rid":2,"n":"Gate","dev":"Remote","rh":1,"bt":350,"pc":1,"pl":24})",
         R"({"c":1234567,"rid":2,"n":"Gate","dev":"Remote","rh":1,"bt":350,"pc":1,"pl":24})", true},
        {R"({"c":7,"rh":2})", R"({"c":7})", false},
        {R"({"c":7,"rh":true})", R"({"c":7})", false},
        {R"({"c":7,"rh":1.0,"bt":"350"})", R"({"c":7,"rh":1,"bt":350})", true},
        {R"({"c":null,"code":9,"rid":"","name":7,"n":""})", R"({"c":9})", false},
        {R"({})", R"({})", false},
    };
    for (const auto& c : cases) {
        const RFCodeM code = RFCodeM::fromMap(json(c.map));
        EXPECT_EQ(printed(code.toMap()), c.written) << c.map;
        EXPECT_EQ(code.rh, c.hidden) << c.map;
        EXPECT_EQ(RFCodeM::fromMap(code.toMap()), code) << c.map;
        EXPECT_EQ(qHash(RFCodeM::fromMap(code.toMap())), qHash(code)) << c.map;
    }
    EXPECT_EQ(formatErrorOf([] { RFCodeM::fromMap(json("7")); }), "rfs");
}

TEST(RFCodeM, IdentityAndDisplayName) {
    const auto code = [](const char* map) { return RFCodeM::fromMap(json(map)); };
    EXPECT_EQ(code(R"({"rid":5,"c":31})").identityKey(), "rid:5");
    EXPECT_EQ(code(R"({"rid":0,"c":31})").identityKey(), "legacy:31");
    EXPECT_EQ(code(R"({"c":31})").identityKey(), "legacy:31");

    // By id when the code has one (0 among them), whatever the code values; else by code value.
    struct Match {
        const char* code;
        const char* other;
        bool same;
    };
    for (const Match& m : {Match{R"({"rid":5,"c":1})", R"({"rid":5})", true},
                           Match{R"({"rid":5,"c":1})", R"({"rid":6,"c":1})", false},
                           Match{R"({"rid":5,"c":1})", R"({"c":1})", false},
                           Match{R"({"c":1})", R"({"rid":6,"c":1})", true},
                           Match{R"({"rid":0,"c":1})", R"({"rid":0,"c":2})", true},
                           Match{R"({"rid":0,"c":1})", R"({"c":1})", false},
                           Match{R"({})", R"({})", false}})
        EXPECT_EQ(code(m.code).sameCode(code(m.other)), m.same) << m.code << " / " << m.other;

    // Equality takes every field.
    EXPECT_NE(code(R"({"rid":5,"c":1})"), code(R"({"rid":5,"c":1,"pl":24})"));

    EXPECT_EQ(code(R"({"n":" Gate ","dev":"Remote","c":5})").displayName(), "Gate");
    EXPECT_EQ(code(R"({"n":"  ","dev":" Remote ","c":5})").displayName(), "Remote");
    EXPECT_EQ(code(R"({"c":5})").displayName(), "RF 5");
    EXPECT_EQ(code(R"({})").displayName(), "RF");
}

}  // namespace detail_code_records_test
