// ThemeController: the stored theme mode and language, read back, normalised and applied.

#include "l10n/app_localizations.h"
#include "platform/errors.h"
#include "platform/preference_store.h"
#include "run_task.h"
#include "test_world.h"
#include "theme/theme_controller.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

#include <nlohmann/json.hpp>

namespace detail_theme_controller_test {

using namespace std::chrono_literals;

// Runs ThemeController against a real preference store on disk and checks both what it reports and
// what it changes for the whole application. The controller is given the store's default
// container, and onInit() then loads the stored mode and language. Later changes go through tasks
// that runTask drives, each with a one-second limit. The language reaches past the controller into
// l10n(), the layout direction and the default QLocale, so the fixture puts English back after
// each test.
class ThemeControllerTest : public testing::Test {
protected:
    void TearDown() override { installAppLanguage(QStringLiteral("en")); }

    // Opens the default container anew on each call. The tests rely on a value written through one
    // call being readable through the next.
    PreferenceContainer& defaults() { return *runTask(store_.open(PreferenceStore::kDefault), 1s); }

    PreferenceStore store_{testFolder() + QStringLiteral("/prefs")};
};

// Normalising ignores surrounding spaces, letter case and the region after "-" or "_": " EN_us "
// gives "en". Unsupported or empty text, a number and null all give no value instead of throwing
// or falling back to English.
TEST(NormalizeAccountLocale, GivesOneOfFourOrNone) {
    EXPECT_EQ(normalizeAccountLocale(Json("fa-IR")), "fa");
    EXPECT_EQ(normalizeAccountLocale(Json(" EN_us ")), "en");
    EXPECT_EQ(normalizeAccountLocale(Json("de")), "de");
    EXPECT_EQ(normalizeAccountLocale(Json("ar_SA")), "ar");
    EXPECT_EQ(normalizeAccountLocale(Json("fr")), std::nullopt);
    EXPECT_EQ(normalizeAccountLocale(Json("")), std::nullopt);
    EXPECT_EQ(normalizeAccountLocale(Json(3)), std::nullopt);
    EXPECT_EQ(normalizeAccountLocale(Json()), std::nullopt);
}

TEST_F(ThemeControllerTest, StartsFromWhatIsStored) {
    // Both values must be stored before onInit(). "Dark" differs from the accepted "dark" only in
    // its capital, and that is enough to fall back to the system mode.
    runTask(defaults().write(QStringLiteral("theme_mode"), Json("Dark")), 1s);
    runTask(defaults().write(QStringLiteral("locale"), Json("ar_SA")), 1s);
    ThemeController controller(defaults());
    controller.onInit();

    EXPECT_EQ(controller.themeMode(), ThemeMode::system);  // only the exact "dark" is dark
    EXPECT_EQ(controller.locale(), "ar");
    EXPECT_EQ(l10n().localeName(), "ar");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QLocale().language(), QLocale::Arabic);
    EXPECT_EQ(defaults().read(QStringLiteral("locale")), Json("ar_SA"));  // left as it was until a change
}

TEST_F(ThemeControllerTest, WithNothingStoredTheAppStaysInEnglish) {
    ThemeController controller(defaults());
    controller.onInit();
    EXPECT_EQ(controller.themeMode(), ThemeMode::system);
    EXPECT_EQ(controller.locale(), std::nullopt);
    EXPECT_EQ(l10n().localeName(), "en");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(ThemeControllerTest, ChangesAreStoredAndAnUnsupportedLanguageBecomesEnglish) {
    ThemeController controller(defaults());
    controller.onInit();
    // The lists are connected after onInit(), so they record only the changes made below.
    QList<ThemeMode> modes;
    QStringList locales;
    QObject::connect(&controller, &ThemeController::themeModeChanged, [&modes](ThemeMode mode) { modes.append(mode); });
    QObject::connect(&controller, &ThemeController::localeChanged, [&locales](const QString& code) { locales.append(code); });

    runTask(controller.setThemeMode(ThemeMode::dark), 1s);
    // Setting the same mode again must not signal: modes ends with a single entry.
    runTask(controller.setThemeMode(ThemeMode::dark), 1s);
    runTask(controller.setLocale(QStringLiteral("fa-IR")), 1s);
    EXPECT_EQ(defaults().read(QStringLiteral("theme_mode")), Json("dark"));
    EXPECT_EQ(defaults().read(QStringLiteral("locale")), Json("fa"));
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);

    runTask(controller.applyAccountLocale(Json("fr")), 1s);  // an unsupported account language changes nothing
    EXPECT_EQ(controller.locale(), "fa");
    runTask(controller.applyAccountLocale(Json("de_DE")), 1s);
    EXPECT_EQ(controller.locale(), "de");

    // Unlike applyAccountLocale, setLocale answers an unsupported language by switching to English
    // and storing "en".
    runTask(controller.setLocale(QStringLiteral("French")), 1s);
    EXPECT_EQ(controller.locale(), "en");
    EXPECT_EQ(defaults().read(QStringLiteral("locale")), Json("en"));
    EXPECT_EQ(l10n().localeName(), "en");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);

    EXPECT_EQ(modes, QList<ThemeMode>({ThemeMode::dark}));
    // Three entries for four calls, since the refused "fr" emits nothing.
    EXPECT_EQ(locales, QStringList({"fa", "de", "en"}));
}

TEST_F(ThemeControllerTest, AFailedWriteReachesTheCallerAfterTheValueChanged) {
    ThemeController controller(defaults());
    controller.onInit();
    // The preferences' folder is gone and a file stands in its place: nothing can be saved there.
    const QString folder = store_.folder();
    // The folder has to go first, as a file cannot be created under a name a directory still
    // holds.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The error comes out of the task, yet the new value stays in memory: a failed save does not
    // roll the controller back.
    EXPECT_THROW(runTask(controller.setThemeMode(ThemeMode::light), 1s), StorageError);
    EXPECT_EQ(controller.themeMode(), ThemeMode::light);
    EXPECT_THROW(runTask(controller.setLocale(QStringLiteral("de")), 1s), StorageError);
    EXPECT_EQ(controller.locale(), "de");
}

}  // namespace detail_theme_controller_test
