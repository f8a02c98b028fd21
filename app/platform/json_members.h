#pragma once

// A light read of a JSON object: some of its top-level members, the rest checked but never built.
// Part of the one JSON parser (platform/json.cpp); a header of its own so that the many files that
// include platform/json.h do not depend on it.

#include "platform/json.h"

#include <QByteArrayView>

#include <functional>
#include <string>

// Of a JSON object text, only the top-level members whose name `wanted` accepts, in the order of
// the text (a repeated name: its last value, as parseJson keeps it). The whole text is checked as
// parseJson checks it. Throws FormatError as parseJson does, and for a text that is not an object.
Json parseJsonMembers(QByteArrayView bytes, const std::function<bool(const std::string&)>& wanted);
