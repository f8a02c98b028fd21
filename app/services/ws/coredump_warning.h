#pragma once

#include "platform/instant.h"
#include "platform/json.h"

#include <QString>

#include <optional>

// A module's crash report notice, shown as a badge on its device card. The hub keeps and stores it
// with the module's device-list entry; nothing in the hub fills it in.
struct CoredumpWarning {
    Instant crashAt;
    QString status;
    bool valid = false;
    bool hasImage = false;
    std::optional<qint64> imageSize;
    std::optional<QString> module;
    std::optional<qint64> line;

    // Only a map whose "crashAt" parses as a time; none otherwise.
    static std::optional<CoredumpWarning> fromJson(const Json& value);
    Json toJson() const;
    QString toString() const;
    bool operator==(const CoredumpWarning&) const = default;
};
