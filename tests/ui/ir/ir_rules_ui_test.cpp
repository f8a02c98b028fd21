// The pure rules of the IR screens as tables (blasters, reply errors, roles, grouping, labels, icons,
// the AC options, the library budget, the code grid) and the name dialog on widget state.

#include "page_host.h"
#include "platform/json.h"
#include "services/ir_sender.h"
#include "services/ws/ws_data.h"
#include "views/ir/ir_ac_options.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_remote_cards.h"
#include "views/ir/ir_remote_layout.h"
#include "views/ir/ir_remotes_v.h"

#include "random_run.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTranslator>

#include <nlohmann/json.hpp>

#include <limits>
#include <random>

namespace detail_ir_rules_ui_test {

// Makes a code whose name follows from its id, such as "c7" for 7. The ids matter to several
// tests: they tell apart codes that share a role, and the AC options skip a code with id 0.
IRCodeM code(qint64 id, std::optional<QString> dev, std::optional<QString> ky, qint64 bl = 0, qint64 hash = 0) {
    IRCodeM c;
    c.id = id;
    c.dev = std::move(dev);
    c.ky = std::move(ky);
    c.n = QStringLiteral("c%1").arg(id);
    c.bl = bl;
    c.hash = hash;
    return c;
}

// Lists the roles in the order of the codes, with "-" for a code that has none, so that an order
// can be compared in one line.
QStringList roles(const QList<IRCodeM>& codes) {
    QStringList list;
    for (const IRCodeM& c : codes) list.append(c.ky.value_or(QStringLiteral("-")));
    return list;
}

TEST(IrBlasters, IdsNamesAndLabels) {
    // Repeats are dropped and the order of first appearance is kept; the ids are not sorted.
    EXPECT_EQ(irBlasterIdsOf({3, 0, 3, 2, 0}), (QList<int>{3, 0, 2}));
    EXPECT_EQ(irBlasterName(0), QStringLiteral("Built-in"));
    EXPECT_EQ(irBlasterName(12), QStringLiteral("Blaster 12"));
    struct Case {
        int id;
        QStringList names;
        const char* label;
    };
    // Names are trimmed, empty ones and repeats are dropped, and the rest are sorted. " TV " and
    // "TV" become one entry, while "tv" stays because case counts here. With no names left, the
    // separator goes too.
    for (const Case& c : {Case{2, {" TV ", "tv", "", "TV"}, "Blaster 2 \u00b7 TV, tv"}, Case{2, {}, "Blaster 2"}, Case{0, {"Hall"}, "Built-in \u00b7 Hall"},
                          Case{1, {"b", "A", "  "}, "Blaster 1 \u00b7 A, b"}}) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(irBlasterLabel(c.id, c.names), QString::fromUtf8(c.label));
    }
}

TEST(IrSenderRules, ErrorTextsAndBusy) {
    struct Case {
        const char* reply;
        std::optional<const char*> error;
        bool busy;
    };
    // The text is taken from `msg`, then `message`, then `code`, and the error may also sit under
    // `payload` or be a plain string. Busy means the code is exactly 409, as a number or as text:
    // 4090 and "409 " are ordinary errors, so a comparison by prefix or after trimming would break
    // the table.
    for (const Case& c : {Case{R"({"params":[1]})", std::nullopt, false}, Case{R"({"error":{"msg":"m","message":"x","code":1}})", "m", false},
                          Case{R"({"error":{"message":"x","code":1}})", "x", false}, Case{R"({"error":{"code":409}})", "409", true},
                          Case{R"({"error":{"code":"409"}})", "409", true}, Case{R"({"error":{"code":4090}})", "4090", false},
                          Case{R"({"payload":{"error":{"code":409}}})", "409", true}, Case{R"({"error":"timeout"})", "timeout", false},
                          Case{R"({"error":{}})", std::nullopt, false}, Case{R"({"payload":[1]})", std::nullopt, false},
                          Case{R"({"payload":{"error":"bad"}})", "bad", false}, Case{R"({"error":{"code":"409 "}})", "409 ", false}}) {
        SCOPED_TRACE(c.reply);
        const Json reply = parseJson(c.reply);
        const std::optional<QString> error = IrSender::rpcError(reply);
        EXPECT_EQ(error.has_value(), c.error.has_value());
        // A mismatch in presence is already reported above. This guard keeps the test from reading
        // an empty optional.
        if (error && c.error) {
            EXPECT_EQ(*error, QString::fromUtf8(*c.error));
        }
        EXPECT_EQ(IrSender::isBusy(reply), c.busy);
    }
    // No reply at all is not the same as a busy module.
    EXPECT_FALSE(IrSender::isBusy(std::nullopt));
}

TEST(IrRoles, RanksAndAcTests) {
    struct Rank {
        std::optional<QString> key;
        int rank;
    };
    // A temperature ranks as the base of its mode plus tenths of a degree: "cool:24.5" is 1000 +
    // 245 = 1245 and "heat:30" is 2000 + 300 = 2300. A mode without a temperature takes the end of
    // its range, 1999 for "cool". Keys with a slash rank after the known buttons, an unreadable
    // temperature after those, and a code without a role comes last.
    for (const Rank& r : {Rank{std::nullopt, 100000}, Rank{"cool:16", 1160}, Rank{"cool:24.5", 1245}, Rank{"heat:30", 2300}, Rank{"cool", 1999},
                          Rank{"heat", 2999}, Rank{"dry", 3999}, Rank{"fan_only", 4999}, Rank{"auto", 5999}, Rank{"power", 0}, Rank{"off", 2},
                          Rank{"volumeUp", 10003}, Rank{"up", 10020}, Rank{"back", 10025}, Rank{"sources/hdmi", 20000}, Rank{"cool:x", 50000}}) {
        SCOPED_TRACE(r.key.value_or("none").toStdString());
        EXPECT_EQ(irRoleRank(r.key), r.rank);
    }
    // The check is strict: lower case, digits on both sides of the point and no sign. "cool" and
    // "heat" without a temperature do not count, whereas "dry", "fan_only" and "auto" stand alone.
    for (const char* key : {"cool", "heat", "off", "COOL:24", "cool:24.", "cool:+24", ""}) EXPECT_FALSE(isIrAcRole(QString::fromUtf8(key))) << key;
    for (const char* key : {"cool:24.5", "heat:16", "dry", "fan_only", "auto"}) EXPECT_TRUE(isIrAcRole(QString::fromUtf8(key))) << key;
    EXPECT_FALSE(isIrAcRole(std::nullopt));
    // "off" is not an AC role by itself, yet the AC panel takes care of it. "power" stays an
    // ordinary button.
    EXPECT_TRUE(irAcControlled(code(1, {}, "off")));
    EXPECT_FALSE(irAcControlled(code(1, {}, "power")));
    // The count in the name dialog test is built from these two sizes, so a new role has to be
    // entered in both places.
    EXPECT_EQ(irTvRoleChoices().size(), 26);
    EXPECT_EQ(irAcRoleChoices().size(), 34);
    EXPECT_EQ(irAcRoleChoices()[1], QStringLiteral("cool:16"));
}

// A temperature beyond any air conditioner's is held so that the rank stays an int; ordinary ones
// rank as before.
TEST(IrRoles, RanksOfBoundaryTemperatures) {
    constexpr int kMost = std::numeric_limits<int>::max();
    // In "heat:214748364.7" the tenths alone come to 2147483647, the largest int, so adding the
    // base of 2000 would overflow. The tenths are held 2000 below that, which gives the largest
    // int for heat and 1000 less for cool. At the other end, 0.04 degrees is less than half a
    // tenth and ranks as 0.
    const struct {
        const char* key;
        int rank;
    } cases[] = {
        {"heat:214748364.7", kMost},
        {"cool:214748364.7", kMost - 1000},
        {"heat:9223372036854775807", kMost},
        {"cool:99999999999999999999999999999999999999", kMost - 1000},
        {"cool:0", 1000},
        {"heat:0.04", 2000},
        {"cool:24.5", 1245},
        {"heat:30", 2300},
    };
    for (const auto& c : cases) EXPECT_EQ(irRoleRank(QString::fromLatin1(c.key)), c.rank) << c.key;
    // 400 digits are beyond what a double can hold. The number may be read as 0 or be held at the
    // top, and both are accepted; an overflowed rank is not.
    const int huge = irRoleRank(QStringLiteral("cool:") + QString(400, QLatin1Char('9')));
    EXPECT_TRUE(huge == 1000 || huge == kMost - 1000) << huge;
}

// Random AC roles with temperatures of any length, ranked and grouped into remotes.
TEST(IrRoles, RandomTemperatureRolesRankAndGroup) {
    const RandomRun run = randomRun("ir-roles", 7304, 2000);
    std::mt19937 random(run.seed);
    QList<IRCodeM> codes;
    for (int round = 0; round < run.rounds; ++round) {
        QString digits;
        // About one key in four may have up to 320 digits, which passes the 308 or so that a
        // double can reach. The others have at most six, so ordinary temperatures are covered as
        // well.
        for (int n = 1 + int(random() % (random() % 4 == 0 ? 320 : 6)); n > 0; --n) digits.append(QChar(u'0' + char16_t(random() % 10)));
        if (random() % 2) digits += QLatin1Char('.') + QString::number(random() % 100000);
        const QString key = QLatin1String(random() % 2 ? "cool:" : "heat:") + digits;
        const int rank = irRoleRank(key);
        // 1000 is the lowest rank a cool role can have, so a sum that overflowed into the negative
        // would show here.
        ASSERT_GE(rank, 1000) << key.toStdString();
        codes.append(code(round, QStringLiteral("AC %1").arg(random() % 4), key));
        // Forty codes over four device names give groups large enough to need sorting. Comparing
        // neighbours is enough to prove the order of a whole group. If the number of rounds is not
        // a multiple of 40, the rest is ranked but not grouped.
        if (codes.size() == 40) {
            for (const IrRemoteGroup& group : groupIrCodesByDevice(codes))
                for (qsizetype k = 1; k < group.codes.size(); ++k) ASSERT_LE(irRoleRank(group.codes[k - 1].ky), irRoleRank(group.codes[k].ky));
            codes.clear();
        }
    }
}

TEST(IrRoles, GroupingIntoRemotes) {
    const QList<IRCodeM> codes{code(1, QStringLiteral("   "), "x"), code(2, QStringLiteral("b"), {}), code(3, QStringLiteral(" A "), {}),
                               code(4, QStringLiteral("c"), {}), code(5, QStringLiteral("TV"), {}), code(6, QStringLiteral("tv"), {}),
                               code(7, QStringLiteral("A"), {}), code(8, {}, {})};
    QStringList names;
    for (const IrRemoteGroup& group : groupIrCodesByDevice(codes)) names.append(group.device.value_or(QStringLiteral("<none>")));
    // Device names are trimmed, so " A " joins "A", and a blank name counts as none. The order
    // ignores case, but the groups do not: "TV" and "tv" stay apart and keep the order they came
    // in. Codes without a device come last.
    EXPECT_EQ(names, (QStringList{"A", "b", "c", "TV", "tv", "<none>"}));
    EXPECT_EQ(groupIrCodesByDevice(codes).first().codes.size(), 2);
    EXPECT_EQ(groupIrCodesByDevice(codes).last().codes.size(), 2);
    EXPECT_TRUE(groupIrCodesByDevice({}).isEmpty());

    const QList<IRCodeM> remote{code(1, QStringLiteral("R"), "mute"), code(2, QStringLiteral("R"), {}), code(3, QStringLiteral("R"), "heat:20"),
                                code(4, QStringLiteral("R"), "power"), code(5, QStringLiteral("R"), "cool"), code(6, QStringLiteral("R"), "lib/key"),
                                code(7, QStringLiteral("R"), {})};
    const IrRemoteGroup group = groupIrCodesByDevice(remote).first();
    // The order follows the ranks: "power" is 0, "cool" 1999, "heat:20" 2200, and "lib/key" 20000.
    // The two codes without a role tie, and the checks below make sure that they keep their input
    // order, 2 before 7.
    EXPECT_EQ(roles(group.codes), (QStringList{"power", "cool", "heat:20", "mute", "lib/key", "-", "-"}));
    EXPECT_EQ(group.codes[5].id, 2);
    EXPECT_EQ(group.codes[6].id, 7);
    EXPECT_TRUE(group.isAc());
}

TEST(IrRoles, LabelsAndIcons) {
    struct Label {
        const char* key;
        const char* label;
    };
    // A key with slashes is named after its last part that is not empty, so "a//" gives "A". If
    // that part is just a number, the part before it is added, so "fan/speed/3" gives "Speed 3".
    for (const Label& l : {Label{"cool:24", "Cool 24°"}, Label{"heat:22.5", "Heat 22.5°"}, Label{"fan_only", "Fan"}, Label{"channelDown", "Channel down"},
                           Label{"cool", "Cool"}, Label{"sources/hdmi_1", "Hdmi 1"}, Label{"fan/speed/3", "Speed 3"}, Label{"a//", "A"},
                           Label{"7", "7"}, Label{"volumeUp", "Volume up"}, Label{"myKey", "My Key"}}) {
        SCOPED_TRACE(l.key);
        EXPECT_EQ(irPresetLabel(QString::fromUtf8(l.key)), QString::fromUtf8(l.label));
    }
    // Replacing the underscore would leave nothing to read, so the key itself is returned.
    EXPECT_EQ(humanizeIrKey(QStringLiteral("_")), QStringLiteral("_"));
    EXPECT_EQ(humanizeIrKey(QStringLiteral("volumeUp")), QStringLiteral("Volume Up"));
    struct Icon {
        std::optional<QString> key;
        const char* icon;
    };
    // The icon goes by the start of the key: "cool:x" still gets the AC icon, although its
    // temperature cannot be read and it ranks with the unknown roles.
    for (const Icon& i : {Icon{std::nullopt, "settings_remote"}, Icon{"cool:x", "ac_unit"}, Icon{"heat", "sunny"}, Icon{"sources/tv", "input"},
                          Icon{"input", "input"}, Icon{"5", "dialpad"}, Icon{"off", "power_settings_new"}, Icon{"channelUp", "arrow_upward"},
                          Icon{"back", "undo"}, Icon{"ok", "radio_button_checked"}, Icon{"whatever", "radio_button_unchecked"}}) {
        EXPECT_EQ(irRoleIcon(i.key), QString::fromUtf8(i.icon));
    }
}

// The labels in the four languages, as the app's translations carry them.
TEST(IrRoles, LabelsInEveryLanguage) {
    for (const char* language : {"fa", "de", "ar"}) {
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/app_%1.qm").arg(QLatin1String(language)))) << language;
        // The checks after this line are EXPECTs, which do not leave the loop, so the translator
        // is taken out again before the next language is tried.
        QCoreApplication::installTranslator(&translator);
        // Comparing against the English text shows that a translation exists without tying the
        // test to its wording.
        EXPECT_NE(irPresetLabel(QStringLiteral("volumeUp")), QStringLiteral("Volume up")) << language;
        EXPECT_FALSE(irPresetLabel(QStringLiteral("cool:24")).contains(QStringLiteral("Cool"))) << language;
        EXPECT_TRUE(irPresetLabel(QStringLiteral("cool:24")).contains(QStringLiteral("24"))) << language;
        // Keys without a wording of their own read the same in every language.
        EXPECT_EQ(irPresetLabel(QStringLiteral("cool")), QStringLiteral("Cool")) << language;
        QCoreApplication::removeTranslator(&translator);
    }
}

TEST(IrAcOptionsRules, InitialSelectionNearestAndSteps) {
    // The ids start at 1 because a code with id 0 counts as not stored on the module and would be
    // skipped.
    const auto remote = [](QList<const char*> keys) {
        QList<IRCodeM> codes;
        qint64 id = 1;
        for (const char* key : keys) codes.append(code(id++, QStringLiteral("AC"), QString::fromUtf8(key)));
        return IrAcOptions::of(codes);
    };
    struct Case {
        QList<const char*> keys;
        std::optional<QString> last;
        std::optional<QString> mode;
        std::optional<double> temperature;
    };
    // The last role sent is restored if the remote still has it. "heat:26" is not there, so the
    // choice falls back to "cool" and its middle temperature. "dry" has no temperature, and a
    // remote with nothing but "off" has no mode to choose.
    for (const Case& c : {Case{{"cool:18", "cool:24", "cool:30", "off"}, std::nullopt, "cool", 24.0},
                          Case{{"cool:18", "cool:24", "cool:30"}, "heat:26", "cool", 24.0}, Case{{"cool:22", "dry"}, "dry", "dry", std::nullopt},
                          Case{{"cool:20", "cool:22", "cool:26"}, std::nullopt, "cool", 22.0}, Case{{"off"}, std::nullopt, std::nullopt, std::nullopt},
                          Case{{"heat:16", "heat:30", "cool:27"}, "cool:27", "cool", 27.0}}) {
        const IrAcOptions options = remote(c.keys);
        const IrAcSelection selection = irAcInitialSelection(options, c.last);
        EXPECT_EQ(selection.mode, c.mode) << c.keys.first();
        EXPECT_EQ(selection.temperature, c.temperature) << c.keys.first();
    }
    const IrAcOptions four = remote({"cool:18", "cool:20", "cool:22", "cool:24"});
    // With no temperature to aim for, the middle of the list is taken. Of four entries that is the
    // one at index 2, so 22 and not 20.
    EXPECT_EQ(four.nearestTemperature(QStringLiteral("cool"), std::nullopt), 22.0);
    EXPECT_EQ(four.nearestTemperature(QStringLiteral("heat"), 20.0), std::nullopt);
    // The same number written twice: the later code wins; codes not on the module count for nothing.
    QList<IRCodeM> twice{code(1, {}, "cool:24"), code(2, {}, "cool:24.0"), code(0, {}, "heat:20"), code(3, {}, "off"), code(4, {}, "off")};
    const IrAcOptions options = IrAcOptions::of(twice);
    EXPECT_EQ(options.code(QStringLiteral("cool"), 24.0)->id, 2);
    EXPECT_EQ(options.modes(), QStringList{"cool"});
    EXPECT_EQ(options.offCode->id, 3);
    EXPECT_EQ(irAcTemperatureText(24.0), QStringLiteral("24°"));
    EXPECT_EQ(irAcTemperatureText(24.5), QStringLiteral("24.5°"));
    EXPECT_EQ(irAcTemperatureText(std::nullopt), QStringLiteral("-"));
}

// Which remotes get a panel, and what the panel's buttons allow.
TEST(IrAcOptionsRules, ThePanel) {
    PageHost host(700, 400);
    // Builds a card the way the list would, from codes grouped into a remote. The window holds the
    // cards, so the pointers stay usable until the end of the test.
    const auto panelOf = [&](QList<const char*> keys, bool canSend, std::optional<QString> last = std::nullopt) {
        QList<IRCodeM> codes;
        qint64 id = 1;
        for (const char* key : keys) codes.append(code(id++, QStringLiteral("AC"), QString::fromUtf8(key)));
        IrRemoteCard::Values values;
        values.remote = groupIrCodesByDevice(codes).first();
        values.canSend = canSend;
        values.acLastRole = last;
        IrRemoteCard::Actions actions;
        actions.send = [](IRCodeM) -> Task<bool> { co_return true; };
        return host.hold(new IrRemoteCard(values, actions));
    };
    EXPECT_EQ(panelOf({"off"}, true)->acPanel(), nullptr);
    // "cool" without a temperature is not an AC role, so it does not bring up a panel either.
    EXPECT_EQ(panelOf({"off", "cool"}, true)->acPanel(), nullptr);
    IrRemoteCard* dry = panelOf({"off", "dry", "power"}, true);
    ASSERT_TRUE(dry->acPanel());
    EXPECT_TRUE(dry->acPanel()->offButton() && dry->acPanel()->offButton()->isEnabled());
    EXPECT_TRUE(dry->acPanel()->sendButton()->isEnabled());
    // "dry" has no temperature, so there is nothing to show or step through.
    EXPECT_TRUE(dry->acPanel()->temperatureLabel()->isHidden());
    // The grid keeps only what the panel does not send.
    ASSERT_EQ(dry->grid()->tiles().size(), 1);
    EXPECT_EQ(dry->grid()->tiles().first()->code().ky, QStringLiteral("power"));

    IrRemoteCard* cool = panelOf({"cool:18", "cool:24", "heat:16", "heat:30"}, false, QStringLiteral("heat:30"));
    IrAcControls* panel = cool->acPanel();
    EXPECT_EQ(panel->selection(), (IrAcSelection{QStringLiteral("heat"), 30.0}));
    EXPECT_FALSE(panel->sendButton()->isEnabled());  // cannot send, but can choose
    // 30 is the highest heat temperature on this remote.
    EXPECT_FALSE(panel->plusButton()->isEnabled());
    EXPECT_TRUE(panel->minusButton()->isEnabled());
    // A step goes to the next stored temperature and not by one degree: below 30 the remote has
    // just 16.
    panel->step(-1);
    EXPECT_EQ(panel->temperatureLabel()->text(), QStringLiteral("16°"));
    EXPECT_FALSE(panel->minusButton()->isEnabled());
    panel->selectMode(QStringLiteral("cool"));
    // Changing the mode carries the temperature over to the nearest one there: 16 is not stored
    // for "cool", so it becomes 18.
    EXPECT_EQ(panel->selection().temperature, 18.0);
    EXPECT_EQ(panel->currentCode()->ky, QStringLiteral("cool:18"));
    // The line reports what was sent, so it must not follow the selection, which is now on cool
    // 18.
    EXPECT_EQ(cool->lastSent()->text(), QStringLiteral("Last sent: Heat 30°"));
}

TEST(IrLibraryBudget, FreeSlots) {
    struct Case {
        int stored;
        bool memory;
        const char* diag;
        int free;
    };
    // At most 48 codes fit, so 10 stored leave 38, and 50 leave 0 instead of a negative number.
    // Where memory counts, it can lower that: 41960 less 1000 leaves 40960, enough for 30, and
    // 25600 leaves no slot at all. A report that is null, or has text where a number belongs, sets
    // no memory limit, while fractions are accepted.
    for (const Case& c : {Case{50, true, R"({"mem":{"fu":0,"ft":9999999}})", 0}, Case{10, true, R"({"mem":{"fu":1000,"ft":41960}})", 30},
                          Case{10, true, R"({"mem":{"fu":0,"ft":25600}})", 0}, Case{0, true, R"({"mem":{"fu":0,"ft":20480}})", 0},
                          Case{10, false, R"({"mem":{"fu":0,"ft":25600}})", 38}, Case{10, true, R"({"mem":{"fu":"1000","ft":41960}})", 38},
                          Case{10, true, "null", 38}, Case{3, true, R"({"mem":{"fu":0.9,"ft":1000000.7}})", 45}}) {
        SCOPED_TRACE(c.diag);
        EXPECT_EQ(irFreeLibrarySlots(c.stored, c.memory, parseJson(c.diag)), c.free);
    }
}

TEST(IrGrid, ColumnsAndWidths) {
    // Two columns in 500 are 246 wide each, which leaves 8 for the gap. Two is also the least, so
    // a width of 100 still gets two columns.
    EXPECT_EQ(irGridColumns(500), 2);
    EXPECT_EQ(irTileWidth(500), 246);
    EXPECT_EQ(irGridColumns(1300), 6);
    EXPECT_EQ(irGridColumns(100), 2);
    EXPECT_EQ(irGridColumns(720), 4);
}

TEST(IrPushes, FromThisModule) {
    ModuleVM vm;
    vm.mid = QStringLiteral("M1");
    struct Case {
        const char* moduleIp;
        const char* source;
        bool counts;
    };
    // With no known module address, or no source on the packet, there is nothing to compare and
    // the packet counts. Otherwise the hosts have to match, so the cloud address and one that
    // cannot be parsed are both turned away.
    for (const Case& c : {Case{"", "ws://10.0.0.9/ws", true}, Case{"10.0.0.5", "ws://10.0.0.5/ws", true}, Case{"10.0.0.5", "ws://10.0.0.9/ws", false},
                          Case{"10.0.0.5", "", true}, Case{"10.0.0.5", "wss://cloud.invalid/api/v1", false}, Case{"10.0.0.5", "ws://[bad/ws", false}}) {
        SCOPED_TRACE(c.source);
        vm.localIp = QString::fromUtf8(c.moduleIp);
        WSData packet;
        packet.srcIp = QString::fromUtf8(c.source);
        EXPECT_EQ(irPushIsFromModule(packet, vm), c.counts);
    }
    // A packet that names its module counts only for that module, whatever road it came on.
    vm.localIp = QStringLiteral("10.0.0.5");
    WSData other;
    other.srcIp = QStringLiteral("ws://10.0.0.5/ws");
    // The address matches the module, but the name in the header does not, and the name wins.
    other.header = Json::object({{"src", "M2"}});
    EXPECT_FALSE(irPushIsFromModule(other, vm));
    WSData own;
    own.srcIp = QStringLiteral("wss://cloud.invalid/api/v1");
    // The id is compared without regard to case or surrounding spaces, so " m1 " is "M1" even
    // though the packet came through the cloud.
    own.params = Json::object({{"mid", " m1 "}});
    EXPECT_TRUE(irPushIsFromModule(own, vm));
    // Without an address the packet would count, so the refusal below comes from the id alone.
    vm.localIp.reset();
    own.params = Json::object({{"mid", "M2"}});
    EXPECT_FALSE(irPushIsFromModule(own, vm));
}

// The name dialog: what it returns, what it suggests and which blaster it picks.
TEST(IrNameDialogRules, ResultsSuggestionsAndBlasters) {
    PageHost host(700, 600);
    const QList<IRCodeM> codes{code(1, QStringLiteral("Living room"), {}, 3), code(2, QStringLiteral("living room TV"), {}, 1),
                               code(3, QStringLiteral("Hall"), {}, 3), code(4, QStringLiteral("Hall"), {}, 1)};
    const QList<IrBlasterM> blasters{{0, "Built-in"}, {1, "Blaster 1"}, {3, "Blaster 3"}};

    IrNameDialog blank({"t", "ok", codes, true, blasters});
    blank.nameField()->setText(QStringLiteral("   "));
    blank.deviceField()->setText(QStringLiteral("  "));
    // Spaces alone count as not filled in and come back as empty optionals, not as blank strings.
    // The blaster starts at 0, the built-in one.
    EXPECT_EQ(blank.result(), (IrNameResult{std::nullopt, std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(blank.suggestions(), (QStringList{"Hall", "Living room", "living room TV"}));
    blank.deviceChanged(QStringLiteral("liv"));
    // The match ignores case, and an exact match is left out further down because it would suggest
    // what is already typed.
    EXPECT_EQ(blank.suggestions(), (QStringList{"Living room", "living room TV"}));
    blank.deviceChanged(QStringLiteral("Living room"));
    EXPECT_EQ(blank.suggestions(), QStringList{"living room TV"});
    EXPECT_EQ(blank.blaster(), 3);  // every code of that remote uses 3
    blank.deviceChanged(QStringLiteral("Hall"));
    EXPECT_EQ(blank.blaster(), 3);  // two blasters there: no change
    blank.pickBlaster(0);
    blank.deviceChanged(QStringLiteral("living room TV"));
    // The codes of this remote use blaster 1, so the dialog would have switched to it without the
    // choice by hand.
    EXPECT_EQ(blank.blaster(), 0);  // picked by hand: kept
    EXPECT_EQ(blank.blasterPicker()->currentText(), QStringLiteral("Built-in"));

    // An edit keeps the code's blaster; a stored role outside both lists stays selectable.
    IrNameDialogOptions edit{"Edit", "Save", codes, true, blasters, "n", "Hall", "lib/power_2", 1};
    IrNameDialog editing(edit);
    editing.deviceChanged(QStringLiteral("Living room"));
    // The codes of "Living room" use blaster 3, but the one stored with the edited code stays.
    EXPECT_EQ(editing.blaster(), 1);
    EXPECT_EQ(editing.rolePicker()->currentText(), QStringLiteral("Power 2"));
    // The unlisted role is placed right behind the "none" entry. Without it, opening and saving
    // the dialog would lose the role.
    EXPECT_EQ(editing.rolePicker()->itemData(1).toString(), QStringLiteral("lib/power_2"));
    // The device is still "Hall": `deviceChanged` updates the suggestions and the blaster, and the
    // result reads the field.
    EXPECT_EQ(editing.result(), (IrNameResult{"n", "Hall", "lib/power_2", 1}));

    // Without roles or external blasters neither picker shows and the result has neither.
    IrNameDialog plain({"t", "ok", codes, false, {}, "n", "d", "off"});
    EXPECT_EQ(plain.rolePicker(), nullptr);
    EXPECT_EQ(plain.blasterPicker(), nullptr);
    // The role "off" was passed in, but with roles switched off it is not handed back.
    EXPECT_EQ(plain.result(), (IrNameResult{"n", "d", std::nullopt, std::nullopt}));
    // The role list: none, AC, TV without a second "off".
    IrNameDialog roles({"t", "ok", {}, true, {}});
    // The sum is the "none" row, one extra row with each list, 34 AC roles and 25 of the 26 TV
    // roles, since "off" is already among the AC ones.
    EXPECT_EQ(roles.rolePicker()->count(), 1 + 1 + 34 + 1 + 25);
    // The first entry carries no data, which is how "no role" is told apart from a role with an
    // empty key.
    EXPECT_FALSE(roles.rolePicker()->itemData(0).isValid());
}

}  // namespace detail_ir_rules_ui_test
