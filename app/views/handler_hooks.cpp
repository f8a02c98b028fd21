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
#include "views/page_link.h"
#include "views/qelvo/qelvo_settings_v.h"


namespace detail_handler_hooks {

// The settings page gives no result.
Task<std::optional<Json>> showSettings(QWidget* page) {
    co_await PageLink::showUntilClosed(page);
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

    // Plain lambdas that hand everything to coroutines by value: a capturing lambda must not be the
    // coroutine itself, as its captures die with the call.
    Handlers::ModulePages pages;
    pages.details = [](ModuleVM vm, std::function<Task<>()> openSettings) {
        return PageLink::showUntilClosed(new ModuleDetailsV(std::move(vm), [openSettings] { detach(openSettings(), "ModuleDetailsV settings"); }));
    };
    pages.detailsV2 = [](ModuleVM vm) { return PageLink::showUntilClosed(new ModuleDetailsV2(std::move(vm))); };
    // The page edits the stored configuration; the flag asks nothing of it.
    pages.settings = [](ConfigM config, bool, ModuleVM vm) { return showSettings(new DeviceSettingsV(std::move(config), std::move(vm))); };
    Handlers::setModulePages(std::move(pages));
}
