// Rebuilds of the app-wide module list that overlap: the one that started last wins, whatever order
// they finish in; a single module refreshed later keeps its entry against an older whole rebuild; a
// change of account drops the list and every rebuild that read the earlier account's store.

#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "services/home_modules.h"

#include <gtest/gtest.h>

#include <QCoroTimer>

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
    Started<bool> first(HomeModules::rebuild(older.compute()));
    Started<bool> second(HomeModules::rebuild(newer.compute()));
    newer.open();
    ASSERT_TRUE(waitUntil([&] { return second.done(); }));
    EXPECT_TRUE(second.value());
    older.open();
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    EXPECT_FALSE(first.value()) << "a rebuild that started earlier never overwrites a later one";
    ASSERT_EQ(HomeModules::modules().size(), 2);
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("new"));

    // In order, both apply and the last one stands.
    Gated third({vm(QStringLiteral("A"), QStringLiteral("third"))});
    Gated fourth({vm(QStringLiteral("A"), QStringLiteral("fourth"))});
    Started<bool> t(HomeModules::rebuild(third.compute()));
    Started<bool> f(HomeModules::rebuild(fourth.compute()));
    third.open();
    ASSERT_TRUE(waitUntil([&] { return t.done(); }));
    fourth.open();
    ASSERT_TRUE(waitUntil([&] { return f.done(); }));
    EXPECT_TRUE(t.value());
    EXPECT_TRUE(f.value());
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("fourth"));
}

TEST_F(HomeModulesRebuild, AModuleRefreshedLaterKeepsItsEntryAgainstAnOlderWholeRebuild) {
    HomeModules::setModules({vm(QStringLiteral("A"), QStringLiteral("start")), vm(QStringLiteral("B"), QStringLiteral("start"))});
    Gated whole({vm(QStringLiteral("A"), QStringLiteral("whole")), vm(QStringLiteral("B"), QStringLiteral("whole"))});
    Gated one({vm(QStringLiteral("A"), QStringLiteral("one"))});
    Started<bool> w(HomeModules::rebuild(whole.compute()));
    Started<bool> o(HomeModules::rebuildOne(QStringLiteral("A"), one.compute()));
    one.open();
    ASSERT_TRUE(waitUntil([&] { return o.done(); }));
    EXPECT_TRUE(o.value());
    whole.open();
    ASSERT_TRUE(waitUntil([&] { return w.done(); }));
    EXPECT_TRUE(w.value()) << "the other modules take the whole rebuild";
    EXPECT_EQ(nameOf(QStringLiteral("A")), QStringLiteral("one"));
    EXPECT_EQ(nameOf(QStringLiteral("B")), QStringLiteral("whole"));

    // A single refresh that started before a whole rebuild that applied is dropped.
    Gated late({vm(QStringLiteral("B"), QStringLiteral("late"))});
    Gated after({vm(QStringLiteral("A"), QStringLiteral("after")), vm(QStringLiteral("B"), QStringLiteral("after"))});
    Started<bool> l(HomeModules::rebuildOne(QStringLiteral("B"), late.compute()));
    Started<bool> a(HomeModules::rebuild(after.compute()));
    after.open();
    ASSERT_TRUE(waitUntil([&] { return a.done(); }));
    late.open();
    ASSERT_TRUE(waitUntil([&] { return l.done(); }));
    EXPECT_FALSE(l.value());
    EXPECT_EQ(nameOf(QStringLiteral("B")), QStringLiteral("after"));
}

// A rebuild that read the store before a sign-out ends after it: the next account's home still finds
// an empty list that counts as never computed, so it reads the store itself before its first frame.
TEST_F(HomeModulesRebuild, AChangeOfAccountDropsTheListAndTheRebuildsUnderWay) {
    runTask(HomeModules::rebuild([]() -> Task<QList<ModuleVM>> { co_return QList<ModuleVM>{vm(QStringLiteral("A"), QStringLiteral("before"))}; }));
    ASSERT_TRUE(HomeModules::computed());
    Gated whole({vm(QStringLiteral("A"), QStringLiteral("stale")), vm(QStringLiteral("B"), QStringLiteral("stale"))});
    Gated one({vm(QStringLiteral("A"), QStringLiteral("stale one"))});
    Started<bool> w(HomeModules::rebuild(whole.compute()));
    Started<bool> o(HomeModules::rebuildOne(QStringLiteral("A"), one.compute()));

    HomeModules::forget();
    EXPECT_TRUE(HomeModules::modules().isEmpty());
    EXPECT_FALSE(HomeModules::computed());
    whole.open();
    one.open();
    ASSERT_TRUE(waitUntil([&] { return w.done() && o.done(); }));
    EXPECT_FALSE(w.value());
    EXPECT_FALSE(o.value());
    EXPECT_TRUE(HomeModules::modules().isEmpty());
    EXPECT_FALSE(HomeModules::computed());

    // The next account's own first list applies.
    EXPECT_TRUE(runTask(HomeModules::rebuild([]() -> Task<QList<ModuleVM>> { co_return QList<ModuleVM>{vm(QStringLiteral("C"), QStringLiteral("next"))}; })));
    EXPECT_TRUE(HomeModules::computed());
    EXPECT_EQ(nameOf(QStringLiteral("C")), QStringLiteral("next"));
}

}  // namespace detail_home_modules_test
