/*
 * Records firmware uploads, checks their token and either answers at once or keeps the responder
 * for answerHeld(). readForm() takes the multipart body apart by hand into an Upload. restart()
 * and comeBack() work as a pair around away_, with the listening address saved between them.
 * install() has to come first, as it sets the two pointers the rest relies on.
 */
#include "fake_module_firmware.h"

#include "fake_module_local_rpc.h"
#include "front_server.h"

#include <QHttpServerRequest>

namespace detail_fake_module_firmware {

// Returns the value of one "name=value" piece of a header without its surrounding quotes, or empty
// when there is none. Asking for "name" in form-data; name="file"; filename="a.bin" gives file:
// the match is at the start of a piece, so "filename=" is not taken for it.
QByteArray headerParameter(const QByteArray& header, const QByteArray& name) {
    for (const QByteArray& piece : header.split(';')) {
        const QByteArray part = piece.trimmed();
        if (!part.startsWith(name + '=')) continue;
        QByteArray value = part.mid(name.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// Reads a multipart form: each part's name, whether it named a file, and the body of "file".
void readForm(const QByteArray& body, ModuleFirmware::Upload& upload) {
    const QByteArray boundary = headerParameter(upload.contentType, "boundary");
    if (boundary.isEmpty()) return;
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        // The closing delimiter has two more dashes, which end the form.
        if (body.mid(at, 2) == "--") break;
        at += 2;  // CRLF after the delimiter
        const qsizetype headEnd = body.indexOf("\r\n\r\n", at);
        if (headEnd < 0) break;
        const QByteArray head = body.mid(at, headEnd - at);
        // The CRLF before a delimiter belongs to the delimiter, so it is part of the search and
        // stays out of the content. With headEnd 50 and next 154, the content starts at 54 and is
        // 100 bytes long.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headEnd + 4);
        // A part with no delimiter after it is dropped, its name included.
        if (next < 0) break;
        const QByteArray content = body.mid(headEnd + 4, next - headEnd - 4);
        for (const QByteArray& line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (!trimmed.toLower().startsWith("content-disposition:")) continue;
            // 20 is the length of "content-disposition:"; the cut is made in the original line, so
            // the name keeps its case.
            const QByteArray name = headerParameter(trimmed.mid(20), "name");
            upload.partNames.append(name);
            if (name == "file") {
                upload.image = content;
                upload.fileNamed = trimmed.contains("filename");
            }
        }
        // Skips that CRLF, so the next turn starts on the delimiter itself, as the first one did.
        at = next + 2;
    }
}

}  // namespace detail_fake_module_firmware

void ModuleFirmware::install(FrontServer& front, ModuleLocalRpc& local) {
    front_ = &front;
    local_ = &local;
    front.http().route(QStringLiteral("/update"), QHttpServerRequest::Method::Post,
                       [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                           Upload upload;
                           // Beside the headers, under ":order" (no header can have that name), their names
                           // as they came, comma-separated.
                           QByteArrayList order;
                           for (const auto& [name, value] : request.headers()) {
                               // A repeated header keeps its last value here, while the order list
                               // names it each time.
                               upload.headers.insert(name.toLower(), value);
                               order.append(name.toLower());
                           }
                           upload.headers.insert(":order", order.join(','));
                           upload.contentType = upload.headers.value("content-type");
                           detail_fake_module_firmware::readForm(request.body(), upload);
                           // Read before the upload is moved into the list; the move comes ahead
                           // of the token check, so refused uploads are listed too.
                           const QString token = QString::fromUtf8(upload.headers.value("x-vxn-local-token"));
                           uploads_.append(std::move(upload));
                           // Without a password no token is asked for. A refused upload returns
                           // here and is not held.
                           if (local_->password() && !local_->issuedTokens().contains(token)) {
                               ++refusals_;
                               responder.write(QHttpServerResponder::StatusCode::Unauthorized);
                               return;
                           }
                           if (holding_) {
                               // The responder can be moved but not copied, so a shared pointer
                               // lets the list hold it.
                               auto kept = std::make_shared<QHttpServerResponder>(std::move(responder));
                               held_.append({kept, QPointer<QTcpSocket>(kept->socket())});
                               return;
                           }
                           responder.write(QByteArrayLiteral("OK"), QByteArrayLiteral("text/plain"));
                       });
}

qsizetype ModuleFirmware::heldConnected() const {
    qsizetype connected = 0;
    for (const Held& held : held_)
        if (held.socket && held.socket->state() == QAbstractSocket::ConnectedState) ++connected;
    return connected;
}

void ModuleFirmware::answerHeld() {
    // Empties held_ before the replies go out, so no upload is answered twice. holding_ stays as
    // it was, and later uploads may still be held.
    for (const Held& held : std::exchange(held_, {}))
        if (held.socket) held.responder->write(QByteArrayLiteral("OK"), QByteArrayLiteral("text/plain"));
}

void ModuleFirmware::restart() {
    // A second restart while away would overwrite the saved address with that of a closed server.
    if (away_) return;
    away_ = true;
    address_ = front_->serverAddress();
    port_ = front_->serverPort();
    // Held uploads are let go unanswered; a later answerHeld() does not see them.
    held_.clear();
    front_->close();
    // abort() closes a socket at once and discards unsent data, so clients see a dropped
    // connection.
    for (QTcpSocket* socket : front_->findChildren<QTcpSocket*>()) socket->abort();
    for (QTcpSocket* socket : front_->http().findChildren<QTcpSocket*>()) socket->abort();
}

void ModuleFirmware::comeBack() {
    if (!away_) return;
    away_ = false;
    front_->start(address_, port_);
}
