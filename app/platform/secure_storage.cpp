/*
 * Turns each operation into one call on the plugin's channel, with the arguments in a JSON object.
 * Nothing is cached, so each read asks the platform again, and an exception from the call passes
 * to the caller.
 */
#include "platform/secure_storage.h"

#include "platform/channel_client.h"
#include "platform/errors.h"

#include <nlohmann/json.hpp>

Task<std::optional<QString>> SecureStorage::read(QString key) {
    Json arguments = Json::object();
    arguments["key"] = key;
    const Json value = co_await Channels::call(kChannel, QStringLiteral("read"), std::move(arguments));
    if (value.is_null()) co_return std::nullopt;
    // Only the JSON type is named, so the value itself stays out of the error text.
    if (!value.is_string()) throw FormatError("secure storage answered " + std::string(value.type_name()) + " for a text");
    co_return QString::fromStdString(value.get_ref<const std::string&>());
}

Task<> SecureStorage::write(QString key, QString value) {
    Json arguments = Json::object();
    arguments["key"] = key;
    arguments["value"] = value;
    co_await Channels::call(kChannel, QStringLiteral("write"), std::move(arguments));
}

Task<> SecureStorage::remove(QString key) {
    Json arguments = Json::object();
    arguments["key"] = key;
    co_await Channels::call(kChannel, QStringLiteral("delete"), std::move(arguments));
}
