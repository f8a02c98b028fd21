#pragma once

// Grouping a sequence by a key.

#include <QHash>
#include <QList>

#include <iterator>
#include <type_traits>
#include <utility>

// Items grouped by key, the keys in the order in which they were first met.
template <typename K, typename T>
class GroupedItems {
public:
    using Group = std::pair<K, QList<T>>;

    void append(const K& key, T item) {
        auto found = index_.constFind(key);
        if (found == index_.constEnd()) {
            found = index_.insert(key, groups_.size());
            groups_.append(Group{key, {}});
        }
        groups_[*found].second.append(std::move(item));
    }

    qsizetype size() const { return groups_.size(); }
    bool isEmpty() const { return groups_.isEmpty(); }
    bool contains(const K& key) const { return index_.contains(key); }
    QList<K> keys() const {
        QList<K> keys;
        keys.reserve(groups_.size());
        for (const Group& group : groups_) keys.append(group.first);
        return keys;
    }
    // The items of `key` in sequence order; empty for a key never met.
    QList<T> value(const K& key) const {
        const auto found = index_.constFind(key);
        return found == index_.constEnd() ? QList<T>() : groups_[*found].second;
    }
    auto begin() const { return groups_.cbegin(); }
    auto end() const { return groups_.cend(); }

private:
    QList<Group> groups_;
    QHash<K, qsizetype> index_;
};

namespace Iterables {

// Each item of `items` under the key `keyOf` gives it, in sequence order.
template <typename Sequence, typename KeyOf>
auto groupBy(const Sequence& items, KeyOf keyOf) {
    using Item = std::decay_t<decltype(*std::begin(items))>;
    using Key = std::decay_t<std::invoke_result_t<KeyOf&, const Item&>>;
    GroupedItems<Key, Item> grouped;
    for (const Item& item : items) grouped.append(keyOf(item), item);
    return grouped;
}

}  // namespace Iterables
