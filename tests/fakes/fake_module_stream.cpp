/*
 * Switches a level stream on and off by listening to the text frames the local socket reports, and
 * sends binary frames through that same socket. install() must run before anything is sent or
 * dropped.
 */
#include "fake_module_stream.h"

#include "fake_module_socket.h"

void ModuleStream::install(ModuleLocalSocket& socket) {
    socket_ = &socket;
    connect(&socket, &ModuleLocalSocket::messageReceived, this, [this](const QString& message) {
        Json packet;
        try {
            packet = parseJson(message.toUtf8());
        } catch (const std::exception&) {
            return;  // a ping or any other text
        }
        if (!packet.is_object()) return;
        const Json method = packet.value("method", Json());
        if (method != Json("stream.subscribe") && method != Json("stream.unsubscribe")) return;
        // Recorded before the signal, so a subscribed() listener already finds its request here.
        // The flag is shared by all sockets: an unsubscribe on one ends the stream for every one.
        requests.append(message);
        subscribed_ = method == Json("stream.subscribe");
        if (subscribed_) emit subscribed();
    });
}

bool ModuleStream::send(const QByteArray& bytes) {
    if (!streaming()) return false;
    socket_->pushBinary(bytes);
    return true;
}

void ModuleStream::push(const QByteArray& bytes) { socket_->pushBinary(bytes); }

void ModuleStream::dropSockets() {
    subscribed_ = false;
    socket_->dropAll();
}
