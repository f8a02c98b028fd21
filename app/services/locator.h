#pragma once

#include "platform/task.h"

#include <QString>

#include <functional>

// Announces the name of the start-up stage that begins.
using StageCallback = std::function<void(const QString& stage)>;

// Creates and registers every app-wide service, once, in its fixed order, announcing the stages
// "local-database", "app-preferences", "secure-storage", "app-services", "platform-info",
// "app-update-policy", "account" and "settings-sync". Fails with the first error or time-out; what
// was registered before stays registered, nothing after it is.
Task<> setupLocators(StageCallback onStage);
