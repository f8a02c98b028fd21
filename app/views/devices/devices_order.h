#pragma once

// The order of the device list and the rule for when its start-time map is worth replacing. Pure
// functions: no storage, network or screen.

#include "models/module_state.h"
#include "platform/instant.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

enum class DeviceSort { recent, name, address };

// "recent", "name", "address".
QString deviceSortName(DeviceSort sort);
// The sort whose name equals `name` exactly; anything else (also none) gives recent.
DeviceSort deviceSortFromName(const std::optional<QString>& name);

// The value of a dotted IPv4 text read big-endian (four decimal parts 0..255, leading zeros allowed,
// white space around the whole text ignored); none for anything else.
std::optional<quint32> _ipv4(const QString& text);
// Negative: a first. IPv4 addresses by value, before every other text; other texts code unit by code unit.
int compareDeviceAddress(const QString& a, const QString& b);
// Natural order, ignoring letter case: runs of digits compare by value, other runs as text.
int compareDeviceName(const QString& a, const QString& b);

using StartTimes = QHash<QString, Instant>;
// The module's start time, its last update time less its uptime in seconds; none without either, with
// a negative uptime, or when the difference lies outside the range of a time.
std::optional<Instant> moduleStartTime(const StateM& state);
// True when the module set changed or a start time moved by more than 30 s.
bool startTimesMoved(const StartTimes& previous, const StartTimes& next);

template <typename T>
struct DeviceOrderKeys {
    std::function<bool(const T&)> preferred;
    std::function<std::optional<Instant>(const T&)> startTime;
    std::function<QString(const T&)> title;
    std::function<QString(const T&)> address;
    std::function<QString(const T&)> id;
};

// The items in a new list: preferred first, then by the sort's key, then the address, then the id.
template <typename T>
QList<T> orderDevices(QList<T> items, DeviceSort sort, const DeviceOrderKeys<T>& keys) {
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        const bool pa = keys.preferred(a), pb = keys.preferred(b);
        if (pa != pb) return pa;
        int c = 0;
        if (sort == DeviceSort::recent) {
            const std::optional<Instant> sa = keys.startTime(a), sb = keys.startTime(b);
            if (sa && !sb) c = -1;
            else if (!sa && sb) c = 1;
            else if (sa && sb && *sa != *sb) c = *sa > *sb ? -1 : 1;  // the later start first
        } else if (sort == DeviceSort::name) {
            c = compareDeviceName(keys.title(a), keys.title(b));
        }
        if (c == 0) c = compareDeviceAddress(keys.address(a), keys.address(b));
        if (c == 0) c = QString::compare(keys.id(a), keys.id(b), Qt::CaseSensitive);
        return c < 0;
    });
    return items;
}
