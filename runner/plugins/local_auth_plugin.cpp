/*
 * Answers the local authentication channel with fixed replies and asks the system nothing: the
 * availability query succeeds with a negative answer, an authentication request fails, and other
 * method names are reported as not implemented.
 */
#include "runner/plugins/local_auth_plugin.h"

#include "engine/plugin_registrar.h"

#include <nlohmann/json.hpp>

void LocalAuthPlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<LocalAuthPlugin>(registrar.messenger()));
}

LocalAuthPlugin::LocalAuthPlugin(BinaryMessenger& messenger) : channel_(messenger, QString::fromLatin1(kChannel)) {
    // The handler keeps a bare `this`, so it must not be called after the plugin is destroyed.
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

void LocalAuthPlugin::handle(const MethodCall& call, MethodResult result) {
    if (call.method() == QLatin1String("availability")) {
        result.success({{"available", false}, {"reason", "unavailable"}});
    } else if (call.method() == QLatin1String("authenticate")) {
        result.error(QStringLiteral("unavailable"), QStringLiteral("local authentication is not available on this platform"));
    } else {
        result.notImplemented();
    }
}
