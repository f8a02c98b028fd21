#pragma once

// Process-wide values that belong to start-up.

#include "platform/errors.h"
#include "platform/json.h"

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <optional>
#include <type_traits>

// The folder of the app's own files (the document store, journals): the user's application-data
// folder of this program.
QString appSupportFolder();

// The cloud base address, read on every use: the "dev" preference "state.server_url" when it holds an
// https address with a host (or an http address of a loopback host, as tests use); otherwise the
// built-in address of this deployment. Any other stored text is ignored with a warning.
QString server_url();

// Whether `url` may be the cloud base address (see server_url).
bool isAcceptableServerUrl(const QString& url);

// The version and build number joined by "+", set in the "platform-info" stage (empty before).
const QString& appVersion();
void setAppVersion(QString version);
// The two parts of appVersion(): the version before the "+", and the build number after it (none
// when there is none, as before the "platform-info" stage).
QString appVersionName();
std::optional<QString> appBuildNumber();

// A JSON list as a list of T: none gives none; a value that is not a list is a FormatError. With a
// converter each element must be a map, given to it; without one each element must be a T.
// (JsonT is Json; a parameter only so that the full JSON header is needed where tolist is used.)
template <typename T, typename JsonT = Json>
std::optional<QList<T>> tolist(const std::optional<JsonT>& value,
                               std::type_identity_t<std::function<T(const JsonT&)>> converter = {}) {
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) throw FormatError("expected a list");
    QList<T> items;
    for (const JsonT& element : *value) {
        if (converter) {
            if (!element.is_object()) throw FormatError("expected a map in the list");
            items.append(converter(element));
        } else if constexpr (std::is_same_v<T, JsonT>) {
            items.append(element);
        } else if constexpr (std::is_same_v<T, QString>) {
            if (!element.is_string()) throw FormatError("a list element is not a text");
            items.append(QString::fromStdString(element.template get<std::string>()));
        } else if constexpr (std::is_same_v<T, bool>) {
            if (!element.is_boolean()) throw FormatError("a list element is not a flag");
            items.append(element.template get<bool>());
        } else if constexpr (std::is_integral_v<T>) {
            if (!element.is_number_integer()) throw FormatError("a list element is not a whole number");
            const auto number = element.template get<qint64>();
            if (!std::in_range<T>(number)) throw FormatError("a list element is out of range");
            items.append(static_cast<T>(number));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!element.is_number()) throw FormatError("a list element is not a number");
            items.append(element.template get<T>());
        } else {
            static_assert(std::is_same_v<T, JsonT>, "give a converter for this element type");
        }
    }
    return items;
}
