// The schedule editor under a change of language: the widgets it has take the new words and direction,
// as a page opened in that language shows them, and what the user edited but did not save stays, with
// the focus in the field being typed into.

#include "sched_edit_fixture.h"
#include "shown_texts.h"

#include "schedule/views/schedule_timeline.h"

#include <QImage>
#include <QTest>
#include <QToolButton>

namespace detail_sched_edit_language_test {

using SchedEditLanguage = SchedEditFixture;

// The words a page shows in a language: its labels and buttons, every choice of its drop-downs, the
// names read out for its icon buttons and the timeline's painted texts (not what fields hold: a kept
// field keeps the text as typed).
QStringList wordsOf(QWidget* root) {
    return shownTextsAndChoices(root, [](QWidget* w, QStringList& words) {
        if (auto* lane = qobject_cast<ScheduleTimelineLane*>(w)) words << lane->label() << lane->timeTexts();
        else if (qobject_cast<QToolButton*>(w) && !w->accessibleName().isEmpty()) words << QStringLiteral("name: ") + w->accessibleName();
    });
}

// The chevrons' pictures, which turn with the reading direction.
QList<QImage> chevronsOf(QWidget* root) {
    QList<QImage> images;
    for (QLabel* chevron : root->findChildren<QLabel*>(QStringLiteral("chevron")))
        if (chevron->isVisibleTo(root)) images << chevron->pixmap().toImage();
    return images;
}

TEST_F(SchedEditLanguage, ASwitchTranslatesTheFormInPlaceAndKeepsTheUnsavedEdits) {
    // Every part of the form drawn: the clock strip, ranges, steps and their timeline, the seasonal
    // row and a sensor condition.
    ScheduleM schedule;
    schedule.id = 1;
    schedule.name = QStringLiteral("Front lawn");
    schedule.zones = QList<ZoneM>{{0, 600, 0, 1}, {2, 900, 300, std::nullopt}};
    schedule.enabledSeasonalAdjust = true;
    schedule.seasonalAdjust = 80;
    schedule.ifs = {IfDIO{IfType::Sensor, 4, 0, 25.0, 1, std::nullopt, std::nullopt}};
    schedule = periodicForm(schedule);
    ModuleVM vm = moduleOf(1);
    vm.uat = clock_.now();
    vm.time = clock_.now().secs();
    vm.timezoneOffsetSeconds = QDateTime::fromMSecsSinceEpoch(clock_.now().millis()).offsetFromUtc() + 3600;

    for (const char* code : {"fa", "de", "ar"}) {
        const QString language = QString::fromLatin1(code);
        SCOPED_TRACE(code);
        const Qt::LayoutDirection direction = language == QLatin1String("de") ? Qt::LeftToRight : Qt::RightToLeft;
        installAppLanguage(QStringLiteral("en"));
        QLocale::setDefault(QLocale(QStringLiteral("en")));
        SchedEditV* page = open(schedule, vm);
        host_->setLayoutDirection(Qt::LeftToRight);
        settle(20ms);
        ASSERT_TRUE(page->strip() && page->timeline() && !page->timeline()->lanes().isEmpty());

        // An edit not saved yet, typed into the period field that keeps the focus.
        QApplication::setActiveWindow(host_.get());
        QLineEdit* field = page->periodField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("45"));
        settle(5ms);
        ASSERT_TRUE(field->hasFocus());
        const ScheduleM edited = page->schedule();
        ASSERT_EQ(edited.period, 45 * 60);
        const QStringList english = wordsOf(page);
        const QPointer<QLineEdit> keptField = field;
        const QPointer<QWidget> keptCard = page->part(QStringLiteral("schedule-seasonal"));
        const QPointer<QWidget> keptStrip = page->strip();
        const QPointer<QWidget> keptLane = page->timeline()->lanes().first();

        installAppLanguage(language);
        QLocale::setDefault(QLocale(language));
        host_->setLayoutDirection(direction);  // as the shell's window follows the language
        settle(20ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // what was drawn anew is gone
        ASSERT_TRUE(keptField && keptCard && keptStrip && keptLane) << "a widget of the form was built again";
        EXPECT_EQ(keptField->text(), QStringLiteral("45"));
        EXPECT_TRUE(keptField->hasFocus());
        EXPECT_EQ(page->schedule().toMap(), edited.toMap());
        const QStringList translated = wordsOf(page);
        EXPECT_NE(translated, english);
        const QList<QImage> chevrons = chevronsOf(page);

        // A page opened in that language over the same edits shows the same words and chevrons.
        SchedEditV* fresh = open(edited, vm);
        host_->setLayoutDirection(direction);
        settle(20ms);
        EXPECT_EQ(translated, wordsOf(fresh));
        const QList<QImage> freshChevrons = chevronsOf(fresh);
        ASSERT_EQ(chevrons.size(), freshChevrons.size());
        ASSERT_FALSE(chevrons.isEmpty());
        for (const QImage& chevron : chevrons) EXPECT_EQ(chevron, freshChevrons.first());
    }
}

}  // namespace detail_sched_edit_language_test
