#pragma once

#include "platform/task.h"
#include "services/ws/local_actor_access_policy.h"

#include <QString>

#include <functional>

class WsDataStream;

// Turns every text packet that arrives on the cloud socket or a module's local socket into writes of
// the local store, and publishes it for open screens.
class PacketRouter {
public:
    using AfterPacket = std::function<Task<>()>;
    using DeviceListChanged = std::function<Task<>(AccountDeviceListChange)>;

    // One received message. `source` is the link's address without any token; `onAccountDeviceListChanged`
    // is given only for the cloud socket. The hub starts it without waiting, one call per message.
    static Task<> handle(QString packet, bool isLocal, AfterPacket afterPacket, QString source, WsDataStream* stream,
                         DeviceListChanged onAccountDeviceListChanged = {});
};
