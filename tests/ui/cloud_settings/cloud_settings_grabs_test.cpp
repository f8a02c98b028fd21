// Pictures for people to look at: the internet connection screen with its status line in several
// states and its danger zone open, and the demo and offline mode dialogs, in English and Persian,
// light and dark.

#include "cloud_settings_world.h"
#include "picture_dir.h"

#include "theme/app_theme.h"
#include "views/special_mode_actions.h"

#include <QToolButton>

namespace detail_cloud_settings_grabs_test {

using namespace cloud_settings_world;

// Walks every combination of language and theme, giving 12 screen pictures (3 states x 2 languages
// x 2 themes) and 8 dialog pictures.
class CloudSettingsGrabs : public CloudSettingsWorld {
protected:
    // Language and theme are set for the whole application and the loops end on Persian and dark,
    // so both go back here, also when an assertion stops the test early.
    void TearDown() override {
        AppTheme::apply(ThemeMode::light);
        installAppLanguage(QStringLiteral("en"));
        CloudSettingsWorld::TearDown();
    }
    // An ASSERT in a helper returns from the helper alone: a failed picture is reported, but the
    // test goes on to the next one.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        QApplication::processEvents();
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

TEST_F(CloudSettingsGrabs, TheScreenAndBothDialogsInEnglishAndPersianLightAndDark) {
    struct State {
        const char* name;
        Json reply;
    };
    const State states[] = {{"owned", statusReply("owned_by_you")},
                            {"unclaimed", statusReply("unclaimed")},
                            {"support", statusReply("not_registered")}};
    storeModule();
    for (const char* language : {"en", "fa"}) {
        for (ThemeMode theme : {ThemeMode::light, ThemeMode::dark}) {
            // Language and theme end each name, as in "cloud-settings-owned-fa-dark", so no
            // picture overwrites another.
            const QString suffix = QStringLiteral("%1-%2").arg(QLatin1String(language),
                                                                theme == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            installAppLanguage(QString::fromLatin1(language));
            AppTheme::apply(theme);
            for (const State& s : states) {
                statusReplies = {s.reply};
                openScreen();
                ASSERT_TRUE(settled());
                // Only the "support" pictures have the danger zone open.
                if (QLatin1String(s.name) == QLatin1String("support")) screen_->dangerZoneHeader()->click();
                save(host_.get(), QStringLiteral("cloud-settings-%1-%2").arg(QLatin1String(s.name), suffix), {screen_, pageTitle(screen_)});
                closeScreen();
            }
            for (bool demo : {true, false}) {
                openSpecialModeDialog(demo);
                ASSERT_TRUE(settle([&] { return host_->dialog<SpecialModeDialog>() != nullptr; }));
                save(host_.get(), QStringLiteral("special-mode-%1-%2").arg(demo ? QStringLiteral("demo") : QStringLiteral("offline"), suffix),
                     {host_->dialog<SpecialModeDialog>()});
                // The next pass waits for any SpecialModeDialog, so this one must be gone first,
                // or the offline picture could show the demo dialog.
                ModalFrame::dismissTop(host_.get());
                ASSERT_TRUE(settle([&] { return host_->dialog<SpecialModeDialog>() == nullptr; }));
            }
        }
    }
}

}  // namespace detail_cloud_settings_grabs_test
