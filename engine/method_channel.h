#pragma once

#include "engine/binary_messenger.h"
#include "engine/engine_export.h"
#include "engine/method_codec.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// The answer side of one call: answered exactly once, now or later. Copies share the call; the first
// answer counts and later ones are ignored. A call whose every copy is dropped unanswered gets the
// error "no_reply", so a caller never waits for an answer that cannot come.
class ENGINE_EXPORT MethodResult {
public:
    explicit MethodResult(BinaryMessenger::Reply reply);

    void success(ChannelValue value);
    void error(QString code, QString message, ChannelValue details);
    void error(QString code, QString message);
    void notImplemented();
    void answer(const MethodReply& reply);

    bool answered() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A named channel on which one side answers method calls and the other side makes them. Both sides
// may live in one process; each side has its own MethodChannel object over the same messenger.
class ENGINE_EXPORT MethodChannel {
public:
    using CallHandler = std::function<void(const MethodCall& call, MethodResult result)>;
    using ReplyHandler = std::function<void(const MethodReply& reply)>;

    MethodChannel(BinaryMessenger& messenger, QString name);
    ~MethodChannel();  // removes the handler this channel installed
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;

    const QString& name() const { return name_; }

    // Answers the calls on this channel; an empty handler removes it. Bytes that are not a call are
    // answered with the error "malformed_call".
    void setMethodCallHandler(CallHandler handler);

    // Calls `method`; `done` runs once with the reply, never before this returns, and only while
    // `context` lives. A channel without a handler replies "not implemented"; a messenger that is
    // gone replies with the error "no_engine".
    void invokeMethod(const QString& method, ChannelValue arguments, QObject* context, ReplyHandler done);

private:
    QPointer<BinaryMessenger> messenger_;
    QString name_;
    bool handles_ = false;
};
