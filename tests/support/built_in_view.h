#pragma once

// How far below the visible part of a scroll area built rows reach: a column that builds its rows as
// they come into view has nothing built further down than its build-ahead extent (plus the row that
// crosses it).

#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

// The top of the lowest of `built` (widgets inside `scroll`'s content), measured from the bottom of
// the visible part; negative when all of them start in view.
template <typename Widgets>
int lowestBuiltBelowView(const QScrollArea& scroll, const Widgets& built) {
    const QWidget* content = scroll.widget();
    const int viewBottom = scroll.verticalScrollBar()->value() + scroll.viewport()->height();
    int lowest = -viewBottom;
    for (const QWidget* w : built)
        if (w && content && content->isAncestorOf(w)) lowest = std::max(lowest, w->mapTo(content, QPoint(0, 0)).y() - viewBottom);
    return lowest;
}
