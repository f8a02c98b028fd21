#pragma once

// Whether a local socket was refused for its credentials. Only the module's answer to the upgrade
// counts: Qt reports an upgrade answered with another status than 101 as
// "QWebSocketPrivate::processHandshake: Unhandled http status code: <status> (<reason>)." and the
// whole text must have that form with 401 or 403. An error that merely mentions 401 (an address, a
// port, a reason a peer chose) is not an authentication error.

#include <QString>

#include <exception>

bool isLocalWebSocketAuthError(std::exception_ptr error);
// The same test on the text of an HTTP-level connection error.
bool isLocalWebSocketAuthErrorText(const QString& text);
