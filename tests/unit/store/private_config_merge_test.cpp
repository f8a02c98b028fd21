// The private configuration merge: which copy of the security entries and RF codes is kept, and
// how a cloud copy gets its code fields back.

#include "store_test_support.h"

#include "daos/private_config_merge.h"

#include <gtest/gtest.h>

namespace detail_private_config_merge_test {

using namespace detail_store_test_support;

// Short names for the transport column of the merge table. Inside the second test a Json variable
// named remote hides the constant of that name.
constexpr ConfigTransport local = ConfigTransport::local;
constexpr ConfigTransport remote = ConfigTransport::remote;

// Each row is one complete merge. Take the row with equal revisions: incoming 9 is not older than
// stored 9, so the remote list is used, rid 1 gets "c" back from the stored entry, rid 2 has no
// stored partner and stays bare, and the markers become 9 and false. In the last row revision 30
// changes nothing in the markers, because they describe the private lists and none arrived.
TEST(PrivateConfigMerge, KeepsTheNewestPrivateListsAndMarksWhereTheyCameFrom) {
    const struct {
        // Printed when a check fails; rows are otherwise hard to tell apart.
        const char* name;
        const char* incoming;
        const char* stored;  // nullptr: nothing stored
        ConfigTransport transport;
        // Parsed and printed again before the comparison, so spacing in the literal does not
        // matter, but member order and the difference between 10 and "10" do. Members carried over
        // from storage and the two markers therefore have to follow the incoming ones.
        const char* merged;
    } cases[] = {
        {"nothing stored, no private lists: as received, no markers",
         R"({"mid":"M1","v_c":7})", nullptr, remote, R"({"mid":"M1","v_c":7})"},
        {"nothing stored, remote lists: markers",
         R"({"mid":"M1","v_c":7,"sss":[]})", nullptr, remote,
         R"({"mid":"M1","v_c":7,"sss":[],"__vxnPrivateVersion":7,"__vxnPrivateLocal":false})"},
        {"older remote copy: stored lists and markers stay",
         R"({"_c":8,"sss":[{"rid":1}]})",
         R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":true})", remote,
         R"({"_c":8,"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":true})"},
        {"remote copy without a revision is older than a recorded one",
         R"({"sss":[{"rid":1}]})",
         R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":false})", remote,
         R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":false})"},
        {"equal remote revision: taken, codes restored, marked remote",
         R"({"_c":9,"sss":[{"rid":1,"n":"door"},{"rid":2}]})",
         R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":true})", remote,
         R"({"_c":9,"sss":[{"rid":1,"n":"door","c":"S"},{"rid":2}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":false})"},
        {"revision as text, \"_c\" null falls back to \"v_c\"",
         R"({"_c":null,"v_c":"10","rfs":[{"rid":"4"}]})",
         R"({"rfs":[{"rid":4,"c":"R"}],"__vxnPrivateVersion":9.7})", remote,
         R"({"_c":null,"v_c":"10","rfs":[{"rid":"4","c":"R"}],"__vxnPrivateVersion":10,"__vxnPrivateLocal":false})"},
        {"remote copy without \"rfs\": the stored list stays whatever the versions",
         R"({"_c":20,"sss":[]})",
         R"({"rfs":[{"rid":4,"c":"R"}],"sss":[{"rid":1}],"__vxnPrivateVersion":9})", remote,
         R"({"_c":20,"sss":[],"rfs":[{"rid":4,"c":"R"}],"__vxnPrivateVersion":20,"__vxnPrivateLocal":false})"},
        {"no markers stored: the remote list is taken and marked",
         R"({"_c":3,"rfs":[{"rid":12,"n":"gate"}]})",
         R"({"rfs":[{"rid":12,"c":"C","bt":1,"pc":2,"pl":3}]})", remote,
         R"({"_c":3,"rfs":[{"rid":12,"n":"gate","c":"C","bt":1,"pc":2,"pl":3}],"__vxnPrivateVersion":3,"__vxnPrivateLocal":false})"},
        {"stored local without a version: a remote copy without a revision stays out",
         R"({"sss":[{"rid":1}]})", R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateLocal":true})", remote,
         R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateLocal":true})"},
        {"stored local without a version: a remote copy with a revision is taken",
         R"({"v_c":1,"sss":[{"rid":1}]})", R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateLocal":true})", remote,
         R"({"v_c":1,"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":1,"__vxnPrivateLocal":false})"},
        {"a local copy wins even when older, unchanged, and marks local",
         R"({"_c":2,"sss":[{"rid":1}],"rfs":null})",
         R"({"sss":[{"rid":1,"c":"S"}],"rfs":[{"rid":4,"c":"R"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":false})", local,
         R"({"_c":2,"sss":[{"rid":1}],"rfs":null,"__vxnPrivateVersion":2,"__vxnPrivateLocal":true})"},
        {"no private list in the incoming copy: stored lists and markers carried over",
         R"({"_c":30,"n":"x"})", R"({"sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":true})", remote,
         R"({"_c":30,"n":"x","sss":[{"rid":1,"c":"S"}],"__vxnPrivateVersion":9,"__vxnPrivateLocal":true})"},
    };
    for (const auto& c : cases) {
        const Json incoming = json(c.incoming);
        // A null pointer becomes nullopt, so the merge is told that nothing is stored, which is a
        // different input from an empty stored map.
        const std::optional<Json> stored = c.stored ? std::optional<Json>(json(c.stored)) : std::nullopt;
        // A deep copy, so a change made to the argument during the merge would show up in the
        // second check.
        const Json before = incoming;
        EXPECT_EQ(printed(mergePrivateConfigMaps(incoming, stored, c.transport)), printed(json(c.merged))) << c.name;
        EXPECT_EQ(printed(incoming), printed(before)) << c.name;  // arguments untouched
    }
}

// Checks three helpers by themselves: restoring the code fields, the identity that pairs two
// entries, and reading a revision.
TEST(PrivateConfigMerge, RestoresCodesByIdentityAndLetsTheRemoteListDecideMembership) {
    // The entries with rid 7 and code "K" have no partner in the remote list, so they must be
    // missing from the result. The string at the end checks that a stored element that is not a
    // map does no harm.
    const Json stored = json(R"([
        {"rid": 12, "c": "C12", "bt": 1, "pc": 2, "pl": 3},
        {"rid": 0, "c": "C0", "bt": 9},
        {"code": "K", "c": "CK"},
        {"rid": 7, "c": "dropped"},
        "not a map"])");
    // Text "12" has to find the stored number 12. A rid of 0 does not count as an identity, so the
    // second entry is paired through its code "C0" and gains "bt" 9. The 42 passes through as it
    // is.
    const Json remote = json(R"([
        {"rid": "12", "n": "gate"},
        {"rid": 0, "n": "by code", "c": "C0"},
        {"rid": 5},
        {"n": "no identity"},
        {"rid": 12, "c": null},
        42])");
    // Six remote elements go in and six come out, in the same order. Both entries with rid 12 draw
    // on the same stored one. In the second of them "c" is present but null, and it stays null
    // while the absent "bt", "pc" and "pl" are filled in: presence decides, not value.
    EXPECT_EQ(printed(_mergeSafeRfMetadata(remote, stored, QStringLiteral("rfs"))),
              printed(json(R"([
        {"rid": "12", "n": "gate", "c": "C12", "bt": 1, "pc": 2, "pl": 3},
        {"rid": 0, "n": "by code", "c": "C0", "bt": 9},
        {"rid": 5},
        {"n": "no identity"},
        {"rid": 12, "c": null, "bt": 1, "pc": 2, "pl": 3},
        42])")));
    // Security entries get "c" back, never the RF timing fields; one without an identity stays bare.
    const Json sss = json(R"([{"rid": 3, "t": 2, "c": "S3", "bt": 1}, {"t": 2, "c": "S"}])");
    EXPECT_EQ(printed(_mergeSafeRfMetadata(json(R"([{"rid": 3, "t": 2}, {"t": 2}])"), sss, QStringLiteral("sss"))),
              R"([{"rid":3,"t":2,"c":"S3"},{"t":2}])");

    // A non-zero rid, as number or text, gives "rid:12" for both lists. With rid 0, "0", null or
    // absent, the identity is built from "c", or from "code" when there is no "c". Under "sss" the
    // entry's "t" goes in front, written as null when absent. With no usable rid and no code there
    // is no identity.
    const struct {
        const char* entry;
        const char* key;
        const char* identity;  // nullptr: none
    } identities[] = {
        {R"({"rid": 12})", "rfs", "rid:12"},
        {R"({"rid": "12"})", "sss", "rid:12"},
        {R"({"rid": "0", "c": "X"})", "rfs", "legacy:X"},
        {R"({"rid": null, "c": null, "code": 5})", "rfs", "legacy:5"},
        {R"({"code": "X"})", "sss", "legacy:null:X"},
        {R"({"t": 4, "c": "X"})", "sss", "legacy:4:X"},
        {R"({"rid": 0})", "sss", nullptr},
        {R"({"n": "x"})", "rfs", nullptr},
    };
    for (const auto& c : identities) {
        const std::optional<QString> identity = _rfIdentity(json(c.entry), QString::fromLatin1(c.key));
        // The branch is needed because fromLatin1 on a null pointer gives a null QString, which is
        // still a value and would not equal nullopt.
        if (c.identity)
            EXPECT_EQ(identity, QString::fromLatin1(c.identity)) << c.entry;
        else
            EXPECT_EQ(identity, std::nullopt) << c.entry;
    }

    // "_c" comes first, and "v_c" is used when "_c" is null. Fractions are cut toward zero, so
    // -5.9 gives -5 and not -6. Text may have blanks around it but must be a number as a whole. A
    // boolean, or a number too large for qint64 such as 1e300, gives no revision.
    const struct {
        const char* map;
        std::optional<qint64> version;
    } versions[] = {
        {R"({"_c": 5, "v_c": 9})", 5}, {R"({"_c": null, "v_c": 9})", 9}, {R"({"_c": -5.9})", -5},
        {R"({"v_c": " 42 "})", 42},    {R"({"_c": "4x"})", std::nullopt}, {R"({"_c": true})", std::nullopt},
        {R"({"_c": 1e300})", std::nullopt}, {"{}", std::nullopt},
    };
    for (const auto& c : versions) EXPECT_EQ(_versionOf(json(c.map)), c.version) << c.map;
}

}  // namespace detail_private_config_merge_test
