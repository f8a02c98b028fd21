#pragma once

#include "platform/errors.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// The module answered a Wi-Fi scan with an error.
class WifiScanFailed : public AppError {
public:
    WifiScanFailed() : AppError("Wi-Fi scan failed") {}
};

// One Wi-Fi network found by a module's scan ("sys.wifi_scan_sync").
struct WifiNetworkM {
    QString ssid;                       // cleaned of control characters and blanks; never empty
    qint64 rssi = -100;                 // dBm; -100 when the module gave none
    std::optional<qint64> channel;
    std::optional<qint64> encryption;   // 0: an open network

    // The networks of a scan reply, one per name (the strongest; the first of equals), strongest
    // first. Throws WifiScanFailed for an error reply, FormatError("Invalid Wi-Fi scan response")
    // when the reply or its "params" is not a map, FormatError("Invalid Wi-Fi scan items") when
    // "items" is not a list. Unreadable entries are dropped or take defaults, never fail the scan.
    static QList<WifiNetworkM> fromRpcResponse(const Json& reply);

    // Unless the encryption code is exactly 0; an unknown code needs a password.
    bool requiresPassword() const { return encryption != 0; }

    bool operator==(const WifiNetworkM&) const = default;
};
