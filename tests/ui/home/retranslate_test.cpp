// A language chosen on a page above reaches the pages that stay underneath on the navigator's stack,
// texts built in code included: once the page above closes, each shows what the same page opened in
// the new language shows. The pages that translate in place keep every control they had (a focused
// control and a press stay), also when the reading direction turns.

#include "home_world.h"
#include "picture_dir.h"
#include "shown_texts.h"

#include "services/home_module_list_service.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_settings_v.h"
#include "views/devices/devices_v.h"
#include "views/drawer/drawer_v.h"
#include "views/settings/settings_v.h"
#include "iftt/ift_if_v.h"
#include "iftt/iftt_details_v.h"
#include "platform/json.h"
#include "views/locations/home_locations_v.h"
#include "views/notification_settings/notification_settings_v2.h"
#include "views/settings/account_settings_v.h"

#include "theme/app_theme.h"
#include "wids/key_activation.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>

namespace detail_retranslate_test {

using namespace home_world;

class Retranslate : public HomeWorld {};

struct StackPage {
    const char* name;
    std::function<QWidget*()> build;
    // Translated in place: every control the page had is still there.
    bool inPlace = false;
};

// The controls a Tab reaches below `root`.
QList<QPointer<QWidget>> controlsOf(QWidget* root) {
    QList<QPointer<QWidget>> controls;
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (widget->isVisibleTo(root) && (widget->focusPolicy() & Qt::TabFocus)) controls.append(widget);
    return controls;
}

TEST_F(Retranslate, ThePagesUnderneathShowTheNewLanguageOnceThePageAboveCloses) {
    addModule({QStringLiteral("RT0001"), QStringLiteral("Alpha"), 20, QString(), 1});
    HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
    ASSERT_EQ(HomeModules::modules().size(), 1);
    const ModuleVM module = HomeModules::modules().first();
    // A rule with two groups (an output and the internet; a time range) and two actions on the output.
    const IFTTM rule = IFTTM::fromMap(parseJson(
        R"({"i":1,"n":"Night","e":1,"ifs":[[{"t":2,"i":0,"v":1},{"t":40,"v":1}],[{"t":50,"st":3600,"et":7200,"dw":127}]],)"
        R"("thens":[{"t":1,"i":0,"s":1},{"t":1,"i":0,"s":0}]})"));
    const QList<StackPage> pages = {
        {"side panel", [] { return new DrawerV; }},
        {"classic home", [] { return new HomeView; }},
        {"module page", [module] { return new ModuleDetailsV2(module); }, true},
        {"module settings hub", [module] { return new ModuleSettingsV(module); }},
        {"app settings", [] { return new SettingsV; }, true},
        {"device list", [] { return new DevicesV; }},
        {"locations", [] { return new HomeLocationsV; }, true},
        {"account settings", [] { return new AccountSettingsV; }, true},
        {"notification settings", [module] { return new NotificationSettingsV2(module); }, true},
        {"rule details", [rule, module] { return new IFTTDetailsV(rule, module, QStringLiteral("retranslate")); }, true},
        {"condition editor", [rule, module] { return new IFT_ifV(rule.ifs.first(), module, QStringLiteral("retranslate")); }, true},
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
            const QList<QPointer<QWidget>> controls = controlsOf(below);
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
            if (row.inPlace) {
                EXPECT_FALSE(controls.isEmpty());
                EXPECT_EQ(controls, controlsOf(below)) << "a control was made anew";
            }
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

// The classic home, its redesigned sections and the dashboard switch language (the same direction and
// the other one) and theme on the controls they have: none is built again, and the control the
// keyboard focused keeps the focus and its ring.
TEST_F(Retranslate, TheHomesKeepTheirControlsAndTheFocusThroughLanguageAndThemeSwitches) {
    addModule({QStringLiteral("RT0002"), QStringLiteral("Alpha"), 20, QString(), 1});
    addModule({QStringLiteral("RT0003"), QStringLiteral("Bravo"), 20, QString(), 0});
    FocusRing::installWatcher();
    const struct {
        const char* name;
        Json appState;
    } homes[] = {
        {"classic", Json::object({{"home_ui_mode", "classic"}})},
        {"classic, redesigned sections", Json::object({{"home_ui_mode", "classic"}, {"module_section_redesign", true}})},
        {"dashboard", Json::object({{"home_ui_mode", "dashboardPreview"}})},
    };
    for (const auto& home : homes) {
        SCOPED_TRACE(home.name);
        setAppState(home.appState);
        HomeView* page = open(1280, 800);
        settle(100ms);
        QWidget* root = page->dashboard() ? page->dashboard() : static_cast<QWidget*>(page->body());
        const QList<QPointer<QWidget>> controls = controlsOf(root);
        ASSERT_GE(controls.size(), 2);
        QStringList names;
        for (const QPointer<QWidget>& c : controls)
            names.append(QString::fromLatin1(c->metaObject()->className()) + QLatin1Char(' ') + c->objectName() + QLatin1Char(' ') +
                         (c->parentWidget() ? QString::fromLatin1(c->parentWidget()->metaObject()->className()) : QString()));
        // The keyboard's focus on the last control of the body that can take it.
        // A control that takes the focus now (an unreachable module's controls lie under its veil).
        QWidget* control = nullptr;
        for (const QPointer<QWidget>& c : controls)
            if (c && c->isEnabled()) control = c;
        ASSERT_TRUE(control);
        control->setFocus(Qt::ShortcutFocusReason);
        QWidget* focused = QApplication::focusWidget();  // the control, or the part it hands its focus to
        ASSERT_TRUE(focused && root->isAncestorOf(focused));
        ASSERT_TRUE(FocusRing::on(focused));
        const QList<std::pair<const char*, std::function<void()>>> switches = {
            {"German", [] { installAppLanguage(QStringLiteral("de")); }},
            {"Persian", [] { installAppLanguage(QStringLiteral("fa")); }},
            {"Arabic", [] { installAppLanguage(QStringLiteral("ar")); }},
            {"dark", [] { AppTheme::apply(ThemeMode::dark); }},
            {"English", [] { installAppLanguage(QStringLiteral("en")); }},
            {"light", [] { AppTheme::apply(ThemeMode::light); }},
        };
        for (const auto& [step, apply] : switches) {
            SCOPED_TRACE(step);
            apply();
            settle(50ms);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (qsizetype i = 0; i < controls.size(); ++i) EXPECT_TRUE(controls.at(i)) << "a control was built again: " << names.at(i).toStdString();
            EXPECT_EQ(controlsOf(root), controls);
            EXPECT_EQ(QApplication::focusWidget(), focused);
            EXPECT_TRUE(FocusRing::on(focused));
        }
        window_.reset();
        settle(50ms);
    }
}

}  // namespace detail_retranslate_test
