// Pictures for people to look at: the live installation check (streaming, with errors, preparing a
// report), each page of the install guide and the alignment help, in light and dark, English and
// Persian.

#include "page_host.h"
#include "picture_dir.h"
#include "qelvo_frame_builder.h"
#include "wait_until.h"

#include "fake_clock.h"
#include "l10n/app_localizations.h"
#include "services/qelvo_stream.h"
#include "theme/app_theme.h"
#include "views/qelvo/qelvo_align_v.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "views/qelvo/qelvo_install_v.h"
#include "wids/guide_walkthrough.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_qelvo_check_grabs_test {

using namespace std::chrono_literals;

// Paints the installation check, the alignment help and the steps of the install guide, and stores
// the results as named pictures. One test goes through language, then theme, then screen. The
// check gets its module from sample() and its tank from tankConfig(), and save() lets a window
// settle before its picture is taken. Language and theme belong to the whole application, so they
// are set before a page is built and put back in TearDown. The fake clock is installed for the
// whole test, so the report state can skip ahead without waiting.
ModuleVM sample(bool statusOk) {
    ModuleVM vm;
    vm.mid = QStringLiteral("P1");
    vm.name = QStringLiteral("Tank");
    vm.localStatus = WSReconnectStatus::connected;
    SensorVM1 sensor;
    sensor.id = 1;
    sensor.p = 30;
    SensorState2 state;
    state.status = statusOk ? SensorState_Status::sensorStateStatusOK : SensorState_Status::sensorStateStatusNA;
    sensor.state = state;
    sensor.qr = 1;
    for (int t : {4, 5, 6, 7}) {
        SensorValue value;
        value.t = SensorType_t::ofNumber(t);
        // Type 4 gets the distance 1.21, type 5 the level 52, type 6 the volume 1040, and the last
        // branch leaves 1200 for type 7.
        value.v = t == 4 ? 1.21 : t == 5 ? 52 : t == 6 ? 1040 : 1200;
        sensor.values.append(value);
    }
    vm.sensors_v1 = QList<SensorVM1>{sensor};
    return vm;
}

SensorCM1 tankConfig() {
    SensorCM1 config;
    // i and p repeat the id and p of the sensor in sample(), so the settings and the module
    // describe the same sensor.
    config.i = 1;
    config.p = 30;
    QELvoData tank;
    tank.t = 1;
    tank.min = 0.3;
    tank.max = 2.3;
    // Agrees with the sample's readings: 52 % of 2000 is 1040.
    tank.vol = 2000;
    config.qelvo = tank;
    return config;
}

class QelvoCheckGrabs : public testing::Test {
protected:
    // Runs even when an assertion has ended the test early, so a later test in the same process
    // does not inherit Persian or dark.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        AppTheme::apply(ThemeMode::light);
    }
    // The ASSERT returns from this helper alone, so one failed picture marks the test as failed
    // while the remaining pictures are still taken.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    // Declared after clock_, so it is built after the clock it is given and destroyed before it.
    ScopedClock installed_{clock_};
};

TEST_F(QelvoCheckGrabs, CheckAndGuideInLightAndDarkEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        const Qt::LayoutDirection direction = language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight;
        for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
            AppTheme::apply(mode);
            const QString suffix = QStringLiteral("%1-%2").arg(mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light"), language);
            for (const char* state : {"streaming", "errors", "report"}) {
                const QString name = QString::fromLatin1(state);
                PageHost host(700, 1300);
                host.setLayoutDirection(direction);
                auto* page = host.hold(new QELvoInstallV(sample(name != QLatin1String("errors")), 1, 1));
                page->feed()->setConfig(tankConfig());
                if (name == QLatin1String("streaming")) {
                    // The frames go to P1, the mid that sample() sets; another name would not
                    // match the module of this page.
                    for (float d : {1.20f, 1.25f, 1.22f}) {
                        QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
                        b.selectionFlags = 0;
                        b.selected = 0xFFFF;
                        b.distanceM = d;
                        QelvoStream::deliver(QStringLiteral("P1"), b.build());
                        settle(10ms);
                    }
                }
                if (name == QLatin1String("report")) {
                    // The clock is not set back between passes, so the next theme or language
                    // starts 12 s later than this one.
                    clock_.advance(12s);
                    page->_openReportPrep();
                    page->setConfirmed(0, true);
                }
                save(&host, QStringLiteral("qelvo-check-%1-%2").arg(name, suffix), {page, pageTitle(page)});
            }
            {
                // The inner braces destroy this host before the guide's host of the same name is
                // made.
                PageHost host(600, 700);
                host.setLayoutDirection(direction);
                auto* screen = host.hold(new QELvoAlignV);
                save(&host, QStringLiteral("qelvo-align-%1").arg(suffix), {screen, pageTitle(screen)});
            }
            PageHost host(600, 900);
            host.setLayoutDirection(direction);
            auto* guide = host.hold(new QELvoInstallGuideV(sample(true), 1, 1, {}, true));
            for (int i = 0; i < guide->walkthrough()->stepCount(); ++i) {
                guide->walkthrough()->goTo(i);
                // Comes on top of the 50 ms in save(), so a step has 450 ms to come to rest.
                settle(400ms);
                // Steps count from 0 in code and from 1 in file names: the first is
                // qelvo-guide-1-light-en.
                save(&host, QStringLiteral("qelvo-guide-%1-%2").arg(i + 1).arg(suffix), {guide, pageTitle(guide)});
            }
        }
    }
}

}  // namespace detail_qelvo_check_grabs_test
