#pragma once

#include "platform/task.h"

#include <QString>

#include <functional>

class PreferenceContainer;

// Announces the name of the start-up stage that begins.
using StageCallback = std::function<void(const QString& stage)>;

// Registers the app language (an AppLanguage) kept in the default preference container. The widget
// side's start-up gives the theme controller's; the core links no drawing code.
using LanguageRegistration = std::function<void(PreferenceContainer& defaults)>;

// Creates and registers every app-wide service, once, in its fixed order, announcing the stages
// "local-database", "app-preferences", "secure-storage", "app-services", "platform-info",
// "app-update-policy", "account" and "settings-sync"; the language is registered right after the
// database opens. Fails with the first error or time-out; what was registered before stays
// registered, nothing after it is.
Task<> setupLocators(StageCallback onStage, LanguageRegistration registerLanguage);
