/*
 * Keeps one registrar per plugin name and destroys registrars and their plugin objects in reverse
 * order of arrival. The explicit pop_back loops fix that order, which the vector's own destructor
 * does not promise.
 */
#include "engine/plugin_registrar.h"

PluginRegistrar::PluginRegistrar(QString name, BinaryMessenger& messenger)
    : name_(std::move(name)), messenger_(messenger) {}

PluginRegistrar::~PluginRegistrar() {
    while (!plugins_.empty()) plugins_.pop_back();
}

void PluginRegistrar::addPlugin(std::unique_ptr<QObject> plugin) {
    if (plugin) plugins_.push_back(std::move(plugin));
}

PluginRegistry::PluginRegistry(BinaryMessenger& messenger) : messenger_(messenger) {}

PluginRegistry::~PluginRegistry() {
    while (!registrars_.empty()) registrars_.pop_back();
}

PluginRegistrar& PluginRegistry::registrarForPlugin(const QString& name) {
    for (const auto& registrar : registrars_)
        if (registrar->name() == name) return *registrar;
    // Each registrar is allocated on its own, so references handed out earlier stay valid when the
    // vector grows.
    registrars_.push_back(std::make_unique<PluginRegistrar>(name, messenger_));
    return *registrars_.back();
}

QStringList PluginRegistry::registrationNames() const {
    QStringList names;
    for (const auto& registrar : registrars_) names.append(registrar->name());
    return names;
}
