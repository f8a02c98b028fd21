// Sharing answers of the cloud, read leniently: members, invitations, credit with its history, and
// the phone comparison that finds the offer made to a number.

#include "../models/record_test_support.h"
#include "models/device_sharing.h"

#include <gtest/gtest.h>

namespace detail_device_sharing_test {

using namespace detail_record_test_support;

// Parses member, invitation and credit answers in which some fields are missing or malformed. An
// entry without the fields it depends on is left out of its list, an optional field that cannot be
// read becomes nullopt or a default, and the rest is kept. The phone comparison at the end stands
// apart from the parsers and works on digits alone.
TEST(DeviceMemberM, Readers) {
    const QList<DeviceMemberM> members = DeviceMemberM::parseList(json(R"([
        {"id":"1","phone":" +98 912 ","name":"  "},
        {"id":"2","phone":"0912","status":"PENDING"},
        {"id":"3","phone":"0913","status":" pending","role":"owner"},
        {"id":"4","phone":"0914","status":"pending","role":"owner","inviteRole":"owner"},
        {"id":"5","phone":"0915","role":"owner"},
        {"id":" ","phone":"0916"}, {"id":6}, "junk", null])"));
    // Of the nine elements four go: the blank id, the entry with the number 6 and no phone, the
    // string and the null.
    ASSERT_EQ(members.size(), 5);
    EXPECT_EQ(members[0].role, "user");
    // Trimmed at the ends while the inner space stays; the name made of blanks counts as none.
    EXPECT_EQ(members[0].phone, "+98 912");
    EXPECT_EQ(members[0].name, std::nullopt);
    // The status has to be exactly "pending": neither capitals nor a leading space are forgiven.
    EXPECT_FALSE(members[1].pending);
    EXPECT_FALSE(members[2].pending);
    EXPECT_TRUE(members[2].isOwner());
    // A pending owner has merely been offered the ownership, so isOwnershipInvite is true and
    // isOwner false. The same role without a pending status makes an owner, as in the entries
    // before and after.
    EXPECT_TRUE(members[3].pending);
    EXPECT_TRUE(members[3].isOwnershipInvite());
    EXPECT_FALSE(members[3].isOwner());
    EXPECT_TRUE(members[4].isOwner());
    EXPECT_TRUE(DeviceMemberM::parseList(json(R"({"id":"1","phone":"2"})")).isEmpty());
}

TEST(DeviceInviteM, Readers) {
    const QList<DeviceInviteM> invites = DeviceInviteM::parseList(json(R"([
        {"id":"i1","mid":"M1","role":"OWNER","credit":"12.5","expiresAt":"2024-05-01T10:00:00Z","createdAt":"x"},
        {"id":"i2","mid":"M2","deviceName":"Pump","role":"owner","credit":"0x10","invitedByName":"Sara","expiresAt":"soon"},
        {"id":"i3"}, 4])"));
    ASSERT_EQ(invites.size(), 2);
    // "OWNER" is not matched regardless of case and falls back to "user".
    EXPECT_EQ(invites[0].role, "user");
    // Without a deviceName the mid takes its place.
    EXPECT_EQ(invites[0].deviceName, "M1");
    EXPECT_EQ(invites[0].credit, 12.5);
    EXPECT_EQ(invites[0].expiresAt, Instant::parseIso(u"2024-05-01T10:00:00Z"));
    EXPECT_EQ(invites[1].role, "owner");
    EXPECT_EQ(invites[1].deviceName, "Pump");
    // The text "0x10" is read as hexadecimal, which gives 16.
    EXPECT_EQ(invites[1].credit, 16);
    EXPECT_EQ(invites[1].invitedByName, "Sara");
    EXPECT_EQ(invites[1].expiresAt, std::nullopt);
}

TEST(DeviceCreditM, Readers) {
    // The credit is required: a history alone, a credit that is no number or an answer that is no
    // map gives no result.
    EXPECT_EQ(DeviceCreditM::tryParse(json(R"({"history":[]})")).has_value(), false);
    EXPECT_EQ(DeviceCreditM::tryParse(json(R"({"credit":"lots"})")).has_value(), false);
    EXPECT_EQ(DeviceCreditM::tryParse(json("[1]")).has_value(), false);

    const std::optional<DeviceCreditM> credit = DeviceCreditM::tryParse(json(R"({"credit":" 1.5e2 ","topUpUrl":"https://pay.example/top?m=1",
        "history":[{"at":"2024-05-01T10:00:00Z","amount":-2,"kind":"sms","balanceAfter":"148","quantity":2.9},
                   {"at":"2024-05-01T11:00:00Z","amount":5},
                   {"at":"2024-05-02T10:00:00Z","amount":"10","kind":"topup","quantity":"x"}]})"));
    ASSERT_TRUE(credit);
    // The text " 1.5e2 " is trimmed and its exponent read: 1.5 times 100.
    EXPECT_EQ(credit->credit, 150);
    EXPECT_EQ(credit->topUpUrl, QUrl("https://pay.example/top?m=1"));
    ASSERT_TRUE(credit->history);
    // The middle entry goes because it has no kind; the last one has no balanceAfter either and
    // stays.
    ASSERT_EQ(credit->history->size(), 2);
    // The fraction of 2.9 is cut off, not rounded.
    EXPECT_EQ((*credit->history)[0].quantity, 2);
    EXPECT_EQ((*credit->history)[0].balanceAfter, 148);
    EXPECT_EQ((*credit->history)[1].kind, "topup");
    EXPECT_EQ((*credit->history)[1].quantity, std::nullopt);

    // Plain http, a missing host, a text that is no URL and a number each cost the answer its
    // topUpUrl, not its credit. The quotes belong to the literals because they are pasted into the
    // JSON text below.
    for (const char* url : {R"("http://pay.example/top")", R"("https:///top")", R"("not a url")", "5"}) {
        const std::optional<DeviceCreditM> dropped =
            DeviceCreditM::tryParse(parseJson(QByteArray(R"({"credit":3,"history":"no","topUpUrl":)") + url + "}"));
        ASSERT_TRUE(dropped) << url;
        EXPECT_EQ(dropped->topUpUrl, std::nullopt) << url;
        EXPECT_EQ(dropped->history, std::nullopt) << url;
    }
}

TEST(SamePhoneNumber, ComparesTheLastTenDigits) {
    struct Case {
        QString a;
        QString b;
        bool same;
    };
    // In the first case both sides end in 9123456789. Nine digits do not match ten, and two texts
    // without digits are not the same number, so a missing phone does not match another missing
    // one.
    const Case cases[] = {
        {"+98 912-345-6789", "09123456789", true},
        {"0098 9123456789", "+1 9123456789", true},  // differ only before their last ten digits
        {"912345678", "9123456789", false},
        {"", "", false},
        {"abc", "", false},
        {"", "0912", false},
        {QStringLiteral("۰۹۱۲۳۴۵۶۷۸۹"), "09123456789", true},  // Persian digits
        {QStringLiteral("٠٩١٢٣٤٥٦٧٨٩"), "+98 912 345 6789", true},  // Arabic-Indic digits
    };
    for (const Case& c : cases) EXPECT_EQ(samePhoneNumber(c.a, c.b), c.same) << c.a.toStdString() << " / " << c.b.toStdString();
}

}  // namespace detail_device_sharing_test
