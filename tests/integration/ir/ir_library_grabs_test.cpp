// Pictures for people to look at: the library's brands, a brand's models and a model's codes (one
// being tried, with a blaster to choose), light and dark, in English and Persian.

#include "ir_library_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "page_host.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/ir/ir_preset_brand_v.h"
#include "views/ir/ir_preset_catalog_v.h"
#include "views/ir/ir_preset_model_v.h"

#include <QCoreApplication>

namespace detail_ir_library_grabs_test {

using namespace ir_library_world;

// Opens each of the three library screens in a host window of fixed size and saves a picture of
// it, once for each pairing of two languages and two themes. Language and theme are set before a
// page is built, and a page that loads something is waited for before its picture is taken. The
// model page is caught in the middle of a try, which a busy module and a standing fake clock hold
// open. That try must end before its page goes away.
class IrLibraryGrabs : public IrLibraryWorld {
protected:
    // Language and theme apply to the whole application and not to one window, so they are put
    // back for the tests that run later in the same process.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        IrLibraryWorld::TearDown();
    }
    // ASSERT_TRUE returns only from this function, so a picture that fails is reported and the
    // test goes on to the next one.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(60ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

TEST_F(IrLibraryGrabs, LibraryBrandAndModel) {
    const ModuleVM vm = addModule(QStringLiteral("G2"), 90);
    // Read once and used for all four rounds: the brand page gets its models from it, and the
    // model page its first entry.
    const IrCatalogIndex index = runTask(IrCatalogService::I().index(), 10s);
    const IrCatalogModelM samsung = index.models.first();
    const QList<IrBlasterM> blasters = {{0, QStringLiteral("Built-in")}, {1, QStringLiteral("Blaster 1")}};
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            // Becomes the end of the file name, for example ir_library_fa_dark, so the four rounds
            // do not overwrite one another.
            const QString suffix = language + (mode == ThemeMode::dark ? QStringLiteral("_dark") : QStringLiteral("_light"));
            // Installing the language here does not set the direction of the host, so each host is
            // given it by hand before it takes its page.
            const Qt::LayoutDirection direction = language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight;
            {
                PageHost host(480, 760);
                host.setLayoutDirection(direction);
                auto* page = host.hold(new IrPresetCatalogV(IrPresetInputs{vm, 12, blasters}, 0));
                ASSERT_TRUE(waitUntil([&] { return page->index().has_value(); }));
                save(&host, QStringLiteral("ir_library_") + suffix, {page, pageTitle(page)});
            }
            {
                PageHost host(480, 760);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new IrPresetBrandV(IrPresetInputs{vm, 12, blasters}, IrCatalogType::ac, QStringLiteral("LG"),
                                             index.modelsOf(IrCatalogType::ac, QStringLiteral("LG")), 0));
                save(&host, QStringLiteral("ir_library_brand_") + suffix, {screen, pageTitle(screen)});
            }
            {
                // The module answers every send with busy, so the try goes into its wait on the
                // fake clock and the page keeps showing the code as being tried.
                fake_->irCodes().failWith.insert(QStringLiteral("ir.send"), 409);
                PageHost host(480, 900);
                host.setLayoutDirection(direction);
                auto* page = host.hold(new IrPresetModelV(IrPresetInputs{vm, 12, blasters}, samsung, 0));
                ASSERT_TRUE(waitUntil([&] { return page->device().has_value(); }));
                // Takes the second code, so the model file needs at least two.
                auto trying = start(page->tryCode(page->device()->codes[1]));
                ASSERT_TRUE(waitUntil([&] { return page->trying().has_value(); }));
                save(&host, QStringLiteral("ir_library_model_") + suffix, {page, pageTitle(page)});
                fake_->irCodes().failWith.clear();  // the next attempt ends the try
                // Each step is as long as the pause between two attempts, so the next send finds
                // the fault gone and the try ends. Forty steps are only the upper bound.
                for (int i = 0; i < 40 && !trying->done; ++i) {
                    clock_.advance(300ms);
                    settle(30ms);
                }
                // The host and its page are destroyed at the end of this block, and the try still
                // works on the page until it is done.
                ASSERT_TRUE(waitUntil([&] { return trying->done; }));
            }
        }
    }
}

}  // namespace detail_ir_library_grabs_test
