#pragma once

// The state line of a device card: connected, connecting, reachable, discovered, offline or hidden,
// with its label, colour, icon and age text.

#include "models/ws_reconnect_status.h"
#include "platform/instant.h"
#include "services/ws/ws_list_entry.h"
#include "theme/color_scheme.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

enum class _StateKind { connected, connecting, reachable, discovered, offline, hidden };

struct _DeviceState {
    _StateKind kind = _StateKind::offline;
    QString label;
    std::optional<QString> detail;  // the age text
    ColorRole colour = ColorRole::error;
    QString icon;
    bool operator==(const _DeviceState&) const = default;
};

class DeviceStateTexts {
    Q_DECLARE_TR_FUNCTIONS(DevicesV)
public:
    // A sighting at most this old counts as recently seen.
    static constexpr qint64 kRecentMicros = 20'000'000;

    // The first matching rule decides: hidden, connected, connecting, reachable (recently seen or
    // typed by hand), then discovered or offline.
    static _DeviceState _resolveState(const WsListEntry& entry, Instant now, bool locallyConnected,
                                      std::optional<WSReconnectStatus> localStatus);
    // Age of the last sighting (or of the last update when never sighted): "now", "5m", "3h", "2d".
    static QString _agoText(const WsListEntry& entry, Instant now);
    // Seconds below a minute ("42s ago"), else as the age text.
    static QString _absoluteAgo(Instant seen, Instant now);
};
