// RefreshNotifier: every event reaches each listener once, later, in order; nothing for late or
// cancelled listeners.

#include "utils/refresh_notifier.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_refresh_notifier_test {

void deliver() { QCoreApplication::sendPostedEvents(); }

TEST(RefreshNotifier, DeliversEachEventToEachListenerAfterTheCallerReturns) {
    int first = 0;
    int second = 0;
    RefreshSubscription a = RefreshNotifier::listen([&first](PageToRefresh) { ++first; });
    RefreshSubscription b = RefreshNotifier::listen([&second](PageToRefresh page) { second += page == PageToRefresh::All; });
    RefreshNotifier::notify();
    RefreshNotifier::notify();
    EXPECT_EQ(first, 0);
    deliver();
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
}

TEST(RefreshNotifier, ReachesNoListenerThatCameLateOrLeft) {
    int cancelled = 0;
    int late = 0;
    int gone = 0;
    RefreshSubscription cancelledEarly = RefreshNotifier::listen([&cancelled](PageToRefresh) { ++cancelled; });
    auto context = std::make_unique<QObject>();
    RefreshSubscription withContext = RefreshNotifier::listen([&gone](PageToRefresh) { ++gone; }, context.get());
    RefreshNotifier::notify();
    RefreshSubscription lateOne = RefreshNotifier::listen([&late](PageToRefresh) { ++late; });
    cancelledEarly.cancel();
    context.reset();
    deliver();
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(gone, 0);

    RefreshNotifier::notify();
    deliver();
    EXPECT_EQ(late, 1);
}

TEST(RefreshNotifier, FiringFromAListenerDoesNotReenterIt) {
    int depth = 0;
    int deepest = 0;
    int runs = 0;
    RefreshSubscription subscription = RefreshNotifier::listen([&](PageToRefresh) {
        ++depth;
        deepest = std::max(deepest, depth);
        if (++runs < 3) RefreshNotifier::notify();
        --depth;
    });
    RefreshNotifier::notify();
    for (int turn = 0; turn < 5; ++turn) deliver();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(deepest, 1);
}

}  // namespace detail_refresh_notifier_test
