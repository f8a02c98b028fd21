// Pictures of the three LoRa screens (a running test, a change under way), light and dark, in
// English and Persian, written beside the test program. Each picture is checked for what it is meant
// to show: the link test's, for the link, the running test's progress, both signals, the answers, the
// verdict and the Stop button, all drawn.

#include "lora_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/lora/lora_link_v.h"
#include "views/lora/lora_range_v.h"
#include "views/lora/lora_v.h"


namespace detail_lora_grabs_test {

using namespace lora_world;

TEST_F(LoRaWorld, GrabsOfTheThreeScreens) {
    const ModuleVM vm = addBase();
    fake_->lora().test = parseJson(R"({"id":5,"ln":1,"st":"running","on":1,"du":60000,"el":15000,"rx":14,"tm":1,"rs":-96,"sn":4})");
    for (const char* language : {"en", "fa"}) {
        installAppLanguage(QString::fromLatin1(language));
        const bool fa = QLatin1String(language) == QLatin1String("fa");
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = QStringLiteral("_%1_%2").arg(QString::fromLatin1(language), mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            {
                PageHost host(420, 640);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new LoRaV(vm, 60s, false));
                ASSERT_TRUE(waitUntil([&] { return screen->diagnostics().has_value() && screen->range().has_value(); }));
                flushRedraw();
                EXPECT_TRUE(savePicture(host, QStringLiteral("lora_grabs/overview") + suffix,
                                        {pageTitle(screen), shown<QWidget>(screen, QStringLiteral("lora-range-row")),
                                         shown<QWidget>(screen, QStringLiteral("lora-link-1"))}));
            }
            {
                PageHost host(420, 720);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new LoRaLinkV(vm, 1, 2s, 5s));
                // The running test as the picture must show it: the reading, then the rows drawn from it.
                const QStringList parts = {QStringLiteral("lora-link-1"),        QStringLiteral("lora-test-state"),
                                           QStringLiteral("lora-test-progress"), QStringLiteral("lora-signal-here"),
                                           QStringLiteral("lora-signal-remote"), QStringLiteral("lora-test-answered"),
                                           QStringLiteral("lora-test-verdict"),  QStringLiteral("lora-test-stop")};
                const auto shownParts = [&] {
                    QList<const QWidget*> found = {pageTitle(screen)};
                    for (const QString& name : parts) found.append(shown<QWidget>(screen, name));
                    return found;
                };
                ASSERT_TRUE(waitUntil([&] { return screen->test().has_value() && !shownParts().contains(nullptr); }));
                flushRedraw();
                EXPECT_TRUE(savePicture(host, QStringLiteral("lora_grabs/link_test") + suffix, shownParts()));
            }
            {
                PageHost host(420, 800);
                host.setLayoutDirection(fa ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new LoRaRangeV(vm, *LoRaRangeM::fromConfigParams(parseJson(R"({"rg":{"p":1,"c":1,"st":1}})")), 5s));
                flushRedraw();
                EXPECT_TRUE(savePicture(host, QStringLiteral("lora_grabs/range") + suffix,
                                        {pageTitle(screen), shown<QWidget>(screen, QStringLiteral("lora-range-current")),
                                         shown<QWidget>(screen, QStringLiteral("lora-range-state")),
                                         shown<QWidget>(screen, QStringLiteral("lora-range-apply"))}));
            }
        }
    }
    AppTheme::apply(ThemeMode::light);
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_lora_grabs_test
