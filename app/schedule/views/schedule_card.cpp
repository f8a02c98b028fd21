/*
 * Draws one schedule as a card whose whole content is thrown away and built again whenever its
 * inputs or its busy state change. The constructor, setInputs and both ends of a toggle lead to
 * redraw, which computes the next run first and then fills labels from the text getters. User
 * actions leave through the callbacks in the inputs; a toggle runs as a coroutine that holds the
 * busy flag until its callback is done. The card paints its own background, border and focus
 * outline under the child widgets.
 */
#include "schedule/views/schedule_card.h"
#include "wids/key_activation.h"
#include "platform/page_guard.h"

#include "models/event_name_budget.h"
#include "schedule/schedule_texts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/menu_indicator.h"
#include "utils/log_a.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"
#include "wids/w_toggle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_schedule_card {

// The small ring over the switch while an enable or disable is under way.
class BusyRing : public QWidget {
public:
    explicit BusyRing(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("scheduleCardBusy"));
        setFixedSize(18, 18);
        // The ring lies over the switch in the same grid cell, so it must let mouse events through
        // to what is beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppTheme::current()[ColorRole::primary], 2.2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at twelve o'clock and runs 270 degrees clockwise to nine, leaving the upper
        // left quarter open. The inset of 2 leaves room for half the 2.2 wide pen.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), 90 * 16, -270 * 16);
    }
};

// The chips' rows: each chip as wide as its text, wrapping onto a further row when the width ends;
// from the end edge in a right-to-left layout.
class ChipFlow : public QLayout {
public:
    explicit ChipFlow(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    // The layout owns its items but not the chips in them, which belong to the parent widget.
    // takeAt gives null once the list is empty, and that ends the loop.
    ~ChipFlow() override {
        while (QLayoutItem* item = takeAt(0)) delete item;
    }
    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    // value() gives null for an index outside the list, which is how callers walking a QLayout
    // find its end.
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override { return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
    QSize sizeHint() const override { return minimumSize(); }
    // Room for the largest single chip, not for all of them: the card may shrink until each row
    // holds one chip, and the real height comes from heightForWidth.
    QSize minimumSize() const override {
        QSize size;
        for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
        return size;
    }
    void setGeometry(const QRect& rect) override {
        QLayout::setGeometry(rect);
        arrange(rect, true);
    }

private:
    static constexpr int kGap = 6;
    // Walks the chips once, to measure or to place them, so both always agree on the rows. x is
    // the distance from the start edge in either direction. With width 200 and chips 90, 80 and 60
    // wide, all 24 high, the second starts at 96 and ends at 176; the third would end at 242, so
    // it wraps, and the height is 24 + 6 + 24 = 54.
    int arrange(const QRect& rect, bool place) const {
        const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
        int x = 0;
        int y = rect.y();
        int rowHeight = 0;
        for (QLayoutItem* item : items_) {
            const QSize hint = item->sizeHint().boundedTo(item->maximumSize());
            // The test for x > 0 keeps a chip wider than the whole row where it is; without it
            // such a chip in first place would leave an empty row above itself.
            if (x > 0 && x + hint.width() > rect.width()) {
                x = 0;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            if (place) {
                // QRect::right() is one less than x plus width, hence the + 1. In a row from 0 to
                // 200, an 80 wide chip at x = 96 gets left = 199 + 1 - 96 - 80 = 24.
                const int left = rtl ? rect.right() + 1 - x - hint.width() : rect.x() + x;
                item->setGeometry(QRect(QPoint(left, y), hint));
            }
            x += hint.width() + kGap;
            rowHeight = std::max(rowHeight, hint.height());
        }
        // Taking off rect.y() makes this a height, the same wherever the layout stands; without
        // chips it is 0.
        return y + rowHeight - rect.y();
    }
    QList<QLayoutItem*> items_;
};

// `text` in at most two lines of `width`: words onto the first line while they fit, the rest on the
// second, cut with an ellipsis when it is still too wide.
QString twoLines(const QString& text, const QFontMetrics& metrics, int width) {
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first;
    qsizetype used = 0;
    for (; used < words.size(); ++used) {
        // The first word is taken even when it is too wide, so the first line is never empty and
        // the elision below cuts it. If "in 3 hours" fits but "in 3 hours 20" does not, "in 3
        // hours 20 minutes" breaks before "20".
        const QString longer = first.isEmpty() ? words[used] : first + QLatin1Char(' ') + words[used];
        // Measured as the ellipsis is: a line that fits by one measure and not by the other lost its
        // last word to an ellipsis on the first line (Persian countdowns).
        if (!first.isEmpty() && metrics.elidedText(longer, Qt::ElideRight, width) != longer) break;
        first = longer;
    }
    // Every word went onto the first line, so no line break is added. Empty text also ends here,
    // as it has no words.
    if (used == words.size()) return metrics.elidedText(first, Qt::ElideRight, width);
    return metrics.elidedText(first, Qt::ElideRight, width) + QLatin1Char('\n') +
           metrics.elidedText(words.mid(used).join(QLatin1Char(' ')), Qt::ElideRight, width);
}

// A chip: one line, at most 170 wide.
QWidget* chip(const QString& text, QWidget* parent) {
    auto* label = new ValueText(text, parent);
    label->setObjectName(QStringLiteral("scheduleCardChip"));
    label->setMaximumWidth(170);
    // HexArgb keeps the alpha in the colour string, which the default form of name() would drop.
    // The colour is fixed when the chip is made, so a new theme shows only after a redraw.
    label->setStyleSheet(QStringLiteral("QLabel#scheduleCardChip { background: %1; border-radius: 10px; padding: 3px 9px; font-size: 12px; }")
                             .arg(withOpacity(AppTheme::current()[ColorRole::onSurface], 0.06).name(QColor::HexArgb)));
    return label;
}

// The parent must not be null: its pixel ratio decides the resolution of the pixmap, and the fixed
// size keeps the row from stretching the label.
QLabel* cardIconLabel(const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, parent->devicePixelRatioF()));
    icon->setFixedSize(size, size);
    return icon;
}

}  // namespace detail_schedule_card

using namespace detail_schedule_card;

// The parameter is moved from at once, so the body may use only inputs_. The layout has to exist
// before redraw, which puts the content into it.
ScheduleCard::ScheduleCard(Inputs inputs, QWidget* parent) : QWidget(parent), inputs_(std::move(inputs)) {
    setObjectName(QStringLiteral("scheduleCard"));
    setFocusPolicy(Qt::StrongFocus);
    drawsOwnFocus(this);
    setCursor(Qt::PointingHandCursor);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(16, 12, 10, 14);
    redraw();
}

// Replaces the callbacks along with the data. A toggle already under way goes on with the copy of
// its callback that it took at its start.
void ScheduleCard::setInputs(Inputs inputs) {
    inputs_ = std::move(inputs);
    redraw();
}

QString ScheduleCard::titleText() const { return ScheduleTexts::title(inputs_.schedule); }
// Counted from the render time in the inputs, not from the moment of the call, so this text and
// the countdown move on only when setInputs brings a later time.
QString ScheduleCard::nextRunText() const { return ScheduleTexts::nextRunText(next_, inputs_.renderTime); }
QString ScheduleCard::deviceTimeText() const { return ScheduleTexts::deviceTimeText(next_).value_or(QString()); }
QString ScheduleCard::countdownText() const { return ScheduleTexts::countdownLabel(next_, inputs_.renderTime).value_or(QString()); }
QString ScheduleCard::summaryText() const { return ScheduleTexts::summaryText(inputs_.schedule); }
QStringList ScheduleCard::chipTexts() const { return ScheduleTexts::chips(inputs_.schedule); }

// The room for a name depends on the module and on the schedule's id, so the same name may fit in
// one schedule and not in another. The budget may be absent and is passed on as it is.
bool ScheduleCard::showsNameWarning() const {
    const std::optional<qint64> budget = legacyEventNameBudget(inputs_.module, LegacyEventKind::schedule, inputs_.schedule.id);
    return !legacyEventNameFits(inputs_.schedule.name, budget);
}

// Replaces everything inside the card, including switch_ and menu_. Pointers taken from
// enabledSwitch() or menuButton() must therefore not be kept across a redraw.
void ScheduleCard::redraw() {
    // Has to come first: the next run, module time and countdown texts below all read next_.
    next_ = calculateScheduleNextRun(inputs_.schedule, inputs_.clock);
    // The switch may be the sender of the signal that led here: the old drawing goes on the next turn.
    if (content_) {
        // Hidden at once because the old content stays in the layout until it is deleted; a hidden
        // widget takes no room there, so old and new are not shown one above the other.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    layout_->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // The same test as in paintEvent, so the switch, the icon's colour and the card's border
    // agree.
    const bool enabled = inputs_.schedule.enabled == true;

    // Header: title and kind; the switch; the menu.
    auto* header = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    auto* title = new ElidedLabel(titleText(), TextStyles::titleMedium, QFont::Bold, std::nullopt, false, content_);
    title->setObjectName(QStringLiteral("scheduleCardTitle"));
    names->addWidget(title);
    QLabel* kind = plainLabel(ScheduleTexts::kind(inputs_.schedule), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false, content_);
    kind->setObjectName(QStringLiteral("scheduleCardKind"));
    names->addWidget(kind);
    header->addLayout(names, 1);

    auto* switchBox = new QWidget(content_);
    auto* switchGrid = new QGridLayout(switchBox);
    switchGrid->setContentsMargins(0, 0, 0, 0);
    switch_ = new WSwitch(switchBox);
    switch_->setObjectName(QStringLiteral("scheduleCardSwitch"));
    // Set from the inputs, not from the user's move: during a toggle the switch shows the state in
    // the inputs, and after a failure it stands at the old position without further work.
    switch_->setChecked(enabled);
    switch_->setAccessibleName(titleText());
    switchGrid->addWidget(switch_, 0, 0, Qt::AlignCenter);
    if (busy_) {
        switch_->setFade(0.25);
        switch_->setEnabled(false);
        // Made after the switch and put into the same cell, so it is stacked on top of it.
        switchGrid->addWidget(new BusyRing(switchBox), 0, 0, Qt::AlignCenter);
    }
    // clicked comes from a press and not from setChecked, so drawing the state never starts a
    // toggle.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool checked) { _onToggle(checked); });
    header->addWidget(switchBox);

    menu_ = new QToolButton(content_);
    menu_->setObjectName(QStringLiteral("scheduleCardMenu"));
    menu_->setIcon(AppIcons::icon(QStringLiteral("more_vert"), AppTheme::current()[ColorRole::onSurfaceVariant], 22));
    menu_->setAutoRaise(true);
    menu_->setPopupMode(QToolButton::InstantPopup);
    hideMenuIndicator(menu_);
    // Together with the check in tap(), this keeps run, edit and delete from starting while a
    // toggle is under way.
    menu_->setEnabled(!busy_);
    auto* menu = new QMenu(menu_);
    const ColorScheme& scheme = AppTheme::current();
    QAction* run = menu->addAction(AppIcons::icon(QStringLiteral("play_circle"), scheme[ColorRole::primary], 20), tr("Run once"));
    run->setData(QStringLiteral("run"));
    QAction* edit = menu->addAction(AppIcons::icon(QStringLiteral("edit"), scheme[ColorRole::onSurfaceVariant], 20), tr("Edit"));
    edit->setData(QStringLiteral("edit"));
    menu->addSeparator();
    QAction* del = menu->addAction(AppIcons::icon(QStringLiteral("delete"), scheme[ColorRole::error], 20), tr("Delete"));
    del->setData(QStringLiteral("delete"));
    // The inputs are read when the entry is chosen, not when it is drawn. The callback is tested
    // first because calling an empty std::function throws.
    connect(run, &QAction::triggered, this, [this] { if (inputs_.onRunOnce) inputs_.onRunOnce(inputs_.schedule); });
    connect(edit, &QAction::triggered, this, [this] { if (inputs_.onEdit) inputs_.onEdit(); });
    connect(del, &QAction::triggered, this, [this] { if (inputs_.onDelete) inputs_.onDelete(inputs_.schedule); });
    menu_->setMenu(menu);
    header->addWidget(menu_);
    column->addLayout(header);

    // Next run, the module-time line and the countdown.
    auto* nextRow = new QHBoxLayout;
    nextRow->setSpacing(10);
    const bool paused = next_.state == ScheduleNextRunState::paused;
    nextRow->addWidget(cardIconLabel(paused ? QStringLiteral("pause_circle") : QStringLiteral("schedule"),
                                 enabled ? ColorRole::primary : ColorRole::onSurfaceVariant, 20, content_),
                       0, Qt::AlignTop);
    auto* nextColumn = new QVBoxLayout;
    nextColumn->setSpacing(2);
    QLabel* nextText = plainLabel(nextRunText(), TextStyles::bodyMedium, QFont::Bold, std::nullopt, true, content_);
    nextText->setObjectName(QStringLiteral("scheduleCardNextRun"));
    nextColumn->addWidget(nextText);
    if (const QString line = deviceTimeText(); !line.isEmpty()) {
        QLabel* device = plainLabel(line, TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false, content_);
        device->setObjectName(QStringLiteral("scheduleCardDeviceTime"));
        nextColumn->addWidget(device);
    }
    nextRow->addLayout(nextColumn, 1);
    if (const QString left = countdownText(); !left.isEmpty()) {
        QLabel* countdown = plainLabel(left, TextStyles::bodySmall, QFont::DemiBold, ColorRole::primary, false, content_);
        countdown->setObjectName(QStringLiteral("scheduleCardCountdown"));
        countdown->setMaximumWidth(96);
        // Split only after plainLabel has set the font, since the label's own metrics decide the
        // break. The 96 must match the maximum width above, or the lines would be cut for another
        // width.
        countdown->setText(twoLines(left, countdown->fontMetrics(), 96));
        countdown->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
        nextRow->addWidget(countdown);
    }
    column->addLayout(nextRow);

    auto* divider = new QFrame(content_);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(withOpacity(scheme[ColorRole::outlineVariant], 0.7).name(QColor::HexArgb)));
    column->addWidget(divider);

    auto* summaryRow = new QHBoxLayout;
    summaryRow->setSpacing(8);
    summaryRow->addWidget(cardIconLabel(inputs_.schedule.type == SchedIntervalType::Weekly ? QStringLiteral("date_range") : QStringLiteral("repeat"),
                                    ColorRole::onSurfaceVariant, 18, content_),
                          0, Qt::AlignTop);
    QLabel* summary = plainLabel(summaryText(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, content_);
    summary->setObjectName(QStringLiteral("scheduleCardSummary"));
    summaryRow->addWidget(summary, 1);
    column->addLayout(summaryRow);

    auto* chips = new QWidget(content_);
    chips->setObjectName(QStringLiteral("scheduleCardChips"));
    // The chips get a container of their own, as ChipFlow takes the layout direction from its
    // parent widget and its height from the width given to it.
    auto* flow = new ChipFlow(chips);
    for (const QString& text : chipTexts()) flow->addWidget(chip(text, chips));
    column->addWidget(chips);

    if (showsNameWarning()) {
        auto* warningRow = new QHBoxLayout;
        warningRow->setSpacing(8);
        warningRow->addWidget(cardIconLabel(QStringLiteral("warning"), ColorRole::error, 18, content_), 0, Qt::AlignTop);
        QLabel* warning = plainLabel(tr("Runs of this schedule are not reported: its name is too long for this device's firmware. Shorten the name."),
                                     TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, content_);
        warning->setObjectName(QStringLiteral("scheduleCardNameWarning"));
        warningRow->addWidget(warning, 1);
        column->addLayout(warningRow);
    }
    // The border shows the enabled state and is painted by the card itself, so it needs a repaint
    // besides the new children.
    update();
}

void ScheduleCard::_onToggle(bool enabled) {
    if (busy_) return;
    // Raised before redraw, which reads it to fade the switch, and before the coroutine starts, so
    // that _runToggle lowers it last even when it finishes without waiting.
    busy_ = true;
    redraw();
    detach(_runToggle(enabled), "ScheduleCard::_onToggle");
}

Task<> ScheduleCard::_runToggle(bool enabled) {
    const PageGuard self(this);
    // A copy, because setInputs may replace inputs_ during the wait; the function and what it
    // captured must live until its task ends.
    const std::function<Task<>(bool)> onToggle = inputs_.onToggle;
    try {
        if (onToggle) co_await onToggle(enabled);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("schedule toggle failed: ") + QString::fromUtf8(e.what()));
    }
    // The card may have been destroyed during the wait, so no member may be touched before this
    // check.
    if (!self) co_return;
    self->busy_ = false;
    self->redraw();
}

void ScheduleCard::tap() {
    if (!busy_ && inputs_.onEdit) inputs_.onEdit();
}

void ScheduleCard::mouseReleaseEvent(QMouseEvent* event) {
    if (isTapRelease(*this, *event)) tap();
    QWidget::mouseReleaseEvent(event);
}

void ScheduleCard::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
        // The key is used up here even while busy, when tap() does nothing. Other keys go to
        // QWidget, which passes them on to the parent.
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScheduleCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = AppTheme::current();
    QPainterPath path;
    // The inset of 1 keeps the widest pen, the 2 wide focus line, inside the widget: half of it
    // falls on each side of the path.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
    painter.fillPath(path, AppSurfaces::card(scheme));
    const bool enabled = inputs_.schedule.enabled == true;
    painter.setPen(QPen(enabled ? scheme[ColorRole::primary] : withOpacity(scheme[ColorRole::outlineVariant], 0.8), enabled ? 1.5 : 1));
    painter.drawPath(path);
    if (hasFocus()) {
        painter.setPen(QPen(scheme[ColorRole::primary], 2, Qt::DashLine));
        painter.drawPath(path);
    }
}
