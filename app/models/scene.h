#pragma once

#include "models/document.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <optional>

// One step of a scene: switch an output, send a saved IR code or send a saved RF code.
struct SceneOutputM {
    static constexpr qint64 kSendIr = 13;
    static constexpr qint64 kSendRf = 14;

    std::optional<qint64> i;  // the output id, IR code id or RF code id, by t
    std::optional<qint64> t;  // 13 IR, 14 RF, anything else (or none) switches an output
    std::optional<qint64> v;  // output: the state to set; IR: the number of sends (none for 1)

    // Fails with FormatError naming the key for a value that is not an integer ("o" when `map` is
    // not a map).
    static SceneOutputM fromMap(const Json& map);
    // "i" always (null when unset), then "t" and "v" when set.
    Json toMap() const;
    SceneOutputM copyWith() const { return *this; }
    bool isSwitch() const { return t != kSendIr && t != kSendRf; }
    // "O{id: 7, type: 13, value: 3}", for logs.
    QString toString() const;

    bool operator==(const SceneOutputM&) const = default;
};

// A scene of a current module, an item of its "scenes" collection; "scenes.upsert" sends exactly its
// written form.
struct SceneM : Document {
    std::optional<QString> n;
    std::optional<qint64> e;  // 1 when enabled
    QList<SceneOutputM> o;    // the steps, in order

    // Fails with FormatError naming the key for a value of the wrong type or a step that is not a
    // map ("scenes" when `map` is not a map). No "o" gives no steps.
    static SceneM fromMap(const Json& map);
    // "i" always, "n" when set and not empty, "e" always, "o" always (null for unset numbers).
    Json toMap() const;
    // A copy with the given name (or the same one) and its own steps.
    SceneM copyWith(std::optional<QString> name = std::nullopt) const;
    // "SceneM{id: 4, name: Evening, enabled: 1, outputs: [O{…}, …]}", for logs.
    QString toString() const;

    bool operator==(const SceneM&) const = default;
};

size_t qHash(const SceneOutputM& step, size_t seed = 0);
size_t qHash(const SceneM& scene, size_t seed = 0);
