#pragma once

// Helpers shared by the record tests.

#include "platform/errors.h"
#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <string>

namespace detail_record_test_support {

// The text of the FormatError that `read` throws (the field it names), or "(read)" when it returns.
template <typename Read>
std::string formatErrorOf(Read read) {
    try {
        read();
    } catch (const FormatError& e) {
        return e.what();
    }
    return "(read)";
}

inline Json json(const char* text) { return parseJson(text); }

// Compact text, which shows the key order as well as the values and their kinds.
inline std::string printed(const Json& value) { return printJson(value).toStdString(); }

}  // namespace detail_record_test_support
