#pragma once

// Firmware images: the latest image for a module downloaded from the cloud, and an image uploaded to
// a module over its verified local route. Each transfer runs on an HTTP client of its own (never the
// authenticated cloud client), reports progress, can be cancelled and ends after 300 s at most.

#include "platform/errors.h"
#include "platform/task.h"
#include "services/cloud_http_client.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <optional>

class QNetworkAccessManager;

// Bytes done so far and the total (-1 when unknown).
using TransferProgress = std::function<void(qint64 done, qint64 total)>;

// The whole transfer ran past its overall limit.
class FirmwareTransferTimedOut : public TimeoutError {
public:
    explicit FirmwareTransferTimedOut(std::chrono::milliseconds limit)
        : TimeoutError("Firmware transfer timed out"), duration(limit) {}
    std::chrono::milliseconds duration;
};

// An image that cannot be right: larger than any module takes, shorter than announced, or empty.
class FirmwareImageError : public AppError {
public:
    using AppError::AppError;
};

// Where images may come from: https with a host. Tests of this machine may also allow plain http on
// 127.0.0.1 and nothing else.
struct FirmwareSourcePolicy {
    bool allowLoopbackHttp = false;
    bool allows(const QUrl& url) const;
};

// A downloaded image and the version its reply names ("x-vxn-fw-version"; none when it names none).
struct FirmwareImage {
    QByteArray bytes;
    std::optional<QString> version;
};

class UploadService {
public:
    static constexpr qint64 kMaxImageBytes = 16LL * 1024 * 1024;
    static inline const QString kFirmwareType = QStringLiteral("TZ5");

    std::chrono::milliseconds connectTimeout{10000};
    std::chrono::milliseconds receiveTimeout{30000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds overallLimit{300000};
    qint64 maxImageBytes = kMaxImageBytes;
    FirmwareSourcePolicy sourcePolicy;

    // Request headers that go out in the order given.
    using OrderedHeaders = QList<std::pair<QByteArray, QByteArray>>;

    // Posts `image` as the multipart part "file" with `headers` in their order and reads the module's
    // whole reply. Only over http to an address the hub holds as a module's identity-verified local IP.
    Task<> upload2(QByteArray image, QUrl url, std::shared_ptr<CancelToken> token, OrderedHeaders headers, TransferProgress onSend);
    // The image bytes; refused before anything is sent when the source policy does not allow `url`.
    Task<QByteArray> download(QUrl url, std::shared_ptr<CancelToken> token, QHash<QByteArray, QByteArray> headers,
                              TransferProgress onReceive);

    // The version the cloud offers a module that runs `firmwareVersion` (none: it reports no
    // version): the HEAD reply's "x-vxn-fw-version", none when the reply has none or an empty one.
    // Another status than 2xx fails with the response attached (404: no version offered). Every
    // step is bounded by `limit`; no account credentials go with it.
    Task<std::optional<QString>> checkLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                             std::chrono::milliseconds limit);
    // The latest image and the version its reply names.
    Task<FirmwareImage> fetchLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                    TransferProgress onReceive);
    // The latest image for a module that runs `firmwareVersion` (none: it reports no version).
    Task<QByteArray> downloadLatest(std::optional<QString> firmwareVersion, std::shared_ptr<CancelToken> token,
                                    TransferProgress onReceive);
    // Uploads to the module's verified local IP with its local credentials and the image's type,
    // version, size and SHA-256; after HTTP 401 the module is unlocked and the upload sent once more.
    // `authLabel` names the module in the password dialog.
    Task<> uploadToModule(QString mid, QByteArray image, QString targetVersion, std::shared_ptr<CancelToken> token,
                          TransferProgress onSend, std::optional<QString> authLabel = std::nullopt);

    // The firmware endpoint under the cloud base and the header naming the module's version.
    static QUrl latestUrl();
    static QHash<QByteArray, QByteArray> versionHeader(const std::optional<QString>& firmwareVersion);

private:
    template <typename T>
    using Action = std::function<Task<T>(std::shared_ptr<QNetworkAccessManager>, std::shared_ptr<CancelToken>)>;
    template <typename T>
    Task<T> _transfer(Action<T> action, std::shared_ptr<CancelToken> token, bool toModule);
    static QString verifiedIpOf(const QString& mid);
};
