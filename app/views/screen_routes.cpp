#include "views/screen_routes.h"

#include "platform/route_args.h"
#include "views/device_details/module_routes.h"
#include "views/events/events_v.h"
#include "views/home/home_view.h"
#include "views/pending_page.h"
#include "views/sign_in/login_get_phone_v.h"

#include <QHash>

namespace detail_screen_routes {

QHash<QString, ScreenRoutes::Factory>& factories() {
    static QHash<QString, ScreenRoutes::Factory> registered;
    return registered;
}

QHash<QString, ScreenRoutes::ArgsFactory>& argsFactories() {
    static QHash<QString, ScreenRoutes::ArgsFactory> registered;
    return registered;
}

}  // namespace detail_screen_routes

void ScreenRoutes::registerScreen(const QString& name, Factory factory) { detail_screen_routes::factories().insert(name, std::move(factory)); }

QWidget* ScreenRoutes::build(const QString& name) {
    QWidget* page = nullptr;
    if (const auto found = detail_screen_routes::factories().constFind(name); found != detail_screen_routes::factories().constEnd())
        page = (*found)();
    else if (name == kLanguageInitV)
        page = new LanguagePage;
    else if (name == kLoginGetPhoneV)
        page = new LoginGetPhoneV;
    else if (name == kHomeView)
        page = new HomeView;
    else
        page = new PendingPage(name);
    page->setObjectName(name);
    return page;
}

void ScreenRoutes::registerScreen(const QString& name, ArgsFactory factory) {
    detail_screen_routes::argsFactories().insert(name, std::move(factory));
}

QWidget* ScreenRoutes::build(const QString& name, const RouteArgs& args) {
    const auto found = detail_screen_routes::argsFactories().constFind(name);
    QWidget* page = nullptr;
    if (found != detail_screen_routes::argsFactories().constEnd())
        page = (*found)(args);
    else if (name == ModuleRoutes::kEventsV)
        page = new EventsV(args.id);  // a module's event history, by module id
    else
        return build(name);
    page->setObjectName(name);
    return page;
}
