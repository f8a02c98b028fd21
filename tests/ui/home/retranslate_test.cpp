// A language chosen on a page above reaches the pages that stay underneath on the navigator's stack,
// texts built in code included: once the page above closes, each shows what the same page opened in
// the new language shows.

#include "home_world.h"
#include "picture_dir.h"
#include "shown_texts.h"

#include "services/home_module_list_service.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_settings_v.h"
#include "views/devices/devices_v.h"
#include "views/drawer/drawer_v.h"
#include "views/settings/settings_v.h"

#include <QLabel>
#include <QStackedWidget>

namespace detail_retranslate_test {

using namespace home_world;

class Retranslate : public HomeWorld {};

struct StackPage {
    const char* name;
    std::function<QWidget*()> build;
};

TEST_F(Retranslate, ThePagesUnderneathShowTheNewLanguageOnceThePageAboveCloses) {
    addModule({QStringLiteral("RT0001"), QStringLiteral("Alpha"), 20, QString(), 1});
    HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    ASSERT_EQ(HomeModules::modules().size(), 1);
    const ModuleVM module = HomeModules::modules().first();
    const QList<StackPage> pages = {
        {"side panel", [] { return new DrawerV; }},
        {"classic home", [] { return new HomeView; }},
        {"module page", [module] { return new ModuleDetailsV2(module); }},
        {"module settings hub", [module] { return new ModuleSettingsV(module); }},
        {"app settings", [] { return new SettingsV; }},
        {"device list", [] { return new DevicesV; }},
    };
    // The page in a window of its own, drawn.
    const auto shown = [](QWidget* page) {
        std::unique_ptr<QWidget> window = shownWindow(page, 1280, 720);
        settle(100ms);
        return window;
    };
    for (const char* language : {"fa", "de", "ar"}) {
        for (const StackPage& row : pages) {
            SCOPED_TRACE(std::string(row.name) + " in " + language);
            installAppLanguage(QStringLiteral("en"));
            auto* stack = new QStackedWidget;
            QWidget* below = row.build();
            stack->addWidget(below);
            std::unique_ptr<QWidget> window = shown(stack);
            const QStringList english = shownTexts(below);
            auto* above = new QLabel(QStringLiteral("above"));
            stack->addWidget(above);
            stack->setCurrentWidget(above);
            settle(20ms);
            installAppLanguage(QString::fromLatin1(language));
            settle(50ms);
            stack->removeWidget(above);
            delete above;
            stack->setCurrentWidget(below);
            settle(100ms);
            const QStringList changed = shownTexts(below);
            EXPECT_TRUE(savePicture(*window, QStringLiteral("retranslated-%1-%2").arg(QString::fromLatin1(row.name).replace(QLatin1Char(' '), QLatin1Char('-')), QString::fromLatin1(language)),
                                    {below}));
            window.reset();
            QWidget* freshPage = row.build();
            std::unique_ptr<QWidget> freshWindow = shown(freshPage);
            // A fresh page builds its rows as they come into view (the device list's empty state
            // among them): it is compared once it has drawn them.
            waitUntil([&] { return shownTexts(freshPage) == changed; }, 5s);
            const QStringList fresh = shownTexts(freshPage);
            freshWindow.reset();
            EXPECT_NE(changed, english);
            EXPECT_EQ(changed, fresh);
        }
    }
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_retranslate_test
