#pragma once

#include "engine/engine_export.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

// The values that travel on method channels: JSON, keeping the key order they were written with.
using ChannelValue = nlohmann::ordered_json;

// One call on a method channel: the method's name and its arguments (null when there are none).
class ENGINE_EXPORT MethodCall {
public:
    MethodCall(QString method, ChannelValue arguments);

    const QString& method() const { return method_; }
    const ChannelValue& arguments() const { return *arguments_; }

private:
    QString method_;
    std::shared_ptr<const ChannelValue> arguments_;
};

// The answer to a call: a value, an error (code, message, optional details), or "not implemented",
// which is also what a call on a channel without a handler gets.
class ENGINE_EXPORT MethodReply {
public:
    enum class Kind { Success, Error, NotImplemented };

    static MethodReply success(ChannelValue value);
    static MethodReply error(QString code, QString message, ChannelValue details);
    static MethodReply notImplemented();

    Kind kind() const { return kind_; }
    bool isSuccess() const { return kind_ == Kind::Success; }
    // The value of a success; null otherwise.
    const ChannelValue& value() const { return *value_; }
    const QString& errorCode() const { return errorCode_; }
    const QString& errorMessage() const { return errorMessage_; }
    const ChannelValue& errorDetails() const { return *details_; }

private:
    MethodReply(Kind kind, ChannelValue value, QString code, QString message, ChannelValue details);

    Kind kind_;
    std::shared_ptr<const ChannelValue> value_;
    QString errorCode_;
    QString errorMessage_;
    std::shared_ptr<const ChannelValue> details_;
};

// The bytes of calls and replies:
//   call      {"method": "<name>", "args": <value>}
//   success   {"result": <value>}
//   error     {"error": {"code": "<code>", "message": "<text>", "details": <value>}}
//   not implemented: no bytes at all.
// Printing never fails (invalid UTF-8 is replaced); reading refuses anything else, also nesting
// deeper than kMaxDepth.
namespace MethodCodec {
inline constexpr int kMaxDepth = 64;

ENGINE_EXPORT QByteArray encodeCall(const MethodCall& call);
// None when the bytes are not a call.
ENGINE_EXPORT std::optional<MethodCall> decodeCall(QByteArrayView bytes);

ENGINE_EXPORT QByteArray encodeReply(const MethodReply& reply);
// Bytes that are not a reply read as the error "malformed_reply".
ENGINE_EXPORT MethodReply decodeReply(QByteArrayView bytes);
}  // namespace MethodCodec
