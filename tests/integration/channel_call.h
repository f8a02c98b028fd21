#pragma once

// callChannel(messenger, channel, method, args): makes one method call as the app does and runs the
// event loop until its reply arrives; a call that gets no reply within `limit` fails the test with an
// exception instead of hanging.

#include "engine/method_channel.h"

#include <QEventLoop>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <stdexcept>

inline MethodReply callChannel(BinaryMessenger& messenger, const QString& channel, const QString& method,
                               ChannelValue arguments = nullptr,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    MethodChannel caller(messenger, channel);
    std::optional<MethodReply> reply;
    QEventLoop loop;
    caller.invokeMethod(method, std::move(arguments), &loop, [&](const MethodReply& r) {
        reply = r;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    if (!reply) throw std::runtime_error("no reply to " + method.toStdString() + " on " + channel.toStdString());
    return *reply;
}
