#pragma once

// The firmware side of a FakeModule: POST "/update" takes a multipart form whose part "file" holds the
// image, behind the same local password and tokens as "/api/rpc" (HTTP 401 without a token the module
// issued), and a restart: the module drops every connection and stops listening until it comes back.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QHttpServerResponder>
#include <QList>
#include <QPointer>
#include <QTcpSocket>

#include <memory>
#include <optional>

class FrontServer;
class ModuleLocalRpc;

class ModuleFirmware {
public:
    void install(FrontServer& front, ModuleLocalRpc& local);

    // One upload as the module read it.
    struct Upload {
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray contentType;
        QList<QByteArray> partNames;             // the name of every part, in order
        bool fileNamed = false;                  // the "file" part carried a file name
        std::optional<QByteArray> image;         // the "file" part's bytes
    };
    const QList<Upload>& uploads() const { return uploads_; }
    int refusals() const { return refusals_; }

    // While held, uploads are read but not answered, until answerHeld().
    void setHolding(bool holding) { holding_ = holding; }
    qsizetype held() const { return held_.size(); }
    // Held uploads whose client is still connected.
    qsizetype heldConnected() const;
    void answerHeld();

    // Drops every open connection and stops listening; comeBack() listens on the same address again.
    void restart();
    void comeBack();
    bool away() const { return away_; }

private:
    FrontServer* front_ = nullptr;
    ModuleLocalRpc* local_ = nullptr;
    QList<Upload> uploads_;
    int refusals_ = 0;
    bool holding_ = false;
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;  // gone when the client hung up
    };
    QList<Held> held_;
    bool away_ = false;
    QHostAddress address_;
    quint16 port_ = 0;
};
