/*
 * Draws one run of a schedule as a stack of lanes, and keeps those lanes alive while steps, width
 * or language change. New steps are stored first, then the layout turns delays and durations into
 * bar positions, and the lanes are reused, created or dropped by step position. Resizing and
 * showing lead to the same layout pass, which returns early when the width it last used is
 * unchanged. A lane holds finished texts and geometry and does no time arithmetic; a tap or key
 * press on it goes back through the preview to the callback given with the steps.
 */
#include "schedule/views/schedule_timeline.h"
#include "wids/key_activation.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"

#include "schedule/views/sched_edit_parts.h"
#include "schedule/views/timeline_layout.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_schedule_timeline {

// Draws `text` in `rect`, bold and small, shrunk until it fits on one line.
void fittedText(QPainter& painter, const QRectF& rect, const QString& text, Qt::Alignment align, int pixelSize) {
    // Tries sizes from pixelSize down to 7 and stops at the first that fits; at 7 the text is
    // drawn even if it is still too wide. The chosen font stays on the painter, which is harmless
    // to the next call because it sets its own pixel size.
    QFont font = painter.font();
    font.setBold(true);
    for (int size = pixelSize; size >= 7; --size) {
        font.setPixelSize(size);
        if (QFontMetricsF(font).horizontalAdvance(text) <= rect.width() || size == 7) break;
    }
    painter.setFont(font);
    painter.drawText(rect, align | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

}  // namespace detail_schedule_timeline

ScheduleTimelineLane::ScheduleTimelineLane(const ZoneM& step, QString label, double left, double barWidth, QStringList timeTexts,
                                           QColor colour, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), step_(step), label_(std::move(label)), left_(left), width_(barWidth), texts_(std::move(timeTexts)),
      colour_(colour), onTap_(std::move(onTap)) {
    setFixedHeight(44);
    setFocusPolicy(Qt::StrongFocus);
    // The focus mark is the dashed rectangle at the end of paintEvent.
    drawsOwnFocus(this);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label_);
}

// The tap callback is not replaced here. That holds because relayout reuses a lane for the same
// position, and the callback carries the position, not the step.
void ScheduleTimelineLane::reshape(const ZoneM& step, QString label, double left, double barWidth, QStringList timeTexts, QColor colour) {
    step_ = step;
    left_ = left;
    width_ = barWidth;
    colour_ = colour;
    setTexts(std::move(label), std::move(timeTexts));
}

void ScheduleTimelineLane::setTexts(QString label, QStringList timeTexts) {
    label_ = std::move(label);
    texts_ = std::move(timeTexts);
    // The accessible name has to follow the label, or a screen reader would keep announcing the
    // former one.
    setAccessibleName(label_);
    update();
}

void ScheduleTimelineLane::paintEvent(QPaintEvent*) {
    using detail_schedule_timeline::fittedText;
    const ColorScheme& s = AppTheme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Time runs left to right, so the painter is fixed to that direction too; in a right-to-left
    // language AlignLeft and AlignRight would otherwise be mirrored and the start and end texts
    // would swap sides.
    painter.setLayoutDirection(Qt::LeftToRight);
    // The track across the whole lane.
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(s[ColorRole::onSurfaceVariant], 0.10));
    painter.drawRoundedRect(QRectF(0, 12, width(), 10), 5, 5);
    // The wait before the step.
    if (step_.delay > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(s[ColorRole::onSurfaceVariant], 0.35), 1));
        // The half-pixel offsets put the 1 pixel outline on whole pixels. The minimum of 2 keeps
        // the outline's width at 1 or more when the step has almost no room before it.
        painter.drawRoundedRect(QRectF(0.5, 12.5, std::max(left_, 2.0) - 1, 9), 4.5, 4.5);
    }
    // The step itself: solid, or fading out when it stays until another command.
    const QRectF bar(left_, 8, std::max(width_, 2.0), 18);
    painter.setPen(Qt::NoPen);
    // A faint copy 2 pixels lower acts as a shadow; it is painted first so that the bar covers it.
    painter.setBrush(withOpacity(colour_, 0.18));
    painter.drawRoundedRect(bar.translated(0, 2), 9, 9);
    if (openEnded()) {
        QLinearGradient fade(bar.topLeft(), bar.topRight());
        fade.setColorAt(0, colour_);
        fade.setColorAt(1, withOpacity(colour_, 0.0));
        painter.setBrush(fade);
    } else {
        painter.setBrush(colour_);
    }
    painter.drawRoundedRect(bar, 9, 9);
    painter.setPen(Qt::white);
    fittedText(painter, bar.adjusted(8, 0, -8, 0), label_, Qt::AlignLeft, 11);
    // The time texts under the bar.
    const QRectF under(left_, 29, std::max(width_, 2.0), 14);
    if (texts_.size() == 2) {
        // The two texts share the width less a gap of 8: under a bar 200 wide, both halves are 96
        // and the second begins 104 from the bar's left edge.
        const QRectF half(under.left(), under.top(), (under.width() - 8) / 2, under.height());
        painter.setPen(s[ColorRole::onSurfaceVariant]);
        fittedText(painter, half, texts_[0], Qt::AlignLeft, 10);
        painter.setPen(colour_);
        fittedText(painter, half.translated(half.width() + 8, 0), texts_[1], Qt::AlignRight, 10);
    } else if (!texts_.isEmpty()) {
        painter.setPen(colour_);
        fittedText(painter, under, texts_[0], Qt::AlignHCenter, 10);
    }
    if (hasFocus()) {
        painter.setPen(QPen(s[ColorRole::primary], 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ScheduleTimelineLane::mouseReleaseEvent(QMouseEvent* event) {
    if (isTapRelease(*this, *event) && onTap_) onTap_();
}

void ScheduleTimelineLane::keyPressEvent(QKeyEvent* event) {
    // Without a callback the key goes to the base class, so a parent widget can still handle it.
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onTap_) return onTap_();
    QWidget::keyPressEvent(event);
}

ScheduleTimelinePreview::ScheduleTimelinePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("schedule-output-timeline"));
    const ColorScheme& s = AppTheme::current();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout;
    header->addWidget(SchedEditParts::tintedSymbol(QStringLiteral("timeline"), s[ColorRole::primary], 34, 18));
    title_ = plainLabel(tr("Timing"), TextStyles::titleMedium - 1, QFont::DemiBold);
    alignToStart(title_);
    header->addWidget(title_, 1);
    total_ = new ValueText(QString());
    total_->setObjectName(QStringLiteral("timelineTotal"));
    header->addWidget(total_);
    column->addLayout(header);
    scroll_ = new QScrollArea(this);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The area is not stretched to the viewport, because relayout gives it the size of the lanes
    // and the excess width has to scroll.
    scroll_->setWidgetResizable(false);
    area_ = new QWidget;
    area_->setLayoutDirection(Qt::LeftToRight);  // time runs left to right in every language
    scroll_->setWidget(area_);
    column->addWidget(scroll_);
}

QString ScheduleTimelinePreview::clockLabel(qint64 seconds, std::optional<qint64> clockBase, const DurationFormatter& format) {
    if (!clockBase) return format(seconds);
    // The sum stops at the numeric limit instead of overflowing. For a base of 85800 (23:50:00)
    // and 1200 seconds, t is 87000: one whole day and 600 seconds over, shown as "+1d 00:10:00".
    const qint64 t = saturatingAdd(seconds, *clockBase);
    const qint64 days = t / 86400;
    const qint64 r = t % 86400;
    const QString clock = localTwoDigits(r / 3600) + QLatin1Char(':') + localTwoDigits(r / 60 % 60) + QLatin1Char(':') + localTwoDigits(r % 60);
    return days >= 1 ? QStringLiteral("+%1d ").arg(localNumber(days)) + clock : clock;
}

void ScheduleTimelinePreview::setSteps(QList<ZoneM> steps, ModuleVM module, std::optional<qint64> clockBase, DurationFormatter format,
                                       std::function<void(int)> onTap) {
    steps_ = std::move(steps);
    module_ = std::move(module);
    clockBase_ = clockBase;
    format_ = std::move(format);
    // Existing lanes read this member when they are tapped, so reused lanes call the new callback
    // without being touched.
    onTap_ = std::move(onTap);
    total_->setText(total());
    // Forgetting the last width forces the layout pass; with the same width relayout would return
    // early and leave the former steps on screen.
    laidOutFor_ = -1;
    relayout();
}

QString ScheduleTimelinePreview::total() const {
    bool open = false;
    qint64 longest = 0;
    for (const ZoneM& step : steps_) {
        open = open || step.duration == 0;
        // Steps overlap on one time axis, so the total is the latest end, not a sum: a delay of 10
        // with a duration of 20 and a delay of 5 with a duration of 60 give 65. A single step with
        // duration 0 makes the total endless.
        longest = std::max(longest, saturatingAdd(step.delay, step.duration));
    }
    return open ? QStringLiteral("∞") : format_(longest);
}

QString ScheduleTimelinePreview::laneLabel(const ZoneM& step) const {
    const std::optional<ModuleDOut> output = module_.getSwichById(step.subNodeId);
    // An output that isn't found, or has no name, is labelled by its number counted from one.
    return output && output->name ? *output->name : tr("Output %1").arg(localOneBased(step.subNodeId));
}

QStringList ScheduleTimelinePreview::laneTimes(const ZoneM& step, double barWidth) const {
    const QString start = clockLabel(step.delay, clockBase_, format_);
    if (step.duration == 0) return {start};
    const QString end = clockLabel(saturatingAdd(step.delay, step.duration), clockBase_, format_);
    // From kTwoTextsWidth up, start and end are separate texts that paintEvent puts at opposite
    // sides; a narrower bar gets them joined as one centred text.
    return barWidth >= kTwoTextsWidth ? QStringList{start, end} : QStringList{start + QStringLiteral(" - ") + end};
}

void ScheduleTimelinePreview::retranslate() {
    title_->setText(tr("Timing"));
    if (!format_) return;  // no steps yet
    total_->setText(total());
    for (ScheduleTimelineLane* lane : lanes()) {
        const int position = lane->property("position").toInt();
        // The lane keeps its width here, so laneTimes makes the same choice between one and two
        // texts as before. The bounds check guards the step list against a position it no longer
        // holds.
        if (position >= 0 && position < steps_.size()) lane->setTexts(laneLabel(steps_[position]), laneTimes(steps_[position], lane->barWidth()));
    }
}

void ScheduleTimelinePreview::changeEvent(QEvent* event) {
    // The durations' form follows the reading direction as well as the words.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange) retranslate();
    QWidget::changeEvent(event);
}

QList<ScheduleTimelineLane*> ScheduleTimelinePreview::lanes() const {
    QList<ScheduleTimelineLane*> found;
    for (QObject* child : area_->children())
        if (auto* lane = qobject_cast<ScheduleTimelineLane*>(child); lane && !lane->property("dropped").toBool()) found.append(lane);
    // relayout places lanes at 48 times their position, so ordering by y gives step order whatever
    // order the lanes were created in.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return found;
}

void ScheduleTimelinePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// A preview sized while hidden (the page built before it is shown) gets no resize when it appears:
// it is laid out again for the width it is shown at.
void ScheduleTimelinePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    relayout();
}

void ScheduleTimelinePreview::relayout() {
    // The lanes span the card's width; before the card is laid out, 320.
    const double available = width() > 0 && isVisible() ? width() : 320.0;
    if (laidOutFor_ == static_cast<int>(available)) return;
    // Recorded before the work starts: the height set at the end can cause a resize event that
    // calls back into this method, and with an unchanged width that call returns at once.
    laidOutFor_ = static_cast<int>(available);
    // A lane of a position still shown is drawn again in place (a focused lane keeps the focus through
    // a new width or new steps); the lanes of positions gone are dropped.
    QHash<int, ScheduleTimelineLane*> kept;
    for (ScheduleTimelineLane* lane : lanes()) kept.insert(lane->property("position").toInt(), lane);
    QList<ScheduleTimelineInterval> intervals;
    for (const ZoneM& step : steps_) intervals.append({step.delay, step.duration});
    const ScheduleTimelineLayout layout = ScheduleTimelineLayout::build(intervals, available);
    const ColorScheme& s = AppTheme::current();
    for (const ScheduleTimelineRange& range : layout.ranges) {
        const ZoneM& step = steps_[range.index];
        // A step without a command is coloured as if its command were 1; other values take the
        // error colour.
        const QColor colour = step.cmd.value_or(1) == 1 ? s[ColorRole::primary] : s[ColorRole::error];
        const int position = range.index;
        // Taking the lane out of the map means that what remains after the loop is exactly the
        // lanes whose positions are gone.
        ScheduleTimelineLane* lane = kept.take(position);
        if (lane) {
            lane->reshape(step, laneLabel(step), range.left, range.width, laneTimes(step, range.width), colour);
        } else {
            lane = new ScheduleTimelineLane(step, laneLabel(step), range.left, range.width, laneTimes(step, range.width), colour,
                                            [this, position] { if (onTap_) onTap_(position); }, area_);
            lane->setObjectName(QStringLiteral("schedule-output-timeline-lane-%1").arg(position));
            lane->setProperty("position", position);
        }
        // The pitch of 48 is the lane's 44 plus a gap of 4, so position 2 sits at y 96. The width
        // is rounded up so that a fractional end isn't cut off.
        lane->setGeometry(0, 48 * range.index, static_cast<int>(std::ceil(layout.width)), 44);
        // A child created after its parent became visible stays hidden until it is shown
        // explicitly.
        lane->show();
    }
    for (ScheduleTimelineLane* lane : std::as_const(kept)) {
        // Deletion waits for the event loop, since a lane's own tap may have led here and its
        // handler may still be running. Until then the lane is still a child of the area, so the
        // flag makes lanes() skip it and hiding takes it off the screen.
        lane->setProperty("dropped", true);
        lane->hide();
        lane->deleteLater();
    }
    area_->resize(static_cast<int>(std::ceil(layout.width)), 48 * static_cast<int>(layout.ranges.size()));
    // The bar stays in view whenever the lanes are wider than the view.
    scroll_->setHorizontalScrollBarPolicy(layout.width > available ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // A visible scroll bar takes its height from inside the scroll area. Without the extra room it
    // would cover the bottom of the lanes, and the vertical bar is switched off.
    scroll_->setFixedHeight(area_->height() + (layout.width > available ? scroll_->horizontalScrollBar()->sizeHint().height() : 0));
}

QString ScheduleTimelinePreview::totalText() const { return total_->text(); }
