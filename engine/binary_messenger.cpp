/*
 * Keeps one handler per channel name and hands each message to it from a queued call on the
 * messenger's own thread. The handler is looked up at delivery, not in send(), so one installed
 * after send() but before the event loop turns still gets the message, and one removed in that
 * time does not.
 */
#include "engine/binary_messenger.h"

#include <QPointer>

#include <memory>

BinaryMessenger::BinaryMessenger(QObject* parent) : QObject(parent) {}

void BinaryMessenger::setMessageHandler(const QString& channel, Handler handler) {
    if (handler)
        handlers_.insert(channel, std::move(handler));
    else
        handlers_.remove(channel);
}

bool BinaryMessenger::hasHandler(const QString& channel) const { return handlers_.contains(channel); }

void BinaryMessenger::send(const QString& channel, QByteArray message, Reply reply) {
    QMetaObject::invokeMethod(
        this,
        [this, channel, message = std::move(message), reply = std::move(reply)]() mutable {
            // A reply function answers at most once, and only while the messenger lives.
            auto answered = std::make_shared<bool>(false);
            QPointer<BinaryMessenger> self(this);
            // The flag lives behind a shared pointer because copying a std::function copies its
            // captures: with a plain bool, each copy of the reply could answer once.
            Reply once = [self, answered, reply](QByteArray bytes) {
                if (*answered || !self) return;
                *answered = true;
                if (reply) reply(std::move(bytes));
            };
            const auto handler = handlers_.constFind(channel);
            if (handler == handlers_.constEnd()) {
                once(QByteArray());
                return;
            }
            (*handler)(std::move(message), std::move(once));
        },
        Qt::QueuedConnection);
}
