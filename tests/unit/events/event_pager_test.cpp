// The pager with a fetch the test answers by hand: merging newest and older pages, the overlap rule,
// overtaken loads, a repeated cursor, numeric and text "eid"s, and the reading of replies.

#include "platform/completion.h"
#include "platform/errors.h"
#include "services/event_history_pager.h"

#include "run_task.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>

namespace detail_event_pager_test {

// Tests the pager by holding its fetches open and answering them in a chosen order, with a page or
// a failure. record() and page() build small pages, HandFetch keeps each fetch as a numbered call,
// and Walked brings a pager to a known state that many tests start from. A load makes its fetch as
// soon as it is called, so a test starts the task, answers the call by its index and then runs the
// task to its end with runTask.
Json record(Json eid) {
    Json raw = Json::object();
    if (!eid.is_null()) raw["eid"] = std::move(eid);
    raw["type"] = "ESP_ONL";
    return raw;
}

EventHistoryPage page(QList<Json> eids, std::optional<QString> next = std::nullopt) {
    EventHistoryPage made;
    for (Json& eid : eids) made.items.append(record(std::move(eid)));
    made.next = std::move(next);
    return made;
}

// Every fetch waits until the test answers it.
struct HandFetch {
    struct Call {
        std::optional<QString> before;
        std::shared_ptr<Completion<EventHistoryPage>> answer = std::make_shared<Completion<EventHistoryPage>>();
    };
    QList<std::shared_ptr<Call>> calls;

    static Task<EventHistoryPage> wait(std::shared_ptr<Call> call) { co_return co_await Completion<EventHistoryPage>::wait(call->answer); }

    EventHistoryPager::Fetch fetch() {
        // The function keeps a pointer to this HandFetch, which therefore has to outlive the pager
        // and stay where it is.
        return [this](std::optional<QString> before) {
            auto call = std::make_shared<Call>();
            call->before = std::move(before);
            calls.append(call);
            return wait(call);
        };
    }
    void answer(qsizetype index, EventHistoryPage page) { calls[index]->answer->succeed(std::move(page)); }
    void fail(qsizetype index) { calls[index]->answer->fail(std::make_exception_ptr(AppError("fetch failed"))); }
};

// The "eid"s the pager holds, oldest first; "-" for a record without one.
QStringList eids(const EventHistoryPager& pager) {
    QStringList held;
    for (const EventHistoryRecord& item : pager.items()) held.append(item.eid().value_or(QStringLiteral("-")));
    return held;
}

// A pager loaded with a newest page and `older` older pages: eids 9 8 | 7 6 | 5 4 …
struct Walked {
    // Declared before the pager because the pager's initializer uses it, and so destroyed after
    // it.
    HandFetch hand;
    EventHistoryPager pager{hand.fetch()};
    explicit Walked(int older) {
        Task<bool> newest = pager.loadNewest();
        hand.answer(0, page({"8", "9"}, QStringLiteral("c1")));
        EXPECT_TRUE(runTask(std::move(newest)));
        for (int i = 0; i < older; ++i) {
            Task<bool> load = pager.loadOlder();
            // With two older pages, i = 0 gives eids 6 and 7 with cursor c2, and i = 1 gives 4 and
            // 5 with c3. The next cursor thus moves on from c1 by one step per older page.
            const int top = 7 - 2 * i;
            hand.answer(hand.calls.size() - 1,
                        page({QString::number(top - 1), QString::number(top)}, QStringLiteral("c%1").arg(i + 2)));
            EXPECT_TRUE(runTask(std::move(load)));
        }
    }
};

}  // namespace detail_event_pager_test

using namespace detail_event_pager_test;

TEST(EventHistoryPage, ReadsItemsAndCursorAndNeverFails) {
    struct Case {
        const char* reply;
        int items;
        std::optional<QString> next;
    };
    // Items that are not objects are skipped, so five entries give two records, but an empty
    // object stays as a record. A cursor counts only as non-empty text; 12, null and an empty
    // string read as none.
    const Case cases[] = {
        {R"({"params": {"items": [{"eid": 1}, 5, "x", {"eid": 2}, null], "next": "c9"}})", 2, QStringLiteral("c9")},
        {R"({"params": {"items": [], "next": ""}})", 0, std::nullopt},
        {R"({"params": {"items": [{}], "next": 12}})", 1, std::nullopt},
        {R"({"params": {"items": {"eid": 1}, "next": null}})", 0, std::nullopt},
        {R"({"params": [1, 2]})", 0, std::nullopt},
        {R"({"items": [{"eid": 1}]})", 0, std::nullopt},
        {R"([{"params": {}}])", 0, std::nullopt},
        {R"("text")", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const EventHistoryPage read = EventHistoryPage::fromReply(parseJson(QByteArray(c.reply)));
        EXPECT_EQ(read.items.size(), c.items);
        EXPECT_EQ(read.next, c.next);
    }
}

TEST(EventHistoryPager, OlderPagesGoInFrontAndARepeatedCursorEndsTheWalk) {
    Walked walked(2);
    EXPECT_EQ(eids(walked.pager), QStringList({"4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(walked.hand.calls[1]->before, QStringLiteral("c1"));
    EXPECT_EQ(walked.hand.calls[2]->before, QStringLiteral("c2"));
    EXPECT_EQ(walked.pager.nextCursor(), QStringLiteral("c3"));

    // A page of repeats with a new record and the cursor handed out before: merged, and the walk ends.
    Task<bool> load = walked.pager.loadOlder();
    // 4 is held already, and so is 5, though it comes as a number here; 3 alone is new and goes in
    // front. The cursor c2 was used for an earlier fetch, so following it would go round in a
    // circle.
    walked.hand.answer(3, page({"3", "4", Json(5)}, QStringLiteral("c2")));
    EXPECT_TRUE(runTask(std::move(load)));
    EXPECT_EQ(eids(walked.pager), QStringList({"3", "4", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(walked.pager.olderPageCount(), 3);
    EXPECT_EQ(walked.pager.nextCursor(), std::nullopt);
    EXPECT_TRUE(walked.pager.complete());
    // Without a cursor the answer is false with no new fetch, so the count stays at one newest and
    // three older calls.
    EXPECT_FALSE(runTask(walked.pager.loadOlder()));
    EXPECT_EQ(walked.hand.calls.size(), 4);
}

TEST(EventHistoryPager, ANewestPageThatOverlapsKeepsOlderPagesAndOneThatDoesNotRestarts) {
    Walked kept(2);
    Task<bool> overlapping = kept.pager.loadNewest();
    // 9 is held already, so the older pages stay, and 8 is kept though this page lacks it. The
    // second 10 is dropped, while a record without an eid cannot be matched and is appended. The
    // cursor stays c3, since "fresh" belongs to the newest page and not to the oldest one held.
    kept.hand.answer(3, page({"9", "10", Json(), "10"}, QStringLiteral("fresh")));
    EXPECT_TRUE(runTask(std::move(overlapping)));
    EXPECT_EQ(eids(kept.pager), QStringList({"4", "5", "6", "7", "8", "9", "10", "-"}));
    EXPECT_EQ(kept.pager.nextCursor(), QStringLiteral("c3"));
    EXPECT_EQ(kept.pager.olderPageCount(), 2);

    Walked restarted(2);
    Task<bool> apart = restarted.pager.loadNewest();
    // Nothing here is held already, so events between 9 and 20 may be missing. The old list goes,
    // and the walk starts again from this page's own cursor.
    restarted.hand.answer(3, page({"20", "21"}, QStringLiteral("fresh")));
    EXPECT_TRUE(runTask(std::move(apart)));
    EXPECT_EQ(eids(restarted.pager), QStringList({"20", "21"}));
    EXPECT_EQ(restarted.pager.nextCursor(), QStringLiteral("fresh"));
    EXPECT_EQ(restarted.pager.olderPageCount(), 0);

    // Without older pages a refresh takes the new page whole, even when it overlaps.
    Walked plain(0);
    Task<bool> again = plain.pager.loadNewest();
    // 8 disappears, unlike in the first case, as there is no older page to stay joined to.
    plain.hand.answer(1, page({"9"}));
    EXPECT_TRUE(runTask(std::move(again)));
    EXPECT_EQ(eids(plain.pager), QStringList({"9"}));
    EXPECT_TRUE(plain.pager.complete());
}

TEST(EventHistoryPager, ASecondLoadNewestMakesTheFirstAnswerFalseWhateverArrivesLast) {
    for (const bool firstFails : {false, true}) {
        SCOPED_TRACE(firstFails);
        HandFetch hand;
        EventHistoryPager pager(hand.fetch());
        Task<bool> first = pager.loadNewest();
        Task<bool> second = pager.loadNewest();
        // The later call is answered first. The earlier one then gives false, both for a page and
        // for a failure, and neither its record nor its cursor gets in.
        hand.answer(1, page({"2"}));
        EXPECT_TRUE(runTask(std::move(second)));
        if (firstFails) hand.fail(0);
        else hand.answer(0, page({"1"}, QStringLiteral("c")));
        EXPECT_FALSE(runTask(std::move(first)));
        EXPECT_EQ(eids(pager), QStringList({"2"}));
        EXPECT_EQ(pager.nextCursor(), std::nullopt);
        EXPECT_EQ(pager.generation(), 2);
    }
}

TEST(EventHistoryPager, LoadOlderDuringLoadNewestIsDroppedWithoutAFailure) {
    for (const bool olderFails : {false, true}) {
        SCOPED_TRACE(olderFails);
        Walked walked(0);
        Task<bool> older = walked.pager.loadOlder();
        EXPECT_TRUE(walked.pager.loadingOlder());
        EXPECT_FALSE(runTask(walked.pager.loadOlder()));  // one older fetch at a time
        // Starting the refresh clears the older load at once, before either is answered; the older
        // load's page or failure is then dropped.
        Task<bool> newest = walked.pager.loadNewest();
        EXPECT_FALSE(walked.pager.loadingOlder());
        if (olderFails) walked.hand.fail(1);
        else walked.hand.answer(1, page({"6", "7"}, QStringLiteral("c2")));
        EXPECT_FALSE(runTask(std::move(older)));
        walked.hand.answer(2, page({"8", "9"}, QStringLiteral("c1")));
        EXPECT_TRUE(runTask(std::move(newest)));
        EXPECT_EQ(eids(walked.pager), QStringList({"8", "9"}));
        EXPECT_EQ(walked.pager.olderPageCount(), 0);
        EXPECT_EQ(walked.hand.calls.size(), 3);
    }
}

TEST(EventHistoryPager, FailuresOfCurrentCallsReachTheCallerAndLeaveTheListsAlone) {
    Walked walked(0);
    Task<bool> older = walked.pager.loadOlder();
    walked.hand.fail(1);
    // No newer call overtook this one, so its failure is passed on. The cleared flag and the
    // unchanged cursor let the same page be asked for again.
    EXPECT_THROW(runTask(std::move(older)), AppError);
    EXPECT_FALSE(walked.pager.loadingOlder());
    EXPECT_EQ(walked.pager.nextCursor(), QStringLiteral("c1"));
    Task<bool> newest = walked.pager.loadNewest();
    walked.hand.fail(2);
    EXPECT_THROW(runTask(std::move(newest)), AppError);
    EXPECT_EQ(eids(walked.pager), QStringList({"8", "9"}));
    EXPECT_TRUE(walked.pager.loaded());
}

TEST(EventHistoryPager, NumericAndTextEidsAreOneEvent) {
    EXPECT_EQ(EventHistoryPager::_eid(record(42)), QStringLiteral("42"));
    EXPECT_EQ(EventHistoryPager::_eid(record("42")), QStringLiteral("42"));
    EXPECT_EQ(EventHistoryPager::_eid(record(Json())), std::nullopt);
    Walked walked(0);
    Task<bool> older = walked.pager.loadOlder();
    // 8 is held already and the number 7 repeats the text "7" in the same page, which leaves 7 and
    // the record without an eid.
    walked.hand.answer(1, page({Json(8), "7", Json(7), Json()}));
    EXPECT_TRUE(runTask(std::move(older)));
    EXPECT_EQ(eids(walked.pager), QStringList({"7", "-", "8", "9"}));
}

TEST(EventHistoryPager, ARecordIsReadOnceForEveryCopy) {
    Json raw = record("1");
    raw["v1"] = 2.5;
    const EventHistoryRecord held(raw);
    const EventHistoryRecord copy = held;
    QString first, second;
    // The first reading refuses the whole record over v1 and names that key. The copy was made
    // before it and still shares the outcome, so the second call leaves its argument empty.
    EXPECT_FALSE(held.event(&first).has_value());
    EXPECT_FALSE(copy.event(&second).has_value());
    EXPECT_EQ(first, QStringLiteral("v1"));
    EXPECT_TRUE(second.isEmpty());  // the reading (and its refusal) is shared
}
