#include "schedule/sched_edit_link.h"

#include "platform/navigator.h"
#include "utils/log_a.h"
#include "views/route_args.h"

#include <QHash>
#include <QPointer>

namespace detail_sched_edit_link {

struct Waiting {
    QPointer<QObject> context;
    ScheduleM given;
    std::function<void(ScheduleM)> onResult;
};

QHash<QString, Waiting>& waiting() {
    static QHash<QString, Waiting> open;
    return open;
}

}  // namespace detail_sched_edit_link


void SchedEditLink::open(ModuleVM module, const ScheduleM& schedule, QObject* context, std::function<void(ScheduleM)> onResult) {
    static quint64 next = 0;
    // Openers that closed without an answer leave nothing behind.
    detail_sched_edit_link::waiting().removeIf([](const auto& entry) { return entry.value().context.isNull(); });
    const QString key = QStringLiteral("sched-edit-%1").arg(++next);
    detail_sched_edit_link::waiting().insert(key, detail_sched_edit_link::Waiting{context, schedule, std::move(onResult)});
    Navigator::pushNamed(kSchedEditV, RouteArgs{std::move(module), key, Json::object({{"schedule", schedule.toMap()}})});
}

std::optional<ScheduleM> SchedEditLink::scheduleOf(const RouteArgs& args) {
    // The record itself while its opener waits; the map (which a weekly schedule writes without its
    // periodic fields) otherwise.
    if (const auto found = detail_sched_edit_link::waiting().constFind(args.id); found != detail_sched_edit_link::waiting().constEnd()) return found->given;
    if (!args.extra.is_object() || !args.extra.contains("schedule")) return std::nullopt;
    try {
        return ScheduleM::fromMap(args.extra["schedule"]);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("schedule editor arguments unreadable: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

void SchedEditLink::handBack(const QString& key, ScheduleM schedule) {
    const auto found = detail_sched_edit_link::waiting().find(key);
    if (found == detail_sched_edit_link::waiting().end()) return;
    const detail_sched_edit_link::Waiting entry = found.value();
    detail_sched_edit_link::waiting().erase(found);
    if (entry.context) entry.onResult(std::move(schedule));
}
