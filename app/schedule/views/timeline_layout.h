#pragma once

// The compressed time axis of the output timeline: the axis is cut at every start and end, and each
// piece gets a width that grows with the logarithm of its length (wide where some step is active,
// narrow where none is), so a step of seconds stays visible beside one of hours. Pure; the units are
// the caller's (logical pixels in the preview).

#include <QList>

struct ScheduleTimelineInterval {
    qint64 start = 0;     // seconds from the schedule's start
    qint64 duration = 0;  // seconds; 0 or less: open-ended, drawn up to a synthetic tail
};

struct ScheduleTimelineRange {
    int index = 0;  // position of the interval in the input
    double left = 0;
    double width = 0;
};

struct ScheduleTimelineLayout {
    double width = 0;
    QList<ScheduleTimelineRange> ranges;  // one per interval, in input order

    // Stretched to at least `minWidth`, never shrunk.
    static ScheduleTimelineLayout build(const QList<ScheduleTimelineInterval>& intervals, double minWidth);
};
