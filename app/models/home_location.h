#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// The built-in location scopes.
struct HomeLocationScope {
    static inline const QString all = QStringLiteral("all");
    static inline const QString unassigned = QStringLiteral("unassigned");
    // "all" and "unassigned" only (exact).
    static bool isBuiltIn(const QString& id) { return id == all || id == unassigned; }
};

// How the modules of a scope are ordered.
class HomeLocationSortMode {
public:
    enum Value : int { manual = 0, name = 1, type = 2, status = 3 };

    constexpr HomeLocationSortMode(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // An integer 0 to 3 or a member's name; anything else (absent among it) gives manual.
    static HomeLocationSortMode fromStored(const Json& value);
    constexpr Value value() const { return value_; }
    QString text() const;  // the member's name, as stored

    bool operator==(const HomeLocationSortMode&) const = default;

private:
    Value value_;
};

// One location (room) the user made. Never changed; edits make copies.
class HomeLocation {
public:
    HomeLocation(QString id, QString name, qint64 order, qint64 createdAtMs, qint64 updatedAtMs);

    const QString& id() const { return id_; }
    const QString& name() const { return name_; }
    qint64 order() const { return order_; }
    qint64 createdAtMs() const { return createdAtMs_; }
    qint64 updatedAtMs() const { return updatedAtMs_; }

    // None unless the value is a map with an id (not empty, not a built-in scope) and a name that is
    // not blank (kept trimmed). Missing times read as 0, a fixed value, so a location read twice
    // looks the same both times and its synchronised form does not change by itself.
    static std::optional<HomeLocation> fromMap(const Json& value);
    // "id", "name", "order", "createdAtMs", "updatedAtMs", always all five.
    Json toMap() const;

    // The id and the creation time never change.
    struct Changes {
        std::optional<QString> name;
        std::optional<qint64> order;
        std::optional<qint64> updatedAtMs;
    };
    HomeLocation copyWith(const Changes& changes) const;

private:
    QString id_;
    QString name_;
    qint64 order_ = 0;
    qint64 createdAtMs_ = 0;
    qint64 updatedAtMs_ = 0;
};
