// The byte budget older firmware leaves for schedule, rule and security-sensor names, and the
// messages the name editors show.

#include "models/event_name_budget.h"
#include "models/module_vm.h"

#include <gtest/gtest.h>

namespace detail_event_name_budget_test {

// The default name "Pump" is four bytes, and the budgets expected below depend on it: a longer
// default would lower each of them by the extra bytes.
ModuleVM moduleWith(int schema, std::optional<QString> firmware, std::optional<QString> name = QStringLiteral("Pump")) {
    ModuleVM module;
    module.mid = QStringLiteral("M1");
    module.schema = schema;
    module.v = std::move(firmware);
    module.name = std::move(name);
    return module;
}

// Rows differ in one input at a time where they can, so a failing row points at the rule that
// moved. The table keeps the third argument at 5; the checks after it vary that argument, the code
// and the device name.
TEST(LegacyEventNameBudget, WhenAModuleLimitsNames) {
    using K = LegacyEventKind;
    struct Case {
        int schema;
        std::optional<QString> firmware;
        K kind;
        // Null means the name is not limited at all, which differs from a budget of zero or less,
        // where only an empty name fits.
        std::optional<qint64> budget;
    };
    const Case cases[] = {
        {0, QStringLiteral("4.50+130"), K::schedule, std::nullopt},  // legacy API generation
        {1, std::nullopt, K::schedule, std::nullopt},
        {1, QStringLiteral("  "), K::schedule, std::nullopt},
        {1, QStringLiteral("4.61+145"), K::schedule, std::nullopt},
        {1, QStringLiteral("4.70"), K::securitySensor, std::nullopt},
        {1, QStringLiteral("4.37+200"), K::rule, std::nullopt},
        {1, QStringLiteral("4.37+200"), K::schedule, 43},
        {1, QStringLiteral("4.50+130"), K::schedule, 43},
        {1, QStringLiteral("4.56+140"), K::schedule, 40},  // 13 nines in the time stamp
        {1, QStringLiteral("4.50+130"), K::rule, 43},
    };
    for (const Case& c : cases)
        EXPECT_EQ(legacyEventNameBudget(moduleWith(c.schema, c.firmware), c.kind, 5), c.budget)
            << c.schema << ' ' << c.firmware.value_or("(none)").toStdString() << ' ' << legacyEventKindName(c.kind).toStdString();

    const ModuleVM module = moduleWith(1, QStringLiteral("4.50+130"));
    // A null third argument is counted as two digits, so the budget is one byte below the 43 that
    // the single digit 5 gives.
    EXPECT_EQ(legacyEventNameBudget(module, K::schedule, std::nullopt), 42);  // "99"
    // The last argument replaces the module's own name: "PumpHouse" has nine bytes against four
    // for "Pump", so 43 - 5 = 38.
    EXPECT_EQ(legacyEventNameBudget(module, K::schedule, 5, std::nullopt, QStringLiteral("PumpHouse")), 38);
    // Without a name, the four bytes of "Pump" and nine bytes of fixed text around it come free:
    // 43 + 4 + 9 = 56. A null module name gives the same result.
    EXPECT_EQ(legacyEventNameBudget(module, K::schedule, 5, std::nullopt, QString()), 56);  // no name part
    EXPECT_EQ(legacyEventNameBudget(moduleWith(1, QStringLiteral("4.50+130"), std::nullopt), K::schedule, 5), 56);
    // the widest security report: type number 99 and code -2147483648 when unknown
    EXPECT_EQ(legacyEventNameBudget(module, K::securitySensor, std::nullopt), 33);
    // Known values 3 and 12 take 3 characters, while 99 and -2147483648 take 13, which is the ten
    // bytes between 43 and 33.
    EXPECT_EQ(legacyEventNameBudget(module, K::securitySensor, 3, 12), 43);
    // a Persian device name counts its bytes
    EXPECT_EQ(legacyEventNameBudget(module, K::schedule, 5, std::nullopt, QStringLiteral("پمپ")), 41);
}

// U+0628 takes two bytes in UTF-8, so 22 letters overrun a budget of 43 and 21 letters use 42 of
// it. Empty and null names fit even a negative budget.
TEST(LegacyEventNameBudget, FitsAndMessages) {
    EXPECT_TRUE(legacyEventNameFits(QStringLiteral("abcdef"), 43));
    EXPECT_FALSE(legacyEventNameFits(QString(22, QChar(0x0628)), 43));  // 44 bytes
    EXPECT_TRUE(legacyEventNameFits(QString(21, QChar(0x0628)), 43));
    EXPECT_TRUE(legacyEventNameFits(QString(), 0));
    EXPECT_TRUE(legacyEventNameFits(std::nullopt, -4));
    EXPECT_TRUE(legacyEventNameFits(QStringLiteral("very long name"), std::nullopt));

    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QStringLiteral("abcdef"), 43), std::nullopt);
    // The Persian count is the byte budget halved and rounded down: 43 / 2 gives 21.
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QString(22, QChar(0x0628)), 43),
              "This device's firmware drops reports for longer names. Use at most 21 Persian letters or 43 Latin characters.");
    const QString noRoom =
        "The device name leaves no room for this name in the device's reports. Shorten the device name first.";
    // A budget of 1 cannot hold one two-byte letter, so the message asks for a shorter device name
    // instead of offering 0 Persian letters. From 2 upwards the counts are shown.
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QStringLiteral("ab"), 1), noRoom);
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QStringLiteral("a"), -3), noRoom);
    // The fit is decided before the message is chosen: one Latin letter fills a budget of 1
    // exactly and gives no error.
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QStringLiteral("a"), 1), std::nullopt);
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QString(), 1), std::nullopt);
    EXPECT_EQ(LegacyEventNameTexts::legacyEventNameError(QStringLiteral("abc"), 2),
              "This device's firmware drops reports for longer names. Use at most 1 Persian letters or 2 Latin characters.");
}

}  // namespace detail_event_name_budget_test
