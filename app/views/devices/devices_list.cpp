/*
 * Turns the hub's entries and the screen's choices into what the list shows. buildDeviceList
 * counts the whole hub for the header, orders the entries, then drops those the search rejects and
 * splits the rest into three groups, so each group keeps the sorted order. The filter picks which
 * groups are shown but leaves the group counts alone. deviceTitle feeds both the name sort and the
 * search, and deviceColumns works separately, from the window width.
 */
#include "views/devices/devices_list.h"

#include "wids/adaptive.h"

#include <algorithm>
#include <cmath>

QString deviceTitle(const WsListEntry& entry) {
    if (!entry.config) return entry.mid;
    const ConfigM& c = *entry.config;
    if (c.nodeName && !c.nodeName->isEmpty()) return *c.nodeName;
    if (c.part_number && !c.part_number->isEmpty()) return *c.part_number;
    if (c.type) return c.type->code();
    return entry.mid;
}

bool deviceMatches(const WsListEntry& entry, const QString& query) {
    if (query.isEmpty()) return true;
    const QString pn = entry.config && entry.config->part_number ? entry.config->part_number->toLower() : QString();
    return entry.mid.toLower().contains(query) || entry.ip.contains(query) || deviceTitle(entry).toLower().contains(query) ||
           pn.contains(query);
}

DeviceListView buildDeviceList(const DeviceListInput& input) {
    DeviceListView view;
    for (const WsListEntry& e : input.entries) {
        // The show flag has three states: true is approved, unset is discovered, and false is
        // hidden, which the header does not count.
        if (e.show == true) ++view.allApproved;
        else if (!e.show) ++view.allDiscovered;
    }
    DeviceOrderKeys<WsListEntry> keys;
    keys.preferred = [&](const WsListEntry& e) { return input.connected && input.connected(e.mid); };
    keys.startTime = [&](const WsListEntry& e) -> std::optional<Instant> {
        const auto it = input.startTimes.constFind(e.mid);
        return it == input.startTimes.constEnd() ? std::nullopt : std::optional<Instant>(*it);
    };
    keys.title = [](const WsListEntry& e) { return deviceTitle(e); };
    keys.address = [](const WsListEntry& e) { return e.ip; };
    keys.id = [](const WsListEntry& e) { return e.mid; };
    const QList<WsListEntry> ordered = orderDevices(input.entries, input.sort, keys);
    const QString query = input.query.toLower();
    QList<WsListEntry> approved, discovered, hidden;
    for (const WsListEntry& e : ordered) {
        if (!deviceMatches(e, query)) continue;
        if (e.show == true) approved.append(e);
        else if (!e.show) discovered.append(e);
        else hidden.append(e);
    }
    view.approved = int(approved.size());
    view.discovered = int(discovered.size());
    view.hidden = int(hidden.size());
    switch (input.filter) {
    case DeviceFilter::all: view.shown = approved + discovered + hidden; break;
    case DeviceFilter::approved: view.shown = approved; break;
    case DeviceFilter::discovered: view.shown = discovered; break;
    case DeviceFilter::hidden: view.shown = hidden; break;
    }
    return view;
}

int deviceColumns(double w) {
    const AdaptiveSizeClass size = AdaptiveBreakpoints::sizeClassOf(w);
    if (size == AdaptiveSizeClass::phone) return 1;
    const double page = std::min(w, AdaptiveBreakpoints::pageMaxWidthForWidth(w, 1180, 1320));
    // Adding one 12 gap makes the division exact: three cards of 360 with two gaps take 1104, and
    // (1104 + 12) / 372 is 3.
    const int c = int(std::floor((page - 2 * AdaptiveBreakpoints::gutterForWidth(w) + 12) / 372));
    return std::clamp(c, 1, size == AdaptiveSizeClass::largeDesktop ? 3 : 2);
}
