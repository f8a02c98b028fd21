// DNS-SD browsing through its channel: against an Avahi daemon on the test's own session bus, and
// without any daemon.

#include "channel_call.h"
#include "fake_avahi.h"
#include "runner/plugins/dns_sd_plugin.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTest>

namespace detail_dns_sd_test {

// The messenger is declared before the plugin because the plugin is built on it, and members are
// destroyed in reverse order, so the plugin goes first.
struct Browsing {
    BinaryMessenger messenger;
    DnsSdPlugin plugin;

    explicit Browsing(QDBusConnection bus = QDBusConnection::sessionBus()) : plugin(messenger, std::move(bus)) {}

    MethodReply call(const char* method, ChannelValue arguments) {
        return callChannel(messenger, QString::fromLatin1(DnsSdPlugin::kChannel), QString::fromLatin1(method), std::move(arguments));
    }
    // Throws instead of asserting, since a fatal gtest assertion can stand only in a function
    // returning void. The exception ends the calling test as failed.
    qint64 start() {
        const MethodReply started = call("startBrowse", {{"type", "_arduino._tcp"}});
        if (!started.isSuccess()) throw std::runtime_error("startBrowse: " + started.errorMessage().toStdString());
        return started.value()["handle"].get<qint64>();
    }
};

// Returns once everything the daemon has sent so far has reached the plugin: replies and signals of
// one sender arrive in the order they were sent, so a round trip to the daemon on the plugin's bus
// connection comes back after them.
void catchUpWith(FakeAvahi& daemon, int resolutions) {
    // ResolveService counts a request and answers it within the same call, so once the count is
    // reached those answers have been sent, ahead of the reply to the ping below. Pass 0 where no
    // service gets resolved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return daemon.resolutions() >= resolutions; }, 10000));
    QDBusMessage ping = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Avahi"), QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.Avahi.Server"), QStringLiteral("GetVersionString"));
    // Asynchronous because the fake daemon answers from this thread's event loop: a blocking call
    // would hold up the very loop that has to reply.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(ping));
    ASSERT_TRUE(QTest::qWaitFor([&] { return watcher.isFinished(); }, 10000));
    QCoreApplication::processEvents();
}

std::vector<std::string> described(const ChannelValue& services) {
    std::vector<std::string> out;
    for (const ChannelValue& s : services)
        out.push_back(s["name"].get<std::string>() + " " + s["host"].get<std::string>() + " " + s["addresses"].dump() + " " +
                      std::to_string(s["port"].get<int>()));
    return out;
}

TEST(DnsSd, CollectsResolvedServicesUntilTheBrowseStops) {
    FakeAvahi daemon;
    daemon.announce({QStringLiteral("ivra-AB12"), QStringLiteral("_arduino._tcp"), QStringLiteral("ivra-AB12.local"), QStringLiteral("127.0.0.5")});
    daemon.announce({QStringLiteral("ivra-CD34"), QStringLiteral("_arduino._tcp"), QStringLiteral("ivra-CD34.local"), QStringLiteral("127.0.0.6")});
    daemon.announce({QStringLiteral("printer"), QStringLiteral("_ipp._tcp"), QStringLiteral("printer.local"), QStringLiteral("127.0.0.9"), 631});
    Browsing browsing;

    const qint64 handle = browsing.start();
    // Found after the start; one without an address; one seen twice (IPv4 and IPv6); one lost.
    daemon.announce({QStringLiteral("ivra-EF56"), QStringLiteral("_arduino._tcp"), QStringLiteral("ivra-EF56.local"), QStringLiteral("127.0.0.7"), 8080});
    daemon.announce({QStringLiteral("ivra-NOIP"), QStringLiteral("_arduino._tcp"), QString(), QString()});
    daemon.announce({QStringLiteral("ivra-AB12"), QStringLiteral("_arduino._tcp"), QStringLiteral("ivra-AB12.local"), QStringLiteral("127.0.0.5"), 80, 2, 1});
    daemon.withdraw(QStringLiteral("ivra-CD34"));
    // Five resolutions are due: AB12 and CD34 from the start, then EF56, NOIP and the second AB12.
    // NOIP counts although its request ends in an error; the printer has another type, so this
    // browser is not told of it.
    catchUpWith(daemon, 5);

    const MethodReply stopped = browsing.call("stopBrowse", {{"handle", handle}});
    ASSERT_TRUE(stopped.isSuccess()) << stopped.errorMessage().toStdString();
    EXPECT_EQ(described(stopped.value()["services"]),
              (std::vector<std::string>{"ivra-AB12 ivra-AB12.local [\"127.0.0.5\"] 80", "ivra-EF56 ivra-EF56.local [\"127.0.0.7\"] 8080",
                                        "ivra-NOIP  [] 0"}));
    EXPECT_EQ(stopped.value()["services"][0]["type"], "_arduino._tcp");
    EXPECT_EQ(stopped.value()["services"][0]["domain"], "local");
    // The count already stands at five, so this is just the round trip: the request to free the
    // browser left on the same connection before the ping and is handled before it.
    catchUpWith(daemon, 5);
    EXPECT_EQ(daemon.freed(), daemon.browsers());
    // The first stop used up the handle, so a second one no longer finds a browse.
    EXPECT_EQ(browsing.call("stopBrowse", {{"handle", handle}}).errorCode(), QStringLiteral("unknown_handle"));
}

TEST(DnsSd, ABrowseTheDaemonGivesUpOnFails) {
    FakeAvahi daemon;
    Browsing browsing;
    const qint64 handle = browsing.start();
    daemon.fail(QStringLiteral("Too many objects"));
    catchUpWith(daemon, 0);
    // The start had already succeeded when the daemon gave up, so the error comes out at the stop,
    // with the daemon's own text.
    const MethodReply stopped = browsing.call("stopBrowse", {{"handle", handle}});
    EXPECT_EQ(stopped.errorCode(), QStringLiteral("failed"));
    EXPECT_EQ(stopped.errorMessage(), QStringLiteral("Too many objects"));
}

TEST(DnsSd, RunningBrowsersAreFreedWithThePluginAndTheirNumberIsBounded) {
    FakeAvahi daemon;
    {
        // Leaving this scope destroys the plugin while its browses still run. The shared session
        // bus connection outlives it, so the later ping follows the requests to free them.
        Browsing browsing;
        for (int i = 0; i < DnsSdPlugin::kMaxBrowses; ++i) browsing.start();
        EXPECT_EQ(browsing.call("startBrowse", {{"type", "_arduino._tcp"}}).errorCode(), QStringLiteral("busy"));
    }
    catchUpWith(daemon, 0);
    EXPECT_EQ(daemon.freed().size(), DnsSdPlugin::kMaxBrowses);
}

// No FakeAvahi is made in this test, so the Avahi name has no owner on the session bus either.
TEST(DnsSd, WithoutAnAvahiDaemonABrowseFails) {
    Browsing onTheSystemBus(QDBusConnection::systemBus());  // the world's system bus leads nowhere
    Browsing withNoDaemon;
    for (Browsing* browsing : {&onTheSystemBus, &withNoDaemon})
        EXPECT_EQ(browsing->call("startBrowse", {{"type", "_arduino._tcp"}}).errorCode(), QStringLiteral("unavailable"));
}

// Refused are a type without its leading underscore, one over _sctp, one with a domain appended, a
// number, and a handle sent as a string. No daemon runs here, so getting bad_args rather than
// unavailable shows that the arguments are checked first.
TEST(DnsSd, RefusesBadArguments) {
    Browsing browsing;
    for (const ChannelValue& type : {ChannelValue("arduino"), ChannelValue("_arduino._sctp"), ChannelValue("_a._tcp.local"), ChannelValue(3)})
        EXPECT_EQ(browsing.call("startBrowse", {{"type", type}}).errorCode(), QStringLiteral("bad_args")) << type.dump();
    EXPECT_EQ(browsing.call("stopBrowse", {{"handle", "1"}}).errorCode(), QStringLiteral("bad_args"));
}

}  // namespace detail_dns_sd_test
