#include "views/home/components/link_inputs.h"

#include "platform/registry.h"
#include "services/ws/ws_hub.h"

LinkInputs readLinkInputs(const QString& mid) {
    LinkInputs inputs;
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return inputs;
    inputs.cloudConnected = hub->status() == WSReconnectStatus::connected;
    inputs.cloudConnectedAt = hub->backendSessionStartedAt();
    inputs.directState = hub->phoneDirectConnectionStateFor(mid);
    return inputs;
}

void watchLinkInputs(QObject* context, const QString& mid, std::function<void()> changed) {
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return;
    const QString key = WsHub::_normalizeMid(mid);
    hub->localConnectivityRevisionFor(key);  // from now on the hub publishes this module's changes
    QObject::connect(hub, &WsHub::moduleConnectivityRevisionChanged, context, [key, changed](const QString& changedMid, qint64) {
        if (WsHub::_normalizeMid(changedMid) == key) changed();
    });
    // A local client that comes, goes or changes can change the direct state too.
    QObject::connect(hub, &WsHub::localClientsChanged, context, [changed] { changed(); });
    QObject::connect(hub, &WsHub::statusChanged, context, [changed] { changed(); });
}
