/*
 * Connects the names of the group and scene screens to the code that builds them, and carries the
 * editors' input through the generic route arguments. On the way out, the module travels as an
 * object and the record as JSON under its own key. On the way in, the record is read back, and a
 * screen whose arguments are incomplete or unreadable is not built. The editors know nothing of
 * the handlers: they get a callback that saves through them.
 */
#include "views/device_details/groups_scenes_routes.h"

#include "services/handlers.h"
#include "services/home_module_lookup.h"
#include "utils/log_a.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups/group_edit_v.h"
#include "views/device_details/groups/groups_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/scenes/scene_edit_v.h"
#include "views/device_details/scenes/scenes_v.h"
#include "views/route_args.h"
#include "views/screen_routes.h"

#include <nlohmann/json.hpp>

namespace detail_groups_scenes_routes {

// The editors' save: the module as the app-wide list holds it when Save is pressed.
Task<bool> saveGroup(ModuleVM module, GroupM group) {
    // The module is this coroutine's own copy, so updating it does not affect the editor. Both
    // parameters are taken by value because they must last through the wait.
    followHomeModule(module);
    co_return co_await Handlers::group_upsert(std::move(module), std::move(group));
}

Task<bool> saveScene(ModuleVM module, SceneM scene) {
    followHomeModule(module);
    co_return co_await Handlers::scene_upsert(std::move(module), std::move(scene));
}

// The keys of the editors' arguments, written and read only here.
constexpr const char* kGroup = "group";
constexpr const char* kScene = "scene";

// The record under `key`, read by `fromMap`; none when absent or unreadable (logged).
template <typename T>
std::optional<T> recordOf(const RouteArgs& args, const char* key) {
    // Also fails when the module is missing, which lets the fromRoute() functions dereference
    // args.module once they have a record. The key must be checked first, as reading a missing key
    // from a const JSON object is undefined.
    if (!args.module || !args.extra.is_object() || !args.extra.contains(key)) return std::nullopt;
    try {
        // A record that cannot be parsed throws; that becomes an empty result here, so the route
        // is refused rather than the exception passed on.
        return T::fromMap(args.extra[key]);
    } catch (const std::exception& e) {
        LogA::e(QStringLiteral("editor arguments unreadable: ") + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

}  // namespace detail_groups_scenes_routes

RouteArgs GroupEditArgs::toRoute() const {
    // The extra data becomes an object with one entry, the group's map under the key "group".
    return RouteArgs{module, QString(), Json::object({{detail_groups_scenes_routes::kGroup, group.toMap()}})};
}

// Gives nothing for arguments made for a scene, because their record is under another key.
std::optional<GroupEditArgs> GroupEditArgs::fromRoute(const RouteArgs& args) {
    const std::optional<GroupM> group = detail_groups_scenes_routes::recordOf<GroupM>(args, detail_groups_scenes_routes::kGroup);
    if (!group) return std::nullopt;
    return GroupEditArgs{*args.module, *group};
}

RouteArgs SceneEditArgs::toRoute() const {
    return RouteArgs{module, QString(), Json::object({{detail_groups_scenes_routes::kScene, scene.toMap()}})};
}

std::optional<SceneEditArgs> SceneEditArgs::fromRoute(const RouteArgs& args) {
    const std::optional<SceneM> scene = detail_groups_scenes_routes::recordOf<SceneM>(args, detail_groups_scenes_routes::kScene);
    if (!scene) return std::nullopt;
    return SceneEditArgs{*args.module, *scene};
}

// A builder that returns nullptr signals that the screen cannot be opened with these arguments.
// The list screens need just the module, the editors a record as well.
void GroupsScenesRoutes::registerScreens() {
    using namespace detail_groups_scenes_routes;
    ScreenRoutes::registerScreen(ModuleRoutes::kGroupsV, [](const RouteArgs& args) -> QWidget* {
        return args.module ? new GroupsV(*args.module) : nullptr;
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kScenesV, [](const RouteArgs& args) -> QWidget* {
        return args.module ? new ScenesV(*args.module) : nullptr;
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kGroupEditV, [](const RouteArgs& args) -> QWidget* {
        const std::optional<GroupEditArgs> given = GroupEditArgs::fromRoute(args);
        if (!given) return nullptr;
        const ModuleVM module = given->module;
        // The callback keeps its own copy of the module from when the editor was opened;
        // saveGroup() refreshes it at each save. The lambda only passes values on and is not a
        // coroutine itself, so no wait depends on its captures.
        return new GroupEditV(given->group, module, [module](GroupM group) { return saveGroup(module, std::move(group)); });
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kSceneEditV, [](const RouteArgs& args) -> QWidget* {
        const std::optional<SceneEditArgs> given = SceneEditArgs::fromRoute(args);
        if (!given) return nullptr;
        const ModuleVM module = given->module;
        return new SceneEditV(given->scene, module, [module](SceneM scene) { return saveScene(module, std::move(scene)); });
    });
}
