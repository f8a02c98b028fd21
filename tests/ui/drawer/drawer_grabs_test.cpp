// Pictures for people to look at: the drawer, the locations manager, the manual-order editor, the
// manager's module sheet and a module's location sheet, in English and Persian, light and dark, at
// 400 and 1280 wide. They are written beside the test program, in "drawer_grabs".

#include "../../integration/locations/locations_world.h"
#include "picture_dir.h"

#include "services/home_module_list_service.h"
#include "views/drawer/drawer_v.h"
#include "views/home/home_location_labels.h"
#include "views/locations/home_location_assignment.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/locations/home_locations_v.h"
#include "wids/c_scaffold.h"

#include <QDir>

namespace detail_drawer_grabs_test {

using namespace locations_world;

// Language and theme belong to the whole application, not to a widget, so the fixture has to put
// both back itself.
class DrawerGrabs : public LocationsWorld {
protected:
    // Runs before the base class takes its world down, so the next test in the same process starts
    // in English and light whatever the last loop round had set.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        LocationsWorld::TearDown();
    }
    // Lets pending layout and painting finish before the grab. A failed ASSERT here returns from
    // this helper alone, so the calling test goes on to its next picture.
    void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(80ms);
        ASSERT_TRUE(savePicture(*window, QStringLiteral("drawer_grabs/") + name, shows));
    }
};

// The data is stored once for each language; then two themes by two widths give four rounds of
// five pictures. That is 20 files for a language and 40 in all.
TEST_F(DrawerGrabs, TheDrawerAndTheLocationsScreens) {
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        const bool fa = language == QLatin1String("fa");
        installAppLanguage(language);
        // Names the user gave, in the user's language.
        HomeLocationsPrefs prefs;
        prefs.locations = {HomeLocation(QStringLiteral("loc-1"), fa ? QStringLiteral("خانه") : QStringLiteral("Home"), 0, 1, 1),
                           HomeLocation(QStringLiteral("loc-2"), fa ? QStringLiteral("دفتر") : QStringLiteral("Office"), 1, 2, 2),
                           HomeLocation(QStringLiteral("loc-3"), fa ? QStringLiteral("باغ") : QStringLiteral("Farm"), 2, 3, 3)};
        // A1 stands in two locations, B2 in one and C3 in none, so the sheets have ticked and
        // unticked rows to show.
        prefs = prefs.setModuleLocationIds(QStringLiteral("A1"), {QStringLiteral("loc-1"), QStringLiteral("loc-3")})
                    .setModuleLocationIds(QStringLiteral("B2"), {QStringLiteral("loc-1")})
                    .withSelectedLocation(QStringLiteral("loc-1"));
        // The second language adds the same three ids again, which is why time has to move between
        // the rounds.
        clock_.advance(5min);  // the states written again are newer than the stored ones
        addModule({QStringLiteral("A1"), fa ? QStringLiteral("موتورخانه") : QStringLiteral("Pump house")});
        addModule({QStringLiteral("B2"), fa ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse")});
        addModule({QStringLiteral("C3"), QString(), 20, QStringLiteral("TZ5-R")});
        setPrefs(prefs);
        // Read after the modules and the locations are stored. The editor and the module sheet
        // below both take their modules from this list, and modules.first() needs it not to be
        // empty.
        const QList<ModuleVM> modules = runTask(HomeModuleListService::calcModuleVms(), 10s);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            for (const int width : {400, 1280}) {
                // The two-argument arg() fills %1 and %2 in one go and the second call fills %3,
                // giving for example "fa_dark_1280".
                const QString suffix =
                    QStringLiteral("%1_%2_%3").arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light")).arg(width);
                // The drawer: beside the home on a wide window, slid open on a narrow one.
                HomeView* home = open(width, 820);
                if (width < 1100) home->scaffold()->openNavigationPanel();
                // Gives the sliding panel time to come to rest; the short wait in save() is meant
                // for painting, not for an animation.
                settle(400ms);
                save(window_.get(), QStringLiteral("drawer_") + suffix, {home->findChild<DrawerV*>(), home->findChild<ModuleSectionV*>()});
                // The home goes away before the next screen is shown, so the home pointer must not
                // be used after here.
                window_.reset();

                auto* manager = show(new HomeLocationsV, width, 820);
                // A grab taken while the manager still loads would show no locations.
                ASSERT_TRUE(waitUntil([manager] { return !manager->loading(); }, 10s));
                EXPECT_EQ(manager->layoutDirection(), fa ? Qt::RightToLeft : Qt::LeftToRight);
                save(host_.get(), QStringLiteral("manager_") + suffix, {manager, pageTitle(manager)});
                manager->_assignModulesToLocation(QStringLiteral("loc-1"));
                ASSERT_TRUE(waitCard<QWidget>());
                save(host_.get(), QStringLiteral("manager_sheet_") + suffix, {waitCard<QWidget>()});
                host_.reset();

                // The label comes from the same prefs that were stored, so the title carries the
                // location's name in the current language.
                auto* editor = show(new HomeLocationManualOrderV(QStringLiteral("loc-1"), homeLocationScopeLabel(prefs, QStringLiteral("loc-1")), modules),
                                    width, 820);
                save(host_.get(), QStringLiteral("manual_order_") + suffix, {editor, pageTitle(editor)});
                // Detached because the sheet stays open while it is pictured; waiting for it to
                // end here would block the loop.
                detach(HomeLocationAssignment::show(nullptr, modules.first()), "grab");
                ASSERT_TRUE(waitCard<QWidget>());
                save(host_.get(), QStringLiteral("module_sheet_") + suffix, {waitCard<QWidget>()});
                // waitCard<QWidget>() accepts a card of any type, so the host is dropped with its
                // open sheet before the next round looks for one.
                host_.reset();
            }
        }
    }
}

}  // namespace detail_drawer_grabs_test
