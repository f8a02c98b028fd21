// Rebuilds of the app-wide module list that overlap: the one that started last wins, whatever order
// they finish in; a single module refreshed later keeps its entry against an older whole rebuild.

#include "run_task.h"
#include "services/home_modules.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <QCoroTimer>
#include <QElapsedTimer>

#include <utility>

namespace detail_home_modules_test {

using namespace std::chrono_literals;

ModuleVM vm(const QString& mid, const QString& name) {
    ModuleVM module;
    module.mid = mid;
    module.name = name;
    return module;
}

// A computation that ends once the test opens its gate (it looks every millisecond).
struct Gated {
    bool opened = false;
    QList<ModuleVM> result;
    explicit Gated(QList<ModuleVM> value) : result(std::move(value)) {}
    HomeModules::Compute compute() {
        return [this]() -> Task<QList<ModuleVM>> { return wait(this); };
    }
    static Task<QList<ModuleVM>> wait(Gated* self) {
        while (!self->opened) co_await QCoro::sleepFor(1ms);
        co_return self->result;
    }
    void open() { opened = true; }
};

struct Outcome {
    bool done = false;
    bool applied = false;
};

QCoro::Task<> watch(Task<bool> task, Outcome* outcome) {
    outcome->applied = co_await std::move(task);
    outcome->done = true;
}

bool until(const Outcome& outcome) {
    QElapsedTimer timer;
    timer.start();
    while (!outcome.done && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return outcome.done;
}

QString nameOf(const QString& mid) {
    for (const ModuleVM& module : HomeModules::modules())
        if (module.mid == mid) return module.name.value_or(QString());
    return {};
}

class HomeModulesRebuild : public testing::Test {
protected:
    void SetUp() override { HomeModules::setModules({}); }
    void TearDown() override { HomeModules::setModules({}); }
};

TEST_F(HomeModulesRebuild, AnOlderRebuildThatFinishesLastIsDropped) {
    Gated older({vm(QStringLiteral("A"), QStringLiteral("old"))});
    Gated newer({vm(QStringLiteral("A"), QStringLiteral("new")), vm(QStringLiteral("B"), QStringLiteral("new"))});
    Outcome first, second;
    watch(HomeModules::rebuild(older.compute()), &first);
    watch(HomeModules::rebuild(newer.compute()), &second);
    newer.open();
    ASSERT_TRUE(until(second));
    EXPECT_TRUE(second.applied);
    older.open();
    ASSERT_TRUE(until(first));
    EXPECT_FALSE(first.applied) << "a rebuild that started earlier never overwrites a later one";
    ASSERT_EQ(HomeModules::modules().size(), 2);
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("new"));

    // In order, both apply and the last one stands.
    Gated third({vm(QStringLiteral("A"), QStringLiteral("third"))});
    Gated fourth({vm(QStringLiteral("A"), QStringLiteral("fourth"))});
    Outcome t, f;
    watch(HomeModules::rebuild(third.compute()), &t);
    watch(HomeModules::rebuild(fourth.compute()), &f);
    third.open();
    ASSERT_TRUE(until(t));
    fourth.open();
    ASSERT_TRUE(until(f));
    EXPECT_TRUE(t.applied);
    EXPECT_TRUE(f.applied);
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("fourth"));
}

TEST_F(HomeModulesRebuild, AModuleRefreshedLaterKeepsItsEntryAgainstAnOlderWholeRebuild) {
    HomeModules::setModules({vm(QStringLiteral("A"), QStringLiteral("start")), vm(QStringLiteral("B"), QStringLiteral("start"))});
    Gated whole({vm(QStringLiteral("A"), QStringLiteral("whole")), vm(QStringLiteral("B"), QStringLiteral("whole"))});
    Gated one({vm(QStringLiteral("A"), QStringLiteral("one"))});
    Outcome w, o;
    watch(HomeModules::rebuild(whole.compute()), &w);
    watch(HomeModules::rebuildOne(QStringLiteral("A"), one.compute()), &o);
    one.open();
    ASSERT_TRUE(until(o));
    EXPECT_TRUE(o.applied);
    whole.open();
    ASSERT_TRUE(until(w));
    EXPECT_TRUE(w.applied) << "the other modules take the whole rebuild";
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("one"));
    EXPECT_EQ(nameOf(QStringLiteral("B")), QStringLiteral("whole"));

    // A single refresh that started before a whole rebuild that applied is dropped.
    Gated late({vm(QStringLiteral("B"), QStringLiteral("late"))});
    Gated after({vm(QStringLiteral("A"), QStringLiteral("after")), vm(QStringLiteral("B"), QStringLiteral("after"))});
    Outcome l, a;
    watch(HomeModules::rebuildOne(QStringLiteral("B"), late.compute()), &l);
    watch(HomeModules::rebuild(after.compute()), &a);
    after.open();
    ASSERT_TRUE(until(a));
    late.open();
    ASSERT_TRUE(until(l));
    EXPECT_FALSE(l.applied);
    EXPECT_EQ(nameOf(QStringLiteral("B")), QStringLiteral("after"));
}

}  // namespace detail_home_modules_test
