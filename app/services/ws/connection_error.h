#pragma once

#include "platform/errors.h"

#include <QString>

#include <exception>
#include <string>

// What failed when a socket could not connect or lost its connection.
enum class ConnectionErrorKind { websocket, socket, tlsHandshake, http };

// A failure of a socket or of its upgrade request. The text is English and never carries a socket
// URL's query (the token travels there).
class ConnectionError : public AppError {
public:
    ConnectionError(ConnectionErrorKind kind, const std::string& message) : AppError(message), kind_(kind) {}
    ConnectionErrorKind kind() const { return kind_; }

private:
    ConnectionErrorKind kind_;
};

// The kind of an error as logs and the connection journal name it: "timeout" for a time-out,
// "tls_handshake", "websocket", "socket" or "http" for a ConnectionError of that kind, "other" for
// anything else and "unknown" when there is no error.
QString connectionErrorKind(std::exception_ptr error);
