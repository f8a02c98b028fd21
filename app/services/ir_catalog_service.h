#pragma once

// The IR code library's files, fetched from the cloud base address + "/static/ir-catalog": the index
// (cached, one at a time) and a model's file (never cached). The service has an HTTP client of its
// own: static files need no credentials, so neither the account's token nor a cookie ever goes with
// them, and nothing is kept in a cache on disk. Only https with a host is fetched (plain http only
// on this computer, as tests serve it); certificates are checked against the system's store and
// redirects stay on the same origin. A reply must start within 10 s, and then keep coming with no
// pause of 20 s; a body larger than the file can be is refused unread. Every failure (no
// connection, a limit, a status outside 2xx, a bad file) reaches the caller as an exception: the
// screens show "Connection error" with Retry.

#include "platform/errors.h"
#include "platform/task.h"
#include "services/ir_catalog.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// A library file that could not be fetched; the text is for the log.
class IrCatalogFetchError : public AppError {
public:
    using AppError::AppError;
};

class IrCatalogService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{20000};
    static constexpr qint64 kMaxIndexBytes = 8LL * 1024 * 1024;
    static constexpr qint64 kMaxModelBytes = 1LL * 1024 * 1024;
    static inline const QString kPath = QStringLiteral("/static/ir-catalog");

    IrCatalogService();
    ~IrCatalogService() override;
    // The one instance, created on first use.
    static IrCatalogService& I();

    // The cached index unless `reload` is set or none is cached; a fetched one replaces the cache.
    Task<IrCatalogIndex> index(bool reload = false);
    // The model's file, read with `model` standing for it when the file names no usable model.
    Task<IrCatalogDeviceM> device(IrCatalogModelM model);
    const std::optional<IrCatalogIndex>& cachedIndex() const { return cached_; }

    // A model file's name: the id percent-encoded as a URI component (all but the ASCII letters and
    // digits and - _ . ! ~ * ' ( )), then ".json"; so a "/" in an id never becomes a path step.
    static QByteArray modelFileName(const QString& id);
    // The file's address under the library base; none when the base is not one the app may fetch.
    static std::optional<QUrl> fileUrl(const QByteArray& encodedName);

private:
    Task<QByteArray> fetch(QByteArray encodedName, qint64 maxBytes);

    std::unique_ptr<QNetworkAccessManager> client_;
    std::optional<IrCatalogIndex> cached_;
};
