#include "views/device_details/groups_scenes_routes.h"

#include "services/handlers.h"
#include "utils/log_a.h"
#include "views/device_details/groups/editor_parts.h"
#include "views/device_details/groups/group_edit_v.h"
#include "views/device_details/groups/groups_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/scenes/scene_edit_v.h"
#include "views/device_details/scenes/scenes_v.h"
#include "views/pending_page.h"
#include "views/route_args.h"
#include "views/screen_routes.h"

#include <nlohmann/json.hpp>

namespace detail_groups_scenes_routes {

// The editors' save: the module as the app-wide list holds it when Save is pressed.
Task<bool> saveGroup(ModuleVM opened, GroupM group) {
    co_return co_await Handlers::group_upsert(GroupsScenes::currentModule(opened), std::move(group));
}

Task<bool> saveScene(ModuleVM opened, SceneM scene) {
    co_return co_await Handlers::scene_upsert(GroupsScenes::currentModule(opened), std::move(scene));
}

QWidget* missing(const QString& name, const char* what) {
    LogA::w(name + QStringLiteral(" opened without ") + QString::fromLatin1(what));
    return new PendingPage(name);
}

}  // namespace detail_groups_scenes_routes

void GroupsScenesRoutes::registerScreens() {
    using namespace detail_groups_scenes_routes;
    ScreenRoutes::registerScreen(ModuleRoutes::kGroupsV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) return missing(ModuleRoutes::kGroupsV, "a module");
        return new GroupsV(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kScenesV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module) return missing(ModuleRoutes::kScenesV, "a module");
        return new ScenesV(*args.module);
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kGroupEditV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module || !args.extra.is_object() || !args.extra.contains("group")) return missing(ModuleRoutes::kGroupEditV, "a group");
        try {
            const ModuleVM module = *args.module;
            return new GroupEditV(GroupM::fromMap(args.extra["group"]), module, [module](GroupM group) { return saveGroup(module, std::move(group)); });
        } catch (const FormatError& e) {
            LogA::w(QStringLiteral("GroupEditV: ") + QString::fromUtf8(e.what()));
            return new PendingPage(ModuleRoutes::kGroupEditV);
        }
    });
    ScreenRoutes::registerScreen(ModuleRoutes::kSceneEditV, [](const RouteArgs& args) -> QWidget* {
        if (!args.module || !args.extra.is_object() || !args.extra.contains("scene")) return missing(ModuleRoutes::kSceneEditV, "a scene");
        try {
            const ModuleVM module = *args.module;
            return new SceneEditV(SceneM::fromMap(args.extra["scene"]), module, [module](SceneM scene) { return saveScene(module, std::move(scene)); });
        } catch (const FormatError& e) {
            LogA::w(QStringLiteral("SceneEditV: ") + QString::fromUtf8(e.what()));
            return new PendingPage(ModuleRoutes::kSceneEditV);
        }
    });
}
