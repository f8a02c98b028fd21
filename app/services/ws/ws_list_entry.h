#pragma once

#include "models/module_config.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "services/ws/coredump_warning.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// How a device-list entry was found: a LAN announcement, or an address the user typed (hiding an
// unknown module also makes one of these).
enum class Detection { mdns, manualIp };
QString detectionText(Detection detection);  // "Detection.mdns"

// One module of the hub's device list, keyed by the normalised module id. An immutable value.
struct WsListEntry {
    QString mid;
    QString ip;                       // last known address, may be empty
    std::optional<QString> manualIp;  // typed by the user
    Detection detection = Detection::mdns;
    std::optional<bool> show;         // true: accepted; false: hidden or refused; none: not yet decided
    std::optional<Instant> lastMdnsSeen;
    Instant firstSeen;
    Instant lastUpdated;
    std::optional<ConfigM> config;
    std::optional<Instant> configUpdatedAt;
    std::optional<CoredumpWarning> coredumpWarning;
    std::optional<Instant> coredumpCheckedAt;

    // The trimmed typed address; else, for a typed entry, its trimmed last address; none when empty.
    std::optional<QString> configuredManualIp() const;

    // Changes of copyWith: an absent member keeps the old value. `manualIp` and `show` tell "not
    // given" (outer none) from "set to none" (inner none).
    struct Changes {
        std::optional<ConfigM> config;
        std::optional<Instant> configUpdatedAt;
        std::optional<Detection> detection;
        std::optional<QString> ip;
        std::optional<Instant> lastMdnsSeen;
        std::optional<std::optional<QString>> manualIp;
        std::optional<std::optional<bool>> show;
    };
    // The same entry with a new `lastUpdated` and the changes; the id, first sighting and crash
    // fields always stay.
    WsListEntry copyWith(Instant lastUpdated, const Changes& changes = {}) const;

    // Every key, absent values as null, times as ISO-8601 UTC.
    Json toJson() const;
    // Throws FormatError when "mid", "ip", "firstSeen" or "lastUpdated" is missing or not a text.
    static WsListEntry fromJson(const Json& map);
    QString toString() const;
    bool operator==(const WsListEntry&) const = default;
};

// The name a new module's card shows: its configuration's node name, else its part number, else none.
QString newDeviceName(const WsListEntry& entry);

// The hub's device list: entries by normalised module id, in the order they were first added (a
// replaced entry keeps its place). Saved in this order.
class WsDeviceList {
public:
    bool contains(const QString& mid) const { return entries_.contains(mid); }
    std::optional<WsListEntry> value(const QString& mid) const;
    // Replaces the entry of its id in place, or appends it.
    void insert(const WsListEntry& entry);
    bool remove(const QString& mid);
    void clear();
    qsizetype size() const { return order_.size(); }
    bool isEmpty() const { return order_.isEmpty(); }
    const QList<QString>& keys() const { return order_; }
    QList<WsListEntry> values() const;
    bool operator==(const WsDeviceList&) const = default;

private:
    QList<QString> order_;
    QHash<QString, WsListEntry> entries_;
};
