#pragma once

#include "engine/engine_export.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

// Named channels between the application and the native plugins. A message is a byte array; the
// receiver answers once through the reply function, now or later. Delivery is always queued, so a
// sender never runs inside its own handler and a reply never arrives before send() returns.
class ENGINE_EXPORT BinaryMessenger : public QObject {
    Q_OBJECT
public:
    // A null reply means that nobody listens on the channel.
    using Reply = std::function<void(QByteArray reply)>;
    using Handler = std::function<void(QByteArray message, Reply reply)>;

    explicit BinaryMessenger(QObject* parent = nullptr);

    // Installs the handler of a channel; an empty handler removes it.
    void setMessageHandler(const QString& channel, Handler handler);
    bool hasHandler(const QString& channel) const;

    void send(const QString& channel, QByteArray message, Reply reply = {});

private:
    QHash<QString, Handler> handlers_;
};
