#pragma once

// The IR code library's static files under "/static/ir-catalog/": the index and one file per model,
// looked up by the file name exactly as it was requested (still percent-encoded, so "a%2Fb.json" is
// one name and never a path). A name without a file answers 404. Faults a test can set per name: a
// status of its own (500), a body of its own (malformed or oversized, set as the file), a held head
// (the reply never starts) and a stalled body (the head and the first bytes come, then nothing).
// Every request is kept with its encoded path and its headers.

#include "platform/json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTcpSocket>

#include <memory>

class FrontServer;
class QHttpServerResponder;

class FakeCloudIrCatalog {
public:
    static inline const QString kPath = QStringLiteral("/static/ir-catalog/");

    struct Request {
        QByteArray path;                        // as sent, percent-encoding kept
        QHash<QByteArray, QByteArray> headers;  // names in lower case
    };

    void install(FrontServer& front);

    // The file `name` ("index.json", "a%20b.json") with `body`; setJson prints the value.
    void setFile(const QByteArray& name, QByteArray body) { files_.insert(name, std::move(body)); }
    void setJson(const QByteArray& name, const Json& value);
    void removeFile(const QByteArray& name) { files_.remove(name); }
    // Answers `name` with this status (and a short text body) instead of its file; 0 clears it.
    void setStatus(const QByteArray& name, int status);
    // Requests for `name` are held before their head is sent, for as long as it is set.
    void holdHead(const QByteArray& name, bool held);
    // Requests for `name` get the head (with the whole length) and the body's first bytes, then nothing.
    void stallBody(const QByteArray& name, bool stalled);

    const QList<Request>& received() const { return received_; }
    QList<QByteArray> receivedPaths() const;

private:
    void answer(QHttpServerResponder& responder, const QByteArray& name);

    QHash<QByteArray, QByteArray> files_;
    QHash<QByteArray, int> statuses_;
    QSet<QByteArray> heldHeads_;
    QSet<QByteArray> stalledBodies_;
    // Replies kept open (a held head or a stalled body) until the fake goes.
    QList<std::shared_ptr<QHttpServerResponder>> open_;
    QList<Request> received_;
};
