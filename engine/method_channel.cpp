/*
 * Carries method calls over the byte messenger. invokeMethod() encodes a call and decodes its
 * reply; on the other side the function installed by setMethodCallHandler() decodes the bytes and
 * passes the call on with a MethodResult, whose copies share one State that sends the answer.
 */
#include "engine/method_channel.h"

#include <QTimer>

#include <nlohmann/json.hpp>

struct MethodResult::State {
    explicit State(BinaryMessenger::Reply reply) : reply(std::move(reply)) {}
    // Runs when the last MethodResult copy goes, so a handler that must answer later has to keep a
    // copy; otherwise the error goes out as soon as it returns.
    ~State() {
        if (!answered) send(MethodReply::error(QStringLiteral("no_reply"), QStringLiteral("the call was dropped unanswered"), nullptr));
    }
    void send(const MethodReply& answer) {
        if (answered) return;
        // Set before the reply runs, so a second answer made from inside it is ignored too.
        answered = true;
        if (reply) reply(MethodCodec::encodeReply(answer));
    }

    BinaryMessenger::Reply reply;
    bool answered = false;
};

MethodResult::MethodResult(BinaryMessenger::Reply reply) : state_(std::make_shared<State>(std::move(reply))) {}

void MethodResult::success(ChannelValue value) { state_->send(MethodReply::success(std::move(value))); }

void MethodResult::error(QString code, QString message, ChannelValue details) {
    state_->send(MethodReply::error(std::move(code), std::move(message), std::move(details)));
}

void MethodResult::error(QString code, QString message) { error(std::move(code), std::move(message), nullptr); }

void MethodResult::notImplemented() { state_->send(MethodReply::notImplemented()); }

void MethodResult::answer(const MethodReply& reply) { state_->send(reply); }

bool MethodResult::answered() const { return state_->answered; }

MethodChannel::MethodChannel(BinaryMessenger& messenger, QString name) : messenger_(&messenger), name_(std::move(name)) {}

MethodChannel::~MethodChannel() {
    // A channel object used only for making calls must not remove the handler that another object
    // installed under the same name.
    if (handles_ && messenger_) messenger_->setMessageHandler(name_, {});
}

void MethodChannel::setMethodCallHandler(CallHandler handler) {
    if (!messenger_) return;
    handles_ = static_cast<bool>(handler);
    if (!handler) {
        messenger_->setMessageHandler(name_, {});
        return;
    }
    messenger_->setMessageHandler(name_, [handler = std::move(handler)](QByteArray message, BinaryMessenger::Reply reply) {
        // Created before decoding, so malformed bytes are answered through it as well.
        MethodResult result(std::move(reply));
        std::optional<MethodCall> call = MethodCodec::decodeCall(message);
        if (!call) {
            result.error(QStringLiteral("malformed_call"), QStringLiteral("the message is not a method call"));
            return;
        }
        handler(*call, std::move(result));
    });
}

void MethodChannel::invokeMethod(const QString& method, ChannelValue arguments, QObject* context, ReplyHandler done) {
    QPointer<QObject> alive(context);
    // A null QPointer can mean a destroyed context or none given. hasContext tells them apart:
    // without a context the reply is always delivered, with one only while it lives.
    auto deliver = [alive, hasContext = context != nullptr, done = std::move(done)](const MethodReply& reply) {
        if (done && (!hasContext || alive)) done(reply);
    };
    if (!messenger_) {
        // Still never inside this call: the caller may not expect its handler to run yet.
        QTimer::singleShot(0, [deliver] {
            deliver(MethodReply::error(QStringLiteral("no_engine"), QStringLiteral("the engine is gone"), nullptr));
        });
        return;
    }
    messenger_->send(name_, MethodCodec::encodeCall(MethodCall(method, std::move(arguments))),
                     [deliver](QByteArray bytes) { deliver(MethodCodec::decodeReply(bytes)); });
}
