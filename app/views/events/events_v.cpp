/*
 * Draws a module's event history from a state object it owns, and turns clicks, scrolling and
 * pulls into calls on that state. The state's changed signal leads to redraw(), which refreshes
 * the pills and then either swaps the footer or rebuilds the rows, depending on whether the list
 * version moved. Rows come in batches: buildGroups() fills day views up to rowTarget_, and
 * onScrolled() raises that target near the end. Once everything is built, scrolling is passed to
 * the state instead. groups_ matches the start of the state's day groups and rows_ ends in a
 * stretch; the building code relies on both.
 */
#include "views/events/events_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "platform/clock.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/events/event_row.h"
#include "views/events/events_filter_sheet.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"
#include "wids/show_in_place.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_events_v {

// Rows built per step while the list is scrolled towards the end of what is built.
constexpr qsizetype kBatchRows = 60;

// The type selector limits the style to the pill itself, so the label and badge inside it do not
// inherit the fill or the radius. It matches the class name known to Qt's meta-object system, so
// renaming the class means changing this string too.
QString pillStyle(bool selected) {
    const ColorScheme& scheme = AppTheme::current();
    const QColor fill = selected ? scheme[ColorRole::primary] : scheme[ColorRole::surfaceContainerHigh];
    return QStringLiteral("EventFilterPill{background:%1;border:none;border-radius:16px;}").arg(fill.name());
}

// The pixmap takes its colour from the theme and its pixel ratio from the parent when it is made,
// so the label does not follow later changes of either. The parent must not be null.
QLabel* symbol(const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, parent->devicePixelRatioF()));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

}  // namespace detail_events_v

// The count in its rounded badge, drawn left to right in every reading direction ("12+").
class CountBadge : public QWidget {
public:
    explicit CountBadge(QWidget* parent) : QWidget(parent) {
        QFont small = font();
        small.setPixelSize(12);
        small.setWeight(QFont::DemiBold);
        setFont(small);
    }
    // A new text can need another width, so the layout is told as well as the painter: "9"
    // becoming "12+" has to widen the badge.
    void set(const QString& text, QColor fill, QColor ink) {
        text_ = text;
        fill_ = fill;
        ink_ = ink;
        updateGeometry();
        update();
    }
    QString text() const { return text_; }
    // Leaves 7 pixels on each side of the text and 2 above and below: 20 pixels of text give a
    // badge 34 wide. The minimum is the same size, so a tight layout does not cut the number.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text_) + 14, fontMetrics().height() + 4}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill_);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setPen(ink_);
        // Each piece drawn on its own from the left, so no reading direction can reorder them.
        const QFontMetricsF metrics(font());
        // Centres the whole text, then walks to the right one character at a time. In a badge 34
        // wide with 20 pixels of text the first character starts at x = 7.
        qreal x = (width() - metrics.horizontalAdvance(text_)) / 2.0;
        for (const QChar c : text_) {
            // The extra pixel of width keeps a fractional advance from clipping the glyph's edge.
            // It is not added to x, so the spacing stays that of the font.
            painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(c) + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, QString(c));
            x += metrics.horizontalAdvance(c);
        }
    }

private:
    QString text_;
    QColor fill_, ink_;
};

EventFilterPill::EventFilterPill(QWidget* parent) : QPushButton(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 6, 10, 6);
    row->setSpacing(6);
    // No colour role is given here because the text colour depends on the selection; setTexts()
    // sets it on each call.
    label_ = plainLabel(QString(), 14, QFont::Medium, std::nullopt, false, this);
    count_ = new CountBadge(this);
    row->addWidget(label_);
    row->addWidget(count_);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(34);
}

// Sets text, colours and checked flag together, so a pill is never half in one state. The selected
// pill swaps the colour pair between fill and badge: the badge takes onPrimary as its fill and
// primary as its ink, which keeps it visible on the primary pill.
void EventFilterPill::setTexts(const QString& label, const QString& count, bool selected) {
    const ColorScheme& scheme = AppTheme::current();
    label_->setText(label);
    // The flag comes from the caller's state and overrides the toggle Qt makes by itself when a
    // checkable button is clicked.
    setChecked(selected);
    setStyleSheet(detail_events_v::pillStyle(selected));
    const QColor text = selected ? scheme[ColorRole::onPrimary] : scheme[ColorRole::onSurface];
    label_->setStyleSheet(QStringLiteral("color:%1;").arg(text.name()));
    const QColor badge = selected ? scheme[ColorRole::onPrimary] : scheme[ColorRole::secondaryContainer];
    const QColor badgeText = selected ? scheme[ColorRole::primary] : scheme[ColorRole::onSecondaryContainer];
    count_->set(count, badge, badgeText);
    // The button's own text is empty, so its built-in size hint knows nothing of the label and
    // badge. The width has to come from the layout, after both have their new texts.
    setMinimumWidth(layout()->sizeHint().width());
}

QString EventFilterPill::label() const { return label_->text(); }
QString EventFilterPill::count() const { return count_->text(); }

// The order matters: the list and the filter button must exist before the first redraw(), which
// uses both, and the pull must exist before the app bar asks it for its refresh button.
EventsV::EventsV(QString mid, EventsVState::PageSource source, QWidget* parent)
    : QWidget(parent), state_(new EventsVState(std::move(mid), std::move(source), this)), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* pillArea = new QScrollArea(body);
    pillArea->setObjectName(QStringLiteral("events-pills"));
    pillArea->setFrameShape(QFrame::NoFrame);
    pillArea->setWidgetResizable(true);
    pillArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pillArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* pillRow = new QWidget;
    auto* pills = new QHBoxLayout(pillRow);
    pills->setContentsMargins(12, 8, 12, 4);
    pills->setSpacing(8);
    for (const EventFilter filter : kEventFilters) {
        auto* pill = new EventFilterPill(pillRow);
        pill->setObjectName(QStringLiteral("events-pill-%1").arg(int(filter)));
        // The handler uses list_, which is created further down; that works because a click can
        // only arrive after the constructor has returned.
        connect(pill, &QPushButton::clicked, this, [this, filter] {
            state_->_onFilterChanged(filter);
            // Comes after the filter change, so a redraw made during that call cannot leave the
            // list at the old filter's position.
            list_->verticalScrollBar()->setValue(0);
        });
        pills->addWidget(pill);
        pills_.append(pill);
    }
    pills->addStretch(1);
    pillArea->setWidget(pillRow);
    // Measured from the finished row, so the pills have to be in it before this line. Pills added
    // later would not change the height.
    pillArea->setFixedHeight(pillRow->sizeHint().height() + 12);
    column->addWidget(pillArea);

    list_ = new QScrollArea(body);
    list_->setObjectName(QStringLiteral("events-list"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setWidgetResizable(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_ = new QWidget;
    rows_ = new QVBoxLayout(content_);
    rows_->setContentsMargins(12, 0, 12, 16);
    rows_->setSpacing(4);
    // This stretch stays the last item of rows_ for the life of the page. It pushes short lists to
    // the top, and every insertion goes to count() - 1, just before it.
    rows_->addStretch(1);
    list_->setWidget(content_);
    column->addWidget(list_, 1);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        const QScrollBar* bar = list_->verticalScrollBar();
        if (bar->maximum() - bar->value() < EventsVState::kNearEnd) buildGroups();
    });

    // The pull lives inside the list, so the page and its state outlive every call of it.
    pull_ = new PullToRefresh(list_, this, [this] { return state_->_init(); });
    filterButton_ = new QToolButton;
    filterButton_->setObjectName(QStringLiteral("events-filter-button"));
    filterButton_->setAutoRaise(true);
    connect(filterButton_, &QToolButton::clicked, this, [this] { detach(_showAdvancedFilters(), "EventsV filter sheet"); });
    auto* appBar = new CAppBar2(tr("Events"));
    appBar->setActions({filterButton_, pull_->refreshButton()});
    scaffold_->setAppBar(appBar);
    scaffold_->setBody(body);
    scaffold_->setBodyPadding(QMargins());

    connect(state_, &EventsVState::changed, this, [this] { redraw(); });
    // Draws the state as it is before loading. drawnVersion_ starts at -1, and groups_ is empty,
    // so this first call takes the full rebuild path.
    redraw();
    detach(state_->_init(), "EventsV start");
}

// The filter's enum value is used as the index, so kEventFilters must list the filters in the
// order of their values, starting at 0. A value outside the list gives null, which redraw() does
// not expect.
EventFilterPill* EventsV::pill(EventFilter filter) const { return pills_.value(int(filter)); }

QList<EventDayGroupView*> EventsV::groups() const {
    QList<EventDayGroupView*> built;
    // The pointers are guarded and turn null when a view is destroyed, so the result can be
    // shorter than groups_.
    for (const auto& group : groups_)
        if (group) built.append(group);
    return built;
}

QString EventsV::_filterLabel(EventFilter filter) {
    switch (filter) {
    case EventFilter::security: return tr("Security");
    case EventFilter::schedule: return tr("Program");
    case EventFilter::activity: return tr("Activity");
    case EventFilter::system: return tr("System");
    case EventFilter::all: break;
    }
    return tr("All");
}

// The plus sign means that older events may still raise the count: 12 held events with older pages
// possible read "12+", and plain "12" once there are none.
QString EventsV::_countLabel(EventFilter filter) const {
    return localNumber(state_->_countFor(filter)) + (state_->_mayHaveOlder(filter) ? QStringLiteral("+") : QString());
}

Task<> EventsV::_showAdvancedFilters() {
    // The page can be destroyed while the sheet is open, so everything after the wait goes through
    // this guard.
    const PageGuard self(this);
    const std::optional<EventSheetSelections> chosen =
        co_await showEventsFilterSheet(self->state_->_actorOptions(), self->state_->_actorOptionLabels(), self->state_->_entityOptions(),
                                       self->state_->_actionOptions(), {self->state_->selectedUser(), self->state_->selectedEntity(), self->state_->selectedAction()});
    // The guard is tested first, before the state is touched. An empty result means nothing was
    // chosen, and the current selections stay as they are.
    if (!self || !chosen) co_return;
    self->state_->setSelections(chosen->user, chosen->entity, chosen->action);
}

void EventsV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        if (auto* appBar = scaffold_->appBar()) appBar->setTitle(tr("Events"));
        // No list version equals -1, so the next redraw() drops the rows and builds them again in
        // the new language. Without this the unchanged version would keep the old wording.
        drawnVersion_ = -1;
        redraw();
    }
}

// Runs on every change of the state. The loading flag, filter button and pills are cheap and
// refreshed each time; the rows are only rebuilt when the list version differs from the one drawn.
void EventsV::redraw() {
    scaffold_->setLoading(state_->loading());
    filterFilled_ = state_->hasSelection();
    filterButton_->setIcon(AppIcons::icon(filterFilled_ ? QStringLiteral("filter_alt-fill") : QStringLiteral("filter_alt"),
                                          AppTheme::current()[ColorRole::onSurface]));
    filterButton_->setToolTip(tr("Filter"));
    for (const EventFilter filter : kEventFilters)
        pill(filter)->setTexts(_filterLabel(filter), _countLabel(filter), filter == state_->selectedFilter());

    // Only the footer changed: the rows stay as they are.
    if (drawnVersion_ == state_->listVersion() && !groups_.isEmpty()) {
        // Reached only while day groups are drawn. With none, the "No data" view is rebuilt whole,
        // since it carries its own footer and its badge depends on the held events.
        if (state_->_footer() != shownFooter_) placeFooter();
        return;
    }
    drawnVersion_ = state_->listVersion();
    // The body anew; the rows built before are built again, and the scroll position is put back
    // once the new rows are laid out.
    const int kept = list_->verticalScrollBar()->value();
    // Stops at one item, the closing stretch. takeAt() hands over the layout item but not its
    // widget, so the two are deleted separately. The widget is hidden at once because
    // deleteLater() only removes it on a later turn of the event loop.
    while (rows_->count() > 1) {
        QLayoutItem* item = rows_->takeAt(0);
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }

    // The old widgets still exist until their deferred deletion, so the guarded pointers are not
    // null yet and have to be cleared by hand. A stale empty_ would make buildGroups() return
    // without building.
    groups_.clear();
    builtRows_ = 0;
    footer_ = nullptr;
    footerButton_ = nullptr;
    empty_ = nullptr;
    // The target reached by scrolling survives the rebuild: at 180 it builds up to 180 rows again,
    // so the old scroll position can exist in the new list. The first draw starts from 60.
    rowTarget_ = std::max(rowTarget_, detail_events_v::kBatchRows);
    // Recorded before the branch below because buildEmpty() reads it to decide on its footer.
    shownFooter_ = state_->_footer();
    if (state_->dayGroups().isEmpty()) {
        empty_ = buildEmpty();
        rows_->insertWidget(rows_->count() - 1, empty_);
        return;
    }
    buildGroups();
    // A page not on screen yet (one being built) has no position to put back and is laid out when it
    // is shown: laid out now, every row would be polished under the app's style sheet before the page
    // has its place in the window, and all of it again when it is placed there.
    if (kept == 0 && !list_->isVisible()) return;
    // Laid out now, so the list takes its new height before the position is put back.
    restoring_ = true;
    rows_->activate();
    QCoreApplication::sendPostedEvents(content_, QEvent::LayoutRequest);
    // The scroll bar limits the value to its new range, so a list that became shorter ends up at
    // its end. restoring_ keeps onScrolled() from taking this move for the user's and building or
    // loading more.
    list_->verticalScrollBar()->setValue(kept);
    restoring_ = false;
}

void EventsV::buildGroups() {
    const QList<EventDayGroup>& all = state_->dayGroups();
    if (empty_ || allBuilt()) return;
    // A batch of rows at a time, a day's rows too: the last day begun is filled before the next begins.
    while (!allBuilt() && builtRows_ < rowTarget_) {
        if (groups_.isEmpty() || !groups_.last() || groups_.last()->complete()) {
            // The index is in range: getting here with the last day complete or gone means
            // allBuilt() failed on the count, so a further day exists.
            auto* view = new EventDayGroupView(all[groups_.size()], Clock::I().now(), content_);
            rows_->insertWidget(rows_->count() - 1, view);
            groups_.append(view);
        }
        EventDayGroupView* day = groups_.last();
        if (!day) break;
        // The day gets what is left of the batch and reports what it added. With a target of 60
        // and 45 rows built, a day of 40 takes 15 and stays incomplete; the next batch continues
        // in that same view.
        builtRows_ += day->addRows(rowTarget_ - builtRows_);
        showInPlace(day);  // at once, not on a later turn, so the list's height is known now
    }
    placeFooter();
}

bool EventsV::allBuilt() const {
    // Days are filled in order, so only the last one can be incomplete and checking it is enough.
    // With no day groups at all both tests pass and the list counts as built.
    if (groups_.size() < state_->dayGroups().size()) return false;
    return groups_.isEmpty() || !groups_.last() || groups_.last()->complete();
}

void EventsV::placeFooter() {
    // The old footer always goes first, so there is at most one. Its own button may have led here,
    // which is why deletion is deferred; the pointers are cleared now because they would stay set
    // until then.
    if (footer_) {
        rows_->removeWidget(footer_);
        footer_->hide();
        footer_->deleteLater();
        footer_ = nullptr;
        footerButton_ = nullptr;
    }
    // Stored even when no footer is drawn because rows are still to be built. redraw() compares
    // against this value to tell whether the footer has changed.
    shownFooter_ = state_->_footer();
    // The footer is the list's last row, once every group is built.
    if (allBuilt() && shownFooter_ != _HistoryFooter::none) {
        footer_ = buildFooter(shownFooter_);
        rows_->insertWidget(rows_->count() - 1, footer_);
        showInPlace(footer_);
    }
}

void EventsV::onScrolled() {
    if (restoring_) return;
    const QScrollBar* bar = list_->verticalScrollBar();
    const double remaining = bar->maximum() - bar->value();
    if (remaining < EventsVState::kNearEnd && !allBuilt()) {
        // Counts on from the rows present: 60 built gives a target of 120. Older pages are not
        // asked for until every held row is built, so this branch returns before the state hears
        // of the scroll.
        rowTarget_ = builtRows_ + detail_events_v::kBatchRows;
        buildGroups();
        return;
    }
    state_->_onListScrolled(remaining);
}

// Returns the box for the caller to place and keep in footer_. Only the failed and loadOlder cases
// set footerButton_; the callers clear it beforehand, so it stays null in the others.
QWidget* EventsV::buildFooter(_HistoryFooter footer) {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("events-footer"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 12, 0, 12);
    column->setAlignment(Qt::AlignHCenter);
    const auto loadOlder = [this] { detach(state_->_loadOlder(), "EventsV older events"); };
    switch (footer) {
    case _HistoryFooter::loading: {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(detail_events_v::symbol(QStringLiteral("progress_activity"), ColorRole::primary, 18, box));
        row->addWidget(plainLabel(tr("Loading…"), 14, QFont::Normal, ColorRole::onSurfaceVariant, false, box));
        row->addStretch(1);
        column->addLayout(row);
        break;
    }
    case _HistoryFooter::failed: {
        auto* text = plainLabel(tr("Couldn't load older events"), 14, QFont::Medium, ColorRole::error, false, box);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        footerButton_ = new AppButton(tr("Retry"), loadOlder, AppButtonVariant::text, QStringLiteral("refresh"), false, box);
        column->addWidget(footerButton_, 0, Qt::AlignHCenter);
        break;
    }
    case _HistoryFooter::loadOlder:
        footerButton_ = new AppButton(tr("Load older events"), loadOlder, AppButtonVariant::secondary, QStringLiteral("history"), false, box);
        column->addWidget(footerButton_, 0, Qt::AlignHCenter);
        break;
    case _HistoryFooter::start: {
        auto* row = new QHBoxLayout;
        // Each call makes a new line. The two lines have equal stretch, which keeps the flag and
        // its text in the middle at any width.
        const auto rule = [box] {
            auto* line = new QWidget(box);
            line->setFixedHeight(1);
            line->setStyleSheet(QStringLiteral("background:%1;").arg(AppTheme::current()[ColorRole::outlineVariant].name()));
            return line;
        };
        row->addWidget(rule(), 1);
        row->addWidget(detail_events_v::symbol(QStringLiteral("flag"), ColorRole::onSurfaceVariant, 16, box));
        row->addWidget(plainLabel(tr("Start of history"), 13, QFont::Normal, ColorRole::onSurfaceVariant, false, box));
        row->addWidget(rule(), 1);
        column->addLayout(row);
        break;
    }
    // Gives an empty box, though both callers test for none before calling.
    case _HistoryFooter::none: break;
    }
    return box;
}

QWidget* EventsV::buildEmpty() {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("events-empty"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 64, 0, 0);
    column->setSpacing(12);
    // A crossed-out funnel when the filters hide every held event, a crossed-out clock otherwise.
    const bool hidden = !state_->allEvents().isEmpty();
    auto* badge = new QLabel(box);
    badge->setObjectName(hidden ? QStringLiteral("events-empty-filtered") : QStringLiteral("events-empty-none"));
    // Half of 72 is the radius of 36 in the style below, which makes the badge a circle; the two
    // numbers must change together.
    badge->setFixedSize(72, 72);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background:%1;border-radius:36px;").arg(AppTheme::current()[ColorRole::surfaceContainerHigh].name()));
    badge->setPixmap(AppIcons::pixmap(hidden ? QStringLiteral("filter_alt_off") : QStringLiteral("history_off"),
                                      AppTheme::current()[ColorRole::onSurfaceVariant], 36, devicePixelRatioF()));
    column->addWidget(badge, 0, Qt::AlignHCenter);
    auto* text = plainLabel(tr("No data"), 15, QFont::Medium, ColorRole::onSurfaceVariant, false, box);
    text->setObjectName(QStringLiteral("events-no-data"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    // An empty filter result can still have older pages that match, so the footer and its button
    // are offered here too. It sits inside this view and not in rows_, and goes away with it.
    if (shownFooter_ != _HistoryFooter::none) {
        footer_ = buildFooter(shownFooter_);
        column->addWidget(footer_);
    }
    return box;
}
