// Pictures for people to look at: the general settings of a current module and of a legacy level
// sensor, and the output editor and the input editor at 480 and 1280 px, in English and Persian, under
// the app's style sheet.

#include "picture_dir.h"
#include "page_host.h"
#include "wait_until.h"

#include "fake_clock.h"
#include "l10n/app_localizations.h"
#include "platform/registry.h"
#include "theme/app_theme.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_module_settings_grabs_test {

using namespace std::chrono_literals;

// Builds settings pages from hand-made model values and saves each as a picture, first in English
// and then in Persian. For each language the test installs the language and the light theme,
// builds a page inside a PageHost of fixed size, turns the host to the language's direction and
// hands the host to save, which settles before taking the picture. Each page lives in its own
// block, so its host is gone before the next one is built. The editors get refuse as their save
// callback, a coroutine that ends at once with false.
Task<bool> refuse() { co_return false; }

class ModuleSettingsGrabs : public testing::Test {
protected:
    // The language loop ends on Persian, and the app language outlives the fixture, so English is
    // put back for the tests that run after this one in the same process.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        Registry::reset();
    }
    // ASSERT_TRUE returns from this helper only: a picture that fails marks the test as failed,
    // but the caller goes on to the next page.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    // Must stay declared after clock_: members are built in order and destroyed in reverse, so the
    // clock exists for as long as it is installed.
    ScopedClock installed_{clock_};
};

TEST_F(ModuleSettingsGrabs, FormsInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        AppTheme::apply(ThemeMode::light);  // the app's style sheet, as a user sees the fields
        const Qt::LayoutDirection direction = persian ? Qt::RightToLeft : Qt::LeftToRight;
        const auto out = [](qint64 id, const QString& name) {
            ModuleDOut o;
            o.id = id;
            o.name = name;
            return o;
        };
        // Built inside the language loop because the names depend on the language. The legacy page
        // and the input editor share this list.
        const QList<ModuleDOut> outputs = {out(0, persian ? QStringLiteral("پمپ آب") : QStringLiteral("Water pump")),
                                           out(1, persian ? QStringLiteral("چراغ حیاط") : QStringLiteral("Yard light"))};
        {
            ModuleVM vm;
            vm.mid = QStringLiteral("G-7");
            vm.schema = 1;
            vm.type = ModuleType::TZ5;
            vm.v = QStringLiteral("4.105+600");
            ConfigM config;
            // Copied from the model so that both arguments of the page describe the same module.
            config.mid = vm.mid;
            config.nodeName = persian ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse");
            PageHost host(720, 520);
            host.setLayoutDirection(direction);
            auto* screen = host.hold(new DeviceSettingsV(config, vm));
            save(&host, QStringLiteral("general-settings-current-%1").arg(language), {screen, pageTitle(screen)});
        }
        {
            ModuleVM vm;
            vm.mid = QStringLiteral("Q-2");
            vm.schema = 0;
            vm.type = ModuleType::QELVO;
            vm.tmpr = 24;
            vm.douts = outputs;
            ConfigM config;
            config.mid = vm.mid;
            config.type = ModuleType::QELVO;
            config.nodeName = persian ? QStringLiteral("مخزن") : QStringLiteral("Tank");
            config.qelvo_type = QELvoType::CYL_VER;
            config.qelvo_min = 20;
            config.qelvo_max = 180;
            config.qelvo_vol = 2000;
            RelayM fill;
            fill.ac = AutoCont_t::WLM;
            fill.thr = 120;
            fill.hys = 10;
            fill.d = 5;
            RelayM fan;
            fan.ac = AutoCont_t::TEMP;
            fan.thr = 25.5;
            fan.hys = 1;
            config.relays = QList<RelayM>{fill, fan};
            // Set by hand to the number of entries in relays; nothing here derives one from the
            // other, so adding a relay means changing both.
            config.relayCount = 2;
            PageHost host(720, 1600);
            host.setLayoutDirection(direction);
            auto* screen = host.hold(new DeviceSettingsV(config, vm));
            save(&host, QStringLiteral("general-settings-legacy-level-%1").arg(language), {screen, pageTitle(screen)});
        }
        // The editors at phone and desktop width.
        for (const int width : {480, 1280}) {
            {
                DoutM1 pump;
                pump.i = 0;
                pump.n = outputs[0].name;
                pump.ss = 3;
                pump.inv = 1;
                PageHost host(width, 560);
                host.setLayoutDirection(direction);
                // The lambda drops the edited output and returns the task of refuse. Nothing in
                // this test saves, so it only fills the parameter.
                auto* screen = host.hold(new ModuleDoutsEV(pump, [](DoutM1) { return refuse(); }));
                save(&host, QStringLiteral("output-editor-%1-%2").arg(language).arg(width), {screen, pageTitle(screen)});
            }
            {
                DinM1 door;
                door.i = 1;
                door.n = persian ? QStringLiteral("در ورودی") : QStringLiteral("Front door");
                door.t = ISwitchType::TOGGLE;
                door.it = 15;
                PageHost host(width, 820);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new ModuleDinsEV(door, outputs, [](DinM1) { return refuse(); }));
                // The language fills %1 and the width %2, as in input-editor-fa-480. Two editors,
                // two languages and two widths thus give eight distinct names.
                save(&host, QStringLiteral("input-editor-%1-%2").arg(language).arg(width), {screen, pageTitle(screen)});
            }
        }
    }
}

}  // namespace detail_module_settings_grabs_test
