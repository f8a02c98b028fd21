/*
 * Turns the callback-style MethodChannel into a call that a coroutine can await. Each call shares
 * one Completion with the reply handler, the messenger's destroyed signal and a process-wide list,
 * so an answer, the loss of the messenger or cancelPending() can end the wait. install() must have
 * set a messenger before call() runs.
 */
#include "platform/channel_client.h"

#include "engine/method_channel.h"
#include "platform/completion.h"

#include <QObject>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <list>
#include <memory>

namespace detail_channel_client {

QPointer<BinaryMessenger>& messenger() {
    static QPointer<BinaryMessenger> installed;
    return installed;
}

using Outcome = Completion<MethodReply>;

// Weak, so that the list keeps no outcome alive once its call has gone.
std::list<std::weak_ptr<Outcome>>& pending() {
    static std::list<std::weak_ptr<Outcome>> all;
    return all;
}

void prune() {
    pending().remove_if([](const auto& weak) {
        const auto outcome = weak.lock();
        return !outcome || outcome->done();
    });
}

}  // namespace detail_channel_client

void Channels::install(BinaryMessenger* messenger) { detail_channel_client::messenger() = messenger; }

Task<Json> Channels::call(QString channel, QString method, Json arguments) {
    using namespace detail_channel_client;
    BinaryMessenger* target = messenger().data();
    // The QPointer turns null when the messenger is destroyed, so a later call fails here just as
    // if none had been installed.
    if (!target) throw ChannelError(QStringLiteral("no_engine"), "no engine to reach " + channel.toStdString());

    auto outcome = std::make_shared<Outcome>();
    prune();
    pending().push_back(outcome);
    QObject context;  // lives in this frame: a reply after the wait has ended goes nowhere
    QObject::connect(target, &QObject::destroyed, &context, [outcome] {
        outcome->fail(std::make_exception_ptr(Cancelled("the engine went away")));
    });
    MethodChannel caller(*target, channel);
    caller.invokeMethod(method, std::move(arguments), &context, [outcome](const MethodReply& reply) { outcome->succeed(reply); });
    const MethodReply reply = co_await Outcome::wait(outcome);

    const std::string where = channel.toStdString() + " " + method.toStdString();
    switch (reply.kind()) {
    case MethodReply::Kind::Success:
        co_return reply.value();
    case MethodReply::Kind::NotImplemented:
        throw ChannelError(QStringLiteral("not_implemented"), where + " is not implemented");
    case MethodReply::Kind::Error:
        break;
    }
    throw ChannelError(reply.errorCode(),
                       where + " failed: " + reply.errorCode().toStdString() + " (" + reply.errorMessage().toStdString() + ")");
}

void Channels::cancelPending() {
    using namespace detail_channel_client;
    // The list is swapped for an empty one before the walk, so a call that registers or prunes
    // meanwhile cannot disturb the iteration.
    for (const auto& weak : std::exchange(pending(), {}))
        if (const auto outcome = weak.lock()) outcome->fail(std::make_exception_ptr(Cancelled("the app is shutting down")));
}

int Channels::pendingCount() {
    // Entries already done or gone stay listed until a prune, so they are dropped before counting.
    detail_channel_client::prune();
    return int(detail_channel_client::pending().size());
}
