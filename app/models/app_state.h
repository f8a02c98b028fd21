#pragma once

#include "platform/json.h"

#include <QString>
#include <QStringList>

#include <optional>

// The body of the classic home screen: its module sections or the dashboard.
class HomeUiMode {
public:
    enum Value : int { classic = 0, dashboardPreview = 1 };

    constexpr HomeUiMode(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // 0 or 1, or "classic" or "dashboardPreview" (case counts); anything else gives classic.
    static HomeUiMode fromStored(const Json& value);
    constexpr Value value() const { return value_; }
    QString text() const;

    bool operator==(const HomeUiMode&) const = default;

private:
    Value value_;
};

// App-wide local switches, read from the stored "app_state" (nothing in the app writes it).
struct AppState {
    std::optional<QString> server_url;  // carried, not acted on
    std::optional<bool> disable_remote;  // true: no cloud socket
    std::optional<bool> disable_local;   // true: no LAN scan
    HomeUiMode home_ui_mode = HomeUiMode::classic;
    bool module_section_redesign = false;
    QStringList static_ip_devices;  // carried, not acted on

    // Strict: a "server_url" that is not a text, a flag that is not true or false, or a
    // "static_ip_devices" that is not a list of texts fails with FormatError naming the key;
    // "home_ui_mode" is read leniently.
    static AppState fromMap(const Json& map);
    Json toMap() const;
    QString toJson() const;
};
