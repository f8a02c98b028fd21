// The level-sensor stream against FakeModules on loopback: the subscribe and unsubscribe requests on
// the verified socket, frames sent by each module reaching only its own listeners (queued, never
// inside the delivering call, never from before a listener attached), a silent module and a dropped
// link, a socket that is not verified reaching no one, and the module keys under which listeners
// match.

#include "../local_links/local_links_world.h"
#include "qelvo_frame_builder.h"
#include "services/qelvo_stream.h"

namespace detail_qelvo_stream_test {

using namespace local_links_world;

// Two kinds of test share this setup. The linked ones register a FakeModule, run reconcile() and
// wait for verification, then send frames through the module's stream() and read them from a
// Listener. The delivery ones skip the link and call QelvoStream::deliver() directly, which shows
// the queueing without socket timing. The distance is what tells one frame from another. Frames
// that must arrive are awaited with waitUntil(), while settle() gives a frame that must not arrive
// the time to show up.
QByteArray frameAt(float distance) {
    QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
    b.distanceM = distance;
    return b.build();
}

// A listener that keeps the distances of the frames it received.
struct Listener {
    // The callback captures this, so a Listener must stay at one address while it is attached; the
    // QObject member already rules out copying it.
    Listener(const QString& mid) { QelvoStream::framesFor(mid, &owner, [this](const QelvoFrame& f) { got.append(f.distanceM); }); }
    QObject owner;
    // Exact comparison works because the distances used, such as 1.25 and 1.5, have no rounding
    // error in float or double.
    QList<double> got;
};

class QelvoStreamTest : public LocalLinksWorld {
protected:
    // This only sets the module up and lists it. The caller still has to run reconcile() and
    // waitVerified(), which lets one reconcile() cover several modules.
    void linkVerified(const QString& mid, int n) {
        module(mid, n);
        list(mid, n);
    }
};

TEST_F(QelvoStreamTest, EachListenerGetsOnlyItsModulesFramesSentWhileItListens) {
    linkVerified(QStringLiteral("A1"), 21);
    linkVerified(QStringLiteral("B2"), 22);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("A1")));
    ASSERT_TRUE(waitVerified(QStringLiteral("B2")));
    FakeModule& a = *modules_[21];
    FakeModule& b = *modules_[22];

    runTask(QelvoStream::subscribe(QStringLiteral("A1")), 2s);
    runTask(QelvoStream::subscribe(QStringLiteral("B2")), 2s);
    // Frames are sent only after both modules have taken their request, since send() can refuse
    // when the module is not streaming.
    ASSERT_TRUE(waitUntil([&] { return a.stream().streaming() && b.stream().streaming(); }));
    // Comparing the whole list also proves that the request for B2 did not go out on A1's socket.
    EXPECT_EQ(a.stream().requests, QList<QString>({R"({"method":"stream.subscribe","params":{"stream":"qelvo","fm":3}})"}));

    Listener forA(QStringLiteral("A1"));
    Listener forB(QStringLiteral("B2"));
    ASSERT_TRUE(a.stream().send(frameAt(1.0f)));
    ASSERT_TRUE(b.stream().send(frameAt(2.0f)));
    // The assertion covers the sending only. That the frame is dropped on arrival shows in
    // forB.got, which must end as just 2.0.
    ASSERT_TRUE(b.stream().send(QelvoFrameBuilder::faulty(QelvoFault::peakOutside)));  // dropped
    ASSERT_TRUE(a.stream().send(frameAt(1.5f)));
    ASSERT_TRUE(waitUntil([&] { return forA.got.size() == 2 && forB.got.size() == 1; }));
    // The wait above ends as soon as the counts are reached, so a surplus frame needs this extra
    // time to spoil the exact lists below.
    settle(50ms);
    EXPECT_EQ(forA.got, QList<double>({1.0, 1.5}));
    EXPECT_EQ(forB.got, QList<double>({2.0}));

    // A listener that attaches later sees only what is sent after it attached.
    Listener late(QStringLiteral("A1"));
    ASSERT_TRUE(a.stream().send(frameAt(3.0f)));
    ASSERT_TRUE(waitUntil([&] { return late.got.size() == 1; }));
    EXPECT_EQ(late.got, QList<double>({3.0}));
    EXPECT_EQ(forA.got.size(), 3);

    runTask(QelvoStream::unsubscribe(QStringLiteral("A1")), 2s);
    ASSERT_TRUE(waitUntil([&] { return !a.stream().streaming(); }));
    EXPECT_EQ(a.stream().requests.last(), R"({"method":"stream.unsubscribe","params":{"stream":"qelvo","fm":3}})");
}

TEST_F(QelvoStreamTest, ASilentModuleSendsNothingAndADroppedLinkCannotBeAsked) {
    linkVerified(QStringLiteral("A1"), 21);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("A1")));
    FakeModule& a = *modules_[21];
    Listener forA(QStringLiteral("A1"));

    a.stream().setSilent(true);
    runTask(QelvoStream::subscribe(QStringLiteral("A1")), 2s);
    ASSERT_TRUE(waitUntil([&] { return a.stream().requests.size() == 1; }));
    // The request was recorded, yet a silent module refuses to send, so 1.0 must be missing from
    // the final list.
    EXPECT_FALSE(a.stream().send(frameAt(1.0f)));
    a.stream().setSilent(false);
    // No second subscribe is made: the request taken while silent is enough once the module speaks
    // again.
    ASSERT_TRUE(a.stream().send(frameAt(1.25f)));
    ASSERT_TRUE(waitUntil([&] { return forA.got.size() == 1; }));

    a.stream().dropSockets();
    // The hub has to notice the loss first, or unsubscribe() could still find a verified link and
    // not throw.
    ASSERT_TRUE(waitUntil([&] { return !verified(QStringLiteral("A1")); }));
    EXPECT_THROW(runTask(QelvoStream::unsubscribe(QStringLiteral("A1")), 2s), std::exception);
    EXPECT_EQ(a.stream().requests.size(), 1);
    EXPECT_EQ(forA.got, QList<double>({1.25}));
}

TEST_F(QelvoStreamTest, DeliveryIsQueuedAndMissesListenersThatAttachAfterIt) {
    Listener before(QStringLiteral("A1"));
    QelvoStream::deliver(QStringLiteral("A1"), frameAt(1.0f));
    EXPECT_TRUE(before.got.isEmpty()) << "a listener ran inside deliver()";
    // This one attaches while the frame is still queued, before the event loop runs. It must get
    // nothing, so the receivers are fixed when deliver() is called.
    Listener after(QStringLiteral("A1"));
    settle(20ms);
    EXPECT_EQ(before.got, QList<double>({1.0}));
    EXPECT_TRUE(after.got.isEmpty());

    // With no listener at all the frame goes nowhere, also not to one that attaches at once.
    {
        Listener gone(QStringLiteral("B2"));
    }
    QelvoStream::deliver(QStringLiteral("B2"), frameAt(2.0f));
    Listener next(QStringLiteral("B2"));
    settle(20ms);
    EXPECT_TRUE(next.got.isEmpty());
}

TEST_F(QelvoStreamTest, AModuleWithoutAVerifiedLinkIsNotAskedAndItsFramesReachNoOne) {
    FakeModule& quiet = module(QStringLiteral("C3"), 23);
    quiet.socket().setSilent(true);  // never answers the identity probe
    list(QStringLiteral("C3"), 23);
    reconcile();
    // The open socket shows that the refusal below comes from the missing verification and not
    // from a missing connection.
    ASSERT_TRUE(waitUntil([&] { return quiet.socket().openSockets() == 1; }));
    ASSERT_FALSE(verified(QStringLiteral("C3")));

    try {
        runTask(QelvoStream::subscribe(QStringLiteral("C3")), 2s);
        ADD_FAILURE() << "subscribe without a verified link succeeded";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "verified local client not connected: C3");
    }
    Listener forC(QStringLiteral("C3"));
    quiet.stream().push(frameAt(1.0f));
    settle(100ms);
    EXPECT_TRUE(quiet.stream().requests.isEmpty());
    EXPECT_TRUE(forC.got.isEmpty());
}

TEST_F(QelvoStreamTest, ListenersMatchTheBareIdWithThePrefixBlanksOrLowerCaseButNotAnUpperCasePrefix) {
    const struct {
        const char* id;
        const char* key;
        bool matches;
    } rows[] = {
        {"A1", "A1", true},
        {"ivra-A1", "A1", true},
        {"  A1 ", "A1", true},
        {"a1", "A1", true},
        {" ivra-a1", "A1", true},
        {"IVRA-A1", "IVRA-A1", false},
        {"A1ivra-", "A1", true},
    };
    // Shared pointers keep each Listener at its address while the list grows.
    QList<std::shared_ptr<Listener>> listeners;
    for (const auto& row : rows) {
        // For " ivra-a1" the blank and the prefix go and the rest is raised to "A1". The prefix
        // must be removed before the case changes, or it would become "IVRA-", which is kept, as
        // the "IVRA-A1" row shows. "A1ivra-" shows that the prefix is also removed away from the
        // start.
        EXPECT_EQ(QelvoStream::_key(QString::fromUtf8(row.id)), QString::fromUtf8(row.key)) << row.id;
        listeners.append(std::make_shared<Listener>(QString::fromUtf8(row.id)));
    }
    // One delivery has to reach six of the seven listeners.
    QelvoStream::deliver(QStringLiteral("A1"), frameAt(1.0f));
    settle(20ms);
    for (qsizetype i = 0; i < listeners.size(); ++i)
        EXPECT_EQ(listeners[i]->got.size(), rows[i].matches ? 1 : 0) << rows[i].id;
}

}  // namespace detail_qelvo_stream_test
