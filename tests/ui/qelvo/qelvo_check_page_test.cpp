// The installation check's own rules that need no module: the typed distances of the tank editor.

#include "views/qelvo/qelvo_install_v.h"

#include "print_qstring.h"

#include <gtest/gtest.h>

namespace detail_qelvo_check_page_test {

TEST(QelvoCheckPage, TypedDistancesAreReadAsPlainDecimalsInAnyDigitsAndJudgedAgainstTheOtherLimit) {
    const struct {
        const char16_t* typed;
        std::optional<double> read;
    } parsed[] = {
        {u"0.25", 0.25},
        {u" 2.5 ", 2.5},
        {u"\u0660\u066B\u0662\u0665", 0.25},  // Arabic-Indic digits with the Arabic decimal mark
        {u"\u06F1\u06F5", 15.0},              // Persian digits
        {u"2,5", 2.5},
        {u".5", 0.5},
        {u"3.", 3.0},
        {u"0", std::nullopt},
        {u"0.00", std::nullopt},
        {u"-1", std::nullopt},
        {u"abc", std::nullopt},
        {u"1.2.3", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
        {u"1e400", std::nullopt},
        {u"1e2", std::nullopt},
        {u"0x10", std::nullopt},
        {u"+2", std::nullopt},
        {u"", std::nullopt},
        {u"2 m", std::nullopt},
    };
    for (const auto& row : parsed)
        EXPECT_EQ(QELvoInstallV::_parseMeters(QString::fromUtf16(row.typed)), row.read) << QString::fromUtf16(row.typed).toStdString();

    const QString refused = QStringLiteral("Enter a distance in meters.");
    const QString order = QStringLiteral("The distance when full must be smaller than the distance when empty.");
    const struct {
        const char16_t* typed;
        bool isFull;
        double other;
        std::optional<QString> error;
    } judged[] = {
        {u"\u0660\u066B\u0662\u0665", true, 2.0, std::nullopt},
        {u"2,5", true, 2.0, order},
        {u"2", true, 2.0, order},
        {u"5", true, 0, std::nullopt},  // no empty distance stored: any full distance
        {u"0.3", false, 0.3, order},
        {u"0.31", false, 0.3, std::nullopt},
        {u"0", true, 2.0, refused},
        {u"-1", false, 0.3, refused},
        {u"x", true, 0, refused},
        {u"inf", false, 0, refused},
    };
    for (const auto& row : judged)
        EXPECT_EQ(QELvoInstallV::_limitError(QString::fromUtf16(row.typed), row.isFull, row.other), row.error)
            << QString::fromUtf16(row.typed).toStdString();
}

}  // namespace detail_qelvo_check_page_test
