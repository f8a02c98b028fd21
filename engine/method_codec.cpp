/*
 * Turns method calls and replies into compact JSON bytes and back. Outgoing values are built as an
 * ordered object and printed, so keys appear in the order they are assigned. Incoming bytes go
 * through one parse helper that applies the depth limit, and the shape of the result is checked
 * before its fields are used. The decoders refuse bad input differently: decodeCall gives none,
 * while decodeReply turns it into an error reply, so its caller always has a reply to handle.
 */
#include "engine/method_codec.h"

#include <nlohmann/json.hpp>

namespace detail_method_codec {

// The length is passed along with the data, so text with an embedded null character is not cut
// short.
std::string utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The type is tested first because get<std::string>() throws on any other type; a non-string
// becomes a null QString.
QString text(const ChannelValue& value) {
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// The -1 prints everything on one line, and false keeps non-ASCII characters as UTF-8 instead of
// escaping them. Without the replace handler, dump would throw on invalid UTF-8.
QByteArray print(const ChannelValue& value) {
    const std::string out = value.dump(-1, ' ', false, ChannelValue::error_handler_t::replace);
    return QByteArray(out.data(), static_cast<qsizetype>(out.size()));
}

// Parses without throwing; none for anything that is not JSON or nests deeper than the limit.
std::optional<ChannelValue> parse(QByteArrayView bytes) {
    // Returning false from the callback only discards the part being read: parsing goes on and
    // could end in a valid but pruned value. The flag makes the whole input fail instead. Depth
    // counts the enclosing arrays and objects, so a number inside 64 arrays is accepted and one
    // inside 65 is refused.
    bool tooDeep = false;
    ChannelValue::parser_callback_t limit = [&tooDeep](int depth, ChannelValue::parse_event_t, ChannelValue&) {
        if (depth > MethodCodec::kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    ChannelValue value = ChannelValue::parse(bytes.begin(), bytes.end(), limit, false);
    if (tooDeep || value.is_discarded()) return std::nullopt;
    return value;
}

}  // namespace detail_method_codec

// The arguments sit behind a shared pointer to const, so copies of a call share one JSON tree that
// none of them can change.
MethodCall::MethodCall(QString method, ChannelValue arguments)
    : method_(std::move(method)), arguments_(std::make_shared<const ChannelValue>(std::move(arguments))) {}

MethodReply::MethodReply(Kind kind, ChannelValue value, QString code, QString message, ChannelValue details)
    : kind_(kind),
      value_(std::make_shared<const ChannelValue>(std::move(value))),
      errorCode_(std::move(code)),
      errorMessage_(std::move(message)),
      details_(std::make_shared<const ChannelValue>(std::move(details))) {}

MethodReply MethodReply::success(ChannelValue value) {
    return MethodReply(Kind::Success, std::move(value), {}, {}, nullptr);
}

MethodReply MethodReply::error(QString code, QString message, ChannelValue details) {
    return MethodReply(Kind::Error, nullptr, std::move(code), std::move(message), std::move(details));
}

MethodReply MethodReply::notImplemented() { return MethodReply(Kind::NotImplemented, nullptr, {}, {}, nullptr); }

QByteArray MethodCodec::encodeCall(const MethodCall& call) {
    using namespace detail_method_codec;
    ChannelValue out = ChannelValue::object();
    out["method"] = utf8(call.method());
    out["args"] = call.arguments();
    return print(out);
}

std::optional<MethodCall> MethodCodec::decodeCall(QByteArrayView bytes) {
    using namespace detail_method_codec;
    std::optional<ChannelValue> value = parse(bytes);
    if (!value || !value->is_object()) return std::nullopt;
    const auto method = value->find("method");
    // The string test has to precede get_ref, which throws on a type mismatch.
    if (method == value->end() || !method->is_string() || method->get_ref<const std::string&>().empty())
        return std::nullopt;
    const auto args = value->find("args");
    // Absent "args" and an explicit null both arrive as a null value.
    return MethodCall(text(*method), args == value->end() ? ChannelValue() : std::move(*args));
}

QByteArray MethodCodec::encodeReply(const MethodReply& reply) {
    using namespace detail_method_codec;
    ChannelValue out = ChannelValue::object();
    switch (reply.kind()) {
    case MethodReply::Kind::NotImplemented:
        // Only this case yields empty bytes: a success holding null still prints {"result":null},
        // so the two stay distinct.
        return QByteArray();
    case MethodReply::Kind::Success:
        out["result"] = reply.value();
        break;
    case MethodReply::Kind::Error:
        out["error"] = ChannelValue::object();
        out["error"]["code"] = utf8(reply.errorCode());
        out["error"]["message"] = utf8(reply.errorMessage());
        out["error"]["details"] = reply.errorDetails();
        break;
    }
    return print(out);
}

MethodReply MethodCodec::decodeReply(QByteArrayView bytes) {
    using namespace detail_method_codec;
    if (bytes.isEmpty()) return MethodReply::notImplemented();
    std::optional<ChannelValue> value = parse(bytes);
    // Exactly one member is required, so {"result":1,"error":{}} counts as malformed, not as a
    // success.
    if (value && value->is_object() && value->size() == 1) {
        if (const auto result = value->find("result"); result != value->end())
            return MethodReply::success(std::move(*result));
        const auto error = value->find("error");
        if (error != value->end() && error->is_object()) {
            const auto code = error->find("code");
            if (code != error->end() && code->is_string() && !code->get_ref<const std::string&>().empty()) {
                const auto message = error->find("message");
                const auto details = error->find("details");
                return MethodReply::error(text(*code), message == error->end() ? QString() : text(*message),
                                          details == error->end() ? ChannelValue() : std::move(*details));
            }
        }
    }
    return MethodReply::error(QStringLiteral("malformed_reply"), QStringLiteral("the reply is not a channel reply"),
                              nullptr);
}
