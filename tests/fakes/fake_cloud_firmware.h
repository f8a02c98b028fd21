#pragma once

// The cloud's firmware endpoint "/firmware/latest": HEAD names the latest version in the header
// "x-vxn-fw-version", GET sends the image with the same header. A test sets the version (none: the
// header is left out), the image, another version for the GET alone, a status for every answer (404:
// nothing offered), and may hold the answers (a slow cloud) until it releases them.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <memory>
#include <optional>

class FrontServer;
class QHttpServerRequest;
class QHttpServerResponder;

class FakeCloudFirmware {
public:
    static inline const QString kPath = QStringLiteral("/firmware/latest");

    struct Request {
        QByteArray method;                      // "HEAD" or "GET"
        QHash<QByteArray, QByteArray> headers;  // names in lower case
    };

    void install(FrontServer& front);

    void setLatest(std::optional<QString> version) { latest_ = std::move(version); }
    void setImage(QByteArray image) { image_ = std::move(image); }
    // The version the GET's reply names, when it differs from the latest.
    void setDownloadVersion(std::optional<QString> version) { downloadVersion_ = std::move(version); }
    void setStatus(int status) { status_ = status; }
    // While held, requests wait unanswered; releasing answers those whose connection still stands.
    void hold(bool held);
    qsizetype held() const { return held_.size(); }

    const QList<Request>& received() const { return received_; }
    QList<Request> receivedOf(const QByteArray& method) const;

private:
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        QByteArray method;
    };
    void answer(QHttpServerResponder& responder, const QByteArray& method) const;

    std::optional<QString> latest_ = QStringLiteral("4.105+600");
    std::optional<QString> downloadVersion_;
    QByteArray image_ = QByteArray(4096, 'F');
    int status_ = 200;
    bool holding_ = false;
    QList<Held> held_;
    QList<Request> received_;
};
