// Pictures for people to look at: the recommended banner over the home page, the persistent card over
// its barrier and the required page, in English and Persian, light and dark. They are written beside
// the test program, in "app_update_grabs".

#include "picture_dir.h"
#include "update_gate_world.h"

#include "l10n/app_localizations.h"

#include <QDir>

namespace detail_app_update_grabs_test {

using namespace update_gate_world;

class UpdateGateGrabs : public UpdateGateWorld {
protected:
    void save(const QString& name, const QList<const QWidget*>& shows) {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        ASSERT_TRUE(savePicture(*window_, QStringLiteral("app_update_grabs/") + name, shows));
    }
};

TEST_F(UpdateGateGrabs, TheThreeSurfaces) {
    // The cloud writes the message in the language the check named.
    const auto message = [](const QString& language, const char* english, const char* persian) {
        return Json::object({{"title", language == QLatin1String("fa") ? persian : english},
                             {"body", language == QLatin1String("fa") ? "نسخهٔ ۵ زمان‌بندی‌ها را سریع‌تر می‌کند."
                                                                      : "Version 5 makes schedules faster."}});
    };
    rest().setUpdateDecision(decision("none", 1));
    openShell(900, 640);
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fa")}) {
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = language + (mode == ThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
            // Each decision and the surface that shows it.
            for (const auto& [name, surface] : {std::pair{"recommended", "update-banner"}, std::pair{"persistent", "update-persistent"},
                                                std::pair{"required", "update-required"}}) {
                Json reply = decision(name, 3);
                reply["message"] = message(language, "IVRA 5.0 is ready", "IVRA ۵٫۰ آماده است");
                if (QLatin1String(name) == QLatin1String("persistent")) reply["enforcementStartsAt"] = "2026-03-05T12:00:00Z";
                refreshWith(reply);
                save(QStringLiteral("update_%1_%2").arg(QLatin1String(name), suffix),
                     {shown(QString::fromLatin1(surface)), shown(QStringLiteral("update-now"))});
            }
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_app_update_grabs_test
