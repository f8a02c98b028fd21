/*
 * Merges fetched pages into one list of records held in a state block that the pager shares with
 * its running coroutines. A newest load puts its page at the end or restarts the list from it; an
 * older load puts its page in front. Each load compares the generation after its fetch, and one
 * that was overtaken leaves the list and cursor alone. Records are matched by eid, and those
 * without one are kept.
 */
#include "services/event_history_pager.h"

#include "platform/errors.h"

#include <nlohmann/json.hpp>

namespace detail_event_history_pager {

QList<EventHistoryRecord> recordsOf(const QList<Json>& items) {
    QList<EventHistoryRecord> records;
    records.reserve(items.size());
    for (const Json& raw : items) records.append(EventHistoryRecord(raw));
    return records;
}

QSet<QString> eidsOf(const QList<EventHistoryRecord>& records) {
    QSet<QString> eids;
    eids.reserve(records.size());
    for (const EventHistoryRecord& record : records)
        if (record.eid()) eids.insert(*record.eid());
    return eids;
}

}  // namespace detail_event_history_pager

EventHistoryPage EventHistoryPage::fromReply(const Json& reply) {
    EventHistoryPage page;
    if (!reply.is_object()) return page;
    const auto params = reply.find("params");
    if (params == reply.end() || !params->is_object()) return page;
    const auto items = params->find("items");
    if (items != params->end() && items->is_array())
        for (const Json& item : *items)
            if (item.is_object()) page.items.append(item);
    const auto next = params->find("next");
    // An empty cursor counts as none, so loadOlder stops there and complete() can become true.
    if (next != params->end() && next->is_string() && !next->get_ref<const std::string&>().empty())
        page.next = QString::fromStdString(next->get<std::string>());
    return page;
}

EventHistoryRecord::EventHistoryRecord(Json raw) : data_(std::make_shared<Data>()) {
    // The eid must be read before the next line moves raw away.
    data_->eid = EventHistoryPager::_eid(raw);
    data_->raw = std::move(raw);
}

const std::optional<_Event>& EventHistoryRecord::event(QString* refusal) const {
    if (!data_->read) {
        // Set before the parse, so a refused record is not parsed again: later calls return none
        // and leave `refusal` untouched.
        data_->read = true;
        try {
            data_->event = _Event::fromJson(data_->raw);
        } catch (const std::exception& error) {
            if (refusal) *refusal = QString::fromUtf8(error.what());
        }
    }
    return data_->event;
}

EventHistoryPager::EventHistoryPager(Fetch fetch) : state_(std::make_shared<State>()) { state_->fetch = std::move(fetch); }

// The coroutines are static and take the shared state by value, so a suspended load needs no
// living pager.
Task<bool> EventHistoryPager::loadNewest() { return loadNewestOn(state_); }
Task<bool> EventHistoryPager::loadOlder() { return loadOlderOn(state_); }

std::optional<QString> EventHistoryPager::_eid(const Json& raw) {
    if (!raw.is_object()) return std::nullopt;
    const auto eid = raw.find("eid");
    if (eid == raw.end() || eid->is_null()) return std::nullopt;
    return jsonTextForm(*eid);
}

QList<EventHistoryRecord> EventHistoryPager::_unique(const QList<EventHistoryRecord>& records) {
    QList<EventHistoryRecord> kept;
    kept.reserve(records.size());
    QSet<QString> seen;
    for (const EventHistoryRecord& record : records) {
        if (record.eid()) {
            if (seen.contains(*record.eid())) continue;
            seen.insert(*record.eid());
        }
        kept.append(record);
    }
    return kept;
}

Task<bool> EventHistoryPager::loadNewestOn(std::shared_ptr<State> state) {
    using namespace detail_event_history_pager;
    // With two reloads in flight holding 1 and 2, the reply for 1 finds generation 2 and is
    // dropped, whichever arrives first.
    const int generation = ++state->generation;
    // An older fetch in flight is given up; its reply will be dropped.
    state->loadingOlder = false;
    EventHistoryPage page;
    try {
        page = co_await state->fetch(std::nullopt);
    } catch (...) {
        if (state->generation == generation) throw;
        co_return false;
    }
    if (state->generation != generation) co_return false;

    const QList<EventHistoryRecord> fresh = recordsOf(page.items);
    const QSet<QString> freshEids = eidsOf(fresh);
    bool overlaps = false;
    // With no older pages held there is nothing worth keeping, so the fresh page simply replaces
    // the list.
    if (state->olderPageCount > 0)
        for (const EventHistoryRecord& held : std::as_const(state->items))
            if (held.eid() && freshEids.contains(*held.eid())) {
                overlaps = true;
                break;
            }
    // A shared eid shows that the fresh page joins the held list. Without one there may be a gap
    // between them, so the older pages are dropped and paging restarts from this page's cursor.
    if (overlaps) {
        QList<EventHistoryRecord> items;
        items.reserve(state->items.size() + fresh.size());
        // Held 1 2 3 4 and fresh 3 4 5 give 1 2 and then 3 4 5: the fresh copy wins. Cursor and
        // page count stay, as the old end has not moved.
        for (const EventHistoryRecord& held : std::as_const(state->items))
            if (!held.eid() || !freshEids.contains(*held.eid())) items.append(held);
        items.append(_unique(fresh));
        state->items = std::move(items);
    } else {
        state->items = _unique(fresh);
        state->nextCursor = page.next;
        state->seenCursors.clear();
        state->olderPageCount = 0;
    }
    state->loaded = true;
    co_return true;
}

Task<bool> EventHistoryPager::loadOlderOn(std::shared_ptr<State> state) {
    using namespace detail_event_history_pager;
    if (!state->nextCursor || state->loadingOlder) co_return false;
    const int generation = state->generation;
    // Copied because a reload may replace nextCursor while the fetch is suspended.
    const QString cursor = *state->nextCursor;
    state->loadingOlder = true;
    EventHistoryPage page;
    try {
        page = co_await state->fetch(cursor);
    } catch (...) {
        // An overtaken load must not clear loadingOlder: the reload already did, and a later
        // loadOlder may have set it again.
        if (state->generation != generation) co_return false;
        state->loadingOlder = false;
        throw;
    }
    if (state->generation != generation) co_return false;
    state->loadingOlder = false;

    // Recorded before the new cursor is checked, so a reply that names its own cursor also ends
    // the paging.
    state->seenCursors.insert(cursor);
    // Here the held copy wins, the reverse of a newest load.
    const QSet<QString> held = eidsOf(state->items);
    QList<EventHistoryRecord> older;
    for (const EventHistoryRecord& record : recordsOf(page.items))
        if (!record.eid() || !held.contains(*record.eid())) older.append(record);
    QList<EventHistoryRecord> items = _unique(older);
    items.append(state->items);
    state->items = std::move(items);
    ++state->olderPageCount;
    // Cursors running c1, c2, c1 end here with none instead of looping.
    state->nextCursor = page.next && !state->seenCursors.contains(*page.next) ? page.next : std::nullopt;
    co_return true;
}
