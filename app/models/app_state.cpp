/*
 * Converts the app's stored switches between a JSON map and an AppState. A wrongly typed flag
 * fails the whole read, while an unknown home screen mode falls back to classic. Writing leaves
 * out absent optionals but puts in the mode and module_section_redesign every time, so reading a
 * map and writing it back can add those two keys.
 */
#include "models/app_state.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

HomeUiMode HomeUiMode::fromStored(const Json& value) {
    if (value.is_number_integer()) {
        const std::optional<qint64> index = jsonLooseInt(value);
        // An empty index compares unequal to 1 and so gives classic.
        return index == 1 ? dashboardPreview : classic;
    }
    if (value.is_string() && value.get_ref<const std::string&>() == "dashboardPreview") return dashboardPreview;
    return classic;
}

QString HomeUiMode::text() const {
    return value_ == dashboardPreview ? QStringLiteral("dashboardPreview") : QStringLiteral("classic");
}

AppState AppState::fromMap(const Json& map) {
    jsonMap(map, "app_state");
    AppState state;
    state.server_url = readText(map, "server_url");
    state.disable_remote = readBool(map, "disable_remote");
    state.disable_local = readBool(map, "disable_local");
    state.home_ui_mode = HomeUiMode::fromStored(jsonField(map, "home_ui_mode"));
    state.module_section_redesign = readBool(map, "module_section_redesign").value_or(false);
    if (const auto devices = readList(map, "static_ip_devices",
                                      [](const Json& item) {
                                          // One element of another type fails the whole list; the
                                          // check also comes before the dereference below.
                                          if (!item.is_string()) throw FormatError("static_ip_devices");
                                          return *jsonText(item, "static_ip_devices");
                                      })) {
        state.static_ip_devices = *devices;
    }
    return state;
}

Json AppState::toMap() const {
    using record_fields::putPresent;
    Json map = Json::object();
    putPresent(map, "server_url", server_url);
    putPresent(map, "disable_remote", disable_remote);
    putPresent(map, "disable_local", disable_local);
    // The mode goes out as its name: a map read with 1 is written with "dashboardPreview", which
    // fromStored takes as well.
    map["home_ui_mode"] = home_ui_mode.text();
    map["module_section_redesign"] = module_section_redesign;
    // An empty list is written as no key at all, and both read back as an empty list.
    if (!static_ip_devices.isEmpty()) {
        Json devices = Json::array();
        for (const QString& device : static_ip_devices) devices.push_back(device);
        map["static_ip_devices"] = std::move(devices);
    }
    return map;
}

QString AppState::toJson() const { return QString::fromUtf8(printJson(toMap())); }
