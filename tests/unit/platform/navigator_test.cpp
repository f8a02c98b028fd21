// Which hooks serve the navigator while objects that attach themselves come and go in any order.

#include "platform/navigator.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace detail_navigator_test {

struct Hooks : NavigatorHooks {
    explicit Hooks(QString name) : name(std::move(name)) {}
    bool hasContext() const override { return true; }
    void pushNamed(const QString&) override {}
    bool canPop() const override { return false; }
    void pop() override {}
    Task<std::optional<bool>> confirm(ConfirmRequest) override { co_return std::nullopt; }
    QString name;
};

QString serving() {
    const auto* hooks = dynamic_cast<const Hooks*>(Navigator::hooks());
    return hooks ? hooks->name : QStringLiteral("none");
}

// Each row attaches a, b and c in that order over a first navigator, then withdraws them in the
// order given: after each, the latest one still attached serves, and at the end the first again.
TEST(Navigator, AttachedHooksGoInAnyOrderAndNoneGoneServesAgain) {
    struct Row {
        std::vector<int> order;
        QStringList servingAfterEach;
    };
    const std::vector<Row> rows = {
        {{2, 1, 0}, {"b", "a", "first"}},
        {{0, 1, 2}, {"c", "c", "first"}},
        {{1, 0, 2}, {"c", "c", "first"}},
        {{0, 2, 1}, {"c", "b", "first"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.order));
        Hooks first(QStringLiteral("first"));
        NavigatorHooks* const before = Navigator::install(&first);
        {
            std::vector<Hooks> all = {Hooks(QStringLiteral("a")), Hooks(QStringLiteral("b")), Hooks(QStringLiteral("c"))};
            for (Hooks& hooks : all) Navigator::attach(&hooks);
            EXPECT_EQ(serving(), "c");
            QStringList seen;
            for (int index : row.order) {
                Navigator::withdraw(&all[static_cast<size_t>(index)]);
                seen.append(serving());
            }
            EXPECT_EQ(seen, row.servingAfterEach);
        }
        Navigator::withdraw(&first);  // never attached: nothing changes
        EXPECT_EQ(serving(), "first");
        Navigator::install(before);
    }
}

}  // namespace detail_navigator_test
