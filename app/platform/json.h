#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// JSON on the wire and in storage keeps the key order it was written with.
using Json = nlohmann::ordered_json;

// A QString goes into Json as its UTF-8 text: `Json j = text;`, `j["name"] = text;`. Reading goes
// through readText (platform/json_read.h), which checks the type first.
template <>
struct nlohmann::adl_serializer<QString> {
    static void to_json(Json& json, const QString& text);
};

// The one place that parses and prints JSON.

// Deepest nesting of arrays and objects that parseJson accepts.
inline constexpr int kMaxJsonDepth = 64;

// Throws FormatError for anything that is not one JSON text: bad syntax, invalid UTF-8, a number
// out of range (1e400), nesting deeper than kMaxJsonDepth.
Json parseJson(QByteArrayView bytes);

// Compact (or, with indent >= 0, indented) UTF-8 text. Never throws: invalid UTF-8 inside texts is
// replaced with U+FFFD.
QByteArray printJson(const Json& value, int indent = -1);

// The text form of a value: a text as it is, anything else its compact JSON text (null gives "null",
// 42 gives "42").
QString jsonTextForm(const Json& value);

// Whether 3 and 3.0 are the same value is decided by each reader: sameJson compares numbers by
// value (3 == 3.0) or by value and kind (integer or real).
enum class NumberMatch { byValue, byValueAndKind };

// Equality of JSON values with objects compared as maps (key order ignored); arrays keep order.
bool sameJson(const Json& a, const Json& b, NumberMatch numbers = NumberMatch::byValue);
