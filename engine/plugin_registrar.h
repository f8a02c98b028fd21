#pragma once

#include "engine/binary_messenger.h"
#include "engine/engine_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What a native plugin receives when it registers: its registration name, the messenger on which it
// opens its channels, and a place to keep its objects for as long as the engine runs.
class ENGINE_EXPORT PluginRegistrar {
public:
    PluginRegistrar(QString name, BinaryMessenger& messenger);
    ~PluginRegistrar();  // destroys the plugin's objects, the last added first
    PluginRegistrar(const PluginRegistrar&) = delete;
    PluginRegistrar& operator=(const PluginRegistrar&) = delete;

    const QString& name() const { return name_; }
    BinaryMessenger& messenger() const { return messenger_; }

    // The registrar owns `plugin` from now on.
    void addPlugin(std::unique_ptr<QObject> plugin);

private:
    QString name_;
    BinaryMessenger& messenger_;
    std::vector<std::unique_ptr<QObject>> plugins_;
};

// The engine's registrars, one per registration name, kept in the order they were first asked for.
class ENGINE_EXPORT PluginRegistry {
public:
    explicit PluginRegistry(BinaryMessenger& messenger);
    ~PluginRegistry();  // the last registered plugin goes first
    PluginRegistry(const PluginRegistry&) = delete;
    PluginRegistry& operator=(const PluginRegistry&) = delete;

    // The registrar of `name`; asking twice gives the same one.
    PluginRegistrar& registrarForPlugin(const QString& name);

    QStringList registrationNames() const;

private:
    BinaryMessenger& messenger_;
    std::vector<std::unique_ptr<PluginRegistrar>> registrars_;
};
