#pragma once

// The level-sensor waveform stream of the modules' local links: the hub hands every binary message
// of a module's current, identity-verified link to deliver(); listeners of framesFor() receive the
// decoded frames of their module. The stream itself keeps no per-module state: it decodes, tags
// and broadcasts. Delivery is queued, so no listener ever runs inside deliver().

#include "platform/task.h"
#include "services/qelvo_frame.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>

class QelvoStream : public QObject {
    Q_OBJECT
public:
    // The process-wide instance, registered on first use.
    static QelvoStream& I();

    // Asks the module to start (stop) sending its level sensor's frames: one text message
    // {"method":"stream.subscribe","params":{"stream":"qelvo","fm":3}} on its verified local socket.
    // Fails as WebsocketService::local_send_raw does when there is no such socket; no reply is awaited.
    static Task<> subscribe(QString mid);
    static Task<> unsubscribe(QString mid);

    // Calls `onFrame` with every frame of module `mid` delivered from now on. The connection belongs
    // to `listener` and ends with it (or when disconnected).
    static QMetaObject::Connection framesFor(const QString& mid, QObject* listener,
                                             std::function<void(const QelvoFrame&)> onFrame);

    // One binary message of the module's verified link. Nothing is decoded while no one listens; a
    // message that is not a valid frame is dropped.
    static void deliver(const QString& mid, QByteArrayView bytes);

    // The id used for matching: the first lower-case "ivra-" removed, blanks trimmed, upper case.
    static QString _key(const QString& mid);

signals:
    // One decoded frame under its module key; `sequence` counts deliveries, so a listener skips the
    // ones handed over before it attached.
    void _frames(const QString& key, const QelvoFrame& frame, quint64 sequence);

private:
    static Task<> sendRequest(QString mid, const char* method);
    quint64 delivered_ = 0;
};
