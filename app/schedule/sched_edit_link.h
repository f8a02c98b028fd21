#pragma once

// How the schedule list hands a schedule to the editor (the screen "SchedEditV", opened by name) and
// takes back the edited one. The editor gets the module, the schedule as extra "schedule" and a key
// as the route id; when the user saves, it calls handBack with that key. Leaving the editor any other
// way hands back nothing, so nothing is sent.

#include "models/module_vm.h"
#include "models/schedule.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct RouteArgs;

namespace SchedEditLink {

inline const QString kSchedEditV = QStringLiteral("SchedEditV");

// Opens the editor on `schedule`; `onResult` runs once with what the editor hands back, and only
// while `context` (the list screen) lives.
void open(ModuleVM module, const ScheduleM& schedule, QObject* context, std::function<void(ScheduleM)> onResult);

// For the editor: the schedule it was given (none when the arguments hold none that can be read).
std::optional<ScheduleM> scheduleOf(const RouteArgs& args);
// For the editor: gives `schedule` to the screen that opened the editor under `key`. Nothing when
// that screen is gone or already has its answer.
void handBack(const QString& key, ScheduleM schedule);

}  // namespace SchedEditLink
