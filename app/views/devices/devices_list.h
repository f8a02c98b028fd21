#pragma once

// What the device list shows for one state of the hub's list and the screen's choices: the searched,
// grouped and filtered entries in order, and the counts of the header and the filter chips. Pure, so
// the screen only draws it.

#include "models/ws_reconnect_status.h"
#include "services/ws/ws_list_entry.h"
#include "views/devices/devices_order.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum class DeviceFilter { all, approved, discovered, hidden };

struct DeviceListView {
    QList<WsListEntry> shown;
    // Over the searched entries (the chips; "All" is their sum).
    int approved = 0, discovered = 0, hidden = 0;
    // Over every entry of the hub (the header).
    int allApproved = 0, allDiscovered = 0;
    int searchedTotal() const { return approved + discovered + hidden; }
};

struct DeviceListInput {
    QList<WsListEntry> entries;
    DeviceSort sort = DeviceSort::recent;
    QString query;  // trimmed search text
    DeviceFilter filter = DeviceFilter::all;
    std::function<bool(const QString& mid)> connected;  // locally connected: listed first
    StartTimes startTimes;
};

// The title of a module: its node name, else its part number, else its type's model code, else its id.
QString deviceTitle(const WsListEntry& entry);
// Whether the entry stays under a search for `query` (lower-cased already).
bool deviceMatches(const WsListEntry& entry, const QString& query);
DeviceListView buildDeviceList(const DeviceListInput& input);

// Cards per row at a window width: 1 on a phone, else by the page width, 1..2 below 1500, 1..3 from 1500.
int deviceColumns(double windowWidth);
