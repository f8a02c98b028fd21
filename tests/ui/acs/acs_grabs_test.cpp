// Pictures for people to look at: the controller list and the editor at 400 and 1280 px, in English
// and Persian.

#include "acs_ui_support.h"
#include "picture_dir.h"
#include "page_host.h"
#include "wait_until.h"

#include "acs/ac_edit_v.h"
#include "acs/acs_v.h"
#include "fake_clock.h"
#include "l10n/app_localizations.h"
#include "services/home_modules.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_acs_grabs_test {

using namespace acs_ui_support;
using namespace std::chrono_literals;

// Builds the list and the editor from one made-up module and saves a picture of each for both
// languages and both widths, eight in all. The language is installed and the modules are set
// before a screen is created, and each screen gets its own PageHost, which ends with its block
// before the next one starts. Language and module list outlive a test, so TearDown puts them back.
class AcsGrabs : public testing::Test {
protected:
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        // Gives layout and painting 50 ms of real time in the event loop before the picture is
        // taken; the fake clock does not shorten this.
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    ScopedClock installed_{clock_};
};

TEST_F(AcsGrabs, ListAndEditorInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        ModuleVM vm = acsModule("4.105+522", persian);
        AutomaticControlM heat;
        heat.i = 1;
        heat.name = persian ? QStringLiteral("گرمایش شب") : QStringLiteral("Night heating");
        heat.enabled = 1;
        heat.type = AC_t::BANG_BANG();
        heat.i1 = 2;
        heat.i2 = 0;
        heat.oid = 0;
        heat.output_inverted = 1;
        heat.setThresholds(20, 24);
        heat.stable_time_s = 45;
        heat.failsafe = 0;
        heat.max_on_min = 90;
        // Left without a name, a sensor and an enabled flag, so the list also shows an incomplete
        // controller beside the full one.
        AutomaticControlM fan;
        fan.i = 2;
        fan.type = AC_t::BANG_BANG();
        fan.oid = 1;
        fan.output_inverted = 0;
        fan.setThresholds(27.5, 30);
        fan.stable_time_s = 1;
        fan.failsafe = 1;
        // Has to come before setModules() and the screens, which are handed this `vm` with both
        // controllers in it.
        vm.acs = QList<AutomaticControlM>{heat, fan};
        HomeModules::setModules({vm});
        for (int width : {400, 1280}) {
            {
                PageHost host(width, 760);
                host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new ACsV(vm));
                save(&host, QStringLiteral("acs-list-%1-%2").arg(width).arg(language), {screen, pageTitle(screen)});
            }
            {
                PageHost host(width, 1100);
                host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
                auto* screen = host.hold(new ACEditV(heat, vm));
                save(&host, QStringLiteral("acs-editor-%1-%2").arg(width).arg(language), {screen, pageTitle(screen)});
            }
        }
    }
}

}  // namespace detail_acs_grabs_test
