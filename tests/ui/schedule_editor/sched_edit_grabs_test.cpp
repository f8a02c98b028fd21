// Pictures for people to look at: the schedule editor (weekly, periodic, on a legacy module) and the
// output step editor, in English and Persian under the app's style sheet; the editor at 480 and
// 1280 px.

#include "picture_dir.h"
#include "sched_edit_fixture.h"

#include <QCoreApplication>

namespace detail_sched_edit_grabs_test {

using SchedEditGrabs = SchedEditFixture;

// Saves seven pictures per language: the editor for three pairings of schedule and module, each at
// two widths, then the step editor alone in a host of its own. Editor pages go through the
// fixture's open(), which replaces the host and module list each time. Language and default locale
// are set before any page is built, and the fixture's TearDown resets them.
TEST_F(SchedEditGrabs, EditorAndStepEditorInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));
        AppTheme::apply(ThemeMode::light);
        const auto save = [&](QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
            settle(50ms);
            // The assertion returns from this lambda only, so after a failed save the test still
            // goes on to the next picture.
            ASSERT_TRUE(savePicture(*window, name + QLatin1Char('-') + language, shows));
        };
        ScheduleM weekly;
        weekly.id = 1;
        weekly.name = persian ? QStringLiteral("چمن جلو") : QStringLiteral("Front lawn");
        weekly.type = SchedIntervalType::Weekly;
        weekly.wd = 1 | 4 | 16;
        // Minutes of the day: 06:00 and 18:30.
        weekly.starts = {360, 1110};
        // Output 0 appears twice, which is allowed because steps are addressed by position; the
        // last has a duration of 0 and the middle one no command.
        weekly.zones = QList<ZoneM>{{0, 600, 0, 1}, {2, 900, 300, std::nullopt}, {0, 0, 1500, 0}};
        weekly.enabledSeasonalAdjust = true;
        weekly.seasonalAdjust = 80;
        // Sensor 4, value 0 is the temperature moduleOf adds for schema 1; the legacy module has
        // no sensors.
        weekly.ifs = {IfDIO{IfType::Sensor, 4, 0, 25.0, 1, std::nullopt, std::nullopt}};
        const ScheduleM periodic = periodicForm(weekly);
        for (const auto& [name, schedule, schema] : {std::tuple{"schedule-editor-weekly", weekly, 1}, std::tuple{"schedule-editor-periodic", periodic, 1},
                                                     std::tuple{"schedule-editor-legacy", weekly, 0}}) {
            ModuleVM vm = moduleOf(schema);
            if (schema == 0) vm.v = std::nullopt;
            SchedEditV* editor = open(schedule, vm);
            // Set after open(), since the direction given to the previous host went with it.
            host_->setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            for (const int width : {480, 1280}) {
                host_->resize(width, 1900);
                save(host_.get(), QString::fromLatin1(name) + QStringLiteral("-%1").arg(width), {editor, pageTitle(editor)});
            }
        }
        // Destroys the old host and its page before the next host is constructed; assigning alone
        // would have both alive for a moment.
        host_.reset();
        host_ = std::make_unique<PageHost>(560, 900);
        host_->setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
        auto* step = host_->hold(new SchedOutputEditV({0, 600, 90, 0}, persian ? QStringLiteral("پمپ") : QStringLiteral("Pump"), {}));
        save(host_.get(), QStringLiteral("schedule-step-editor"), {step, pageTitle(step)});
    }
}

}  // namespace detail_sched_edit_grabs_test
