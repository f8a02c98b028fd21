#include "runner/plugins/url_launcher_plugin.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/channel_arguments.h"

#include <QDesktopServices>

#include <nlohmann/json.hpp>

namespace detail_url_launcher_plugin {

UrlLauncherPlugin::Opener& installedOpener() {
    static UrlLauncherPlugin::Opener opener;
    return opener;
}

}  // namespace detail_url_launcher_plugin

UrlLauncherPlugin::Opener UrlLauncherPlugin::setOpener(Opener opener) {
    return std::exchange(detail_url_launcher_plugin::installedOpener(), std::move(opener));
}

bool UrlLauncherPlugin::isAllowed(const QUrl& url) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme();  // QUrl keeps schemes in lower case
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
        return !url.host().isEmpty() && url.userInfo().isEmpty();
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel")) return !url.path().isEmpty();
    return false;
}

void UrlLauncherPlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<UrlLauncherPlugin>(registrar.messenger()));
}

UrlLauncherPlugin::UrlLauncherPlugin(BinaryMessenger& messenger) : channel_(messenger, QString::fromLatin1(kChannel)) {
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

void UrlLauncherPlugin::handle(const MethodCall& call, MethodResult result) {
    const bool open = call.method() == QLatin1String("open");
    if (!open && call.method() != QLatin1String("canOpen")) return result.notImplemented();
    const std::optional<QString> text = textArgument(call, "url");
    if (!text) return result.error(QStringLiteral("bad_args"), QStringLiteral("\"url\" must be a text"));
    const QUrl url(*text, QUrl::StrictMode);
    if (!open) return result.success(isAllowed(url));
    if (!isAllowed(url))
        return result.error(QStringLiteral("not_allowed"),
                            QStringLiteral("addresses with the scheme \"%1\" are not opened").arg(url.scheme()));
    const Opener& opener = detail_url_launcher_plugin::installedOpener();
    result.success(opener ? opener(url) : QDesktopServices::openUrl(url));
}
