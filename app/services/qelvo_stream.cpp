/*
 * Carries waveform frames from a module's link to the listeners through one queued signal.
 * deliver() decodes and numbers a frame, then posts the emission; framesFor() notes the counter
 * when it attaches and lets through higher numbers of its own module. The counter is a plain
 * integer, so the two must not run on different threads at once.
 */
#include "services/qelvo_stream.h"

#include "platform/json.h"
#include "platform/registry.h"
#include "services/ws/websocket_service.h"

#include <QMetaMethod>

#include <nlohmann/json.hpp>

QelvoStream& QelvoStream::I() {
    if (QelvoStream* stream = Registry::tryFind<QelvoStream>()) return *stream;
    return Registry::put(std::make_unique<QelvoStream>(), QString(), true);
}

// The arguments are held by value because a coroutine may outlive its caller's variables; `method`
// is a bare pointer and has to be a string literal, as both callers pass.
Task<> QelvoStream::sendRequest(QString mid, const char* method) {
    Json params = Json::object();
    params["stream"] = "qelvo";
    params["fm"] = 3;
    Json request = Json::object();
    request["method"] = method;
    request["params"] = std::move(params);
    WebsocketService::local_send_raw(mid, request);
    co_return;
}

Task<> QelvoStream::subscribe(QString mid) { return sendRequest(std::move(mid), "stream.subscribe"); }

Task<> QelvoStream::unsubscribe(QString mid) { return sendRequest(std::move(mid), "stream.unsubscribe"); }

QMetaObject::Connection QelvoStream::framesFor(const QString& mid, QObject* listener,
                                               std::function<void(const QelvoFrame&)> onFrame) {
    QelvoStream& stream = I();
    const quint64 attachedAt = stream.delivered_;
    return connect(&stream, &QelvoStream::_frames, listener,
                   [key = _key(mid), attachedAt, onFrame = std::move(onFrame)](
                       const QString& frameKey, const QelvoFrame& frame, quint64 sequence) {
                       // Attached when the counter is 7, a listener skips frame 7 still waiting in
                       // the queue and gets frame 8.
                       if (sequence > attachedAt && frameKey == key) onFrame(frame);
                   });
}

void QelvoStream::deliver(const QString& mid, QByteArrayView bytes) {
    QelvoStream& stream = I();
    if (!stream.isSignalConnected(QMetaMethod::fromSignal(&QelvoStream::_frames))) return;
    std::optional<QelvoFrame> frame = decodeQelvoFrame(bytes);
    if (!frame) return;
    const quint64 sequence = ++stream.delivered_;
    // The lambda owns the decoded frame, since the bytes behind the view may be gone when it runs.
    QMetaObject::invokeMethod(
        &stream,
        [&stream, key = _key(mid), frame = std::move(*frame), sequence] { emit stream._frames(key, frame, sequence); },
        Qt::QueuedConnection);
}

QString QelvoStream::_key(const QString& mid) {
    QString key = mid;
    const qsizetype at = key.indexOf(QLatin1String("ivra-"));
    // The search is case-sensitive: "ivra-ab12" becomes "AB12", but "IVRA-ab12" becomes
    // "IVRA-AB12".
    if (at >= 0) key.remove(at, 5);
    return key.trimmed().toUpper();
}
