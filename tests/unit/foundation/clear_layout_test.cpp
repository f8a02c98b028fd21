// Emptying a column for a redraw: every widget leaves the page at once, those of rows laid out inside
// the column too, and only the ones asked for stay.

#include "wids/clear_layout.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace detail_clear_layout_test {

TEST(ClearLayout, EveryWidgetLeavesThePageWithItsRowButTheKeptOnes) {
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    const QPointer<QLabel> top = new QLabel(QStringLiteral("top"));
    column->addWidget(top);
    auto* row = new QHBoxLayout;
    const QPointer<QLabel> inRow = new QLabel(QStringLiteral("in a row"));
    const QPointer<QLabel> kept = new QLabel(QStringLiteral("kept"));
    row->addWidget(inRow);
    row->addWidget(kept);
    auto* inner = new QVBoxLayout;
    const QPointer<QLabel> deeper = new QLabel(QStringLiteral("deeper"));
    inner->addWidget(deeper);
    row->addLayout(inner);
    column->addLayout(row);
    page.show();

    clearLayout(column, {kept});
    EXPECT_EQ(column->count(), 0);
    for (const QPointer<QLabel>& gone : {top, inRow, deeper}) {
        ASSERT_TRUE(gone);  // deleted on a later turn of the event loop
        EXPECT_FALSE(gone->parentWidget()) << gone->text().toStdString();
        EXPECT_TRUE(gone->isHidden()) << gone->text().toStdString();
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parentWidget(), &page);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(top);
    EXPECT_FALSE(inRow);
    EXPECT_FALSE(deeper);
}

}  // namespace detail_clear_layout_test
