#include "views/handler_hooks.h"

#include "dialogs/d_edit_duration.h"
#include "dialogs/d_edit_icon.h"
#include "my_app.h"
#include "platform/navigator.h"
#include "services/handlers.h"
#include "utils/log_a.h"
#include "views/device_details/device_details_routes.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/module_details_v.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_routes.h"
#include "views/page_link.h"
#include "views/qelvo/qelvo_settings_v.h"


namespace detail_handler_hooks {

// The module's pages open by name; each hook completes once its page has closed. Plain functions
// that take everything by value: a capturing lambda must not be the coroutine itself.
Task<> showDetails(ModuleVM vm, std::function<Task<>()> openSettings) {
    QString name = ModuleRoutes::kModuleDetailsV;
    RouteArgs args;
    ModuleDetailsArgs given{std::move(vm), [openSettings] { detach(openSettings(), "ModuleDetailsV settings"); }};
    co_await PageLink::openUntilClosed(std::move(name), std::move(args), std::move(given));
}

Task<> showDetailsV2(ModuleVM vm) {
    QString name = ModuleRoutes::kModuleDetailsV2;
    RouteArgs args{std::move(vm), QString(), Json()};
    co_await PageLink::openUntilClosed(std::move(name), std::move(args), std::monostate());
}

// The settings page gives no result.
Task<std::optional<Json>> showSettings(ConfigM config, ModuleVM vm) {
    QString name = ModuleRoutes::kDeviceSettingsV;
    RouteArgs args;
    DeviceSettingsArgs given{std::move(config), std::move(vm)};
    co_await PageLink::openUntilClosed(std::move(name), std::move(args), std::move(given));
    co_return std::nullopt;
}

}  // namespace detail_handler_hooks

void HandlerHooks::install(MyApp*) {
    using namespace detail_handler_hooks;

    DeviceDetailsRoutes::registerScreens();
    QELvoSettingsV::registerScreen();

    Handlers::setDurationPicker([](std::chrono::seconds initial) { return dEditDuration(initial); });

    Handlers::setNameIconEditor([](std::optional<CIcon> icon, std::optional<QString> name) -> Task<std::optional<Handlers::NameAndIcon>> {
        const std::optional<EditCardResult> chosen = co_await dEditIcon(icon, name);
        if (!chosen) co_return std::nullopt;
        co_return Handlers::NameAndIcon{chosen->name.value_or(name.value_or(QString())), chosen->icon};
    });

    Handlers::ModulePages pages;
    pages.details = &showDetails;
    pages.detailsV2 = &showDetailsV2;
    // The page edits the stored configuration; the flag asks nothing of it.
    pages.settings = [](ConfigM config, bool, ModuleVM vm) { return showSettings(std::move(config), std::move(vm)); };
    Handlers::setModulePages(std::move(pages));
}
