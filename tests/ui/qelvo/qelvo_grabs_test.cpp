// Pictures for people to look at: the water-level cards of the home at no level, 0, 15 and 60 %, and
// a legacy reservoir card, in English and Persian, light and dark.

#include "picture_dir.h"
#include "fake_clock.h"
#include "page_host.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "platform/animation_setting.h"
#include "theme/app_theme.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/home/components/sensor_card.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGridLayout>

namespace detail_qelvo_grabs_test {

using namespace std::chrono_literals;

// Builds one page for each pairing of two languages and two themes, with four water-level cards
// above a legacy card, and saves it as a picture, four in all. Language, theme and the animation
// setting are app-wide: the test sets them before it builds the widgets, and TearDown puts back
// English, light and animated for the tests that follow. Nothing about the look is asserted; the
// test fails only when savePicture reports failure.
class QelvoGrabs : public testing::Test {
protected:
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
        AnimationSetting::I().setEnabled(true);
    }
    FakeClock clock_;
    // Declared after clock_, so it is destroyed first, while the clock it refers to still exists.
    ScopedClock installed_{clock_};
};

TEST_F(QelvoGrabs, TankCardsInEnglishAndPersianLightAndDark) {
    AnimationSetting::I().setEnabled(false);  // the waves at rest, so every picture is the same
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            installAppLanguage(language);
            AppTheme::apply(mode);
            ModuleVM vm;
            vm.mid = QStringLiteral("T-1");
            vm.schema = 1;
            vm.name = persian ? QStringLiteral("مخزن") : QStringLiteral("Tanks");
            PageHost host(900, 700);
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* page = new QWidget;
            page->setAutoFillBackground(true);
            auto* grid = new QGridLayout(page);
            int k = 0;
            // The empty optional is a missing reading, a different case from a tank that reads 0.
            for (const std::optional<double> level : {std::optional<double>(), std::optional<double>(0.0), std::optional<double>(15.0),
                                                      std::optional<double>(60.0)}) {
                SensorVM1 s;
                s.id = ++k;
                s.name = persian ? QStringLiteral("مخزن %1").arg(k) : QStringLiteral("Tank %1").arg(k);
                s.p = 30;
                SensorValue percent;
                percent.t = SensorType_t::WaterLevel_percent;
                percent.v = level;
                s.values = {percent};
                SensorState2 state;
                state.status = SensorState_Status::sensorStateStatusOK;
                s.state = state;
                // Two cards a row: k = 3 gives row 2 / 2 = 1, column 2 % 2 = 0. The subtraction is
                // needed because k was already raised for the id.
                grid->addWidget(new DeviceCard3(vm, s, QMargins(4, 4, 4, 4)), (k - 1) / 2, (k - 1) % 2);
            }
            ModuleSensorV0 legacy;
            legacy.value = 74.2;
            legacy.min = 20;
            legacy.max = 200;
            legacy.volume = 2000;
            legacy.shape = QELvoType::CYL_HOR;
            grid->addWidget(new LegacySensorCard(legacy, [] {}, {}), 2, 0);
            // Row 3 is empty and takes the spare height, so the cards stay together at the top.
            grid->setRowStretch(3, 1);
            host.hold(page);
            settle(50ms);
            // Language and theme are both in the name, as in qelvo_tank_cards_fa_dark, so no pass
            // overwrites another's picture.
            const QString name = QStringLiteral("qelvo_tank_cards_%1_%2").arg(language, mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ASSERT_TRUE(savePicture(host, name, {page->findChild<DeviceCard3*>(), page->findChild<LegacySensorCard*>()}));
        }
    }
}

}  // namespace detail_qelvo_grabs_test
