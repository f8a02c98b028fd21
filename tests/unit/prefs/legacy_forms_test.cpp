// The legacy automatic-control form: numbers typed in any of the three digit scripts, the modes a
// module offers, and relays rebuilt from the form.

#include "../models/record_test_support.h"
#include "models/legacy_controller_forms.h"

#include <gtest/gtest.h>

#include <limits>

namespace detail_legacy_forms_test {

using namespace detail_record_test_support;

// Parsing gives no value for text it does not accept, and formatting has to produce text that
// parsing reads back as the same number.
TEST(LegacyNumbers, ParseAndFormat) {
    // Spaces around a number are trimmed, but one inside it is refused, as is a comma. Exponents
    // and a point without digits on one side are accepted. Words for infinity and NaN are refused,
    // and so is 1e400, which is too large for a double and must not come back as infinity.
    const std::pair<std::optional<QString>, std::optional<double>> numbers[] = {
        {QStringLiteral("۱۲٫۵"), 12.5},  // Persian one and two, the Arabic decimal separator, Persian five
        {QStringLiteral("٣"), 3},
        {QStringLiteral(" 7 "), 7},
        {QStringLiteral("1e3"), 1000},
        {QStringLiteral("-.5"), -0.5},
        {QStringLiteral("+2.E1"), 20},
        {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral(""), std::nullopt},
        {std::nullopt, std::nullopt},
        {QStringLiteral("Infinity"), std::nullopt},
        {QStringLiteral("NaN"), std::nullopt},
        {QStringLiteral("1e400"), std::nullopt},
        {QStringLiteral("0x10"), std::nullopt},
        {QStringLiteral("1,5"), std::nullopt},
        {QStringLiteral("1 2"), std::nullopt},
    };
    for (const auto& [text, number] : numbers) EXPECT_EQ(parseLegacyNumber(text), number) << text.value_or("(none)").toStdString();

    // Decided by value, not by spelling: 25.0 is whole and gives 25, while 2.5 is refused instead
    // of being rounded.
    EXPECT_EQ(parseLegacyInt(QStringLiteral("25.0")), 25);
    EXPECT_EQ(parseLegacyInt(QStringLiteral("2.5")), std::nullopt);
    EXPECT_EQ(parseLegacyInt(QStringLiteral("۴۲")), 42);
    EXPECT_EQ(parseLegacyInt(std::nullopt), std::nullopt);

    EXPECT_EQ(formatLegacyNumber(40.0), "40");
    EXPECT_EQ(formatLegacyNumber(0.5), "0.5");
    EXPECT_EQ(formatLegacyNumber(-2.5), "-2.5");
    EXPECT_EQ(formatLegacyNumber(0.1), "0.1");
    // Only the round trip is fixed here, not the text. Six digits would not do: 0.333333 does not
    // read back as 1.0 / 3.
    EXPECT_EQ(parseLegacyNumber(formatLegacyNumber(1e21)), 1e21);
    EXPECT_EQ(parseLegacyNumber(formatLegacyNumber(1.0 / 3)), 1.0 / 3);
}

TEST(LegacyAutoModes, FollowTheReadingsOfTheModule) {
    // OFF comes first in the three lists, also when the module has no reading. The third flag
    // alone adds TEMP; the other two together add WLM and HUMID, and the order stays fixed.
    EXPECT_EQ(legacyAutoModes(false, false, true), (QList<AutoCont_t>{AutoCont_t::OFF, AutoCont_t::TEMP}));
    EXPECT_EQ(legacyAutoModes(true, true, true),
              (QList<AutoCont_t>{AutoCont_t::OFF, AutoCont_t::WLM, AutoCont_t::TEMP, AutoCont_t::HUMID}));
    EXPECT_EQ(legacyAutoModes(false, false, false), QList<AutoCont_t>{AutoCont_t::OFF});
    // The relay index is counted from 0 and appended without padding. These names are the keys of
    // the form values and also the field named in an error.
    EXPECT_EQ(legacyAutoModeField(2), "rc:ac2");
    EXPECT_EQ(legacyAutoThresholdField(0), "rc:thr0");
    EXPECT_EQ(legacyAutoHysteresisField(11), "rc:hys11");
    EXPECT_EQ(legacyAutoOnDelayField(1), "rc:d1");
}

// Each relay starts from its old values, and the form overrides only what it really holds.
TEST(LegacyRelaysFromForm, RebuildsTheRelays) {
    RelayM pump = RelayM::fromMap(json(R"({"n":"Pump","thr":40,"hys":5,"ac":1,"inv":1,"d":10,"off_delay":3})"));
    RelayM fan = RelayM::fromMap(json(R"({"n":"Fan","ac":2,"thr":25})"));
    const LegacyFormValues form = {
        {legacyAutoThresholdField(0), QStringLiteral("")},  // empty: keeps the threshold
        {legacyAutoHysteresisField(0), QStringLiteral("۶")},
        {legacyAutoOnDelayField(0), QStringLiteral("2.5")},
        {legacyAutoModeField(1), AutoCont_t(AutoCont_t::HUMID)},
        {legacyAutoThresholdField(1), 60.5},
        {legacyAutoOnDelayField(1), -2.5},
        {legacyAutoModeField(2), std::monostate()},
        {legacyAutoThresholdField(2), QStringLiteral("12")},
    };
    // Four relays go in with a count of 3, so the last one is cut off.
    const QList<RelayM> relays = legacyRelaysFromForm(QList<RelayM>{pump, fan, fan, fan}, 3, form);
    ASSERT_EQ(relays.size(), 3);
    EXPECT_EQ(relays[0].thr, 40);
    EXPECT_EQ(relays[0].hys, 6);
    // 2.5 replaces the old 10 and is rounded to 3; cutting off the fraction would give 2.
    EXPECT_EQ(relays[0].d, 3);
    EXPECT_EQ(relays[0].ac, AutoCont_t::WLM);
    EXPECT_EQ(relays[0].n, "Pump");
    EXPECT_EQ(relays[0].inv, 1);
    EXPECT_EQ(relays[0].off_delay, 3);
    EXPECT_EQ(relays[1].ac, AutoCont_t::HUMID);
    EXPECT_EQ(relays[1].thr, 60.5);
    // Halves go away from zero on the negative side too: -2.5 becomes -3, where adding 0.5 and
    // rounding down would give -2.
    EXPECT_EQ(relays[1].d, -3);
    // The form holds an empty value for this mode, which counts as no entry, so the 2 of the old
    // relay stays.
    EXPECT_EQ(relays[2].ac, AutoCont_t::TEMP);
    EXPECT_EQ(relays[2].thr, 12);

    // a short list gets new relays with mode OFF
    const QList<RelayM> grown = legacyRelaysFromForm(QList<RelayM>{pump, fan}, 3, {});
    ASSERT_EQ(grown.size(), 3);
    EXPECT_EQ(grown[2], RelayM());
    EXPECT_EQ(grown[2].ac, AutoCont_t::OFF);
    // A missing list acts like an empty one: two new relays are made first, then the form sets the
    // mode of the second.
    EXPECT_EQ(legacyRelaysFromForm(std::nullopt, 2, {{legacyAutoModeField(1), AutoCont_t(AutoCont_t::TEMP)}})[1].ac,
              AutoCont_t::TEMP);

    // A mode has to arrive as the enum value. Its name as text is refused, and the error names the
    // form field, not a key of the relay.
    EXPECT_EQ(formatErrorOf([&] { legacyRelaysFromForm(std::nullopt, 1, {{legacyAutoModeField(0), QStringLiteral("TEMP")}}); }),
              "rc:ac0");
}

}  // namespace detail_legacy_forms_test
