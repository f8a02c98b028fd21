#pragma once

#include "platform/json.h"

#include <QString>

#include <optional>

// One change of the account's device list, pushed by the cloud.
struct AccountDeviceListChange {
    QString action;  // "added" or "removed"
    QString mid;     // in the account form (normalizeAccountModuleId)
};

// The cloud's device-list push ("params" of "DeviceListChanged"): an object with "action" ("added" or
// "removed", blanks and letter case ignored) and "mid". None for anything else.
std::optional<AccountDeviceListChange> parseAccountDeviceListChange(const Json& value);
