#pragma once

// A module's event history, paged from the cloud newest first. EventHistoryPage is one page read
// from a reply; EventHistoryPager holds the pages of one event list as one de-duplicated list of raw
// records (oldest first), reloads the newest page keeping older pages that still fit, walks back page
// by page, stops when the cloud offers no new cursor, and drops replies a newer reload overtook.
// The pager knows nothing of modules or filters: it is given its fetch operation.

#include "platform/json.h"
#include "platform/task.h"
#include "services/event_history_record.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

struct EventHistoryPage {
    QList<Json> items;            // raw event records (JSON objects), in the reply's order
    std::optional<QString> next;  // never empty

    // Never fails: anything that is not {"params": {"items": [...], "next": "..."}} reads as a page
    // without the missing parts; list elements that are not objects are skipped.
    static EventHistoryPage fromReply(const Json& reply);
};

// One raw record as a pager holds it, with its "eid" text. The event is read from the raw record the
// first time someone asks and kept beside it, so merging the same pages again reads nothing twice.
// Copies share the record and its reading.
class EventHistoryRecord {
public:
    explicit EventHistoryRecord(Json raw);

    const Json& raw() const { return data_->raw; }
    const std::optional<QString>& eid() const { return data_->eid; }
    // The event, or none when _Event::fromJson refuses the record; `refusal` gets the reason on the
    // first reading only.
    const std::optional<_Event>& event(QString* refusal = nullptr) const;

private:
    struct Data {
        Json raw;
        std::optional<QString> eid;
        bool read = false;
        std::optional<_Event> event;
    };
    std::shared_ptr<Data> data_;
};

class EventHistoryPager {
public:
    // Fetches the page before the cursor, or the newest page for none.
    using Fetch = std::function<Task<EventHistoryPage>(std::optional<QString> before)>;

    explicit EventHistoryPager(Fetch fetch);

    // True: the newest page was merged. False: a later loadNewest overtook this one, which changed
    // nothing. Fails with the fetch's failure while it is still the newest call.
    Task<bool> loadNewest();
    // True: an older page was merged. False: no cursor, an older fetch already running, or a
    // loadNewest started meanwhile. Fails with the fetch's failure unless a loadNewest started.
    Task<bool> loadOlder();

    const QList<EventHistoryRecord>& items() const { return state_->items; }
    const std::optional<QString>& nextCursor() const { return state_->nextCursor; }
    int olderPageCount() const { return state_->olderPageCount; }
    bool loadingOlder() const { return state_->loadingOlder; }
    bool loaded() const { return state_->loaded; }
    int generation() const { return state_->generation; }
    // Loaded and no older page known: the whole history it covers is held.
    bool complete() const { return state_->loaded && !state_->nextCursor; }

    // In order, the first record of each "eid" and every record without one.
    static QList<EventHistoryRecord> _unique(const QList<EventHistoryRecord>& records);
    // The "eid" in text form (a number as its decimal text), or none.
    static std::optional<QString> _eid(const Json& raw);

private:
    // Shared with running loads, which may outlive the pager.
    struct State {
        Fetch fetch;
        QList<EventHistoryRecord> items;
        std::optional<QString> nextCursor;
        QSet<QString> seenCursors;
        int olderPageCount = 0;
        bool loadingOlder = false;
        bool loaded = false;
        int generation = 0;
    };
    static Task<bool> loadNewestOn(std::shared_ptr<State> state);
    static Task<bool> loadOlderOn(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};
