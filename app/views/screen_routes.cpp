#include "views/screen_routes.h"

#include "views/home/home_view.h"
#include "views/pending_page.h"
#include "views/sign_in/login_get_phone_v.h"
#include "views/workspace/device_workspace_v.h"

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
    else if (name == kDeviceWorkspaceV)
        page = new DeviceWorkspaceV;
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
    if (found == detail_screen_routes::argsFactories().constEnd()) return build(name);
    QWidget* page = (*found)(args);
    page->setObjectName(name);
    return page;
}
