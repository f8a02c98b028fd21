#pragma once

// What the entry point runs before the app shell exists: logging set-up, the licences of bundled
// outside works, the start-up stages, and the texts of the start-up failure screen.

#include "services/locator.h"
#include "platform/task.h"

#include <QString>

#include <exception>

// Sets the log threshold from the build's log level name (none in a shipped build: warning).
void configureLogging();

// Registers the licence texts of the outside works the app bundles.
void registerLicenses();

// The start-up stages: "preferences" (the default and "dev" containers, 10 s each), "firebase", then
// the service registration of setupLocators with `registerLanguage`. Fails with the first error or
// time-out.
Task<> initializeApplication(StageCallback onStage, LanguageRegistration registerLanguage);

// "STARTUP-" and the stage name trimmed, in capitals, each run of other characters than A-Z and 0-9
// turned into one "-", "-" at either end removed; "UNKNOWN" when nothing is left.
QString startupSupportCode(const QString& stage);

// The first line of the error's text, redacted and trimmed (the error's type name when that is
// empty), cut to 240 characters and "…".
QString startupErrorDetails(std::exception_ptr error);
QString startupErrorDetails(const QString& text, const QString& typeName);

// Ends waits on the native plugins and lets the coroutines that were waiting finish, so that nothing
// is left suspended when the app goes away.
void finishPendingWork();
// True while finishPendingWork ends the waits: a failure then is the app closing, not a fault.
bool isFinishingPendingWork();
