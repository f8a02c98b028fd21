// A change of language on the screens of the demo walk that draw their rows in code and took a new
// language by building them again: the drawer under the classic home, device info, the scene editor
// and list, the group editor, the controller editor, the schedule's output step, the settings hub,
// the manual order and the support hub. Each is opened in English as the walk opens it, a control is
// focused and the language switched to German (same direction) and to Persian (the other one): the
// screen keeps every control it had and the focus, and shows what the same screen opened in that
// language shows. The live sweep checks that the controls stay; this checks that the texts change.

#include "screen_openers.h"
#include "shown_texts.h"

#include "control_sweep.h"
#include "theme/theme_controller.h"
#include "views/home/home_view.h"

#include <QApplication>

namespace detail_retranslate_demo_test {

using namespace screen_openers;
using namespace std::chrono_literals;

class RetranslateDemo : public WalkWorld {
protected:
    void setLanguage(const QString& language) {
        runTask(Registry::find<ThemeController>().setLocale(language), 10s);
        settle(50ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The screen opened as the walk opens it, in a shell of its own (the language chosen already, so no
    // language page comes first); null when it was not reached.
    QWidget* open(const Opener& opener) {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app_ = new MyApp;
        window_ = shownWindow(app_, 1280, 800);
        control_sweep::activate(window_.get());
        settle(300ms);  // the home lays out the shown module's controls the openers start from
        opener.open(module_, app_);
        waitUntil([&] { return topScreenName(app_) == opener.screen; }, 2s);
        settle(100ms);
        return topScreenName(app_) == opener.screen ? topScreen(app_) : nullptr;
    }

    // What a screen shows: its labels and buttons, its choices and its tooltips (the classic home: its
    // drawer only, whose rows are the ones this checks), each text once (rows a redraw let go of stay
    // until their deletion comes round).
    static QStringList screenTexts(QWidget* screen) {
        QWidget* root = screen;
        if (auto* drawer = screen->findChild<QWidget*>(QStringLiteral("homeDrawer"))) root = drawer;
        QStringList texts = shownTextsAndChoices(root, [](QWidget* widget, QStringList& texts) {
            if (!widget->toolTip().isEmpty()) texts << widget->toolTip();
        });
        texts.removeDuplicates();
        return texts;
    }

    // The controls a Tab reaches on the screen.
    static QList<QPointer<QWidget>> tabStops(QWidget* screen) {
        QList<QPointer<QWidget>> controls;
        for (QWidget* widget : screen->findChildren<QWidget*>())
            if (widget->isVisibleTo(screen) && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus)) controls.append(widget);
        return controls;
    }

    // The hub's reset ends the LAN scan the workspace started, whose multicast lookups wait on this
    // world's clock.
    void TearDown() override {
        window_.reset();
        runTask(WsHub::I().reset(), 10s);
        settle(200ms);
        WalkWorld::TearDown();
    }

    ModuleVM module_;
    MyApp* app_ = nullptr;
    std::unique_ptr<QWidget> window_;
};

TEST_F(RetranslateDemo, TheScreensKeepTheirControlsAndShowTheNewLanguage) {
    module_ = signInForWalk();
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    const QStringList screens = {ScreenRoutes::kHomeView,         ModuleRoutes::kModuleInfoV,   ModuleRoutes::kSceneEditV,
                                 ModuleRoutes::kScenesV,          ModuleRoutes::kGroupEditV,    AcsRoutes::kACEditV,
                                 SchedOutputEditV::kName,         ModuleRoutes::kModuleSettingsV, ScreenRoutes::kHomeLocationManualOrderV,
                                 ScreenRoutes::kSupportHubV};
    const QList<Opener> all = openers();
    for (const QString& name : screens) {
        const auto found = std::find_if(all.cbegin(), all.cend(), [&](const Opener& o) { return o.screen == name; });
        ASSERT_NE(found, all.cend()) << name.toStdString();
        const Opener opener = *found;
        for (const char* language : {"de", "fa"}) {
            SCOPED_TRACE(name.toStdString() + " in " + language);
            setLanguage(QStringLiteral("en"));
            QWidget* screen = open(opener);
            ASSERT_TRUE(screen) << "not reached";
            const QPointer<QWidget> held = screen;
            const QStringList english = screenTexts(screen);
            const QList<QPointer<QWidget>> controls = tabStops(screen);
            ASSERT_FALSE(controls.isEmpty());
            // The keyboard's focus on the last control that takes it (a row of the list, the drawer's last row).
            control_sweep::activate(window_.get());
            QWidget* focused = nullptr;
            for (qsizetype i = controls.size() - 1; i >= 0 && !focused; --i) {
                controls[i]->setFocus(Qt::TabFocusReason);
                if (controls[i]->hasFocus()) focused = controls[i];
            }
            ASSERT_TRUE(focused) << "no control takes the focus";

            setLanguage(QString::fromLatin1(language));
            ASSERT_TRUE(held) << "the screen was replaced";
            for (const QPointer<QWidget>& control : controls) EXPECT_TRUE(control) << "a control was built again";
            EXPECT_EQ(tabStops(screen), controls);
            EXPECT_EQ(QApplication::focusWidget(), focused);
            const QStringList switched = screenTexts(screen);
            EXPECT_NE(switched, english) << "nothing took the new language";
            if (opener.close) opener.close(app_);

            // The same screen opened in the new language shows the same texts.
            QWidget* fresh = open(opener);
            ASSERT_TRUE(fresh) << "not reached in the new language";
            waitUntil([&] { return screenTexts(fresh) == switched; }, 2s);
            EXPECT_EQ(screenTexts(fresh), switched);
            if (opener.close) opener.close(app_);
        }
    }
    setLanguage(QStringLiteral("en"));
}

}  // namespace detail_retranslate_demo_test
