#pragma once

// What the sign-in screens take from the app's shared utilities: the shown form of a phone number,
// opening a page in the browser, the short notices and the error text of a failure. One place, so
// that the screens follow the shared Utils as soon as it is there.

#include "platform/task.h"

#include <QString>
#include <QUrl>

#include <exception>

namespace SignInUtils {

// Trimmed; a leading "+" kept; the digits as one number in the current language's digits, no grouping.
QString formatPhoneNumber(const QString& text);
// Opens `url` in the browser (then by the platform's default means); "Connection error" for 2 s when
// both fail and `showError` is set. Never fails.
Task<bool> launchExternalUrl(QUrl url, bool showError = true);
// An info notice for 2 s.
void toast(const QString& text);
// An error notice for 3 s.
void snackbarError(const QString& text);
// The text a user sees for a failure.
QString generateErrorMessage(std::exception_ptr error);

// The support page of the sign-in screens (a deployment setting; the path is "/support").
QUrl supportUrl();

}  // namespace SignInUtils
