#pragma once

// The cloud's paged event history per module, "module.get_events": newest first, in pages of the
// request's "limit" (at most 100), each page listed oldest first, with an opaque "next" while older
// events remain; "types" keeps the events whose "type" is among the codes. Faults a test can script:
// a repeated cursor (an older page's "next" is the cursor it was asked with), and an overlapping or
// a fresh first page (new events put in front of the history, or the history replaced). A record
// the app refuses is just data: a test puts it into the history. A delay is the endpoint's hold:
// cloud.rpc().hold("module.get_events") keeps the replies until cloud.rpc().release(...).

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QString>

class FakeCloudEvents {
public:
    // The module's history, newest first.
    void setHistory(const QString& mid, QList<Json> newestFirst) { histories_.insert(mid, std::move(newestFirst)); }
    // New events on top of the history (newest first), as when the module reported since.
    void prepend(const QString& mid, const QList<Json>& newestFirst);
    const QList<Json> history(const QString& mid) const { return histories_.value(mid); }
    void setRepeatCursor(bool repeat) { repeatCursor_ = repeat; }

    // The reply to one request's params.
    Json answer(const Json& params) const;

    static constexpr int kMaxPage = 100;

private:
    QHash<QString, QList<Json>> histories_;
    bool repeatCursor_ = false;
};
