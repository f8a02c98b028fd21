#pragma once

// What the transport row and the connectivity sheet read of the connection hub for one module: the
// state of this app's direct local link to it, whether the app's cloud socket is connected, and when
// it last connected. Without a hub in the registry: no direct link, cloud not connected, no time.

#include "platform/instant.h"
#include "services/ws/local_link_records.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

struct LinkInputs {
    PhoneDirectConnectionState directState = PhoneDirectConnectionState::unavailable;
    bool cloudConnected = false;
    std::optional<Instant> cloudConnectedAt;

    bool direct() const { return directState == PhoneDirectConnectionState::connected; }
};

LinkInputs readLinkInputs(const QString& mid);

// Calls `changed` whenever the module's local-connectivity revision or the cloud socket's status
// changes, while `context` lives.
void watchLinkInputs(QObject* context, const QString& mid, std::function<void()> changed);
