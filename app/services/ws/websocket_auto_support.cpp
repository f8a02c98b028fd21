/*
 * Builds the exceptions that the self-reconnecting socket reports and computes the ages for its
 * journal. platformError chooses a kind from Qt's error code, or from the text when the code is
 * not specific, and stores the text after redactUrlIn has cleaned it. The redaction takes its URL
 * form from WebsocketAuto::_logUrl, so errors and log lines show the same one. websocketError
 * keeps its text as given.
 */
#include "services/ws/websocket_auto_support.h"

#include "platform/clock.h"
#include "services/ws/connection_error.h"
#include "services/ws/websocket_auto.h"
#include "utils/redaction.h"

#include <QUrlQuery>

namespace detail_websocket_auto_support {

// Error texts of the platform may quote the URL; its query (with the token) never goes further.
QString redactUrlIn(QString text, const QUrl& url) {
    if (!url.hasQuery() || url.query().isEmpty()) return text;
    const QString logged = WebsocketAuto::_logUrl(url);
    // The text may quote the URL in differing encodings, so several forms are tried. Empty ones
    // are skipped, because replacing an empty string would insert the new text between all
    // characters.
    for (const QString& form : {url.toString(QUrl::FullyEncoded), url.toString(), url.toDisplayString()})
        if (!form.isEmpty()) text.replace(form, logged);
    const QString redactedQuery = QStringLiteral("redacted=1");
    for (const QString& query : {url.query(QUrl::FullyEncoded), url.query(QUrl::FullyDecoded), url.query()})
        if (!query.isEmpty()) text.replace(query, redactedQuery);
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        Q_UNUSED(key);
        // Replacing very short values, such as "1", would garble unrelated parts of the text.
        if (value.size() < 4) continue;
        text.replace(value, Redaction::kLogCredential);
        // The value may also appear encoded, as "a%2Bb" for "a+b".
        text.replace(QString::fromUtf8(QUrl::toPercentEncoding(value)), Redaction::kLogCredential);
    }
    return text;
}

}  // namespace detail_websocket_auto_support

namespace websocket_auto_support {

qint64 ageMs(std::chrono::microseconds since) {
    // The cast cuts off fractions: 1999 microseconds give 1.
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::I().monotonic() - since).count();
}

std::exception_ptr platformError(QAbstractSocket::SocketError error, const QString& errorString, const QUrl& url) {
    ConnectionErrorKind kind = ConnectionErrorKind::socket;
    switch (error) {
    case QAbstractSocket::SslHandshakeFailedError: kind = ConnectionErrorKind::tlsHandshake; break;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError: kind = ConnectionErrorKind::http; break;
    default:
        // The upgrade answered with something else than 101: the HTTP layer refused the socket.
        if (errorString.contains(QLatin1String("processHandshake")) || errorString.contains(QLatin1String("http status")))
            kind = ConnectionErrorKind::http;
        break;
    }
    return std::make_exception_ptr(ConnectionError(kind, detail_websocket_auto_support::redactUrlIn(errorString, url).toStdString()));
}

std::exception_ptr websocketError(const char* text) {
    return std::make_exception_ptr(ConnectionError(ConnectionErrorKind::websocket, text));
}

}  // namespace websocket_auto_support
