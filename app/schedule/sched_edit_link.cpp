/*
 * Passes one schedule to the editor and its edited form back. open sends it in two forms, as a map
 * in the route's extras and as a typed record through PageLink; scheduleOf tries the record first
 * and then the map, and handBack answers under the key.
 */
#include "schedule/sched_edit_link.h"

#include "platform/navigator.h"
#include "utils/log_a.h"
#include "views/page_link.h"
#include "views/route_args.h"

#include <nlohmann/json.hpp>

namespace detail_sched_edit_link {
constexpr const char* kSchedule = "schedule";
}

void SchedEditLink::open(ModuleVM module, const ScheduleM& schedule, QObject* context, std::function<void(ScheduleM)> onResult) {
    RouteArgs args{std::move(module), QString(), Json::object({{detail_sched_edit_link::kSchedule, schedule.toMap()}})};
    PageLink::openFor<ScheduleM>(kSchedEditV, std::move(args), schedule, context, std::move(onResult));
}

std::optional<ScheduleM> SchedEditLink::scheduleOf(const RouteArgs& args) {
    // The record itself while its opener waits; the map (which a weekly schedule writes without its
    // periodic fields) otherwise.
    if (std::optional<ScheduleM> given = PageLink::givenAs<ScheduleM>(args.id)) return given;
    // Both tests guard the lookup below: on a const JSON object, indexing a missing key is
    // undefined.
    if (!args.extra.is_object() || !args.extra.contains(detail_sched_edit_link::kSchedule)) return std::nullopt;
    try {
        return ScheduleM::fromMap(args.extra[detail_sched_edit_link::kSchedule]);
    } catch (const std::exception& e) {
        // An unreadable map is logged and then ends like an absent one, with no schedule.
        LogA::w(QStringLiteral("schedule editor arguments unreadable: ") + QString::fromUtf8(e.what()));
    }
    return std::nullopt;
}

void SchedEditLink::handBack(const QString& key, ScheduleM schedule) { PageLink::handBack(key, std::move(schedule)); }
