// Method channels between the app and the plugins: the codec's bytes, asynchronous replies and the
// registrars the engine hands out.

#include "channel_call.h"
#include "engine/plugin_registrar.h"
#include "runner/plugins/register_all_plugins.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <nlohmann/json.hpp>

namespace detail_channels_test {

QString decodedMethod(const QByteArray& bytes) {
    const std::optional<MethodCall> call = MethodCodec::decodeCall(bytes);
    return call ? call->method() : QStringLiteral("<none>");
}

TEST(MethodCodec, ACallKeepsItsNameArgumentsAndKeyOrder) {
    ChannelValue arguments = ChannelValue::object();
    // With "z" inserted before "a", the expected bytes below would differ if the value sorted its
    // keys.
    arguments["z"] = "ü";
    arguments["a"] = {1, 2.5, nullptr, true};
    const QByteArray bytes = MethodCodec::encodeCall(MethodCall(QStringLiteral("wr\u00EFte"), arguments));
    EXPECT_EQ(bytes.toStdString(), "{\"method\":\"wr\u00EFte\",\"args\":{\"z\":\"\u00FC\",\"a\":[1,2.5,null,true]}}");

    const std::optional<MethodCall> call = MethodCodec::decodeCall(bytes);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->method(), QStringLiteral("wr\u00EFte"));
    EXPECT_EQ(call->arguments().dump(), arguments.dump());
    EXPECT_TRUE(MethodCodec::decodeCall(R"({"method":"m"})")->arguments().is_null());
}

TEST(MethodCodec, RefusesWhatIsNotACall) {
    // The brackets balance, so as args they make well-formed JSON 10000 arrays deep: that input is
    // refused for its nesting, not its syntax.
    const QByteArray deep = QByteArray(10000, '[') + QByteArray(10000, ']');
    // Valid JSON is not enough: the top level must be an object whose method is a non-empty
    // string. The last input fails on its number, as 1e400 exceeds the largest double, about
    // 1.8e308.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"args":1})"),
                                    QByteArray(R"({"method":""})"), QByteArray(R"({"method":3})"), QByteArray("{\"method\":\"m\""),
                                    QByteArray(R"({"method":"m","args":)") + deep + "}", QByteArray(R"({"method":"m","args":1e400})")})
        EXPECT_EQ(decodedMethod(bytes), QStringLiteral("<none>")) << bytes.left(60).toStdString();
}

TEST(MethodCodec, PrintingReplacesInvalidUtf8InsteadOfThrowing) {
    // The byte 0xFF cannot occur in UTF-8, and the JSON library's default dump throws on it. The
    // encoder writes U+FFFD instead, the three bytes EF BF BD.
    const QByteArray bytes = MethodCodec::encodeCall(MethodCall(QStringLiteral("m"), std::string("a\xff")));
    EXPECT_EQ(MethodCodec::decodeCall(bytes)->arguments().get<std::string>(), "a\xEF\xBF\xBD");
}

TEST(MethodCodec, RepliesRoundTripAndAnythingElseIsMalformed) {
    // The JSON library reads a braced list of pairs that start with a string as an object, and
    // other lists as arrays: hence {"k":...} outside and [1,"x"] inside.
    const MethodReply success = MethodCodec::decodeReply(MethodCodec::encodeReply(MethodReply::success({{"k", {1, "x"}}})));
    ASSERT_EQ(success.kind(), MethodReply::Kind::Success);
    EXPECT_EQ(success.value().dump(), R"({"k":[1,"x"]})");

    const MethodReply error = MethodCodec::decodeReply(
        MethodCodec::encodeReply(MethodReply::error(QStringLiteral("locked"), QStringLiteral("the keyring is locked"), {{"n", 2}})));
    ASSERT_EQ(error.kind(), MethodReply::Kind::Error);
    EXPECT_EQ(error.errorCode(), QStringLiteral("locked"));
    EXPECT_EQ(error.errorMessage(), QStringLiteral("the keyring is locked"));
    EXPECT_EQ(error.errorDetails().dump(), R"({"n":2})");

    // Empty bytes are a reply in their own right, "not implemented", so they are absent from the
    // malformed inputs below.
    EXPECT_TRUE(MethodCodec::encodeReply(MethodReply::notImplemented()).isEmpty());
    EXPECT_EQ(MethodCodec::decodeReply(QByteArray()).kind(), MethodReply::Kind::NotImplemented);
    // A null result is a success, not a missing one.
    EXPECT_EQ(MethodCodec::decodeReply(R"({"result":null})").kind(), MethodReply::Kind::Success);

    // A reply holds exactly one of result and error, and an error is an object with a non-empty
    // code. Where decodeCall returns nothing for bad bytes, decodeReply returns an error reply.
    for (const QByteArray& bytes : {QByteArray("x"), QByteArray("{}"), QByteArray(R"({"result":1,"error":{}})"),
                                    QByteArray(R"({"error":{"code":""}})"), QByteArray(R"({"error":"locked"})")}) {
        const MethodReply reply = MethodCodec::decodeReply(bytes);
        EXPECT_EQ(reply.errorCode(), QStringLiteral("malformed_reply")) << bytes.toStdString();
    }
}

// A channel with one handler that a test shapes.
struct Channels : testing::Test {
    BinaryMessenger messenger;
    MethodChannel plugin{messenger, QStringLiteral("test/channel")};

    MethodReply call(const QString& method, ChannelValue arguments = nullptr) {
        return callChannel(messenger, QStringLiteral("test/channel"), method, std::move(arguments));
    }
};

TEST_F(Channels, AHandlerMayAnswerLaterAndTheReplyNeverComesInsideTheCall) {
    plugin.setMethodCallHandler([](const MethodCall& call, MethodResult result) {
        // The handler has returned by the time this runs, so the lambda holds copies; its copy of
        // the result keeps the call open until then.
        QTimer::singleShot(20, [result, arguments = call.arguments()]() mutable { result.success({{"echo", arguments}}); });
    });
    MethodChannel caller(messenger, QStringLiteral("test/channel"));
    bool returned = false;
    bool repliedBeforeReturn = false;
    std::optional<MethodReply> reply;
    QEventLoop loop;
    caller.invokeMethod(QStringLiteral("m"), {1, 2}, &loop, [&](const MethodReply& r) {
        repliedBeforeReturn = !returned;
        reply = r;
        loop.quit();
    });
    returned = true;
    // Ends the wait after 10 s without a reply, and the assertion then fails. A reply made inside
    // invokeMethod would need it too: quit() has no effect on a loop not yet running.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_TRUE(reply);
    EXPECT_FALSE(repliedBeforeReturn);
    EXPECT_EQ(reply->value().dump(), R"({"echo":[1,2]})");
}

TEST_F(Channels, TheFirstAnswerCountsAndAnUnansweredCallGetsNoReply) {
    plugin.setMethodCallHandler([](const MethodCall& call, MethodResult result) {
        if (call.method() == QLatin1String("twice")) {
            result.error(QStringLiteral("first"), QString());
            result.success(2);
            EXPECT_TRUE(result.answered());
        }
        // "drop": the result goes out of scope unanswered
    });
    EXPECT_EQ(call(QStringLiteral("twice")).errorCode(), QStringLiteral("first"));
    // no_reply is a real reply, sent when the result is destroyed unanswered, so callChannel
    // returns it instead of throwing at its 20 s limit.
    EXPECT_EQ(call(QStringLiteral("drop")).errorCode(), QStringLiteral("no_reply"));
}

TEST_F(Channels, WithoutAHandlerACallIsNotImplemented) {
    EXPECT_EQ(call(QStringLiteral("m")).kind(), MethodReply::Kind::NotImplemented);
    {
        MethodChannel gone(messenger, QStringLiteral("test/other"));
        gone.setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
        EXPECT_TRUE(callChannel(messenger, QStringLiteral("test/other"), QStringLiteral("m")).isSuccess());
    }
    // The handler went with its MethodChannel at the end of the block, so the call that just
    // succeeded now finds none.
    EXPECT_EQ(callChannel(messenger, QStringLiteral("test/other"), QStringLiteral("m")).kind(), MethodReply::Kind::NotImplemented);
}

TEST_F(Channels, BytesThatAreNotACallGetAnError) {
    // This handler answers success to whatever reaches it, so the malformed_call error below shows
    // that the bytes were turned away before it.
    plugin.setMethodCallHandler([](const MethodCall&, MethodResult result) { result.success(1); });
    std::optional<MethodReply> reply;
    QEventLoop loop;
    messenger.send(QStringLiteral("test/channel"), "{\"method\":", [&](QByteArray bytes) {
        reply = MethodCodec::decodeReply(bytes);
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(reply->errorCode(), QStringLiteral("malformed_call"));
}

TEST_F(Channels, AReplyIsNotDeliveredToAContextThatIsGone) {
    plugin.setMethodCallHandler([](const MethodCall&, MethodResult result) {
        QTimer::singleShot(20, [result]() mutable { result.success(1); });
    });
    MethodChannel caller(messenger, QStringLiteral("test/channel"));
    bool delivered = false;
    auto context = std::make_unique<QObject>();
    caller.invokeMethod(QStringLiteral("m"), nullptr, context.get(), [&](const MethodReply&) { delivered = true; });
    context.reset();
    EXPECT_TRUE(call(QStringLiteral("m")).isSuccess());  // the later call's reply comes after the first one's
    EXPECT_FALSE(delivered);
}

TEST(MethodChannel, ACallAfterTheEngineIsGoneGetsAnError) {
    auto messenger = std::make_unique<BinaryMessenger>();
    MethodChannel caller(*messenger, QStringLiteral("test/channel"));
    // The caller outlives the messenger it was built on, so invokeMethod has to notice the loss
    // and still deliver a reply.
    messenger.reset();
    std::optional<MethodReply> reply;
    QEventLoop loop;
    caller.invokeMethod(QStringLiteral("m"), nullptr, &loop, [&](const MethodReply& r) {
        reply = r;
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(reply->errorCode(), QStringLiteral("no_engine"));
}

TEST(PluginRegistry, OneRegistrarPerNameInOrderAndPluginsGoLastFirst) {
    QStringList destroyed;
    {
        BinaryMessenger messenger;
        PluginRegistry registry(messenger);
        for (const char* name : {"first", "second"}) {
            auto plugin = std::make_unique<QObject>();
            QObject::connect(plugin.get(), &QObject::destroyed, [&destroyed, name] { destroyed.append(QString::fromLatin1(name)); });
            PluginRegistrar& registrar = registry.registrarForPlugin(QString::fromLatin1(name));
            EXPECT_EQ(&registrar.messenger(), &messenger);
            registrar.addPlugin(std::move(plugin));
        }
        // Asking again returns the registrar already made and adds no name: after these repeated
        // lookups the list still holds two.
        EXPECT_EQ(&registry.registrarForPlugin(QStringLiteral("first")), &registry.registrarForPlugin(QStringLiteral("first")));
        EXPECT_EQ(registry.registrationNames(), QStringList({QStringLiteral("first"), QStringLiteral("second")}));
    }
    EXPECT_EQ(destroyed, QStringList({QStringLiteral("second"), QStringLiteral("first")}));
}

// A program whose app does not start ends right after the plugins are registered: a bus connection
// begun then would still be half made at the exit. This program's world has no session bus, and its
// test main ends the program should anything reach for one.
TEST(PluginRegistry, RegisteringEveryPluginReachesForNoBus) {
    BinaryMessenger messenger;
    PluginRegistry registry(messenger);
    registerAllPlugins(registry);
    // Names are counted, not plugins: two plugins registered under one name would share a
    // registrar and count once.
    EXPECT_EQ(registry.registrationNames().size(), 6);
}

}  // namespace detail_channels_test
