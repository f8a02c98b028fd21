// Pictures of the three LoRa screens (a running test, a change under way), light and dark, in
// English and Persian, written beside the test program.

#include "lora_world.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/lora/lora_link_v.h"
#include "views/lora/lora_range_v.h"
#include "views/lora/lora_v.h"

#include <QCoreApplication>
#include <QDir>

namespace detail_lora_grabs_test {

using namespace lora_world;

TEST_F(LoRaWorld, GrabsOfTheThreeScreens) {
    const ModuleVM vm = addBase();
    fake_->lora().test = parseJson(R"({"id":5,"ln":1,"st":"running","on":1,"du":60000,"el":15000,"rx":14,"tm":1,"rs":-96,"sn":4})");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/lora_grabs");
    QDir().mkpath(folder);
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        const bool fa = QLatin1String(language) == QLatin1String("fa");
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = QStringLiteral("_%1_%2.png").arg(QString::fromLatin1(language), mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            {
                PageHost host(420, 640);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new LoRaV(vm, 60s, false));
                ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && screen->range().has_value(); }));
                flushRedraw();
                EXPECT_TRUE(host.grab().save(folder + QStringLiteral("/overview") + suffix));
            }
            {
                PageHost host(420, 720);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
                ASSERT_TRUE(waitUntil([&] { return screen->test().has_value(); }));
                flushRedraw();
                EXPECT_TRUE(host.grab().save(folder + QStringLiteral("/link_test") + suffix));
            }
            {
                PageHost host(420, 800);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                host.hold(new LoRaRangeV(vm, *LoRaRangeM::fromConfigParams(parseJson(R"({"rg":{"p":1,"c":1,"st":1}})")), 5s));
                flushRedraw();
                EXPECT_TRUE(host.grab().save(folder + QStringLiteral("/range") + suffix));
            }
        }
    }
    AppTheme::apply(ThemeMode::light);
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_lora_grabs_test
