/*
 * Keeps one module's event history in memory, pages it in per filter and works out the lists a
 * screen draws from it. A load fills a pager, _applyPagerItems then rebuilds the per-filter and
 * merged lists, and _calcFilter turns those into options, shown events and day groups before
 * changed() goes out. The load coroutines share histories_ and selected_ with plain calls that can
 * run while they wait, so they check a QPointer to the state before they touch its members again.
 * Once the All pager is complete, the other pagers no longer matter and the filters are cut from
 * its list.
 */
#include "services/event_history_state.h"

#include "platform/errors.h"
#include "platform/registry.h"
#include "services/demo_mode_service.h"
#include "services/rpc_remote_service.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"

#include <QDateTime>

#include <algorithm>

namespace detail_event_history_state {

// The filters that have a type list of their own. All is missing on purpose: _applyPagerItems
// handles its list apart.
constexpr std::array<EventFilter, 4> kOwnFilters{EventFilter::security, EventFilter::schedule, EventFilter::activity,
                                                 EventFilter::system};

// This one table serves both the request to the cloud and the local cut, so the two agree on what
// belongs to a filter. The empty list for all does not mean "matches nothing": _history and
// _matchesFilter deal with all before they ask here.
QList<MQTTEventType> typesOf(EventFilter filter) {
    using T = MQTTEventType;
    switch (filter) {
    case EventFilter::security: return {T::SS_ARM, T::SS_DISARM, T::SS_TRG, T::SS_SON, T::SS_SOF};
    case EventFilter::schedule: return {T::SCHED_RUN, T::SCHED_RECOVERY, T::IFTT_RUN, T::IFTT_CLOUD_SMS_FAILED, T::SCENE_RUN};
    case EventFilter::activity: return {T::DOUT_CHANGE, T::OBJECT_CHANGE};
    case EventFilter::system: return {T::ESP_ONLINE, T::ESP_OFFLINE};
    case EventFilter::all: break;
    }
    return {};
}

QString describe(const std::exception& error) { return QString::fromUtf8(error.what()); }

// The date follows the time zone of this machine: an event at 23:30 UTC belongs to the next day
// where local time is two hours ahead.
QDate localDate(Instant time) { return QDateTime::fromMSecsSinceEpoch(time.millis()).date(); }

}  // namespace detail_event_history_state

EventsVState::EventsVState(QString mid, PageSource source, QObject* parent)
    : QObject(parent), source_(std::move(source)), mid_(std::move(mid)) {
    if (!source_) {
        // Captures a copy of the mid and not `this`, so a fetch still running after the state is
        // destroyed reads nothing from it.
        source_ = [mid = mid_](std::optional<QString> before, std::optional<QList<QString>> types) {
            return RPC_Remote_Service::I().v1_module_get_events_page(mid, std::move(before), std::move(types));
        };
    }
}

QList<QString> EventsVState::_wireTypes(EventFilter filter) {
    QList<QString> codes;
    for (const MQTTEventType type : detail_event_history_state::typesOf(filter)) codes.append(wireCode(type));
    return codes;
}

bool EventsVState::_matchesFilter(const _Event& event, EventFilter filter) {
    if (filter == EventFilter::all) return true;
    return detail_event_history_state::typesOf(filter).contains(event.type);
}

// Falls back to the type's wire code, so an event without an entity still has a value to be listed
// and selected by.
QString EventsVState::entityValue(const _Event& event) { return event.entity ? *event.entity : wireCode(event.type); }

// The first one present wins: op, then act, then the type's wire code.
QString EventsVState::actionValue(const _Event& event) {
    if (event.op) return *event.op;
    if (event.act) return *event.act;
    return wireCode(event.type);
}

// The map holds pointers and nothing is ever erased from it, so a reference returned here stays
// valid while other filters are added, also across a co_await, for as long as the state lives.
_FilterHistory& EventsVState::_history(EventFilter filter) {
    auto found = histories_.find(filter);
    if (found != histories_.end()) return *found->second;
    std::optional<QList<QString>> types;
    // For all, types stays nullopt, which asks for every type; an empty list would be a different
    // request.
    if (filter != EventFilter::all) types = _wireTypes(filter);
    EventHistoryPager::Fetch fetch = [source = source_, types](std::optional<QString> before) {
        return source(std::move(before), types);
    };
    auto made = std::make_unique<_FilterHistory>(std::move(fetch));
    _FilterHistory& history = *made;
    histories_.emplace(filter, std::move(made));
    return history;
}

// Looks without creating; null means that the filter has not been used yet.
const _FilterHistory* EventsVState::historyIfAny(EventFilter filter) const {
    const auto found = histories_.find(filter);
    return found == histories_.end() ? nullptr : found->second.get();
}

bool EventsVState::_allComplete() const {
    const _FilterHistory* all = historyIfAny(EventFilter::all);
    return all && all->pager.complete();
}

// Decides which pager the footer and older-page loads work on. With a complete All history that is
// the All pager, whatever filter is selected.
_FilterHistory& EventsVState::_selectedHistory() {
    if (selected_ != EventFilter::all && !_allComplete()) return _history(selected_);
    return _history(EventFilter::all);
}

void EventsVState::setLoading(bool loading) {
    loading_ = loading;
    emit changed();
}

// Can run again while an earlier call still waits. loadNewest then gives false to the overtaken
// call, which leaves loading_ alone for the newer one to clear.
Task<> EventsVState::_init() {
    const QPointer<EventsVState> self(this);
    setLoading(true);
    const auto* demo = Registry::tryFind<DemoModeService>();
    if (demo && !demo->isSimulatedDevice(mid_) && demo->shouldBlockRemoteCalls()) {
        DemoModeService::showOfflineModeMessage();
        // Nothing is fetched here, but the lists are still built from what the pagers already hold
        // and loading ends, so the screen does not wait forever.
        _applyPagerItems();
        setLoading(false);
        co_return;
    }
    _FilterHistory& all = _history(EventFilter::all);
    bool overtaken = false;
    try {
        const bool merged = co_await all.pager.loadNewest();
        if (!self) co_return;
        overtaken = !merged;
        if (merged) {
            // A fresh newest page makes an earlier older-page failure out of date. Filters already
            // loaded are marked stale, because their pages may lack events this reload brought;
            // _ensureFilterLoaded reloads such a filter when it is next opened.
            all.olderFailed = false;
            for (auto& [filter, history] : histories_)
                if (filter != EventFilter::all && history->pager.loaded()) history->stale = true;
            _applyPagerItems();
        }
    } catch (const AppError& error) {
        // A transport or cloud failure: the notices may still show after the screen has closed.
        AppNotice::error(Utils::generateErrorMessage(std::current_exception()), std::chrono::seconds(20));
        LogA::e(QStringLiteral("event history: newest page failed"), detail_event_history_state::describe(error));
    } catch (const std::exception& error) {
        LogA::e(QStringLiteral("event history: newest page failed"), detail_event_history_state::describe(error));
    }
    // The failure paths arrive here without having checked `self`, so the check must come before
    // any member is used.
    if (overtaken || !self) co_return;
    loading_ = false;
    // After a failed first load this does nothing, as the All pager is still not loaded.
    _ensureFilterLoaded(selected_);
    emit changed();
}

// Starts a load only if the All pager is loaded but incomplete and this filter is neither loading
// nor up to date. A filter whose first load failed is still unloaded, so selecting it again tries
// again.
void EventsVState::_ensureFilterLoaded(EventFilter filter) {
    if (filter == EventFilter::all) return;
    const _FilterHistory* all = historyIfAny(EventFilter::all);
    if (!all || !all->pager.loaded() || _allComplete()) return;
    _FilterHistory& history = _history(filter);
    if (history.loading || (history.pager.loaded() && !history.stale)) return;
    detach(_loadFilterNewest(filter), "EventsVState::_loadFilterNewest");
}

Task<> EventsVState::_loadFilterNewest(EventFilter filter) {
    const QPointer<EventsVState> self(this);
    {
        _FilterHistory& history = _history(filter);
        history.loading = true;
        history.newestFailed = false;
    }
    emit changed();
    bool failed = false;
    try {
        const bool merged = co_await _history(filter).pager.loadNewest();
        if (!self) co_return;
        if (!merged) co_return;  // a newer load of this filter finishes the job
        // Cleared only after a merge: a failed refresh leaves the filter stale, and the next
        // opening repeats it.
        _history(filter).stale = false;
        _history(filter).olderFailed = false;
    } catch (const std::exception& error) {
        if (!self) co_return;
        LogA::e(QStringLiteral("event history: a filter's newest page failed"), detail_event_history_state::describe(error));
        failed = true;
    }
    _FilterHistory& history = _history(filter);
    if (failed) history.newestFailed = true;
    // Must fall before changed(), because a listener that asks _footer() would otherwise still be
    // told that the filter is loading.
    history.loading = false;
    _applyPagerItems();
    emit changed();
}

Task<> EventsVState::_loadOlder() {
    const QPointer<EventsVState> self(this);
    _FilterHistory& selected = _selectedHistory();
    // Without its newest page the filter has nothing to continue from, so the retry loads that
    // page first.
    if (selected.newestFailed) {
        co_await _loadFilterNewest(selected_);
        co_return;
    }
    // Without a cursor there is no older page to ask for. The second test lets repeated scroll
    // updates call this freely while a page is on its way.
    if (!selected.pager.nextCursor() || selected.pager.loadingOlder()) co_return;
    // The pager outlives a closed screen only inside its own load; the flags are set through `self`.
    const EventFilter filter = &selected == historyIfAny(EventFilter::all) ? EventFilter::all : selected_;
    Task<bool> load = selected.pager.loadOlder();
    selected.olderFailed = false;
    emit changed();
    try {
        const bool merged = co_await std::move(load);
        if (!self) co_return;
        if (merged) _applyPagerItems();
    } catch (const std::exception& error) {
        if (!self) co_return;
        LogA::e(QStringLiteral("event history: an older page failed"), detail_event_history_state::describe(error));
        _history(filter).olderFailed = true;
    }
    // Sent even if nothing was merged, since the footer has to leave its loading state.
    emit changed();
}

// Scrolling acts only in the loadOlder state, so a failed page is not requested over and over;
// that retry needs a direct call to _loadOlder. With 399 pixels remaining a load starts, with 400
// it does not.
void EventsVState::_onListScrolled(double remaining) {
    if (remaining < kNearEnd && _footer() == _HistoryFooter::loadOlder) detach(_loadOlder(), "EventsVState::_loadOlder");
}

// Shows what is already held for the filter first and only then looks whether pages must be
// fetched.
void EventsVState::_onFilterChanged(EventFilter filter) {
    selected_ = filter;
    _calcFilter();
    emit changed();
    _ensureFilterLoaded(filter);
}

// nullopt lifts a selection. A value that is not among the current options is dropped again by
// _calcFilter.
void EventsVState::setSelections(std::optional<QString> user, std::optional<QString> entity, std::optional<QString> action) {
    user_ = std::move(user);
    entity_ = std::move(entity);
    action_ = std::move(action);
    _calcFilter();
    emit changed();
}

// The gate for the other lists: eventOf dereferences the event unchecked, so a record without a
// readable event must not get past here.
QList<EventHistoryRecord> EventsVState::_parse(const QList<EventHistoryRecord>& records) {
    QList<EventHistoryRecord> events;
    events.reserve(records.size());
    for (const EventHistoryRecord& record : records) {
        QString refusal;
        if (record.event(&refusal)) {
            events.append(record);
            continue;
        }
        // Left out; the rest of the history still shows. Logged once per "eid".
        if (refusal.isEmpty()) continue;
        // The same records are parsed again at each rebuild; without this set one bad record would
        // be logged each time.
        if (record.eid()) {
            if (refusedEids_.contains(*record.eid())) continue;
            refusedEids_.insert(*record.eid());
        }
        LogA::w(QStringLiteral("event history: a record was left out (eid %1)").arg(record.eid().value_or(QStringLiteral("none"))),
                refusal);
    }
    return events;
}

// The earliest list wins: [a, b] and [b, c] give a, b, c with b from the first. Events without an
// eid cannot be compared and are all kept.
QList<EventHistoryRecord> EventsVState::_uniqueEvents(const QList<QList<EventHistoryRecord>>& lists) {
    QList<EventHistoryRecord> kept;
    QSet<QString> seen;
    for (const auto& list : lists)
        for (const EventHistoryRecord& record : list) {
            const std::optional<QString>& eid = eventOf(record).eid;
            if (eid) {
                if (seen.contains(*eid)) continue;
                seen.insert(*eid);
            }
            kept.append(record);
        }
    return kept;
}

void EventsVState::_applyPagerItems() {
    using namespace detail_event_history_state;
    const _FilterHistory* allHistory = historyIfAny(EventFilter::all);
    const QList<EventHistoryRecord> all = allHistory ? _parse(allHistory->pager.items()) : QList<EventHistoryRecord>();
    const bool complete = _allComplete();
    QList<QList<EventHistoryRecord>> everything{all};
    for (const EventFilter filter : kOwnFilters) {
        const _FilterHistory* history = historyIfAny(filter);
        QList<EventHistoryRecord> own;
        // With a complete All history this stays empty, and the cut alone makes up the filter.
        if (history && !complete) own = _parse(history->pager.items());
        QList<EventHistoryRecord> cut;
        for (const EventHistoryRecord& record : all)
            if (_matchesFilter(eventOf(record), filter)) cut.append(record);
        // The filter's own pages may reach further back than the All pages, so both are joined and
        // the overlap is removed by eid.
        byFilter_.insert(filter, _uniqueEvents({own, cut}));
        everything.append(own);
    }
    byFilter_.insert(EventFilter::all, all);
    allEvents_ = _uniqueEvents(everything);
    _calcFilter();
}

// The order matters: options first, then the selections are checked against them, then the shown
// list is filtered by the selections, and last the days are grouped from that list.
void EventsVState::_calcFilter() {
    using namespace detail_event_history_state;
    ++listVersion_;
    actorLabels_.clear();
    QSet<QString> entities, actions;
    // Options come from the events of all filters, not just the selected one, so a selection
    // survives a change of filter.
    for (const EventHistoryRecord& record : std::as_const(allEvents_)) {
        const _Event& event = eventOf(record);
        const QString label = event.actorLabel();
        actorLabels_.insert(event.actorFilterKey(), label.isEmpty() ? event.actorSummary() : label);
        entities.insert(entityValue(event));
        actions.insert(actionValue(event));
    }
    actorOptions_ = actorLabels_.keys();
    // The map hands out its keys sorted, and a stable sort keeps actors with equal labels in that
    // order, so the options do not jump between rebuilds.
    std::stable_sort(actorOptions_.begin(), actorOptions_.end(),
                     [this](const QString& a, const QString& b) { return actorLabels_.value(a) < actorLabels_.value(b); });
    entityOptions_ = QStringList(entities.begin(), entities.end());
    std::sort(entityOptions_.begin(), entityOptions_.end());
    actionOptions_ = QStringList(actions.begin(), actions.end());
    std::sort(actionOptions_.begin(), actionOptions_.end());

    // A selection whose option has gone would hide everything with no entry left to show why, so
    // it is lifted.
    if (user_ && !actorOptions_.contains(*user_)) user_.reset();
    if (entity_ && !entityOptions_.contains(*entity_)) entity_.reset();
    if (action_ && !actionOptions_.contains(*action_)) action_.reset();

    shown_.clear();
    const QList<EventHistoryRecord> list = byFilter_.value(selected_);
    // Walked backwards, so that of two events with the same time the later one comes first after
    // the stable sort.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const _Event& event = eventOf(*it);
        if (!_matchesFilter(event, selected_)) continue;
        if (user_ && event.actorFilterKey() != *user_) continue;
        if (entity_ && entityValue(event) != *entity_) continue;
        if (action_ && actionValue(event) != *action_) continue;
        shown_.append(*it);
    }
    std::stable_sort(shown_.begin(), shown_.end(), [](const EventHistoryRecord& a, const EventHistoryRecord& b) {
        return eventOf(a).effectiveTimestamp() > eventOf(b).effectiveTimestamp();
    });

    // Keyed by the local calendar date, so events of different years never share a group.
    groups_.clear();
    // Holds positions in groups_ and not pointers, as appending may move the groups. shown_ is
    // sorted newest first, so the groups and the events in them come out in that order too.
    QHash<QDate, qsizetype> groupOf;
    for (const EventHistoryRecord& record : std::as_const(shown_)) {
        const Instant time = eventOf(record).effectiveTimestamp();
        const QDate date = localDate(time);
        auto found = groupOf.constFind(date);
        if (found == groupOf.constEnd()) {
            found = groupOf.insert(date, groups_.size());
            groups_.append(EventDayGroup{date, dtex::toWeekdayDayMonth(time), {}});
        }
        groups_[*found].events.append(record);
    }
}

// Counts the loaded events of the filter and ignores the user, entity and action selections.
int EventsVState::_countFor(EventFilter filter) const {
    int count = 0;
    for (const EventHistoryRecord& record : byFilter_.value(filter))
        if (_matchesFilter(eventOf(record), filter)) ++count;
    return count;
}

bool EventsVState::_mayHaveOlder(EventFilter filter) const {
    const _FilterHistory* all = historyIfAny(EventFilter::all);
    if (filter == EventFilter::all || _allComplete()) return all && all->pager.nextCursor().has_value();
    // Until the All page is there nothing is known, so no. After that, a filter not yet loaded
    // gets a yes, because the incomplete All history may still hide events of its types.
    if (!all || !all->pager.loaded()) return false;
    const _FilterHistory* own = historyIfAny(filter);
    if (!own || !own->pager.loaded()) return true;
    return own->pager.nextCursor().has_value();
}

// The tests are in order of rank: a running load hides an earlier failure, and a failure hides the
// cursor. Not const, because _selectedHistory may create the history.
_HistoryFooter EventsVState::_footer() {
    const bool isAll = selected_ == EventFilter::all || _allComplete();
    const _FilterHistory& history = _selectedHistory();
    if (history.loading || history.pager.loadingOlder()) return _HistoryFooter::loading;
    if (history.newestFailed || history.olderFailed) return _HistoryFooter::failed;
    if (history.pager.nextCursor()) return _HistoryFooter::loadOlder;
    // For All, the start is announced only after an older page was loaded: a history that fits on
    // one page gives none. A filter announces it as soon as its own page is loaded.
    if (history.pager.olderPageCount() > 0 || (!isAll && history.pager.loaded())) return _HistoryFooter::start;
    return _HistoryFooter::none;
}
