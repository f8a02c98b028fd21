#pragma once

#include "models/home_locations_prefs.h"

#include <QHash>
#include <QList>
#include <QString>

#include <algorithm>
#include <optional>

// One entry of a device list that honours locations.
template <typename T>
struct HomeLocationModuleItem {
    std::optional<T> value;  // the payload, as a rule the module's view model
    QString mid;             // as the list holds it
    QString label;           // the name shown
    QString typeLabel;       // the model or type shown
    bool reachable = false;
};

// The items of `scope`, ordered as the scope's sort mode says: manual (the user's order, modules
// never placed after the placed ones, in input order), name, type (then name), or status (reachable
// first, then name). Equal items keep their input order; `items` is not changed.
template <typename T>
QList<HomeLocationModuleItem<T>> filterAndSortHomeLocationModules(const QList<HomeLocationModuleItem<T>>& items,
                                                                  const HomeLocationsPrefs& prefs,
                                                                  const QString& scope) {
    using Item = HomeLocationModuleItem<T>;
    QList<Item> result;
    for (const Item& item : items) {
        if (prefs.moduleMatchesScope(item.mid, scope)) result.append(item);
    }
    const auto byName = [](const Item& a, const Item& b) {
        const QString la = a.label.toLower();
        const QString lb = b.label.toLower();
        if (la != lb) return la < lb;
        return a.mid < b.mid;
    };
    switch (prefs.sortModeForScope(scope).value()) {
    case HomeLocationSortMode::manual: {
        const QStringList order = prefs.manualOrderForScope(scope);
        if (order.isEmpty()) return result;
        QHash<QString, qsizetype> position;
        for (qsizetype i = 0; i < order.size(); ++i) position.insert(order[i], i);  // the last place wins
        const auto placeOf = [&](const Item& item) -> std::optional<qsizetype> {
            const auto found = position.constFind(HomeLocationsPrefs::normalizeMid(item.mid));
            if (found == position.cend()) return std::nullopt;
            return *found;
        };
        std::stable_sort(result.begin(), result.end(), [&](const Item& a, const Item& b) {
            const std::optional<qsizetype> pa = placeOf(a);
            const std::optional<qsizetype> pb = placeOf(b);
            if (pa && pb) return *pa < *pb;
            return pa.has_value() && !pb.has_value();
        });
        break;
    }
    case HomeLocationSortMode::name:
        std::stable_sort(result.begin(), result.end(), byName);
        break;
    case HomeLocationSortMode::type:
        std::stable_sort(result.begin(), result.end(), [&](const Item& a, const Item& b) {
            const QString ta = a.typeLabel.toLower();
            const QString tb = b.typeLabel.toLower();
            if (ta != tb) return ta < tb;
            return byName(a, b);
        });
        break;
    case HomeLocationSortMode::status:
        std::stable_sort(result.begin(), result.end(), [&](const Item& a, const Item& b) {
            if (a.reachable != b.reachable) return a.reachable;
            return byName(a, b);
        });
        break;
    }
    return result;
}
