#pragma once

// The event history screen over a FakeCloud: the account services of account_world (the cloud calls
// go over loopback HTTP), a page host as root navigator, and histories made to order.

#include "account_world.h"
#include "kept_notices.h"
#include "page_host.h"
#include "test_clock.h"
#include "wait_until.h"

#include "views/events/event_row.h"
#include "views/events/events_v.h"

namespace events_world {

using namespace std::chrono_literals;

inline const QString kMid = QStringLiteral("M-1");
inline const QStringList kSecurityCodes{"SS_ARM", "SS_DSM", "SS_TRG", "SS_SON", "SS_SOF"};

// Event `i` of a history, `minutes` before the suite's fixed instant (newest first means rising i).
inline Json event(int i, const QString& type, qint64 minutesAgo) {
    const qint64 base = testInstant().millis();
    Json raw = Json::object();
    raw["eid"] = QStringLiteral("e%1").arg(i);
    raw["type"] = type;
    raw["v1"] = i % 4;
    raw["v2"] = i % 2;
    raw["ts_server"] = base - minutesAgo * 60000;
    return raw;
}

// `count` events newest first, ten minutes apart; every `securityEvery`-th one a security event.
inline QList<Json> history(int count, int securityEvery = 5, int firstId = 0) {
    static const QStringList others{"DO_CHG", "SCH_RUN", "ESP_ONL", "DI_CHG"};
    QList<Json> events;
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        const QString type = i % securityEvery == 0 ? kSecurityCodes[(i / securityEvery) % 5] : others[i % 4];
        events.append(event(id, type, qint64(i) * 10));
    }
    return events;
}

class EventsWorld : public account_world::AccountWorld {
protected:
    void SetUp() override {
        AccountWorld::SetUp();
        previousMessenger_ = AppNotice::messengerKey().messenger();
        AppNotice::messengerKey().install(&notices_);
        AppNotice::resetDuplicateGuard();
    }
    void TearDown() override {
        AppNotice::messengerKey().install(previousMessenger_);
        AccountWorld::TearDown();
    }

    // Opens the screen for `mid` and waits for its first load.
    EventsV* open(PageHost& host, const QString& mid = kMid) {
        auto* page = host.hold(new EventsV(mid));
        EXPECT_TRUE(waitUntil([page] { return !page->state()->loading(); }));
        settle(20ms);
        return page;
    }
    QList<Json> requests() { return cloud_.rpc().receivedParams("module.get_events"); }
    static int shownCount(EventsV* page) { return int(page->state()->shownEvents().size()); }

    KeptNotices notices_;
    NoticeMessenger* previousMessenger_ = nullptr;
};

}  // namespace events_world
