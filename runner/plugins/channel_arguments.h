#pragma once

#include "engine/method_codec.h"

#include <QString>

#include <optional>

// Named arguments of a plugin call (the call's arguments are an object). Each reader gives none when
// the argument is absent or has another type; numbers must be whole and in range.
std::optional<QString> textArgument(const MethodCall& call, const char* name);
std::optional<qint64> integerArgument(const MethodCall& call, const char* name);
