// The icon catalogue and the output and input records of current and legacy modules.

#include "models/c_icon.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/input.h"
#include "models/relay.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <QSet>

namespace detail_io_records_test {

using namespace detail_record_test_support;

// Icon ids are stored in module records, so the catalogue's ids, its asset paths and the order of
// its lists are pinned here. Adding or removing an icon means changing the counts below as well.
TEST(CIcon, CatalogueListsAndFallback) {
    const QList<CIcon> all = CIcon::values();
    ASSERT_EQ(all.size(), 51);
    // The set drops repeated ids, so its size matches the list's only when no id occurs twice.
    QSet<int> ids;
    for (const CIcon& icon : all) ids.insert(icon.id);
    EXPECT_EQ(ids.size(), 51);  // ids are unique, names are not

    EXPECT_EQ(CIcon::fromInt(30).name, "lamp");
    EXPECT_EQ(CIcon::fromInt(30).firstAsset, "assets/icon/30_lamp_1.svg");
    EXPECT_EQ(CIcon::fromInt(30).secondAsset, "assets/icon/30_lamp_2.svg");
    EXPECT_EQ(CIcon::fromInt(36).secondAsset, "assets/icon/36_lamp_2.svg");
    EXPECT_EQ(CIcon::fromInt(40).firstAsset, "assets/icon/40_clamp_1.svg");
    EXPECT_EQ(CIcon::fromInt(88).firstAsset, "assets/icon/88_switch_1.svg");
    // The second asset of 91 ends in _1, and the logo of 201 has no number at all. A path can
    // therefore not be worked out from the id and the position; it has to come from the catalogue
    // entry.
    EXPECT_EQ(CIcon::fromInt(91).secondAsset, "assets/icon/91_motion_1.svg");
    EXPECT_EQ(CIcon::fromInt(201).firstAsset, "assets/icon/201_ivra_logo.svg");
    // 4294967326 is 2^32 + 30. Cut to 32 bits it would turn into 30 and show a lamp, so the lookup
    // has to compare the full 64-bit value. 202 is the fallback's own id and gives the same icon
    // as an unknown number.
    for (const qint64 unknown : {202LL, 1LL, 2LL, 999LL, -1LL, 4294967326LL}) {
        const CIcon icon = CIcon::fromInt(unknown);
        EXPECT_EQ(icon.id, 202) << unknown;
        EXPECT_EQ(icon.name, "unknown");
        // The fallback has no asset path, so whoever draws an icon must be ready to use the glyphs
        // instead. Its two glyphs share a name and differ only in the flag.
        EXPECT_EQ(icon.firstAsset, std::nullopt);
        EXPECT_EQ(icon.firstGlyph, (IconGlyph{"help", false}));
        EXPECT_EQ(icon.secondGlyph, (IconGlyph{"help", true}));
    }

    qsizetype offered = 0;
    for (const CIcon& icon : all) offered += icon.hidden ? 0 : 1;
    EXPECT_EQ(offered, 49);  // "toggle0" and "ivralogo" are kept out of the chooser

    QList<int> douts, dins;
    for (const CIcon& icon : CIcon::douts()) douts.append(icon.id);
    for (const CIcon& icon : CIcon::dins()) dins.append(icon.id);
    EXPECT_EQ(douts.size(), 38);
    // The order is not by id, since 41 comes before 32, so sorting the list would break this
    // check.
    EXPECT_EQ(douts.mid(0, 5), QList<int>({30, 31, 41, 32, 38}));
    EXPECT_EQ(douts.last(), 131);
    EXPECT_EQ(dins, QList<int>({82, 83, 84, 86, 87, 88}));
}

// "ac" is written even when it was absent or null, as 0, whereas other absent fields are left out.
// Thresholds are kept as reals, so 40 comes back as 40.0. An unknown icon number is not preserved:
// 999 is read as the fallback icon and written as 202.
TEST(RelayM, ReadsWritesAndCopies) {
    const struct {
        const char* map;
        const char* written;
    } cases[] = {
        {R"({"n":"Pump","thr":40,"hys":5})", R"({"n":"Pump","thr":40.0,"hys":5.0,"ac":0})"},
        {R"({"ac":null})", R"({"ac":0})"},
        {R"({"n":"Heater","thr":21.5,"ac":2,"inv":1,"d":30,"off_delay":5,"ic":52})",
         R"({"n":"Heater","thr":21.5,"ac":2,"inv":1,"d":30,"off_delay":5,"ic":52})"},
        {R"({"ic":999})", R"({"ac":0,"ic":202})"},
    };
    for (const auto& c : cases) {
        const RelayM relay = RelayM::fromMap(json(c.map));
        EXPECT_EQ(printed(relay.toMap()), c.written) << c.map;
        EXPECT_EQ(RelayM::fromMap(relay.toMap()), relay) << c.map;
        EXPECT_EQ(qHash(RelayM::fromMap(relay.toMap())), qHash(relay)) << c.map;
    }

    const RelayM relay = RelayM::fromMap(json(R"({"n":"P","ic":121,"thr":40,"hys":5,"ac":1,"inv":1,"d":3,"off_delay":9})"));
    // copyWith changes only the fields named in its argument and keeps the rest, here the
    // hysteresis, both delays and the icon.
    EXPECT_EQ(printed(relay.copyWith({.thresh = 30}).toMap()),
              R"({"n":"P","thr":30.0,"hys":5.0,"ac":1,"inv":1,"d":3,"off_delay":9,"ic":121})");
    // A delay of 0 is a value like any other: it replaces the 3 and is written as "d":0, not taken
    // as "leave unchanged".
    EXPECT_EQ(printed(relay.copyWith({.ac = AutoCont_t::HUMID, .hyst = 2, .on_delay = 0}).toMap()),
              R"({"n":"P","thr":40.0,"hys":2.0,"ac":3,"inv":1,"d":0,"off_delay":9,"ic":121})");
    EXPECT_EQ(relay.toString(), "RelayM(name: P, thresh: 40, hyst: 5, ac: WLM, inverted: 1)");
    EXPECT_EQ(AutoCont_t(AutoCont_t::WLM).unit(), "cm");
}

// Absent parts are treated differently by kind. Inputs write "t":0 when the mode is missing or
// null, and an output without an id writes "i":null, while an InputM has no id to write. Flags
// given as 0, such as "inv":0, are kept and written.
TEST(InputsAndOutputs, ReadAndWrite) {
    const struct {
        const char* kind;
        const char* map;
        const char* written;
    } cases[] = {
        {"din", R"({"i":2})", R"({"i":2,"t":0})"},
        {"din", R"({"i":3,"n":"Door","ic":86,"t":3,"o":1,"inv":0,"it":5})",
         R"({"i":3,"n":"Door","ic":86,"t":3,"o":1,"inv":0,"it":5})"},
        {"input", R"({})", R"({"t":0})"},
        {"input", R"({"t":null,"n":"Bell","o":2})", R"({"n":"Bell","t":0,"o":2})"},
        {"dout", R"({"i":0,"ic":999})", R"({"i":0,"ic":202})"},
        {"dout", R"({})", R"({"i":null})"},
        {"dout", R"({"i":1,"n":"Lamp","ss":3,"ic":30,"inv":0,"hd":1,"ul":1})",
         R"({"i":1,"n":"Lamp","ss":3,"ic":30,"inv":0,"hd":1,"ul":1})"},
    };
    for (const auto& c : cases) {
        const Json map = json(c.map);
        const std::string kind = c.kind;
        const Json written = kind == "din" ? DinM1::fromMap(map).toMap()
                             : kind == "input" ? InputM::fromMap(map).toMap()
                                               : DoutM1::fromMap(map).toMap();
        EXPECT_EQ(printed(written), c.written) << c.map;
    }
}

// Integer fields refuse reals even when they are whole, such as 1.0 and 30.0. An unknown switch or
// control mode is refused too, unlike an unknown icon number, which falls back to 202. A value
// that is no map is reported under the name of its list, "relays" or "douts".
TEST(InputsAndOutputs, RefuseWrongTypesAndUnknownModes) {
    const struct {
        const char* kind;
        const char* map;
        const char* field;
    } cases[] = {
        {"din", R"({"i":1,"t":4})", "t"},     {"input", R"({"t":4})", "t"},     {"input", R"({"t":"1"})", "t"},
        {"relay", R"({"ac":7})", "ac"},       {"relay", R"({"inv":1.0})", "inv"}, {"relay", R"({"thr":"40"})", "thr"},
        {"dout", R"({"i":"1"})", "i"},        {"dout", R"({"ic":30.0})", "ic"},  {"din", R"({"n":5})", "n"},
        {"relay", R"(3)", "relays"},          {"dout", R"([])", "douts"},
    };
    for (const auto& c : cases) {
        const Json map = json(c.map);
        const std::string kind = c.kind;
        EXPECT_EQ(formatErrorOf([&] {
                      // The last branch takes every kind not named before it, so a misspelt kind
                      // in the table would be read as an output without any warning.
                      if (kind == "din") DinM1::fromMap(map);
                      else if (kind == "input") InputM::fromMap(map);
                      else if (kind == "relay") RelayM::fromMap(map);
                      else DoutM1::fromMap(map);
                  }),
                  c.field)
            << c.kind << " " << c.map;
    }
}

TEST(InputsAndOutputs, EqualityAndLabels) {
    const DinM1 a = DinM1::fromMap(json(R"({"i":1,"n":"Door","t":1})"));
    const DinM1 b = DinM1::fromMap(json(R"({"i":2,"n":"Door","t":1})"));
    EXPECT_EQ(a, b);  // the id takes no part
    // Equal records must have equal hashes or QSet and QHash would miss them, so the hash has to
    // leave out the id just as the comparison does.
    EXPECT_EQ(qHash(a), qHash(b));
    EXPECT_NE(a, DinM1::fromMap(json(R"({"i":1,"n":"Door","t":2})")));
    EXPECT_EQ(InputM::fromMap(json(R"({"n":"Bell","ic":82})")), InputM::fromMap(json(R"({"n":"Bell","ic":82,"t":0})")));
    EXPECT_EQ(ISwitchType(ISwitchType::MOMENTARY).label(), "Momentary");
    // forEditor accepts 9 and gives it a label instead of refusing it. That label is "Turn Off",
    // not the "No action" that belongs to 0.
    EXPECT_EQ(RelayStartupState::forEditor(9).label(), "Turn Off");
    EXPECT_EQ(RelayStartupState::forEditor(3).label(), "Keep last state");
    EXPECT_EQ(RelayStartupState::forEditor(0).label(), "No action");
    EXPECT_EQ(a.toString(), "{id: 1, name: Door, icon: null, type: 1, boundOutputId: null, inverted: null, inching_time_s: null}");
}

}  // namespace detail_io_records_test
