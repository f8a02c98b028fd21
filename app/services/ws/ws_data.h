#pragma once

#include "platform/json.h"

#include <nlohmann/json.hpp>  // WSData holds Json values by value

#include <QObject>
#include <QString>

#include <optional>

// One packet received on the cloud socket or a module's local socket, as screens see it. The packet
// router builds one for every JSON packet before it stores anything, and publishes it on the hub's
// stream.
struct WSData {
    std::optional<Json> params;   // first form: the packet's "params"
    std::optional<QString> method;  // first form: its "method" ("NotifyIRCode", "NotifyDatas", ...)
    // The link the packet came on, as a URL that never carries a token: "ws://<ip>/ws" for a module's
    // socket, the redacted cloud socket URL otherwise. Screens compare its host with a module's IP.
    QString srcIp;
    // True when the packet came on a module's local socket, false on the cloud socket.
    bool isLocal = false;
    std::optional<Json> header;   // second form: its "header"
    std::optional<Json> payload;  // second form: its "payload"

    QString toString() const;

    // The module the packet names as its origin: the header's "src", else the params' "mid"
    // (trimmed; none when neither is a non-empty text).
    std::optional<QString> namedOrigin() const;
    // Whether the packet is `mid`'s, the module at `localIp` (may be empty). A packet that names a
    // module counts only when that is `mid` (in any letter case). A packet on a local link belongs
    // to that link's verified module alone: it counts only when `mid`'s verified local link is the
    // one it came on, whatever it names. A cloud packet that names none falls back to the address: a
    // module without a local IP hears it, otherwise the source's host must be that IP. A source that
    // does not parse as a URL never counts.
    bool isFrom(const QString& mid, const QString& localIp) const;
};

// The hub's broadcast of received packets. Delivery is queued, so a listener sees only packets that
// arrive after it connected, and never inside the router's own call.
class WsDataStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void publish(const WSData& data);
    // Whether a listener is connected now: a packet published while none is has no one to reach, so
    // the router need not build it.
    bool hasListeners() const;

signals:
    void received(const WSData& data);
};

Q_DECLARE_METATYPE(WSData)
