#pragma once

// What the parts of the self-reconnecting socket share: the age of a monotonic moment, and the
// errors it reports (a platform error's text with the URL's query, and so the token, redacted).

#include <QAbstractSocket>
#include <QString>
#include <QUrl>

#include <chrono>
#include <exception>

namespace websocket_auto_support {

// Milliseconds from `since` (the monotonic clock's reading) to now.
qint64 ageMs(std::chrono::microseconds since);

// A ConnectionError for a platform socket error: an HTTP refusal, a TLS handshake, or a socket error.
std::exception_ptr platformError(QAbstractSocket::SocketError error, const QString& errorString, const QUrl& url);

// A ConnectionError of the websocket layer itself (closed, pong timeout, disposed).
std::exception_ptr websocketError(const char* text);

}  // namespace websocket_auto_support
