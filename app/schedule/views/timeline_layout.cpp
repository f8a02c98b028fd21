/*
 * Clamps the intervals, cuts the axis at their starts and ends, gives every piece between
 * neighbouring cuts a width, and reads the ranges back from the running sums. Intervals without a
 * duration share one end, the tail, which is added as a cut too. The range lookup relies on this:
 * a start or end that was no cut would have no position.
 */
#include "schedule/views/timeline_layout.h"

#include "platform/checked_number.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <set>

ScheduleTimelineLayout ScheduleTimelineLayout::build(const QList<ScheduleTimelineInterval>& intervals, double minWidth) {
    ScheduleTimelineLayout layout;
    if (intervals.isEmpty()) {
        layout.width = std::max(minWidth, 0.0);
        return layout;
    }
    struct Normalised {
        qint64 start;
        qint64 duration;
    };
    QList<Normalised> steps;
    // Seeding 0 makes the axis begin at the schedule's start even when the first interval begins
    // later.
    std::set<qint64> breakpoints{0};
    qint64 maxEnd = 0;
    qint64 maxStart = 0;
    bool open = false;
    for (const ScheduleTimelineInterval& in : intervals) {
        const Normalised n{std::max<qint64>(in.start, 0), std::max<qint64>(in.duration, 0)};
        steps.append(n);
        breakpoints.insert(n.start);
        maxStart = std::max(maxStart, n.start);
        if (n.duration > 0) {
            breakpoints.insert(saturatingAdd(n.start, n.duration));
            maxEnd = std::max(maxEnd, saturatingAdd(n.start, n.duration));
        } else {
            open = true;
        }
    }
    qint64 tail = maxEnd;
    if (open) {
        // A third of at most 2^63 rounds to well inside the range.
        const qint64 extension = std::max<qint64>(60, *roundedInt(static_cast<double>(std::max<qint64>(maxEnd, 60)) / 3.0));
        // With a latest end of 600 and a latest start of 550 the extension is 200 and the tail
        // 750.
        tail = std::max(maxEnd, saturatingAdd(maxStart, extension));
        breakpoints.insert(tail);
    }
    const auto endOf = [tail](const Normalised& n) { return n.duration > 0 ? saturatingAdd(n.start, n.duration) : tail; };

    QMap<qint64, double> position;
    double sum = 0;
    position.insert(*breakpoints.begin(), 0.0);
    for (auto a = breakpoints.begin(), b = std::next(a); b != breakpoints.end(); ++a, ++b) {
        const double length = static_cast<double>(*b - *a);
        // Touching is not overlap: a step that ends where the piece begins leaves it idle.
        const bool active = std::any_of(steps.begin(), steps.end(), [&](const Normalised& n) { return n.start < *b && endOf(n) > *a; });
        // A 63-second piece is 6 x 5 + 64 = 94 wide when active and 6 x 2 + 18 = 30 when idle.
        sum += active ? std::log2(length + 1) * 5 + 64 : std::log2(length + 1) * 2 + 18;
        position.insert(*b, sum);
    }
    layout.width = std::max(minWidth, sum);
    if (sum > 0 && sum < layout.width) {
        const double scale = layout.width / sum;
        for (auto it = position.begin(); it != position.end(); ++it) it.value() *= scale;
    }
    for (int k = 0; k < steps.size(); ++k) {
        const double left = position.value(steps[k].start, 0.0);
        const double right = position.contains(endOf(steps[k])) ? position.value(endOf(steps[k])) : left;
        layout.ranges.append({k, left, std::max(right - left, 0.0)});
    }
    return layout;
}
