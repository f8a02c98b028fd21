// Pictures of the classic home for people to look at: a few modules, a new-module card and a
// location subtitle, in English and Persian, light and dark, at phone and desktop width.

#include "picture_dir.h"
#include "home_world.h"
#include "views/home/module_section_v.h"

#include "models/home_location.h"

namespace detail_home_grabs_test {

using namespace home_world;

// Puts two modules, a location holding both and a not yet added device into the home world, then
// opens the home and saves a picture of it for each mix of language, theme and width. The data is
// set again for each language under the same ids, so the second pass renames what the first left
// instead of adding to it. The checks before each picture only make sure that the home is filled
// and laid out in the right direction; the picture itself is judged by eye.
class HomeGrabs : public HomeWorld {};

TEST_F(HomeGrabs, EnglishAndPersianLightAndDarkPhoneAndDesktop) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        const bool fa = language == QLatin1String("fa");
        clock_.setNow(clock_.now() + std::chrono::minutes(5));  // the second language's states are newer
        addModule({QStringLiteral("G1"), fa ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse"), 20, QStringLiteral("TZ5"), 1});
        addModule({QStringLiteral("G2"), fa ? QStringLiteral("باغ") : QStringLiteral("Garden"), 7, QString(), 0});
        HomeLocationsPrefs prefs;
        prefs = prefs.upsertLocation(HomeLocation(QStringLiteral("loc-1"), fa ? QStringLiteral("حیاط") : QStringLiteral("Yard"), 0, 1, 1), 1);
        prefs = prefs.setModuleLocationIds(QStringLiteral("G1"), {QStringLiteral("loc-1")});
        prefs = prefs.setModuleLocationIds(QStringLiteral("G2"), {QStringLiteral("loc-1")});
        setPrefs(prefs.withSelectedLocation(QStringLiteral("loc-1")).normalized());
        WsListEntry found;
        found.mid = QStringLiteral("N7");
        found.firstSeen = clock_.now();
        found.lastUpdated = clock_.now();
        WsHub::I().testing_putDevice(found);
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1280}) {
                HomeView* home = open(width, 820);
                // Only G1 and G2 make sections. N7 has its own card, so the count stays at 2 in
                // both languages.
                ASSERT_TRUE(waitUntil([home] { return home->sectionIds().size() == 2; }, 10s));
                EXPECT_EQ(home->layoutDirection(), fa ? Qt::RightToLeft : Qt::LeftToRight);
                settle(150ms);
                // Persian, dark and 400 wide gives "home_fa_dark_400", so the eight pictures don't
                // overwrite each other.
                const QString name = QStringLiteral("home_%1_%2_%3").arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width);
                ASSERT_TRUE(savePicture(*window_, name, {home, home->findChild<ModuleSectionV*>()}));
            }
        }
    }
}

}  // namespace detail_home_grabs_test
