/*
 * Shows one module's schedules as a column of cards and carries out what the user asks of them.
 * The page works from its own copy, module_, which lookUpModule renews; redraw turns that copy and
 * renderTime_ into widgets. Timer ticks, refresh notices, list and clock reads and a language
 * change all lead to redraw. Adding waits for the list, because a free id can't be chosen while
 * the ids in use are unknown. The coroutine actions hold a PageGuard, since the page may close
 * while they wait.
 */
#include "schedule/views/sched_home_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "schedule/clock_actions.h"
#include "schedule/device_clock.h"
#include "schedule/sched_edit_link.h"
#include "schedule/views/schedule_card.h"
#include "schedule/views/schedule_clock_strip.h"
#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/module_list_read.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/list_state.h"
#include "wids/plain_label.h"
#include "wids/window_return_watch.h"

#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_sched_home_v {

// Identifies a card across redraws: module "abc" with schedule id 3 gives "abc:3", and a schedule
// without an id gives "abc:-". The module part keeps equal schedule ids of two modules apart.
QString cardKey(const QString& mid, const ScheduleM& schedule) {
    return mid + QLatin1Char(':') + (schedule.id ? QString::number(*schedule.id) : QStringLiteral("-"));
}

}  // namespace detail_sched_home_v

using namespace detail_sched_home_v;

// new_ and read_ must exist before the first redraw, which enables the one and, through
// buildUnreadState, asks the other how the read is going. The list read starts after that redraw,
// so the loading text is already in place.
SchedHomeV::SchedHomeV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), renderTime_(phoneNow()), scaffold_(new CScaffold(this)) {
    new WindowReturnWatch(this, [this] { onAppResumed(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2(tr("Schedules")));
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 12, 0, 88);
    column_->setSpacing(12);
    auto* scroll = adaptivePageScroll(content_, 840, 1080, 1160);
    scaffold_->setBody(scroll);
    new_ = new AppButton(tr("New"), [this] { _onAdd(); }, AppButtonVariant::primary, QStringLiteral("add"));
    new_->setObjectName(QStringLiteral("schedulesNew"));
    scaffold_->setFloatingActionButton(new_);

    clockRead_ = new ScheduleClockRead(
        this,
        [this] {
            renderTime_ = phoneNow();
            redraw();
        },
        kRefreshSpacing);
    lookUpModule();
    refresh_ = RefreshNotifier::listen(
        [this](PageToRefresh) {
            lookUpModule();
            redraw();
        },
        this);
    ticker_ = Clock::I().every(kTick, this, [this] { tick(); });
    read_ = new ModuleListRead(
        this, ModuleListKind::schedules,
        [this] {
            lookUpModule();
            return listRead();
        },
        [this] { redraw(); });
    redraw();
    _readList();
    // After the first frame: the clock reading may already be old.
    QMetaObject::invokeMethod(this, [this] { _refreshClockIfNeeded(); }, Qt::QueuedConnection);
}

// Both callbacks capture this, so they are cancelled before the members they use are destroyed.
SchedHomeV::~SchedHomeV() {
    ticker_.cancel();
    refresh_.cancel();
}

int SchedHomeV::_maxAllowed() const { return module_.schema == 0 ? 5 : 6; }

bool SchedHomeV::_atLimit() const { return module_.sched_ids_in_use().size() >= _maxAllowed(); }

// Ids 1, 2 and 4 in use give 3. With 1 to 6 all in use the result is 7, which _onAdd turns down as
// above 6.
qint64 SchedHomeV::_firstAvailableId() const {
    const QList<qint64> used = module_.sched_ids_in_use();
    for (qint64 id = 1; id <= 99; ++id)
        if (!used.contains(id)) return id;
    return 100;
}

// Zero is a valid legacy id, so "nothing free" has to be another number. Ids 0, 1 and 3 in use
// give 2; all of 0 to 4 in use give 100, which _onAdd turns down as above 4.
qint64 SchedHomeV::_firstAvailableIdV0() const {
    const QList<qint64> used = module_.sched_ids_in_use();
    for (qint64 id = 0; id <= 4; ++id)
        if (!used.contains(id)) return id;
    return 100;
}

void SchedHomeV::lookUpModule() {
    followHomeModule(module_);
}

bool SchedHomeV::refreshInFlight() const { return clockRead_->inFlight(); }

QList<ScheduleCard*> SchedHomeV::cards() const {
    QList<ScheduleCard*> shown;
    for (int i = 0; i < column_->count(); ++i)
        if (auto* card = qobject_cast<ScheduleCard*>(column_->itemAt(i)->widget())) shown.append(card);
    return shown;
}

ScheduleCard* SchedHomeV::card(qint64 scheduleId) const {
    for (ScheduleCard* c : cards())
        if (c->inputs().schedule.id == scheduleId) return c;
    return nullptr;
}

QString SchedHomeV::stateText() const {
    if (!state_) return {};
    const auto* title = state_->findChild<QLabel*>(QStringLiteral("schedulesStateTitle"));
    return title ? title->text() : QString();
}

void SchedHomeV::redraw() {
    // Take everything out of the column; cards stay alive, keyed by module and schedule id.
    while (QLayoutItem* item = column_->takeAt(0)) delete item;
    // deleteLater waits for the event loop, because a redraw may start from a click on the strip
    // or in the state box itself. The QPointers turn null once the widgets are gone.
    if (strip_) strip_->deleteLater();
    if (state_) state_->deleteLater();

    const DeviceClock clock = scheduleClockForModule(module_, renderTime_);
    const bool canSync = ScheduleClockActions::canSyncLocally(module_);
    // Stays empty when the module has no road, so the strip gets no action for a new check. A
    // check by hand is forced and skips the kRefreshSpacing wait.
    std::function<void()> checkAgain;
    if (ScheduleClockRead::hasRoad(module_)) checkAgain = [this] { detach(_refreshClock(true), "SchedHomeV::checkAgain"); };
    if (!clock.isHealthyInPhoneZone()) {
        strip_ = new ScheduleClockStrip(clock, canSync, [this] { detach(_syncClock(), "SchedHomeV::_syncClock"); }, checkAgain, content_);
        column_->addWidget(strip_);
    }

    QHash<QString, QPointer<ScheduleCard>> kept;
    const QList<ScheduleM> schedules = module_.scheds.value_or(QList<ScheduleM>());
    for (const ScheduleM& schedule : schedules) {
        const QString key = cardKey(module_.mid, schedule);
        // The toggle and edit callbacks hold the schedule by value, because the card outlives this
        // loop and its list.
        ScheduleCard::Inputs inputs{schedule,
                                    module_,
                                    clock,
                                    renderTime_,
                                    [this](ScheduleM s) { detach(_onRunOnce(std::move(s)), "SchedHomeV::_onRunOnce"); },
                                    [this](ScheduleM s) { detach(_onDelete(std::move(s)), "SchedHomeV::_onDelete"); },
                                    [this, schedule](bool enabled) { return _onToggle(schedule, enabled); },
                                    [this, schedule] { _onEdit(schedule); }};
        // An existing card gets new inputs instead of being replaced. The kept test covers a key
        // that occurs twice in one list: the second schedule gets its own card, as one widget
        // can't stand in two places.
        QPointer<ScheduleCard> card = cards_.value(key);
        if (card && !kept.contains(key)) {
            card->setInputs(std::move(inputs));
        } else {
            card = new ScheduleCard(std::move(inputs), content_);
        }
        kept.insert(key, card);
        column_->addWidget(card);
    }
    // Must run before cards_ is overwritten, which drops the last pointers to cards whose schedule
    // has left the list.
    for (auto it = cards_.begin(); it != cards_.end(); ++it)
        if (it.value() && !kept.contains(it.key())) it.value()->deleteLater();
    cards_ = kept;

    // Tested first because an unread list also leaves schedules empty and would otherwise be drawn
    // as "No schedules yet".
    if (!listRead()) {
        state_ = buildUnreadState();
        column_->addWidget(state_, 1);
    } else if (schedules.isEmpty()) {
        state_ = buildEmptyState();
        column_->addWidget(state_, 1);
    } else {
        column_->addStretch(1);
    }
    // "New" is inert until the list is read and while the module is full.
    const bool canAdd = listRead() && !_atLimit();
    new_->setEnabled(canAdd);
}

QWidget* SchedHomeV::buildEmptyState() {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("schedulesEmpty"));
    ListStateColumn state(box);
    state.badge(QStringLiteral("event_note"), ColorRole::primary, 36);
    state.line(tr("No schedules yet"), TextStyles::titleLarge, QFont::Bold, std::nullopt, QStringLiteral("schedulesStateTitle"));
    state.line(tr("Create a schedule to run outputs at the times you choose, daily, weekly, or on a custom interval."),
               TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
    auto* create = new AppButton(tr("Create your first schedule"), [this] { _onAdd(); }, AppButtonVariant::primary, QStringLiteral("add"), false, box);
    create->setObjectName(QStringLiteral("schedulesCreateFirst"));
    create->setEnabled(!_atLimit());
    state.centred(create);
    state.finish();
    return box;
}

// Loading is shown until a read has failed, which covers the first redraw, made before any read
// has started. While a retry runs, reading() is true, so a redraw then shows loading again without
// the Retry button.
QWidget* SchedHomeV::buildUnreadState() {
    auto* box = new QWidget(content_);
    box->setObjectName(QStringLiteral("schedulesUnread"));
    ListStateColumn state(box);
    if (read_->reading() || !read_->failed()) {
        state.line(tr("Loading…"), TextStyles::titleMedium, QFont::DemiBold, ColorRole::onSurfaceVariant, QStringLiteral("schedulesStateTitle"));
    } else {
        state.badge(QStringLiteral("event_note"), ColorRole::primary, 36);
        state.line(tr("Couldn't read the schedules saved on this device."), TextStyles::titleMedium, QFont::Bold, std::nullopt,
                   QStringLiteral("schedulesStateTitle"));
        state.line(tr("A new schedule could replace one of them, so adding waits until they are read."), TextStyles::bodyMedium,
                   QFont::Normal, ColorRole::onSurfaceVariant);
        retry_ = new AppButton(tr("Retry"), [this] { _readList(); }, AppButtonVariant::primary, QStringLiteral("sync"), false, box);
        retry_->setObjectName(QStringLiteral("schedulesRetry"));
        state.centred(retry_);
    }
    state.finish();
    return box;
}

void SchedHomeV::_readList() {
    if (!listRead()) read_->start(module_);
}

// Tests the list itself, as it can be called without going through a button. With schema 0 and ids
// 0 and 1 in use the draft gets id 2; with another schema and 1 to 6 in use the id is 7, so the
// toast names the limit of 6.
void SchedHomeV::_onAdd() {
    if (!listRead()) return;
    const bool legacy = module_.schema == 0;
    const qint64 id = legacy ? _firstAvailableIdV0() : _firstAvailableId();
    if (id > (legacy ? 4 : 6)) {
        Utils::toast(tr("At most %1 schedules can be created").arg(localNumber(_maxAllowed())), true);
        return;
    }
    // This is a draft: _save runs when the editor hands a schedule back, not before.
    ScheduleM schedule;
    schedule.type = SchedIntervalType::Weekly;
    schedule.wd = 0;
    schedule.enabled = true;
    schedule.zones = QList<ZoneM>();
    schedule.id = id;
    _onEdit(schedule);
}

void SchedHomeV::_onEdit(const ScheduleM& schedule) {
    SchedEditLink::open(module_, schedule, this, [this](ScheduleM edited) { detach(_save(std::move(edited)), "SchedHomeV::_save"); });
}

Task<> SchedHomeV::_save(ScheduleM schedule) {
    const PageGuard self(this);
    co_await Handlers::sched_upsert(self->module_, std::move(schedule));
}

// Takes the schedule by value so that it lasts across the wait. The module is looked up again
// before drawing, otherwise the card could be drawn from the old copy; after a failed save nothing
// is redrawn here.
Task<> SchedHomeV::_onToggle(ScheduleM schedule, bool enabled) {
    const PageGuard self(this);
    ScheduleM copy = schedule;
    copy.enabled = enabled;
    const bool saved = co_await Handlers::sched_upsert(self->module_, std::move(copy));
    if (saved && self) {
        self->lookUpModule();
        self->redraw();
    }
}

Task<> SchedHomeV::_onRunOnce(ScheduleM schedule) {
    const PageGuard self(this);
    const std::optional<bool> answer = co_await dConfirmation(tr("Run this schedule now?"));
    // An empty answer and a plain no both differ from true, so either one stops here. The page may
    // have closed during the dialog, and a schedule without an id can't be named in the call.
    if (answer != true || !self || !schedule.id) co_return;
    co_await Handlers::sched_run(self->module_, *schedule.id);
}

Task<> SchedHomeV::_onDelete(ScheduleM schedule) {
    const PageGuard self(this);
    ConfirmationOptions options;
    options.title = tr("Delete");
    options.destructive = true;
    options.confirmLabel = tr("Delete");
    const std::optional<bool> answer = co_await dConfirmation(tr("Are you sure you want to delete this schedule?"), options);
    if (answer != true || !self || !schedule.id) co_return;
    co_await Handlers::sched_del(self->module_, *schedule.id);
}

Task<> SchedHomeV::_refreshClock(bool force) { return clockRead_->run(module_, force); }

// Unforced, so kRefreshSpacing applies: with a tick every 60 s, the tick that follows a request is
// held back by the 120 s spacing.
void SchedHomeV::_refreshClockIfNeeded() {
    if (shouldAutomaticallyRefreshDeviceClock(phoneNow(), module_.uat, module_.time))
        detach(_refreshClock(false), "SchedHomeV::_refreshClockIfNeeded");
}

// The time is taken again after the wait, or the clock would be judged against the moment before
// the sync.
Task<> SchedHomeV::_syncClock() {
    const PageGuard self(this);
    co_await ScheduleClockActions::syncScheduleDeviceClock(PageGuard<QWidget>(self.get()), self->module_);
    if (!self) co_return;
    self->renderTime_ = phoneNow();
    self->redraw();
}

// renderTime_ is set first because redraw reads it. The module isn't looked up here, so the copy
// already held is drawn.
void SchedHomeV::tick() {
    renderTime_ = phoneNow();
    redraw();
    _refreshClockIfNeeded();
}

void SchedHomeV::onAppResumed() { tick(); }

// The title and "New" are made once, in the constructor, so they are worded again here; redraw
// makes the strip and state box anew and hands the cards fresh inputs.
void SchedHomeV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        scaffold_->appBar()->setTitle(tr("Schedules"));
        new_->setText(tr("New"));
        redraw();
    }
    QWidget::changeEvent(event);
}
