/*
 * Looks up named arguments in a call and converts them, treating a wrong type like an absent
 * argument.
 */
#include "runner/plugins/channel_arguments.h"

#include <nlohmann/json.hpp>

namespace detail_channel_arguments {

// The pointer refers into the call's own arguments, so it must not outlive them.
const ChannelValue* find(const MethodCall& call, const char* name) {
    const ChannelValue& arguments = call.arguments();
    if (!arguments.is_object()) return nullptr;
    const auto found = arguments.find(name);
    return found == arguments.end() ? nullptr : &*found;
}

}  // namespace detail_channel_arguments

std::optional<QString> textArgument(const MethodCall& call, const char* name) {
    const ChannelValue* value = detail_channel_arguments::find(call, name);
    if (!value || !value->is_string()) return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

std::optional<qint64> integerArgument(const MethodCall& call, const char* name) {
    const ChannelValue* value = detail_channel_arguments::find(call, name);
    if (!value) return std::nullopt;
    // is_number_integer() is also true for unsigned values, and the parser stores non-negative
    // numbers as unsigned. So -5 is read here, 5 by the next branch, while 9223372036854775808 and
    // 5.0 give none.
    if (value->is_number_integer() && !value->is_number_unsigned()) return value->get<qint64>();
    if (value->is_number_unsigned() && value->get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value->get<quint64>());
    return std::nullopt;
}
