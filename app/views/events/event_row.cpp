/*
 * Builds the rows of the event history and the day groups that hold them. A row takes all it shows
 * from one event at construction and is not updated afterwards. A day group starts with its header
 * and an empty card, and repeated addRows calls fill the card. The group keeps its own copy of the
 * events and of now, so batches added later measure ages from the same moment as the first. The
 * length of rows_ is both the number of rows built and the index of the next event.
 */
#include "views/events/event_row.h"

#include "l10n/local_number.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/relative_time.h"
#include "wids/app_card.h"
#include "wids/plain_label.h"
#include "wids/rounded_box.h"
#include "wids/value_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace detail_event_row {

// The type's icon in its tone's foreground on a circle of its background.
class ToneBadge : public QWidget {
public:
    ToneBadge(const QString& icon, _EventSeverity severity, QWidget* parent) : QWidget(parent), icon_(icon), severity_(severity) {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The colors are looked up at each paint, so a repaint after a theme change uses the new
        // ones.
        const auto [background, foreground] = eventToneColors(severity_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawEllipse(rect());
        const QPixmap glyph = AppIcons::pixmap(icon_, foreground, 22, devicePixelRatioF());
        // The glyph is centered: 9 + 22 + 9 gives the badge's 40 pixels.
        painter.drawPixmap(QRect(9, 9, 22, 22), glyph);
    }

private:
    QString icon_;
    _EventSeverity severity_;
};

QLabel* iconLabel(const QString& icon, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    // Without a parent there is no screen scale to ask for, so the pixmap is made for a ratio of
    // 1.
    label->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[role], size, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(size, size);
    return label;
}

}  // namespace detail_event_row

// info leaves the switch for the return below, which also catches a value outside the enumeration,
// so there is a color pair for every input. Leaving out a default case lets compilers warn when a
// new severity is not handled.
std::pair<QColor, QColor> eventToneColors(_EventSeverity severity) {
    const ColorScheme& scheme = AppTheme::current();
    switch (severity) {
    case _EventSeverity::success: return {scheme[ColorRole::secondaryContainer], scheme[ColorRole::onSecondaryContainer]};
    case _EventSeverity::warning: return {scheme[ColorRole::tertiaryContainer], scheme[ColorRole::onTertiaryContainer]};
    case _EventSeverity::critical: return {scheme[ColorRole::errorContainer], scheme[ColorRole::onErrorContainer]};
    case _EventSeverity::info: break;
    }
    return {scheme[ColorRole::primaryContainer], scheme[ColorRole::onPrimaryContainer]};
}

// The event's type alone decides the style, and its severity then sets both the badge colors and
// the weight of the sentence. now serves only to work out the age in the time line.
EventRow::EventRow(const _Event& event, Instant now, QWidget* parent) : QWidget(parent) {
    using namespace detail_event_row;
    setObjectName(QStringLiteral("event-row"));
    const _EventStyle style = eventStyleFor(event.type);
    critical_ = style.severity == _EventSeverity::critical;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    row->addWidget(new ToneBadge(style.icon, style.severity, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    sentence_ = plainLabel(event.toEventStr(), 15, critical_ ? QFont::Bold : QFont::Medium, std::nullopt, true, this);
    alignToStart(sentence_);
    texts->addWidget(sentence_);
    const QString summary = event.actorSummary();
    // An event without an actor summary gets no second label, so no gap is left; summary_ then
    // stays null.
    if (!summary.isEmpty()) {
        summary_ = plainLabel(summary, 13, QFont::Normal, ColorRole::onSurfaceVariant, true, this);
        alignToStart(summary_);
        texts->addWidget(summary_);
    }
    auto* timeRow = new QHBoxLayout;
    timeRow->setSpacing(4);
    timeRow->addWidget(iconLabel(QStringLiteral("schedule"), ColorRole::onSurfaceVariant, 14, this));
    // The time of day and the age stay in their own order in every reading direction.
    const QString line = QChar(0x2066) + event.hour_minute_second() + QChar(0x2069) + QStringLiteral(" • ") +
                         relativeTimeAgo(event.effectiveTimestamp(), now);
    // U+2066 opens a left-to-right isolate around the time of day and U+2069 closes it. The age
    // stands outside, so its script cannot reorder the digits of the time.
    time_ = plainLabel(line, 12, QFont::Normal, ColorRole::onSurfaceVariant, false, this);
    timeRow->addWidget(time_);
    timeRow->addStretch(1);
    texts->addLayout(timeRow);
    row->addLayout(texts, 1);
}

QString EventRow::sentence() const { return sentence_->text(); }
// summary_ is the one label that may be missing, hence the test before its text is read.
QString EventRow::summary() const { return summary_ ? summary_->text() : QString(); }
QString EventRow::timeLine() const { return time_->text(); }

// Copies the events but builds no row for them, so making a group costs the same for 5 events as
// for 5000.
EventDayGroupView::EventDayGroupView(const EventDayGroup& group, Instant now, QWidget* parent)
    : QWidget(parent), label_(group.label), events_(group.events), now_(now) {
    using namespace detail_event_row;
    setObjectName(QStringLiteral("event-day-group"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 4, 0);
    header->addWidget(iconLabel(QStringLiteral("calendar_today"), ColorRole::primary, 18, this));
    auto* day = plainLabel(group.label, 14, QFont::DemiBold, std::nullopt, false, this);
    day->setObjectName(QStringLiteral("event-day-label"));
    header->addWidget(day);
    // The count is that of the whole day, not of the rows built: a day of 500 events shows 500
    // before the first addRows.
    auto* count = plainLabel(localNumber(group.events.size()), 12, QFont::DemiBold, ColorRole::onSecondaryContainer, false, this);
    count->setObjectName(QStringLiteral("event-day-count"));
    count->setContentsMargins(8, 1, 8, 1);
    count->setStyleSheet(QStringLiteral("background:%1;border-radius:9px;").arg(AppTheme::current()[ColorRole::secondaryContainer].name()));
    header->addWidget(count);
    header->addStretch(1);
    column->addLayout(header);

    list_ = new QWidget;
    listRows_ = new QVBoxLayout(list_);
    listRows_->setContentsMargins(0, 0, 0, 0);
    // No spacing, so that rows and their dividers touch.
    listRows_->setSpacing(0);
    column->addWidget(new AppCard(list_, {}, QMargins(0, 4, 0, 4)));
}

// With 25 events and most = 10, successive calls give 10, 10, 5 and then 0. A most of zero or less
// builds nothing.
qsizetype EventDayGroupView::addRows(qsizetype most) {
    using namespace detail_event_row;
    qsizetype built = 0;
    while (built < most && !complete()) {
        // The test looks at rows_, not at built, so the first row of a later batch is also divided
        // from the row before it. Only the day's first row has no divider: 3 rows have 2.
        if (!rows_.isEmpty()) {
            // Painted, not styled: a style sheet of each divider's own would style every row anew.
            auto* divider = new RoundedBox(0, RoundedBox::role(ColorRole::outlineVariant), {}, list_);
            divider->setFixedHeight(1);
            listRows_->addWidget(divider);
        }
        // The size of rows_ is read as the index before the row is appended, so the append must
        // stay after this line. The loop's complete() test keeps the index within events_.
        auto* row = new EventRow(eventOf(events_[rows_.size()]), now_, list_);
        rows_.append(row);
        listRows_->addWidget(row);
        ++built;
    }
    return built;
}
