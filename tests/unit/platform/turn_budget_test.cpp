// The pass's shared budget of time: work handed over runs on a later pass, oldest first, the first of
// a window always, and what a window has no time for keeps its place ahead of newer work.

#include "platform/turn_budget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

namespace detail_turn_budget_test {

using namespace std::chrono_literals;

// One pass of the event loop: the events posted before it.
void onePass() { QCoreApplication::sendPostedEvents(); }

class TurnBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 4; ++i) onePass();  // a window opened before closes
    }
    void TearDown() override {
        TurnBudget::setBudget(-1ns);
        for (int i = 0; i < 8; ++i) onePass();
    }
};

TEST_F(TurnBudgetTest, AWindowIsSpentOnceItsBudgetHasRun) {
    // A budget no pause of a loaded machine runs through, while the window is fresh.
    TurnBudget::setBudget(1h);
    EXPECT_FALSE(TurnBudget::spent());  // opens the window
    EXPECT_FALSE(TurnBudget::spent());
    TurnBudget::setBudget(5ms);
    QElapsedTimer busy;
    busy.start();
    while (busy.elapsed() < 6) {
    }
    EXPECT_TRUE(TurnBudget::spent());
    bool ran = false;
    TurnBudget::later(nullptr, [&ran] { ran = true; });
    EXPECT_FALSE(ran) << "handed-over work ran inside the caller";
    onePass();
    EXPECT_TRUE(ran);
}

TEST_F(TurnBudgetTest, HandedOverWorkRunsOldestFirstOneAWindowAndKeepsItsPlace) {
    TurnBudget::setBudget(0ns);  // one piece a window
    QStringList ran;
    auto gone = std::make_unique<QObject>();
    TurnBudget::later(nullptr, [&ran] {
        ran << QStringLiteral("a");
        // Handed over while b, c and d still wait: it comes after them.
        TurnBudget::later(nullptr, [&ran] { ran << QStringLiteral("a again"); });
    });
    TurnBudget::later(nullptr, [&ran] { ran << QStringLiteral("b"); });
    TurnBudget::later(gone.get(), [&ran] { ran << QStringLiteral("c"); });
    TurnBudget::later(nullptr, [&ran] { ran << QStringLiteral("d"); });
    gone.reset();
    onePass();
    EXPECT_EQ(ran, QStringList({"a"}));
    onePass();
    EXPECT_EQ(ran, QStringList({"a", "b"}));
    for (int i = 0; i < 6; ++i) onePass();
    EXPECT_EQ(ran, QStringList({"a", "b", "d", "a again"})) << "c's context was gone";
}

}  // namespace detail_turn_budget_test
