#pragma once

#include "engine/method_channel.h"

#include <QObject>

class PluginRegistrar;

// Local authentication (biometrics, device credentials). None is offered on this platform.
// Channel "ivra/local_auth":
//   "availability"  → {"available": false, "reason": "unavailable"}
//   "authenticate"  → the error "unavailable"
class LocalAuthPlugin : public QObject {
    Q_OBJECT
public:
    static constexpr char kRegistrationName[] = "LocalAuthPlugin";
    static constexpr char kChannel[] = "ivra/local_auth";

    static void registerWithRegistrar(PluginRegistrar& registrar);

    explicit LocalAuthPlugin(BinaryMessenger& messenger);

private:
    void handle(const MethodCall& call, MethodResult result);

    MethodChannel channel_;
};
