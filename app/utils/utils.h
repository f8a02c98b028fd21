#pragma once

// Small operations that screens and services of every area share: the text of a failed cloud call,
// opening an outside address, a pop-up menu, the display form of a phone number, the device
// identifier sent at sign-in, a small spinner, and the notice shortcuts.
//
// The core half links no Widgets: show_menu and circularProgress are defined with the drawing half
// of the app (utils_ui.cpp), so only code there may call them.

#include "platform/task.h"

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <exception>
#include <optional>

class QWidget;

// One entry of a pop-up menu: what it shows and the value the menu gives when it is chosen. An entry
// without label and value is a divider.
struct MenuEntry {
    QString label;
    QVariant value;
    QIcon icon;
    bool enabled = true;
};

namespace Utils {

// The text a user sees for a failure. A failed cloud call (HttpError) gives the reply body's
// "errorFa", "message" or "error" (the first present and not null; "errorFa" whatever the language);
// a reply without a body gives a blank and its status, or "Connection error" without a response. When
// that finds no text (a body that is not a map, a value that is not a text, any other failure), the
// failure's own text.
QString generateErrorMessage(std::exception_ptr error);

// Opens an outside address (https with a host; mailto and tel for the callers that write to or call
// someone) in an external application, else in the platform's default way. Never fails: any other
// address, a refusal or an error gives false and logs a warning (scheme, host and path only). With
// `showError`, an address nothing opened is shown in a dialog that says so, for the user to copy;
// one of another scheme gives "Connection error".
Task<bool> launchExternalUrl(QUrl url, bool showError = true);
// The schemes launchExternalUrl opens.
bool isLaunchable(const QUrl& url);

// The pop-up menu of `entries` over the app's window, opened at `position` (the tap, in the window's
// coordinates). The chosen entry's value; none when the menu was dismissed or the window went away.
Task<std::optional<QVariant>> show_menu(QList<MenuEntry> entries, QPoint position);

// A 32 by 32 blue spinner, turning while it is shown.
QWidget* circularProgress(QWidget* parent = nullptr);

// A phone number for display: trimmed, its ASCII digits written in the current language's digits
// without leading zeros, "+" in front when it started with one. A text without ASCII digits comes back
// trimmed.
QString formatPhoneNumber(const QString& phone);

// The identifier this installation sends with a sign-in: "w" and an app-specific hash of the machine
// id (of the computer name when the id is blank), so the raw machine id never leaves the computer.
Task<QString> deviceId();
// deviceId from the two sources: "wunknown" when both are blank.
QString deviceIdFrom(const QString& machineId, const QString& computerName);

// Notice shortcuts: an info notice for 2 s (4 s when `isLong`), an error notice for 3 s.
void toast(const QString& message, bool isLong = false);
void snackbarError(const QString& message);

}  // namespace Utils
