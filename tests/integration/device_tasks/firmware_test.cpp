// Firmware transfers: the download from a loopback image server with its progress, cancellation, the
// size cap, a truncated image, the source rule and the overall limit; the upload to a FakeModule as a
// multipart form with the image's headers, once more after the module was unlocked, only over a
// verified route, and cancelled while the module answers.

#include "platform/errors.h"
#include "services/firmware_transfer.h"
#include "tasks_world.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace detail_firmware_test {

using namespace tasks_world;

// A cloud that serves images over plain HTTP on 127.0.0.1, written by the test piece by piece.
class ImageServer : public QObject {
public:
    ImageServer() {
        // Port 0 lets the system pick a free port, which base() reads back. The throw stops a test
        // from running against a server that never listened.
        if (!server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0)) throw std::runtime_error("cannot listen");
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            // Counting connections lets a test prove that a refused URL was turned down before
            // anything was opened.
            ++connections;
            // Only the newest connection is kept, and the read handler takes its bytes from
            // client_, so requests must come one after another.
            client_ = server_.nextPendingConnection();
            connect(client_, &QTcpSocket::readyRead, this, [this] { head += client_->readAll(); });
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // A blank line ends the request head. The text in head piles up over connections, so a test
    // that downloads more than once has to clear it before each request.
    bool requested() const { return head.contains("\r\n\r\n"); }
    // Needs a connected client, as client_ is used without a check: wait for requested() first.
    void send(const QByteArray& bytes) {
        client_->write(bytes);
        client_->flush();
    }
    // disconnectFromHost() closes only after pending bytes are written, so a reply sent just
    // before still goes out.
    void close() { client_->disconnectFromHost(); }

    QByteArray head;
    int connections = 0;

private:
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
};

// Without a length the header is left out, and the end of the connection marks the end of the
// body.
QByteArray okHead(std::optional<qint64> length) {
    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n";
    if (length) head += "Content-Length: " + QByteArray::number(*length) + "\r\n";
    return head + "\r\n";
}

class Firmware : public TasksWorld {
protected:
    void SetUp() override {
        TasksWorld::SetUp();
        upload_.sourcePolicy.allowLoopbackHttp = true;
        PreferenceContainer* dev = PreferenceStore::I().opened(QStringLiteral("dev"));
        // downloadLatest() takes its server from this setting, so its requests land at images_.
        runTask(dev->write(QStringLiteral("state.server_url"), Json(images_.base().toStdString())), 2s);
    }
    Started<QByteArray> download(std::shared_ptr<CancelToken> token = nullptr) {
        return Started<QByteArray>(upload_.downloadLatest(QStringLiteral("1.2.3"), std::move(token),
                                                          [this](qint64 done, qint64 total) { progress_.append({done, total}); }));
    }
    // Gives the error a finished task ended with, or null if it succeeded or failed with another
    // type. The copy outlives the catch block, but there is one per thread for each pair of Error
    // and T, so the next such call replaces it.
    template <typename Error, typename T>
    static const Error* failure(const Started<T>& started) {
        try {
            started.check();
        } catch (const Error& error) {
            static thread_local std::optional<Error> kept;
            kept.emplace(error);
            return &*kept;
        } catch (...) {
        }
        return nullptr;
    }

    UploadService upload_;
    ImageServer images_;
    QList<QPair<qint64, qint64>> progress_;
};

TEST_F(Firmware, TheLatestImageStreamsWithProgress) {
    // The local variable hides the fixture's method of the same name, hence this->.
    Started<QByteArray> download = this->download();
    ASSERT_TRUE(waitUntil([&] { return images_.requested(); }));
    EXPECT_TRUE(images_.head.startsWith("GET /firmware/latest HTTP/1.1"));
    EXPECT_TRUE(images_.head.toLower().contains("x-esp8266-version: tz5_1.2.3\r\n"));
    EXPECT_FALSE(images_.head.toLower().contains("authorization"));

    // A third of the announced body, so progress can be seen at 10000 of 30000 while the download
    // must still be open.
    images_.send(okHead(30000) + QByteArray(10000, 'a'));
    ASSERT_TRUE(waitUntil([&] { return !progress_.isEmpty() && progress_.back().first == 10000; }));
    EXPECT_FALSE(download.done());
    images_.send(QByteArray(20000, 'b'));
    ASSERT_TRUE(waitUntil([&] { return download.done(); }));
    EXPECT_EQ(download.value(), QByteArray(10000, 'a') + QByteArray(20000, 'b'));
    EXPECT_EQ(progress_.back(), qMakePair(qint64(30000), qint64(30000)));
    for (const auto& [done, total] : progress_) EXPECT_EQ(total, 30000);
}

TEST_F(Firmware, WithoutALengthTheTotalIsUnknownAndAModuleWithoutAVersionAsksForZero) {
    Started<QByteArray> download(upload_.downloadLatest(std::nullopt, nullptr, [this](qint64 d, qint64 t) { progress_.append({d, t}); }));
    ASSERT_TRUE(waitUntil([&] { return images_.requested(); }));
    EXPECT_TRUE(images_.head.toLower().contains("x-esp8266-version: tz5_0\r\n"));
    images_.send(okHead(std::nullopt) + "image");
    // Splits the body into two arrivals. The result is not checked here, since the assertion on
    // progress_ below covers it.
    waitUntil([&] { return !progress_.isEmpty(); });
    images_.send("-rest");
    // With no length announced, only closing tells the client that the image is complete.
    images_.close();
    ASSERT_TRUE(waitUntil([&] { return download.done(); }));
    EXPECT_EQ(download.value(), "image-rest");
    ASSERT_FALSE(progress_.isEmpty());
    for (const auto& [done, total] : progress_) EXPECT_EQ(total, -1);
}

TEST_F(Firmware, ACancelledDownloadEndsAtOnce) {
    auto token = std::make_shared<CancelToken>();
    Started<QByteArray> download = this->download(token);
    ASSERT_TRUE(waitUntil([&] { return images_.requested(); }));
    // 1000 of 50000 bytes leave the transfer unfinished, so the cancellation is what ends it.
    images_.send(okHead(50000) + QByteArray(1000, 'a'));
    ASSERT_TRUE(waitUntil([&] { return !progress_.isEmpty(); }));
    token->cancel();
    ASSERT_TRUE(waitUntil([&] { return download.done(); }, 1s));
    const HttpError* error = failure<HttpError>(download);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind, HttpErrorKind::cancel);
}

TEST_F(Firmware, OversizedTruncatedAndEmptyImagesAreRefused) {
    struct Case {
        const char* name;
        QByteArray reply;
    };
    upload_.maxImageBytes = 1000;
    // Against a cap of 1000: 1001 fails by its announced length, 1500 by the bytes that arrive,
    // 500 of 800 by the early close, and 0 for being empty.
    const QList<Case> cases = {
        {"announced above the cap", okHead(1001) + QByteArray(1001, 'x')},
        {"more than the cap without a length", okHead(std::nullopt) + QByteArray(1500, 'x')},
        {"shorter than announced", okHead(800) + QByteArray(500, 'x')},
        {"no body", okHead(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise requested() would still be true from the previous case, and the reply would go
        // to the old connection.
        images_.head.clear();
        Started<QByteArray> download = this->download();
        ASSERT_TRUE(waitUntil([&] { return images_.requested(); }));
        images_.send(c.reply);
        images_.close();
        ASSERT_TRUE(waitUntil([&] { return download.done(); }));
        EXPECT_NE(failure<FirmwareImageError>(download), nullptr);
    }
}

TEST_F(Firmware, ImagesComeOnlyOverHttps) {
    // Keeps the default policy, so even the loopback address that upload_ may use is refused.
    UploadService strict;
    EXPECT_THROW(runTask(strict.download(QUrl(images_.base() + "/firmware/latest"), nullptr, {}, {}), 2s),
                 InvalidArgumentError);
    // Refused although loopback HTTP is allowed: the name localhost, a private address, another
    // scheme, user info in the URL, an empty host, and a loopback address other than 127.0.0.1.
    const QStringList refused = {"http://localhost:1/f", "http://10.0.0.1/f", "ftp://127.0.0.1/f",
                                 "https://user@example.invalid/f", "https:///f", "http://127.0.0.2/f"};
    for (const QString& url : refused) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_THROW(runTask(upload_.download(QUrl(url), nullptr, {}, {}), 2s), InvalidArgumentError);
    }
    EXPECT_TRUE(FirmwareSourcePolicy().allows(QUrl("https://cloud.invalid/firmware/latest")));
    EXPECT_EQ(images_.connections, 0);
}

TEST_F(Firmware, ATransferPastFiveMinutesEnds) {
    auto token = std::make_shared<CancelToken>();
    Started<QByteArray> download = this->download(token);
    ASSERT_TRUE(waitUntil([&] { return images_.requested(); }));
    images_.send(okHead(1000));
    // Each round adds 20 s, so the 300 s limit falls in the 15th; the 16th is spare. At most 16 of
    // the 1000 announced bytes are sent, so the image cannot complete first.
    for (int i = 0; i < 16 && !download.done(); ++i) {
        images_.send("x");  // a byte every 20 s: never idle long enough for the receive limit
        // The byte must be received before the clock moves, or the gap between bytes would look
        // longer than 20 s.
        waitUntil([&] { return progress_.size() == i + 1; });
        clock_.advance(20s);
        // The condition never holds, so this just gives the transfer 20 ms to react to the new
        // time.
        waitUntil([] { return false; }, 20ms);
    }
    ASSERT_TRUE(waitUntil([&] { return download.done(); }));
    const FirmwareTransferTimedOut* error = failure<FirmwareTransferTimedOut>(download);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error->what(), "Firmware transfer timed out");
    EXPECT_EQ(error->duration, 300s);
    // The overall limit also cancels the token the caller passed in.
    EXPECT_TRUE(token->isCancelled());
}

TEST_F(Firmware, TheUploadIsAMultipartFormWithTheImageHeadersAndIsSentAgainAfterAnUnlock) {
    FakeModule& module = this->module(QStringLiteral("M1"), 61);
    module.local().setPassword(QStringLiteral("pw"));
    // The stored password is what lets the upload unlock the module without asking anyone.
    runTask(SecureStorage::write(QStringLiteral("localAuthPassword.mid.M1"), QStringLiteral("pw")), 20s);
    // 70000 + 3 bytes, the 70003 expected in the size header; the different ending would expose a
    // cut or reordered image.
    const QByteArray image = QByteArray(70000, 'i') + "end";

    runTask(upload_.uploadToModule(QStringLiteral("M1"), image, QStringLiteral("2.0.1"), nullptr,
                                   [this](qint64 d, qint64 t) { progress_.append({d, t}); }),
            10s);

    ASSERT_EQ(module.firmware().uploads().size(), 2);
    EXPECT_EQ(module.firmware().refusals(), 1);
    // Index 0 is the refused attempt; index 1 is the repeat, which must carry a token the module
    // issued.
    const ModuleFirmware::Upload& sent = module.firmware().uploads()[1];
    EXPECT_TRUE(module.local().issuedTokens().contains(QString::fromUtf8(sent.headers.value("x-vxn-local-token"))));
    EXPECT_EQ(sent.headers.value("x-vxn-fw-type"), "TZ5");
    EXPECT_EQ(sent.headers.value("x-vxn-fw-version"), "2.0.1");
    EXPECT_EQ(sent.headers.value("x-vxn-fw-size"), "70003");
    EXPECT_EQ(sent.headers.value("x-vxn-fw-sha256"), QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex());
    EXPECT_TRUE(sent.contentType.startsWith("multipart/form-data; boundary="));
    EXPECT_EQ(sent.partNames, QList<QByteArray>({"file"}));
    EXPECT_FALSE(sent.fileNamed);
    EXPECT_EQ(sent.image, image);
    ASSERT_FALSE(progress_.isEmpty());
    // Only equality is checked, not the figure itself.
    EXPECT_EQ(progress_.back().first, progress_.back().second);
}

TEST_F(Firmware, UploadsGoOnlyOverAVerifiedRouteAndEndAtOnceWhenCancelled) {
    FakeModule& unverified = module(QStringLiteral("M2"), 62, false);
    EXPECT_THROW(runTask(upload_.uploadToModule(QStringLiteral("M2"), "img", "1", nullptr, {}), 5s), StateError);
    // A foreign host, the unverified module's own address, and an address where no module has been
    // set up yet.
    for (const char* url : {"http://example.invalid/update", "http://127.0.0.62/update", "https://127.0.0.63/update"})
        EXPECT_THROW(runTask(upload_.upload2("img", QUrl(url), nullptr, {}, {}), 5s), InvalidArgumentError) << url;
    EXPECT_TRUE(unverified.firmware().uploads().isEmpty());

    FakeModule& module = this->module(QStringLiteral("M1"), 63);
    // The module takes the request but withholds its answer, so held() == 1 shows that the
    // cancellation comes during the wait for the reply.
    module.firmware().setHolding(true);
    auto token = std::make_shared<CancelToken>();
    Started<> upload(upload_.uploadToModule(QStringLiteral("M1"), QByteArray(5000, 'i'), "1", token, {}));
    ASSERT_TRUE(waitUntil([&] { return module.firmware().held() == 1; }));
    token->cancel();
    ASSERT_TRUE(waitUntil([&] { return upload.done(); }, 1s));
    const HttpError* error = failure<HttpError>(upload);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->kind, HttpErrorKind::cancel);
}

}  // namespace detail_firmware_test
