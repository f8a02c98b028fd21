#pragma once

// The hub's device list as the device-list benchmarks fill it: `count` entries with scattered ids,
// addresses, shown flags and names that sort the other way round from their ids.

#include "services/ws/ws_hub.h"

#include <QList>

namespace bench {

inline QList<WsListEntry> deviceEntries(int count) {
    QList<WsListEntry> list;
    for (int i = 0; i < count; ++i) {
        WsListEntry e;
        e.mid = QStringLiteral("M%1").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0'));
        e.ip = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 1);
        e.show = i % 3 == 0 ? std::optional<bool>() : std::optional<bool>(i % 3 == 1);
        ConfigM config;
        config.mid = e.mid;
        config.nodeName = QStringLiteral("Pump %1").arg(count - i);
        e.config = config;
        list.append(e);
    }
    return list;
}

}  // namespace bench
