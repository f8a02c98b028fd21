/*
 * Warns when a device's clock or time zone makes scheduled times differ from what the user
 * expects, and offers at most one action. describe turns the clock's state into texts, icon, tone
 * and action; the constructor builds the widgets from that, or shrinks to nothing when there is
 * nothing to tell. For a newer reading, showInPlace runs the same mapping and changes only texts,
 * returning false when the strip has to be built anew.
 */
#include "schedule/views/schedule_clock_strip.h"

#include "l10n/local_number.h"
#include "models/schedule.h"
#include "schedule/clock_actions.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/bidi_isolate.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace detail_schedule_clock_strip {

// The hint and the sync button exclude each other, as describe decides both by canSyncLocally.
QString withLocalSyncHint(const QString& message, bool canSyncLocally) {
    return canSyncLocally ? message : message + QLatin1Char(' ') + ScheduleClockActions::wifiHint();
}

}  // namespace detail_schedule_clock_strip

using namespace detail_schedule_clock_strip;

// The sign is taken from the seconds, because the hours lose it below one hour: -1800 gives -30
// minutes, then 0 hours and 30 minutes, shown as "-00:30". 12600 gives 210 minutes and "+03:30".
QString ScheduleClockStrip::_formatUtcOffset(qint64 seconds) {
    const qint64 minutes = seconds / 60;  // towards zero
    const qint64 whole = minutes < 0 ? -minutes : minutes;
    // "UTC+03:30" in the language's digits, read left to right in every language.
    return ltrIsolateInRtl(QStringLiteral("UTC") + (seconds < 0 ? QLatin1Char('-') : QLatin1Char('+')) + localTwoDigits(whole / 60) +
                           QLatin1Char(':') + localTwoDigits(whole % 60));
}

ScheduleClockStrip::Content ScheduleClockStrip::describe(const DeviceClock& clock, bool canSyncLocally, bool canCheckAgain) {
    Content c;
    // Returns before drawn is set, and the constructor then builds nothing.
    if (clock.isHealthyInPhoneZone()) return c;
    c.drawn = true;
    // An action that cannot be carried out becomes none, which leaves out the button but keeps the
    // message.
    const Action sync = canSyncLocally ? Action::sync : Action::none;
    const Action check = canCheckAgain ? Action::checkAgain : Action::none;
    switch (clock.availability) {
    case DeviceClockAvailability::unset:
        c = {true, ColorRole::error, QStringLiteral("schedule"), tr("Device time is not set"),
             withLocalSyncHint(tr("Schedules will not run until the device clock is set."), canSyncLocally), sync};
        return c;
    case DeviceClockAvailability::measured:
        if (clock.accuracy != DeviceClockAccuracy::healthy) {
            // The sign is dropped here because the title tells the direction from accuracy: a skew
            // of -90000000 microseconds becomes 90 seconds. A missing skew counts as 0.
            const qint64 micros = clock.skew ? clock.skew->count() : 0;
            const QString span = ScheduleM::duration_to_readable(double(micros < 0 ? -micros : micros) / 1e6);
            c = {true, ColorRole::tertiary, QStringLiteral("more_time"),
                 clock.accuracy == DeviceClockAccuracy::fast ? tr("Device clock is %1 fast").arg(span) : tr("Device clock is %1 slow").arg(span),
                 withLocalSyncHint(tr("Schedules will run based on the device clock."), canSyncLocally), sync};
            return c;
        }
        // Only a measured clock with healthy accuracy gets past the switch, so the zone is judged
        // only once the time itself is right.
        break;
    case DeviceClockAvailability::stale:
        c = {true, ColorRole::onSurfaceVariant, QStringLiteral("history"), tr("Device time needs checking"),
             tr("The last clock reading is too old to predict the next run."), check};
        return c;
    case DeviceClockAvailability::legacyOrUnknown:
        c = {true, ColorRole::onSurfaceVariant, QStringLiteral("help"), tr("Device time is unavailable"),
             tr("This device has not reported a usable clock reading."), check};
        return c;
    }
    if (clock.timezone == DeviceClockTimezone::unknown) {
        c = {true, ColorRole::onSurfaceVariant, QStringLiteral("language"), tr("Device time zone is unavailable"),
             tr("The device has not reported the time zone needed to predict scheduled runs."), Action::none};
        return c;
    }
    // What remains is a right clock with a known zone that isHealthyInPhoneZone still turned down.
    // Neither zone message offers an action.
    c = {true, ColorRole::primary, QStringLiteral("language"), tr("Device and phone use different time zones"),
         tr("Schedules use device time (%1); your phone uses %2.")
             .arg(_formatUtcOffset(clock.deviceUtcOffset.value_or(0)), _formatUtcOffset(clock.phoneUtcOffset)),
         Action::none};
    return c;
}

// Whether checking again is possible is kept as a flag, since the callback itself is moved into
// the button or dropped. onSync is not tested, so canSyncLocally may be true only when onSync is
// given.
ScheduleClockStrip::ScheduleClockStrip(const DeviceClock& clock, bool canSyncLocally, std::function<void()> onSync,
                                       std::function<void()> onCheckAgain, QWidget* parent)
    : QWidget(parent), content_(describe(clock, canSyncLocally, bool(onCheckAgain))), canCheckAgain_(bool(onCheckAgain)) {
    setObjectName(QStringLiteral("scheduleClockStrip"));
    if (!content_.drawn) {
        // No labels or button exist in this case, which is why showInPlace tests the pointers
        // before using them.
        setFixedSize(0, 0);
        return;
    }
    const QColor tone = AppTheme::current()[content_.tone];
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 10);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(content_.icon, tone, 22, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    QLabel* title = plainLabel(content_.title, TextStyles::bodyMedium, QFont::Bold, std::nullopt, true, this);
    title->setObjectName(QStringLiteral("scheduleClockStripTitle"));
    title_ = title;
    QLabel* sentence = plainLabel(content_.sentence, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
    sentence->setObjectName(QStringLiteral("scheduleClockStripSentence"));
    sentence_ = sentence;
    column->addWidget(title);
    column->addWidget(sentence);
    if (content_.action != Action::none) {
        const bool syncing = content_.action == Action::sync;
        // Only the callback of the current action is kept, so this button can never change from
        // one action to the other.
        button_ = new AppButton(syncing ? tr("Sync clock") : tr("Check again"), syncing ? std::move(onSync) : std::move(onCheckAgain),
                                AppButtonVariant::text, QStringLiteral("sync"), false, this);
        button_->setObjectName(QStringLiteral("scheduleClockStripAction"));
        column->addWidget(button_, 0, Qt::AlignTrailing);
    }
    row->addLayout(column, 1);
    setAccessibleName(content_.title + QStringLiteral(". ") + content_.sentence);
}

// Compares what was fixed at construction: whether there are widgets, the icon's pixmap and the
// button's callback. A clock going from fast to slow changes only texts and is updated here; one
// that becomes stale has another icon and gives false, with the strip left as it was.
bool ScheduleClockStrip::showInPlace(const DeviceClock& clock, bool canSyncLocally) {
    const Content next = describe(clock, canSyncLocally, canCheckAgain_);
    if (next.drawn != content_.drawn || next.action != content_.action || next.icon != content_.icon || next.tone != content_.tone) return false;
    content_ = next;
    if (title_) title_->setText(content_.title);
    if (sentence_) sentence_->setText(content_.sentence);
    // The action is the same as before, so this text differs only after a language switch.
    if (button_) button_->setText(content_.action == Action::sync ? tr("Sync clock") : tr("Check again"));
    if (content_.drawn) setAccessibleName(content_.title + QStringLiteral(". ") + content_.sentence);
    return true;
}

void ScheduleClockStrip::paintEvent(QPaintEvent*) {
    if (!content_.drawn) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tone = AppTheme::current()[content_.tone];
    QPainterPath path;
    // The half pixel inset puts the one pixel wide border on pixel centres, inside the widget's
    // edge.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, withOpacity(tone, 0.08));
    painter.setPen(QPen(withOpacity(tone, 0.55), 1));
    painter.drawPath(path);
}
