// Direct notifications: the strict device form with its exact messages and limits, patches, and the
// lenient legacy form inside the local configuration.

#include "../models/record_test_support.h"
#include "models/direct_notification.h"
#include "models/lconfig.h"
#include "models/phone_digits.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

namespace detail_direct_notification_test {

using namespace detail_record_test_support;

// {"params": {"susers": users, "dnotifs": rules}} from JSON texts of the two lists.
Json reply(const std::string& users, const std::string& rules) {
    // Both texts are pasted in as they are, so a case can pass elements of the wrong type, such as
    // "[5]".
    return json(("{\"params\":{\"susers\":" + users + ",\"dnotifs\":" + rules + "}}").c_str());
}

// Gives count users whose phones differ in the last digit, 09120000000, 09120000001 and so on, so
// that the number of users is tested without a duplicate getting in the way.
std::string users(int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + std::string(R"({"ph":"0912000000)") + std::to_string(i) + "\"}";
    return list + "]";
}

// Spelled with a plus, spaces and a hyphen on purpose; reading leaves 98912111 and 0912222, and
// the blank name becomes none.
const std::string kUsers = R"([{"ph":"+98 912 111","n":" Ali "},{"ph":"0912-222","n":"  "}])";

TEST(DirectNotifSnapshotM, ReadsAValidReply) {
    // Recipients are matched to the users after both are reduced to digits, so "98912111" and "+98
    // (912) 111" both mean the first user. Nothing converts between the forms with a leading 0 and
    // a country code.
    const DirectNotifSnapshotM snapshot = DirectNotifSnapshotM::fromRpcResponse(reply(kUsers, R"([
        {"t":" SS_TRG ","ms":[{"m":"dsms","u":["98912111"," 0912 222"]},{"m":"dcal","u":["+98 (912) 111"],"du":30.0}]},
        {"t":"SCH_RUN","ms":[{"m":"dcal","u":["0912222"]}]}])"));
    ASSERT_EQ(snapshot.susers().size(), 2);
    EXPECT_EQ(snapshot.susers()[0], (SimUserM{"98912111", "Ali"}));
    EXPECT_EQ(snapshot.susers()[1], (SimUserM{"0912222", std::nullopt}));
    ASSERT_TRUE(snapshot.ruleFor("SS_TRG"));
    EXPECT_EQ(snapshot.ruleFor("SS_TRG")->ms[0].u, QStringList({"98912111", "0912222"}));
    // 30.0 is accepted as the whole number 30; the strict form refuses a real fraction such as
    // 12.5.
    EXPECT_EQ(snapshot.ruleFor("SS_TRG")->ms[1].du, 30);
    EXPECT_EQ(snapshot.ruleFor("SCH_RUN")->ms[0].du, std::nullopt);
    // The event type is trimmed when the reply is read, but the text given to ruleFor is compared
    // as it stands.
    EXPECT_EQ(snapshot.ruleFor(" SS_TRG"), std::nullopt);
    EXPECT_TRUE(snapshot.hasRules());
    EXPECT_FALSE(DirectNotifSnapshotM::fromRpcResponse(reply("[]", "[]")).hasRules());

    // Persian and Arabic-Indic digits are digits
    const DirectNotifSnapshotM persian = DirectNotifSnapshotM::fromRpcResponse(
        reply(R"([{"ph":"۰۹۱۲ ۱۱۱"}])", R"([{"t":"SS_ARM","ms":[{"m":"dsms","u":["٠٩١٢١١١"]}]}])"));
    EXPECT_EQ(persian.susers()[0].ph, "0912111");
    EXPECT_EQ(persian.dnotifs()[0].ms[0].u, QStringList({"0912111"}));
}

// Counts are checked before contents. Five rules with empty method lists are reported as a fault
// of the arrays, not of the methods, and three methods with dcal twice as invalid methods, not as
// a duplicate. Duplicates are found after normalising: "0912 111" equals "0912-111", and "SS_TRG "
// equals "SS_TRG".
TEST(DirectNotifSnapshotM, RefusesTheWholeReplyAtItsFirstFault) {
    // The single SIM user of most rule cases; the recipient 0912999 is refused because it is not
    // this one.
    const std::string oneUser = R"([{"ph":"0912111"}])";
    // Wraps a text of methods in one SS_TRG rule, so that a case varies nothing but the methods.
    const auto rule = [](const std::string& methods) { return R"([{"t":"SS_TRG","ms":)" + methods + "}]"; };
    struct Case {
        Json reply;
        const char* error;
    };
    // "(read)" is the result for a reply taken without an error. Eight users pass and nine do not;
    // nine recipients are too many as well. A duration belongs to dcal and is a whole number from
    // 0 to 65535, so 65536, -1, 12.5 and the text "30" are refused, and so is a dsms with "du",
    // even when it is null. A null name, in contrast, counts as no name.
    const Case cases[] = {
        {reply(users(8), "[]"), "(read)"},
        {reply(users(9), "[]"), "Direct notification response must contain explicit arrays"},
        {reply("[]", R"([{"t":"SS_TRG","ms":[]},{"t":"SS_ARM","ms":[]},{"t":"SS_DSM","ms":[]},{"t":"SCH_RUN","ms":[]},{"t":"x","ms":[]}])"),
         "Direct notification response must contain explicit arrays"},
        {json(R"({"params":{"dnotifs":[]}})"), "Direct notification response must contain explicit arrays"},
        {json(R"({"params":{"susers":{},"dnotifs":[]}})"), "Direct notification response must contain explicit arrays"},
        {json(R"({"params":[]})"), "Invalid direct notification response"},
        {json(R"({"result":{}})"), "Invalid direct notification response"},
        {json(R"("ok")"), "Invalid direct notification response"},
        {reply("[5]", "[]"), "Invalid direct notification user"},
        {reply(R"([{"ph":"  "}])", "[]"), "Invalid direct notification user phone"},
        {reply(R"([{"ph":"+-(x)-"}])", "[]"), "Invalid direct notification user phone"},
        {reply(R"([{"ph":912}])", "[]"), "Invalid direct notification user phone"},
        {reply(R"([{"ph":"0912","n":5}])", "[]"), "Invalid direct notification user name"},
        {reply(R"([{"ph":"0912","n":null}])", "[]"), "(read)"},
        {reply(R"([{"ph":"0912 111"},{"ph":"0912-111"}])", "[]"), "Duplicate direct notification user"},
        {reply(oneUser, "[7]"), "Invalid direct notification rule"},
        {reply(oneUser, R"([{"ms":[]}])"), "Invalid direct notification event type"},
        {reply(oneUser, R"([{"t":"SCH_RCV","ms":[{"m":"dsms","u":["0912111"]}]}])"), "Invalid direct notification event type"},
        {reply(oneUser, rule("[]")), "Invalid direct notification methods"},
        {reply(oneUser, rule("{}")), "Invalid direct notification methods"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912111"]},{"m":"dcal","u":["0912111"]},{"m":"dcal","u":["0912111"]}])")),
         "Invalid direct notification methods"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912111"]},{"m":"dsms","u":["0912111"]}])")), "Duplicate direct notification method"},
        {reply(oneUser, rule(R"([1])")), "Invalid direct notification method"},
        {reply(oneUser, rule(R"([{"m":" ","u":["0912111"]}])")), "Invalid direct notification method ID"},
        {reply(oneUser, rule(R"([{"m":"push","u":["0912111"]}])")), "Invalid direct notification method ID"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":[]}])")), "Invalid direct notification recipients"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":"0912111"}])")), "Invalid direct notification recipients"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["1","2","3","4","5","6","7","8","9"]}])")), "Invalid direct notification recipients"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["abc"]}])")), "Invalid direct notification recipient"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912111","+0912 111"]}])")), "Duplicate direct notification recipient"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912999"]}])")), "Direct notification recipient is not a SIM user"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912111"],"du":null}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dsms","u":["0912111"],"du":5}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":65536}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":12.5}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":-1}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":"30"}])")), "Invalid direct notification duration"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":65535}])")), "(read)"},
        {reply(oneUser, rule(R"([{"m":"dcal","u":["0912111"],"du":0}])")), "(read)"},
        {reply(oneUser, R"([{"t":"SS_TRG","ms":[{"m":"dsms","u":["0912111"]}]},{"t":"SS_TRG ","ms":[{"m":"dsms","u":["0912111"]}]}])"),
         "Duplicate direct notification rule"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatErrorOf([&] { DirectNotifSnapshotM::fromRpcResponse(c.reply); }), c.error) << printed(c.reply);
}

TEST(DirectNotifPatchM, RequestsAndReplies) {
    // An empty method list is valid in a patch, although a rule in a snapshot is refused for it.
    const DirectNotifPatchM removal = DirectNotifPatchM::fromRpcResponse(json(R"({"params":{"t":"SS_DSM ","ms":[]}})"));
    EXPECT_EQ(removal.t(), "SS_DSM");
    EXPECT_TRUE(removal.ms().isEmpty());
    // recipients of a patch reply are not checked against SIM users
    const DirectNotifPatchM patch =
        DirectNotifPatchM::fromRpcResponse(json(R"({"params":{"t":"SCH_RUN","ms":[{"m":"dcal","u":["0912 999"],"du":20}]}})"));
    // The request carries the recipient as it was normalised on reading: "0912 999" goes out as
    // 0912999.
    EXPECT_EQ(printed(patch.toRequest()), R"({"method":"dnotif.patch","params":{"t":"SCH_RUN","ms":[{"m":"dcal","u":["0912999"],"du":20}]}})");
    EXPECT_EQ(patch.toRule(), (DirectNotifRuleM{"SCH_RUN", patch.ms()}));
    // A missing "ms" is a fault, unlike an empty one, so a reply cannot pass for a removal by
    // leaving the list out.
    EXPECT_EQ(formatErrorOf([] { DirectNotifPatchM::fromRpcResponse(json(R"({"params":{"t":"SCH_RUN"}})")); }),
              "Invalid direct notification methods");
    EXPECT_EQ(formatErrorOf([] { DirectNotifPatchM::fromRpcResponse(json(R"({"params":5})")); }),
              "Invalid direct notification patch response");

    // The constructor trims the type just as reading a reply does.
    EXPECT_EQ(printed(DirectNotifPatchM({}, " SS_ARM ").toRequest()), R"({"method":"dnotif.patch","params":{"t":"SS_ARM","ms":[]}})");
    try {
        // A blank type is empty after trimming, and the constructor throws at once. The catch
        // below checks the message too, and the ADD_FAILURE is needed because without it the test
        // would pass when nothing is thrown.
        DirectNotifPatchM({}, "  ");
        ADD_FAILURE() << "an empty event type was taken";
    } catch (const InvalidArgumentError& e) {
        EXPECT_STREQ(e.what(), "type: must not be empty");
    }
    // A method without an id can be put into a patch; it is refused when the request is written.
    const DirectNotifPatchM unwritable({DirectNotifMethodM{std::nullopt, {"0912"}, std::nullopt}}, "SS_ARM");
    EXPECT_EQ(formatErrorOf([&] { unwritable.toRequest(); }), "Invalid direct notification method");
}

TEST(DirectNotifRuleM, LegacyFormIsLenient) {
    const DirectNotifRuleM rule = DirectNotifRuleM::fromMap(json(R"({"t":"SS_TRG","ms":[
        {"m":"dcal","u":["+98 912",null,"0098-912","abc",912,"۰۹۱۲"],"du":0},
        "junk", {"m":"dsms","u":"0912","du":"30"}, {"u":["1"],"du":7.9}]})"));
    // The string "junk" is dropped, while the three maps stay even where a method id or usable
    // recipients are missing.
    ASSERT_EQ(rule.ms.size(), 3);
    // The null and "abc" fall away, the number 912 is taken as a text and Persian digits become
    // 0912. 98912 and 0098912 both stay, since they differ as digits.
    EXPECT_EQ(rule.ms[0].u, QStringList({"98912", "0098912", "912", "0912"}));
    // A single text is not taken as a list of one, so this method has no recipients.
    EXPECT_EQ(rule.ms[1].u, QStringList());
    // A duration given as text is ignored here, where the strict form refuses the whole reply.
    EXPECT_EQ(rule.ms[1].du, std::nullopt);
    EXPECT_EQ(rule.ms[2].m, std::nullopt);
    // The fraction of 7.9 is cut off instead of being an error.
    EXPECT_EQ(rule.ms[2].du, 7);
    // no "du" for a dcal of 0 seconds, no method without recipients or id, no rule without methods
    EXPECT_EQ(printed(*rule.toMap()), R"({"t":"SS_TRG","ms":[{"m":"dcal","u":["98912","0098912","912","0912"]}]})");
    // Writing leaves out a method without recipients, and a rule that has no method left or a
    // blank type gives nullopt instead of an empty map.
    EXPECT_EQ(DirectNotifRuleM::fromMap(json(R"({"t":"SS_TRG","ms":[{"m":"dsms","u":[]}]})")).toMap(), std::nullopt);
    EXPECT_EQ(DirectNotifRuleM::fromMap(json(R"({"t":" ","ms":[{"m":"dsms","u":["1"]}]})")).toMap(), std::nullopt);
    EXPECT_EQ(DirectNotifRuleM::fromMap(json(R"({"ms":5})")).ms.size(), 0);
    // Writing normalises as well: the id is trimmed, and "1" and "+1" become one recipient.
    EXPECT_EQ(printed(*DirectNotifMethodM{" dcal ", {"1", "+1"}, 40}.toMap()), R"({"m":"dcal","u":["1"],"du":40})");
    // The duration is written for dcal and left out for dsms, although the method object holds 40.
    EXPECT_EQ(printed(*DirectNotifMethodM{"dsms", {"1"}, 40}.toMap()), R"({"m":"dsms","u":["1"]})");

    // a recipient typed without a single digit is refused, not silently left out of the rule
    EXPECT_THROW(DirectNotifMethodM({"dsms", {"1", "call me"}, std::nullopt}).toMap(), PhoneNumberError);
}

TEST(DirectNotifSnapshotM, FromLegacyLocalConfiguration) {
    // The legacy form takes a rule with an empty method list, which fromRpcResponse would refuse.
    const LConfigM config = LConfigM::fromMap(json(R"({"susers":[{"ph":"0912","n":"A"}],"dnotifs":[{"t":"SS_ARM","ms":[]}]})"));
    const DirectNotifSnapshotM snapshot = DirectNotifSnapshotM::fromLegacyLConfig(config);
    EXPECT_EQ(snapshot.susers().size(), 1);
    EXPECT_TRUE(snapshot.ruleFor("SS_ARM"));
    // A configuration that holds neither list gives a snapshot without rules, not an error.
    EXPECT_FALSE(DirectNotifSnapshotM::fromLegacyLConfig(LConfigM()).hasRules());
}

TEST(NotificationSourceState, Unavailable) {
    using S = NotificationSourceState;
    // Loading counts as unavailable along with the failures, because there is no answer yet;
    // loadedEmpty below is an answer, just one without rules.
    for (const S state : {S::loading, S::unsupported, S::unreachable, S::forbidden, S::error})
        EXPECT_TRUE(NotificationSourceStateX::isUnavailable(state));
    EXPECT_FALSE(NotificationSourceStateX::isUnavailable(S::loaded));
    EXPECT_FALSE(NotificationSourceStateX::isUnavailable(S::loadedEmpty));
}

}  // namespace detail_direct_notification_test
