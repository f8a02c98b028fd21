/*
 * Recognises a local socket refused for its credentials by the text of its HTTP-level connection
 * error.
 */
#include "services/ws/local_auth_errors.h"

#include "services/ws/connection_error.h"

#include <QRegularExpression>

bool isLocalWebSocketAuthErrorText(const QString& text) {
    // Anchored at both ends, and the reason may hold no parentheses, so extra text around the
    // message prevents a match.
    static const QRegularExpression handshakeRefusal(
        QStringLiteral(R"(\AQWebSocketPrivate::processHandshake: Unhandled http status code: (401|403) \([^()]*\)\.\z)"));
    return handshakeRefusal.match(text).hasMatch();
}

bool isLocalWebSocketAuthError(std::exception_ptr error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const ConnectionError& e) {
        return e.kind() == ConnectionErrorKind::http && isLocalWebSocketAuthErrorText(QString::fromUtf8(e.what()));
    } catch (...) {
    }
    return false;
}
