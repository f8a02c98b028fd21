#pragma once

#include <QtGlobal>

#include <optional>

// The base of every stored list item and of the cloud status: the item's integer id "i", none when
// unset. Each item type writes its own form.
struct Document {
    std::optional<qint64> i;

    bool operator==(const Document&) const = default;
};
