/*
 * Runs the home locations sync service against a fake cloud, on a clock that moves when a test
 * advances it. Room edits go through the preferences DAO, which starts the service's push timer; a
 * test then advances the clock and compares the requests the fake received, the locations it holds
 * and the local preferences with their pending flag. Where a pull at start is expected, signing in
 * comes before start(). The service has to be closed before the base fixture is torn down.
 */
#include "account_services_world.h"
#include "services/home_locations_sync_service.h"
#include "utils/refresh_notifier.h"

namespace {

using namespace account_services_world;
using Path = FakeCloudAccountServices;

class LocationsSync : public AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        // Counts a notice for whichever page it names, so a test can tell that a pull told the
        // screens once.
        refreshes_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshCount_; });
    }

    void TearDown() override {
        // Closing first stops the timer and the edit callback, so the drain below cannot start a
        // new pass. The pointer is null when a test ends before start().
        if (sync_) sync_->onClose();
        drain();
        sync_.reset();
        AccountServicesWorld::TearDown();
    }

    HomeLocationsSyncService& start() {
        sync_ = std::make_unique<HomeLocationsSyncService>(Auth::I(), BackendService::I(), HomeLocationsPrefsDao::I());
        runTask(sync_->init(), 5s);
        return *sync_;
    }

    // Adds a room to the signed-in user's locations, as an edit on the rooms screen does.
    void addRoom(const QString& name) {
        HomeLocationsPrefs prefs = HomeLocationsPrefsDao::I().get();
        const qint64 at = clock_.now().millis();
        // The order is the present count: with Cellar already there, Kitchen gets 1. The list is
        // read and written back whole, so rooms a pull brought are kept.
        prefs.locations.append(HomeLocation(QStringLiteral("room-") + name, name, prefs.locations.size(), at, at));
        runTask(HomeLocationsPrefsDao::I().set(prefs), 5s);
    }
    QStringList localRooms() {
        QStringList names;
        for (const HomeLocation& location : HomeLocationsPrefsDao::I().get().locations) names.append(location.name());
        return names;
    }
    static QStringList roomsOf(const Json& settings) {
        QStringList names;
        // A body without "locations" gives an empty list and a room without a name an empty
        // string, so a wrong body shows as a failed comparison and not as an exception.
        for (const Json& location : settings.value("locations", Json::array()))
            names.append(QString::fromStdString(location.value("name", std::string())));
        return names;
    }
    // Bound to the account signIn() uses; a test with another user has to ask the DAO with that
    // user's id.
    bool pending() { return HomeLocationsPrefsDao::I().hasPendingSync(QStringLiteral("u-1")); }
    qsizetype requests(const QByteArray& method) { return rest().receivedAt(Path::kLocations, method).size(); }
    // Fires the timers due within `by` and lets the requests they start end.
    void pass(std::chrono::milliseconds by) {
        // The order matters: the timer must fire before running() can say anything about the pass
        // it starts. With 0ms this runs what is already due, such as the pull after start().
        clock_.advance(by);
        settle([this] { return !sync_->running(); });
        drain();
    }

    std::unique_ptr<HomeLocationsSyncService> sync_;
    RefreshSubscription refreshes_;
    int refreshCount_ = 0;
};

TEST_F(LocationsSync, PullsAtStartAndPushesOnce800msAfterABurstOfEdits) {
    Json server = Json::object();
    server["version"] = 1;
    server["locations"] = Json::array({Json::object({{"id", "room-cloud"}, {"name", "Cellar"}, {"order", 0}})});
    server["moduleLocationIdsByMid"] = Json::object();
    rest().setLocations(server);
    signIn();
    start();
    pass(0ms);
    EXPECT_EQ(requests("GET"), 1);
    EXPECT_EQ(localRooms(), QStringList({"Cellar"}));
    EXPECT_EQ(refreshCount_, 1);

    for (const char* name : {"Kitchen", "Hall", "Attic", "Porch", "Study"}) {
        addRoom(QString::fromLatin1(name));
        clock_.advance(100ms);
    }
    EXPECT_TRUE(pending());
    // The edits come at 0, 100, 200, 300 and 400 ms and the clock now stands at 500. The last edit
    // is 100 ms old, so 699 more makes 799 and the next millisecond reaches 800.
    pass(699ms);
    EXPECT_EQ(requests("PUT"), 0);
    pass(1ms);
    EXPECT_EQ(requests("PUT"), 1);
    EXPECT_EQ(roomsOf(rest().locations()), QStringList({"Cellar", "Kitchen", "Hall", "Attic", "Porch", "Study"}));
    EXPECT_EQ(rest().receivedAt(Path::kLocations, "PUT").first().body.size(), 3u);  // only the synchronised part
    EXPECT_FALSE(pending());

    // Nothing more happens by itself: no loop of pulls and pushes.
    pass(3600s);
    EXPECT_EQ(requests("PUT"), 1);
    EXPECT_EQ(requests("GET"), 1);
    EXPECT_FALSE(sync_->timerPending());
}

TEST_F(LocationsSync, AnEditDuringAPushIsPushedInASecondPass) {
    signIn();
    start();
    pass(0ms);
    addRoom(QStringLiteral("Kitchen"));
    rest().hold(Path::kLocations, true);
    // Advances the clock directly, because pass() waits for the run to end and the held answer
    // keeps it running.
    clock_.advance(800ms);
    ASSERT_TRUE(settle([this] { return rest().heldCount(Path::kLocations) == 1; }));

    addRoom(QStringLiteral("Hall"));  // while the first push runs
    rest().hold(Path::kLocations, false);
    // The test moves the clock no further: the second push follows the first without another 800
    // ms wait.
    ASSERT_TRUE(settle([this] { return requests("PUT") == 2 && !sync_->running(); }));
    EXPECT_EQ(roomsOf(rest().receivedAt(Path::kLocations, "PUT")[0].body), QStringList({"Kitchen"}));
    EXPECT_EQ(roomsOf(rest().locations()), QStringList({"Kitchen", "Hall"}));
    EXPECT_EQ(localRooms(), QStringList({"Kitchen", "Hall"}));  // the first answer did not undo the edit
    EXPECT_FALSE(pending());
}

TEST_F(LocationsSync, AFailedPushIsRetriedAfter30sAndAFailedPullIsNot) {
    signIn();
    start();
    pass(0ms);
    // Fails one request, so the retry 30 s later gets through.
    rest().failNext(Path::kLocations, 503);
    addRoom(QStringLiteral("Kitchen"));
    pass(800ms);
    EXPECT_EQ(requests("PUT"), 1);
    EXPECT_EQ(logged(QStringLiteral("Location settings sync deferred: ")), 1);
    EXPECT_TRUE(pending());
    pass(29999ms);
    EXPECT_EQ(requests("PUT"), 1);
    pass(1ms);
    EXPECT_EQ(requests("PUT"), 2);
    EXPECT_FALSE(pending());

    rest().failNext(Path::kLocations, 503);
    // Asks for a pull, as the GET count going from 1 to 2 shows. Its failure leaves no timer
    // behind, while a failed push does.
    sync_->scheduleSync(true);
    pass(0ms);
    EXPECT_EQ(requests("GET"), 2);
    EXPECT_EQ(logged(QStringLiteral("Location settings sync deferred: ")), 2);
    pass(600s);
    EXPECT_EQ(requests("GET"), 2);
    EXPECT_FALSE(sync_->timerPending());
}

TEST_F(LocationsSync, NothingIsSentInDemoModeAndTheEditStaysPending) {
    start();
    const SmsSignInResult result = runTask(Auth::I().signinWithSmsCode(QStringLiteral("+1 (999) 888-7766"), 0), 10s);
    ASSERT_FALSE(result.requiresPassword());
    const QString user = *Auth::I().currentUserId();
    addRoom(QStringLiteral("Kitchen"));
    pass(800ms);
    // Longer than the 30 s retry delay, so a push that was tried and deferred would show up too.
    pass(60s);
    EXPECT_TRUE(rest().receivedAt(Path::kLocations).isEmpty());
    EXPECT_TRUE(HomeLocationsPrefsDao::I().hasPendingSync(user));
}

TEST_F(LocationsSync, ClosingStopsTheTimerAndTheEditCallback) {
    signIn();
    HomeLocationsSyncService& sync = start();
    pass(0ms);
    addRoom(QStringLiteral("Kitchen"));
    EXPECT_TRUE(sync.timerPending());
    sync.onClose();
    EXPECT_FALSE(sync.timerPending());
    addRoom(QStringLiteral("Hall"));
    pass(60s);
    EXPECT_EQ(requests("PUT"), 0);
}

}  // namespace
