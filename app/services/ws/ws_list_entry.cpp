/*
 * Holds the value type for one module of the device list, its JSON form, and the ordered list that
 * contains such entries. Entries are not edited in place by their own methods: copyWith returns a
 * changed copy, which is then put back with insert. toJson and fromJson form a pair, where reading
 * is strict about the id, address and two times but lenient about the rest. The list keeps an
 * order and a hash that must always name the same ids.
 */
#include "services/ws/ws_list_entry.h"

#include "platform/errors.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

namespace detail_ws_list_entry {

// An absent time becomes JSON null, so the key is still written.
Json timeJson(const std::optional<Instant>& time) { return time ? Json(time->toIsoUtc().toStdString()) : Json(); }

QString requiredText(const Json& map, const char* key) {
    const Json& value = jsonField(map, key);
    if (!value.is_string()) throw FormatError(std::string("device list entry: \"") + key + "\" is not a text");
    return QString::fromStdString(value.get<std::string>());
}

Instant requiredTime(const Json& map, const char* key) {
    // A text that does not parse as a time is rejected like a missing one, so firstSeen and
    // lastUpdated always hold real times after loading.
    const std::optional<Instant> time = Instant::parseIso(requiredText(map, key));
    if (!time) throw FormatError(std::string("device list entry: \"") + key + "\" is not a time");
    return *time;
}

std::optional<Instant> optionalTime(const Json& map, const char* key) {
    const Json& value = jsonField(map, key);
    if (!value.is_string()) return std::nullopt;
    // An unreadable text gives none instead of an error, so a damaged optional time does not cost
    // the whole entry.
    return Instant::parseIso(QString::fromStdString(value.get<std::string>()));
}

QString optionalText(const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); }
QString optionalTimeText(const std::optional<Instant>& time) { return time ? time->toIsoUtc() : QStringLiteral("null"); }

}  // namespace detail_ws_list_entry

QString detectionText(Detection detection) {
    return detection == Detection::mdns ? QStringLiteral("Detection.mdns") : QStringLiteral("Detection.manualIp");
}

std::optional<QString> WsListEntry::configuredManualIp() const {
    // A blank typed address counts as none and falls through to the next rule. That rule uses the
    // last address only for typed entries, since an announced address was not chosen by the user.
    if (manualIp && !manualIp->trimmed().isEmpty()) return manualIp->trimmed();
    if (detection == Detection::manualIp && !ip.trimmed().isEmpty()) return ip.trimmed();
    return std::nullopt;
}

WsListEntry WsListEntry::copyWith(Instant updated, const Changes& changes) const {
    // Starting from a full copy is what keeps the fields that Changes does not list, such as the
    // id, the first sighting and the crash data.
    WsListEntry entry = *this;
    entry.lastUpdated = updated;
    if (changes.config) entry.config = changes.config;
    if (changes.configUpdatedAt) entry.configUpdatedAt = changes.configUpdatedAt;
    if (changes.detection) entry.detection = *changes.detection;
    if (changes.ip) entry.ip = *changes.ip;
    if (changes.lastMdnsSeen) entry.lastMdnsSeen = changes.lastMdnsSeen;
    // Only the outer optional is unwrapped: an outer none keeps the old address, while an inner
    // none clears it. "show" works the same way.
    if (changes.manualIp) entry.manualIp = *changes.manualIp;
    if (changes.show) entry.show = *changes.show;
    return entry;
}

Json WsListEntry::toJson() const {
    using namespace detail_ws_list_entry;
    Json map = Json::object();
    map["mid"] = mid.toStdString();
    map["ip"] = ip.toStdString();
    map["manualIp"] = manualIp ? Json(manualIp->toStdString()) : Json();
    map["detection"] = detection == Detection::mdns ? "mdns" : "manualIp";
    map["show"] = show ? Json(*show) : Json();
    map["lastMdnsSeen"] = timeJson(lastMdnsSeen);
    map["firstSeen"] = firstSeen.toIsoUtc().toStdString();
    map["lastUpdated"] = lastUpdated.toIsoUtc().toStdString();
    map["config"] = config ? config->toMap() : Json();
    map["configUpdatedAt"] = timeJson(configUpdatedAt);
    map["coredumpWarning"] = coredumpWarning ? coredumpWarning->toJson() : Json();
    map["coredumpCheckedAt"] = timeJson(coredumpCheckedAt);
    return map;
}

WsListEntry WsListEntry::fromJson(const Json& map) {
    using namespace detail_ws_list_entry;
    if (!map.is_object()) throw FormatError("device list entry: not a map");
    WsListEntry entry;
    // Whatever is not the text "mdns" is read as a typed entry.
    entry.detection = jsonField(map, "detection") == Json("mdns") ? Detection::mdns : Detection::manualIp;
    entry.ip = requiredText(map, "ip");
    entry.mid = requiredText(map, "mid");
    entry.firstSeen = requiredTime(map, "firstSeen");
    entry.lastUpdated = requiredTime(map, "lastUpdated");
    const Json& manual = jsonField(map, "manualIp");
    std::optional<QString> typed = jsonLooseText(manual);
    if (typed) typed = typed->trimmed();
    // Example: a map with detection "manualIp", ip "X" and no "manualIp" key loads with X as typed
    // address. If the key is there but null, the field stays none. toJson always writes the key,
    // so its own output never takes the second branch.
    if (typed && !typed->isEmpty()) {
        entry.manualIp = typed;
    } else if (!map.contains("manualIp") && entry.detection == Detection::manualIp) {
        // Entries written before the typed address had its own field kept it in "ip".
        entry.manualIp = entry.ip;
    }
    // Anything but a boolean, null included, leaves the module undecided.
    if (const Json& show = jsonField(map, "show"); show.is_boolean()) entry.show = show.get<bool>();
    entry.lastMdnsSeen = optionalTime(map, "lastMdnsSeen");
    if (const Json& config = jsonField(map, "config"); config.is_object()) entry.config = ConfigM::fromMap2(config);
    entry.configUpdatedAt = optionalTime(map, "configUpdatedAt");
    entry.coredumpWarning = CoredumpWarning::fromJson(jsonField(map, "coredumpWarning"));
    entry.coredumpCheckedAt = optionalTime(map, "coredumpCheckedAt");
    return entry;
}

QString WsListEntry::toString() const {
    using namespace detail_ws_list_entry;
    return QStringLiteral("{mid: ") + mid + QStringLiteral(", ip: ") + ip + QStringLiteral(", manualIp: ") +
           optionalText(manualIp) + QStringLiteral(", detection: ") + detectionText(detection) +
           QStringLiteral(", show: ") + (show ? (*show ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null")) +
           QStringLiteral(", lastMdnsSeen: ") + optionalTimeText(lastMdnsSeen) + QStringLiteral(", firstSeen: ") +
           firstSeen.toIsoUtc() + QStringLiteral(", lastUpdated: ") + lastUpdated.toIsoUtc() + QStringLiteral(", config: ") +
           (config ? QString::fromUtf8(printJson(config->toMap())) : QStringLiteral("null")) +
           QStringLiteral(", configUpdatedAt: ") + optionalTimeText(configUpdatedAt) + QStringLiteral(", coredumpWarning: ") +
           (coredumpWarning ? coredumpWarning->toString() : QStringLiteral("null")) +
           QStringLiteral(", coredumpCheckedAt: ") + optionalTimeText(coredumpCheckedAt) + QStringLiteral("}");
}

std::optional<WsListEntry> WsDeviceList::value(const QString& mid) const {
    const auto it = entries_.constFind(mid);
    if (it == entries_.cend()) return std::nullopt;
    return *it;
}

void WsDeviceList::insert(const WsListEntry& entry) {
    // Tested before the hash insert, which would make the id look known and leave it out of the
    // order.
    if (!entries_.contains(entry.mid)) order_.append(entry.mid);
    entries_.insert(entry.mid, entry);
}

bool WsDeviceList::remove(const QString& mid) {
    // An unknown id returns false and leaves the order untouched.
    if (!entries_.remove(mid)) return false;
    order_.removeOne(mid);
    return true;
}

void WsDeviceList::clear() {
    order_.clear();
    entries_.clear();
}

QList<WsListEntry> WsDeviceList::values() const {
    QList<WsListEntry> list;
    list.reserve(order_.size());
    // The order comes from order_, because a QHash has no dependable iteration order.
    for (const QString& mid : order_) list.append(entries_.value(mid));
    return list;
}

QString newDeviceName(const WsListEntry& entry) {
    if (!entry.config) return {};
    // An empty node name is passed over like a missing one. With node name "" and part number "P1"
    // the result is "P1"; with neither it is an empty text.
    if (entry.config->nodeName && !entry.config->nodeName->isEmpty()) return *entry.config->nodeName;
    return entry.config->part_number.value_or(QString());
}
