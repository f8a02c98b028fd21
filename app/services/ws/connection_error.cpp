/*
 * Names the kind of a captured exception by rethrowing it and letting the catch clauses sort it by
 * type.
 */
#include "services/ws/connection_error.h"

QString connectionErrorKind(std::exception_ptr error) {
    if (!error) return QStringLiteral("unknown");
    try {
        std::rethrow_exception(error);
    } catch (const TimeoutError&) {
        return QStringLiteral("timeout");
    } catch (const ConnectionError& e) {
        switch (e.kind()) {
        case ConnectionErrorKind::websocket: return QStringLiteral("websocket");
        case ConnectionErrorKind::socket: return QStringLiteral("socket");
        case ConnectionErrorKind::tlsHandshake: return QStringLiteral("tls_handshake");
        case ConnectionErrorKind::http: return QStringLiteral("http");
        }
    } catch (...) {
    }
    // Reached for any other exception type, and for a ConnectionError whose kind matches no case.
    return QStringLiteral("other");
}
