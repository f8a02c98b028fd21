#include "views/home/components/relative_time.h"

#include "platform/checked_number.h"

#include <QCoreApplication>

#include <algorithm>

namespace detail_relative_time {

class RelativeTime {
    Q_DECLARE_TR_FUNCTIONS(RelativeTime)

public:
    // One and many are separate texts, so English reads right without a catalogue of its own;
    // the other languages give their own plural forms for each.
    static QString ago(qint64 seconds) {
        if (seconds < 45) return tr("just now");
        const qint64 minutes = (seconds + 30) / 60;
        if (minutes < 60) return minutes == 1 ? tr("%Ln minute ago", nullptr, 1) : tr("%Ln minutes ago", nullptr, int(minutes));
        const qint64 hours = (minutes + 30) / 60;
        if (hours < 24) return hours == 1 ? tr("%Ln hour ago", nullptr, 1) : tr("%Ln hours ago", nullptr, int(hours));
        const qint64 days = (hours + 12) / 24;
        if (days < 30) return days == 1 ? tr("%Ln day ago", nullptr, 1) : tr("%Ln days ago", nullptr, int(days));
        if (days < 365) {
            const qint64 months = std::max<qint64>(1, days / 30);
            return months == 1 ? tr("%Ln month ago", nullptr, 1) : tr("%Ln months ago", nullptr, int(months));
        }
        const qint64 years = days / 365;
        return years == 1 ? tr("%Ln year ago", nullptr, 1) : tr("%Ln years ago", nullptr, int(years));
    }
};

}  // namespace detail_relative_time

QString relativeTimeAgo(Instant then, Instant now) {
    // A time past the calendar has no age to tell: it shows as a missing one.
    if (!then.withinCalendar() || !now.withinCalendar()) return {};
    const qint64 seconds = std::max<qint64>(0, saturatingSub(now.micros(), then.micros()) / 1000000);
    return detail_relative_time::RelativeTime::ago(seconds);
}
