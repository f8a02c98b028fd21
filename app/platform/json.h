#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QByteArrayView>

// JSON on the wire and in storage keeps the key order it was written with.
using Json = nlohmann::ordered_json;

// The one place that parses and prints JSON.
Json parseJson(QByteArrayView bytes);        // throws FormatError for anything that is not JSON
QByteArray printJson(const Json& value);     // never throws; invalid UTF-8 is replaced
