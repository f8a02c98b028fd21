#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// A small map from text keys that keeps the order in which keys were first inserted; giving an
// existing key a new value keeps its place. The preferences write their maps in this order.
template <typename V>
class OrderedMap {
public:
    using Entry = std::pair<QString, V>;

    const V* find(const QString& key) const {
        for (const Entry& entry : entries_) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }
    bool contains(const QString& key) const { return find(key) != nullptr; }

    void set(const QString& key, V value) {
        for (Entry& entry : entries_) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return;
            }
        }
        entries_.append({key, std::move(value)});
    }
    void remove(const QString& key) {
        entries_.removeIf([&](const Entry& entry) { return entry.first == key; });
    }

    qsizetype size() const { return entries_.size(); }
    bool isEmpty() const { return entries_.isEmpty(); }
    QList<QString> keys() const {
        QList<QString> keys;
        for (const Entry& entry : entries_) keys.append(entry.first);
        return keys;
    }
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

private:
    QList<Entry> entries_;
};
