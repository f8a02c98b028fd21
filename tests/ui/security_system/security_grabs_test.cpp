// Pictures for people to look at: the zones and keyfobs list and its empty state with the banners,
// the editor for a sensor and a remote, both sheets, the settings and the arm control with its siren
// banner, in light and dark, English and Persian.

#include "security_ui_support.h"
#include "picture_dir.h"
#include "page_host.h"
#include "wait_until.h"

#include "fake_clock.h"
#include "l10n/app_localizations.h"
#include "services/home_modules.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "views/security_system/rf_sensor_card.h"
#include "views/security_system/rf_sensor_edit_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/security_entry_sheets.h"
#include "views/security_system/ss_settings_v.h"
#include "views/security_system/wss_on_off.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QVBoxLayout>

namespace detail_security_grabs_test {

using namespace security_ui_support;
using namespace std::chrono_literals;

// Keeps the clock, the cleanup and the picture saving in one place, so the test body only builds
// screens and names their files.
class SecurityGrabs : public testing::Test {
protected:
    // The test's loops end in dark and Persian with a module still published. These are global, so
    // they are put back for whatever test runs next.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        HomeModules::setModules({});
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        // Gives the widgets time to be laid out and painted before they are captured.
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    // Refers to clock_ and must stay below it, so that the clock is built first and destroyed
    // last.
    ScopedClock installed_{clock_};
};

// Draws the same set of screens four times, once for each pairing of theme and language. Each host
// lives in its own block and is gone before the next screen is built.
TEST_F(SecurityGrabs, EveryScreenSheetAndTheEditor) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
        AppTheme::apply(mode);
        const QString look = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const char* code : {"en", "fa"}) {
            const QString language = QString::fromLatin1(code);
            const bool persian = language == QLatin1String("fa");
            installAppLanguage(language);
            const Qt::LayoutDirection direction = persian ? Qt::RightToLeft : Qt::LeftToRight;
            // Joins look and language, as in "dark-fa", so that the four rounds do not overwrite
            // each other's pictures.
            const QString suffix = look + QLatin1Char('-') + language;
            ModuleVM vm = securityModule("4.105+500", true, persian);
            HomeModules::setModules({vm});
            {
                PageHost host(420, 900);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new RFSensorsV(vm));
                save(&host, QStringLiteral("security-entries-") + suffix, {screen, pageTitle(screen)});
            }
            {
                // Works on a copy, because the screens further down still need the entries in
                // `vm`.
                ModuleVM empty = vm;
                empty.sssensors = QList<SSSensor>();
                // The home list must agree with the module given to the screen, so the empty copy
                // is published for this picture and `vm` is put back at the end of the block.
                HomeModules::setModules({empty});
                PageHost host(420, 760);
                host.setLayoutDirection(direction);
                auto* column = new QWidget;
                auto* rows = new QVBoxLayout(column);
                // The banners are drawn in this column directly, with actions that do nothing, so
                // no real waiting code or connection error is needed.
                rows->addWidget(new RFCodeWaitingBanner([] {}));
                rows->addWidget(new RFConnectionErrorBanner([] {}));
                // The stretch of 1 gives the list all the spare height and leaves the banners at
                // their natural size above it.
                rows->addWidget(new RFSensorsV(empty), 1);
                host.hold(column);
                save(&host, QStringLiteral("security-entries-empty-") + suffix,
                     {column->findChild<RFCodeWaitingBanner*>(), column->findChild<RFConnectionErrorBanner*>(), column->findChild<RFSensorsV*>()});
                HomeModules::setModules({vm});
            }
            for (int kind : {1, 10}) {
                PageHost host(420, 1100);
                host.setLayoutDirection(direction);
                // Kind 1 opens entry 0 and kind 10 opens entry 2, so the module from
                // securityModule must have its list set with at least three entries, in that
                // order. `at` does not accept an index past the end.
                auto* screen = host.hold(new RFSensorEditV(vm.sssensors->at(kind == 1 ? 0 : 2), vm, {}));
                save(&host, QStringLiteral("security-editor-%1-").arg(kind == 1 ? QStringLiteral("sensor") : QStringLiteral("remote")) + suffix, {screen, pageTitle(screen)});
            }
            {
                PageHost host(420, 560);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new SensorTypeDialog);
                save(&host, QStringLiteral("security-sheet-kind-") + suffix, {screen});
            }
            {
                PageHost host(420, 480);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new SelectWiredInputDialog(vm));
                save(&host, QStringLiteral("security-sheet-input-") + suffix, {screen});
            }
            {
                PageHost host(420, 560);
                host.setLayoutDirection(direction);
                // Only the module's id and its `ssc` are copied over; the rest of the config keeps
                // its defaults, and the picture shows the screen in that state.
                ConfigM config;
                config.mid = vm.mid;
                config.ssc = vm.ssc;
                auto* screen = host.hold(new SSSettingsV(config, vm));
                save(&host, QStringLiteral("security-settings-") + suffix, {screen, pageTitle(screen)});
            }
            {
                PageHost host(420, 200);
                host.setLayoutDirection(direction);
                // The host is only 200 high because this is a single control and not a page, which
                // is also why no page title is asked for.
                auto* screen = host.hold(new WSS_ON_OFF(vm));
                save(&host, QStringLiteral("security-arm-") + suffix, {screen});
            }
        }
    }
}

}  // namespace detail_security_grabs_test
