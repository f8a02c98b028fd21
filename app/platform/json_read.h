#pragma once

// Readers of outside JSON values: each checks the JSON type (and, for numbers, the range) before it
// converts, and throws FormatError naming the field when the value does not fit. Absent keys and
// null read as none. How lenient a reader is comes from the record's rule: `strict` takes only the
// value's own JSON type.

#include "platform/errors.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <concepts>
#include <optional>
#include <string_view>
#include <utility>

struct ReadRule {
    bool realAsInt = false;     // an integer field takes a real, truncated toward zero
    bool textAsNumber = false;  // a number field takes a text holding a number
    bool numberAsText = false;  // a text field takes a number, as its decimal text
    bool flagForms = false;     // a flag takes 0 and 1, and the texts "true", "false", "1", "0"
};
inline constexpr ReadRule strict{};
inline constexpr ReadRule lenient{true, true, true, true};

// One value (an element of a list, say); `field` names it in the error.
std::optional<qint64> jsonInt(const Json& value, std::string_view field, ReadRule rule = strict);
std::optional<double> jsonNum(const Json& value, std::string_view field, ReadRule rule = strict);
std::optional<QString> jsonText(const Json& value, std::string_view field, ReadRule rule = strict);
std::optional<bool> jsonBool(const Json& value, std::string_view field, ReadRule rule = strict);

// The loose integer form of settings values and scan replies. Never throws: an integer as it is, a
// real truncated toward zero, a text (blanks around it ignored) holding a decimal integer with an
// optional sign, or "0x" and hexadecimal digits after the sign; anything else (a blank or wordy text,
// a flag, a list, a number outside qint64) gives none.
std::optional<qint64> jsonLooseInt(const Json& value);

// The value under `key` of `map` (null when absent); a `map` that is not an object fails naming key.
const Json& jsonField(const Json& map, std::string_view key);
// The value under `key`, or under `alias` when that one is absent or null.
const Json& jsonField(const Json& map, std::string_view key, std::string_view alias);

inline std::optional<qint64> readInt(const Json& map, std::string_view key, ReadRule rule = strict) {
    return jsonInt(jsonField(map, key), key, rule);
}
// An integer that must also fit T (an int, say).
template <std::integral T>
std::optional<T> readIntAs(const Json& map, std::string_view key, ReadRule rule = strict) {
    const std::optional<qint64> value = readInt(map, key, rule);
    if (!value) return std::nullopt;
    if (!std::in_range<T>(*value)) throw FormatError(std::string(key));
    return static_cast<T>(*value);
}
inline std::optional<double> readNum(const Json& map, std::string_view key, ReadRule rule = strict) {
    return jsonNum(jsonField(map, key), key, rule);
}
inline std::optional<QString> readText(const Json& map, std::string_view key, ReadRule rule = strict) {
    return jsonText(jsonField(map, key), key, rule);
}
inline std::optional<bool> readBool(const Json& map, std::string_view key, ReadRule rule = strict) {
    return jsonBool(jsonField(map, key), key, rule);
}

// The list under `key`: null when absent or null; a value that is not a list fails naming key.
const Json* jsonList(const Json& map, std::string_view key);
std::size_t jsonSize(const Json& list);
const Json& jsonAt(const Json& list, std::size_t index);

// `value` itself when it is a map (a JSON object); anything else fails naming `field`.
const Json& jsonMap(const Json& value, std::string_view field);

// A list under `key`, each element read by `element` (which throws FormatError for a bad one); a
// value that is not a list fails naming key.
template <typename Element>
auto readList(const Json& map, std::string_view key, Element element)
    -> std::optional<QList<std::decay_t<decltype(element(std::declval<const Json&>()))>>> {
    const Json* list = jsonList(map, key);
    if (!list) return std::nullopt;
    QList<std::decay_t<decltype(element(*list))>> items;
    const std::size_t size = jsonSize(*list);
    items.reserve(static_cast<qsizetype>(size));
    for (std::size_t i = 0; i < size; ++i) items.append(element(jsonAt(*list, i)));
    return items;
}

// A list under `key` whose every element must be a map (else fails naming key), each read by `element`.
template <typename Element>
auto readMapList(const Json& map, std::string_view key, Element element) {
    return readList(map, key, [&](const Json& item) { return element(jsonMap(item, key)); });
}

// The loose text form of code records: none for null; a text as it is; any other value its JSON text
// (42 gives "42", true gives "true"). An empty text gives none; blanks are kept.
std::optional<QString> jsonLooseText(const Json& value);

// A text that names something (a module id, say), trimmed; never throws: none when `map` is not a
// map, the value under `key` is not a text, or it is blank.
std::optional<QString> jsonNameText(const Json& map, std::string_view key);

// The loose flag form of code records: a flag as it is; a number is true when it is not 0; a text is
// true when, trimmed and in lower case, it is "true" or "1"; anything else (null among it) is false.
bool jsonLooseBool(const Json& value);
