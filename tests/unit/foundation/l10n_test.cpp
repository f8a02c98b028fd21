// The four catalogues: the messages reached by name, the supported locales, the running language.

#include "l10n/app_localizations.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

namespace detail_l10n_test {

// Checks translated texts along two paths: the AppLocalizations object that lookupAppLocalizations
// returns for a language, and QCoreApplication::translate after installAppLanguage has switched
// the running language. The first path needs nothing installed. The second changes state shared by
// the whole process, so the tests that switch the language install English again before they end.
struct Named {
    const char* message;
    // Holds either a pointer to a getter or a lambda that supplies the argument, so plain and
    // parameterised messages share one table.
    std::function<QString(const AppLocalizations&)> text;
    const char* en;
    const char* fa;
    const char* de;
    const char* ar;
};

const QString k30 = QStringLiteral("30");

// The last two rows expect the English wording for German and Arabic, so translating those
// messages means changing the rows too.
const Named kNamed[] = {
    {"id", &AppLocalizations::id, "ID", "شناسه", "ID", "المعرّف"},
    {"code", &AppLocalizations::code, "Code", "کد", "Code", "الرمز"},
    {"type", &AppLocalizations::type, "Type", "نوع", "Typ", "النوع"},
    {"status", &AppLocalizations::status, "Status", "وضعیت", "Status", "الحالة"},
    {"name", &AppLocalizations::name, "Name", "نام", "Name", "الاسم"},
    {"call", &AppLocalizations::call, "Call", "تماس", "Anruf", "مكالمة"},
    {"controllerTypeNA", &AppLocalizations::controllerTypeNA, "N/A", "نامشخص", "Nicht verfügbar", "غير متوفر"},
    {"controllerTypeBangBang", &AppLocalizations::controllerTypeBangBang, "Bang-Bang", "بنگ-بنگ", "Bang-Bang", "بانج-بانج"},
    {"controllerTypePID", &AppLocalizations::controllerTypePID, "PID", "PID", "PID", "PID"},
    {"acWhenValueAbove", [](const AppLocalizations& l) { return l.acWhenValueAbove(k30); }, " when the value is above 30",
     "، وقتی مقدار بیشتر از 30 است", " when the value is above 30", " when the value is above 30"},
    {"acWhenValueBelow", [](const AppLocalizations& l) { return l.acWhenValueBelow(k30); }, " when the value is below 30",
     "، وقتی مقدار کمتر از 30 است", " when the value is below 30", " when the value is below 30"},
};

TEST(AppLocalizations, EveryNamedMessageInFourLanguages) {
    for (const Named& row : kNamed) {
        // The texts are compared as decoded UTF-8, and the message name is printed because the
        // loop goes on after a mismatch.
        EXPECT_EQ(row.text(lookupAppLocalizations(u"en")), QString::fromUtf8(row.en)) << row.message;
        EXPECT_EQ(row.text(lookupAppLocalizations(u"fa")), QString::fromUtf8(row.fa)) << row.message;
        EXPECT_EQ(row.text(lookupAppLocalizations(u"de")), QString::fromUtf8(row.de)) << row.message;
        EXPECT_EQ(row.text(lookupAppLocalizations(u"ar")), QString::fromUtf8(row.ar)) << row.message;
    }
}

TEST(AppLocalizations, TakesTheLanguageOfALocaleAndRefusesOthers) {
    // Both separators are accepted, underscore and hyphen.
    EXPECT_TRUE(AppLocalizations::isSupported(u"fa_IR"));
    EXPECT_TRUE(AppLocalizations::isSupported(u"de-AT"));
    EXPECT_FALSE(AppLocalizations::isSupported(u"fr"));
    // The region is dropped: "fa_IR" yields the catalogue named "fa".
    EXPECT_EQ(lookupAppLocalizations(u"fa_IR").localeName(), "fa");
    EXPECT_EQ(lookupAppLocalizations(u"fa_IR").type(), "نوع");
    try {
        lookupAppLocalizations(u"fr_FR");
        FAIL() << "fr_FR was looked up";
    } catch (const AppError& e) {
        // The error has to quote the whole locale asked for, not just its language part "fr".
        EXPECT_NE(std::string(e.what()).find("fr_FR"), std::string::npos) << e.what();
    }
}

TEST(AppLocalizations, TheRunningLanguageSetsTextsAndDirection) {
    // Arabic comes first so that the direction has to turn right-to-left here and back again for
    // German.
    installAppLanguage(QStringLiteral("ar"));
    EXPECT_EQ(l10n().localeName(), "ar");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "Type"), "النوع");

    installAppLanguage(QStringLiteral("de"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "Type"), "Typ");

    installAppLanguage(QStringLiteral("en"));
    EXPECT_EQ(l10n().localeName(), "en");
    // English shows the source text itself, so no German text may linger after the switch.
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "Type"), "Type");
    EXPECT_THROW(installAppLanguage(QStringLiteral("fr")), AppError);
}

// Texts a new user meets on the main road that once stayed English in German and Arabic.
TEST(AppLocalizations, TheMainRoadsTextsAreTranslatedInGermanAndArabic) {
    const std::pair<const char*, const char*> texts[] = {
        {"DeviceWorkspaceSwitchTile", "Classic home"}, {"SettingsV", "About the new home"}, {"SSState", "Away"}};
    for (const char* language : {"de", "ar"}) {
        installAppLanguage(QString::fromLatin1(language));
        for (const auto& [context, text] : texts) {
            const QString shown = QCoreApplication::translate(context, text);
            // An empty result would pass the comparison below, so it is ruled out separately.
            EXPECT_FALSE(shown.isEmpty()) << language << " " << text;
            // translate returns the source text when it finds no translation, so a different text
            // shows that an entry exists.
            EXPECT_NE(shown, QString::fromLatin1(text)) << language << " " << text;
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_l10n_test
