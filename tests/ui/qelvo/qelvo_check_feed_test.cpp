// The live installation check against a FakeModule on a verified local link, the real store and a
// FakeClock: the stream of a wired sensor with its stall and fallback to polling, the LoRa live watch
// params, a close during a poll, the tank's F and E saved to the module, and the report's hand-off.

#include "../../integration/local_links/local_links_world.h"
#include "../../integration/packets/packet_store.h"
#include "kept_notices.h"
#include "page_host.h"
#include "qelvo_frame_builder.h"

#include "api/cloud_http_interceptor.h"
#include "daos/data_dao.h"
#include "fake_cloud.h"
#include "platform/preference_container.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/qelvo_report.h"
#include "services/rpc_remote_service.h"
#include "services/user_model.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/packet_router.h"
#include "utils/app_notice.h"
#include "platform/navigator.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/stored_sensor_doc.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "wids/guide_walkthrough.h"
#include "views/qelvo/qelvo_install_v.h"
#include "views/qelvo/qelvo_signal_quality.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_ticket_v.h"
#include "my_app.h"
#include "shown_window.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace detail_qelvo_check_feed_test {

using namespace local_links_world;

constexpr qint64 kSensor = 1;
constexpr qint64 kStatusOk = 1;

// A valid frame at `distance`; with `firstEcho` its flags carry 4 (the first echo chosen).
QByteArray frameAt(float distance, bool firstEcho = false) {
    QelvoFrameBuilder b = QelvoFrameBuilder::withEcho();
    b.distanceM = distance;
    if (!firstEcho) {
        b.selectionFlags = 0;
        b.selected = 0xFFFF;
    }
    return b.build();
}

// Clicks the button of `page` whose object name is `name`.
void clickButton(QWidget* page, const QString& name) {
    auto* button = page->findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

class QelvoCheckFeed : public LocalLinksWorld {
protected:
    void SetUp() override {
        LocalLinksWorld::SetUp();
        packet_store::putStore();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        host_.reset();
        settle(50ms);
        AppNotice::messengerKey().install(nullptr);
        HomeModules::setModules({});
        LocalLinksWorld::TearDown();
    }

    // A module with one level sensor of connection code `p` on firmware `firmware`, its local link
    // verified when `local`; it answers "status.get" with the sensor at `distance`.
    FakeModule& levelModule(const QString& mid, int n, qint64 p, const QString& firmware = QStringLiteral("4.105+600"),
                            bool local = true) {
        FakeModule& fake = module(mid, n);
        const std::string id = mid.toStdString();
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", id}, {"type", 20}, {"_c", 1},
                                                        {"v", firmware.toStdString()}}),
                                          ConfigTransport::local),
                10s);
        const Json sensor = Json::object({{"i", kSensor},
                                          {"p", p},
                                          {"values", Json::array({Json::object({{"t", 4}}), Json::object({{"t", 5}}),
                                                                  Json::object({{"t", 6}}), Json::object({{"t", 7}})})},
                                          {"qelvo", Json::object({{"t", 1}, {"min", 0.3}, {"max", 2.0}, {"vol", 1000}})}});
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", id}, {"_c", 1}, {"items", Json::array({sensor})}})), 10s);
        fake.sensors().items = Json::array({sensor});
        storeState(mid, n);
        fake.rpc().on(QStringLiteral("status.get"), [this, mid, n](const Json&) {
            Json state = stateOf(mid, n);
            // Each reply newer than the last, as a module's clock runs on between two quick reads.
            state["uat"] = (clock_.now() + std::chrono::seconds(++replies_)).toIsoUtc().toStdString();
            return Json::object({{"params", state}});
        });
        if (local) {
            list(mid, n);
            reconcile();
            EXPECT_TRUE(waitVerified(mid));
        }
        HomeModules::setModules(runTask(HomeModuleListService::calcModuleVms(), 10s));
        return fake;
    }
    Json stateOf(const QString& mid, int n) const {
        return Json::object({{"mid", mid.toStdString()},
                             {"ip", address(n).toStdString()},
                             {"uat", clock_.now().toIsoUtc().toStdString()},
                             {"sensors", Json::array({Json::object({{"i", kSensor}, {"s", statusWord_}, {"qr", 1},
                                                                    {"values", Json::array({distance_, 50.0, 500.0, 1200})}})})}});
    }
    void storeState(const QString& mid, int n) {
        ASSERT_TRUE(runTask(PacketRouter::storeIncomingStateMap(stateOf(mid, n), true, mid), 10s).has_value());
    }
    ModuleVM vmOf(const QString& mid) {
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == mid) return vm;
        throw std::runtime_error("no view model");
    }
    QELvoInstallV* open(const QString& mid, std::optional<qint64> tankType = std::nullopt, QELvoInstallV::OnTankSaved saved = {}) {
        if (!host_) host_ = std::make_unique<PageHost>(700, 1000);
        clock_.advance(1s);  // the module's replies are newer than the stored state
        QELvoInstallV* page = host_->hold(new QELvoInstallV(vmOf(mid), kSensor, tankType, std::move(saved)));
        settle(50ms);
        return page;
    }
    // The "status.get" params the module received ("null" for none).
    static QStringList polls(FakeModule& fake) {
        QStringList seen;
        for (Json p : fake.rpc().receivedParams("status.get")) {
            if (p.is_object()) p.erase("_ac");  // the local road's actor context
            seen.append(p.is_object() && p.empty() ? QStringLiteral("null") : QString::fromUtf8(printJson(p)));
        }
        return seen;
    }
    static QString request(const char* method) {
        return QStringLiteral(R"({"method":"%1","params":{"stream":"qelvo","fm":3}})").arg(QLatin1String(method));
    }

    // FakeCloud behind the cloud services, with a signed-in user.
    void useCloud() {
        cloud_ = std::make_unique<FakeCloud>();
        cloud_->start();
        PreferenceContainer* dev = runTask(PreferenceStore::I().open(QStringLiteral("dev")), 2s);
        runTask(dev->write(QStringLiteral("state.server_url"), Json(cloud_->baseUrl().toString())), 2s);
        UserModel user;
        user.uid = QStringLiteral("u-1");
        user.token = QStringLiteral("tok-qelvo");
        runTask(SecureStorage::write(QStringLiteral("user"), user.toJson()), 20s);
        Registry::put(std::make_unique<Auth>());
        runTask(Auth::I().init(), 20s);
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
    }
    // The report handed to the support request, after 30 s of readings and the ticks.
    Json reportFrom(QELvoInstallV* page, const std::function<void()>& everySecond = {}) {
        page->_openReportPrep();
        for (int second = 0; second < 30; ++second) {
            if (everySecond) everySecond();
            runFor(1s);
        }
        for (int i = 0; i < page->confirmations().size(); ++i) page->setConfirmed(i, true);
        EXPECT_TRUE(page->canContinueReport());
        runTask(page->_report(), 20s);
        EXPECT_EQ(host_->opened.size(), 1);
        if (host_->opened.isEmpty()) return Json();
        const PageHost::Opened& opened = host_->opened.last();
        EXPECT_EQ(opened.name, QStringLiteral("NewSupportTicketV"));
        const NewSupportTicketArgs given = NewSupportTicketArgs::fromRoute(opened.args);
        EXPECT_EQ(given.initialCategoryKey, QStringLiteral("device"));
        EXPECT_EQ(given.initialMid, page->feed()->module().mid);
        EXPECT_EQ(given.initialSubject, QStringLiteral("Level meter installation problem"));
        EXPECT_TRUE(given.configuration && !given.configuration->categories.isEmpty() &&
                    given.configuration->categories[0].key == QStringLiteral("app"));
        return given.levelInstallReport.value_or(Json());
    }

    std::unique_ptr<FakeCloud> cloud_;
    double distance_ = 1.5;
    qint64 statusWord_ = kStatusOk;
    int replies_ = 0;
    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
};

TEST_F(QelvoCheckFeed, AWiredSensorStreamsItsFramesIntoTheWindowAndAFlag4FrameEmptiesIt) {
    FakeModule& fake = levelModule(QStringLiteral("W1"), 41, 30);
    QELvoInstallV* page = open(QStringLiteral("W1"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    EXPECT_EQ(fake.stream().requests, QList<QString>({request("stream.subscribe")}));
    EXPECT_TRUE(page->feed()->streaming());

    // A flag-4 frame empties the window (the polled reading of the start with it).
    ASSERT_TRUE(fake.stream().send(frameAt(1.3f, true)));
    ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() == 1; }));
    EXPECT_TRUE(page->feed()->samples().isEmpty());

    const struct {
        float distance;
        const char* shown;
        const char* stability;
    } rows[] = {{1.20f, "1.20 m", "—"}, {1.25f, "1.25 m", "—"}, {1.22f, "1.22 m", "±2.5 cm"}};
    for (const auto& row : rows) {
        clock_.advance(200ms);
        const qsizetype before = page->feed()->frames().size();
        ASSERT_TRUE(fake.stream().send(frameAt(row.distance)));
        ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() == before + 1; }));
        EXPECT_EQ(page->distanceText(), QString::fromUtf8(row.shown));
        EXPECT_EQ(page->stabilityText(), QString::fromUtf8(row.stability));
    }
    ASSERT_TRUE(fake.stream().send(frameAt(1.3f, true)));
    ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() == 5; }));
    EXPECT_TRUE(page->feed()->samples().isEmpty());
    EXPECT_EQ(page->stabilityText(), QStringLiteral("—"));
    EXPECT_TRUE(fake.rpc().receivedParams("status.get").isEmpty()) << "a streaming check polls nothing";
}

TEST_F(QelvoCheckFeed, AStalledStreamIsAskedOnceMoreThenGivenUpForPollingEverySecond) {
    FakeModule& fake = levelModule(QStringLiteral("W2"), 42, 30);
    fake.stream().setSilent(true);
    QELvoInstallV* page = open(QStringLiteral("W2"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().requests.size() == 1; }));

    runFor(2500ms);
    EXPECT_EQ(fake.stream().requests.size(), 1);
    runFor(1000ms);
    ASSERT_TRUE(waitUntil([&] { return fake.stream().requests.size() == 2; }));
    EXPECT_EQ(fake.stream().requests.last(), request("stream.subscribe"));

    runFor(3000ms);
    ASSERT_TRUE(waitUntil([&] { return fake.stream().requests.size() == 3; }));
    EXPECT_EQ(fake.stream().requests.last(), request("stream.unsubscribe"));
    EXPECT_FALSE(page->feed()->streaming());
    EXPECT_TRUE(page->feed()->fallback());
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return page->feed()->pollPending(); }));
    runFor(1000ms);
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == 2; }));
    EXPECT_EQ(polls(fake), QStringList({QStringLiteral("null"), QStringLiteral("null")}));
    EXPECT_EQ(logged(QStringLiteral("QELVO stream stalled")).size(), 1);

    // Back from the background the stream is tried again.
    page->feed()->setForeground(false);
    EXPECT_FALSE(page->feed()->pollPending());
    page->feed()->setForeground(true);
    EXPECT_FALSE(page->feed()->fallback());
    ASSERT_TRUE(waitUntil([&] { return fake.stream().requests.size() == 4; }));
    EXPECT_EQ(fake.stream().requests.last(), request("stream.subscribe"));
}

TEST_F(QelvoCheckFeed, TheFirstSocketLossPausesTheStreamUntilTheLinkReturnsTheSecondGivesItUpUntilTheWindowReturns) {
    FakeModule& fake = levelModule(QStringLiteral("W3"), 51, 30);
    QELvoInstallV* page = open(QStringLiteral("W3"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    auto relink = [&] {
        for (int i = 0; i < 40 && !verified(QStringLiteral("W3")); ++i) runFor(500ms, 250ms);
        return verified(QStringLiteral("W3"));
    };

    fake.stream().dropSockets();
    ASSERT_TRUE(waitUntil([&] { return !page->feed()->streaming(); }));
    EXPECT_EQ(page->feed()->socketDrops(), 1);
    EXPECT_FALSE(page->feed()->fallback());
    ASSERT_TRUE(relink());
    ASSERT_TRUE(waitUntil([&] { return page->feed()->streaming() && fake.stream().streaming(); }));
    EXPECT_EQ(fake.stream().requests.count(request("stream.subscribe")), 2);

    fake.stream().dropSockets();
    ASSERT_TRUE(waitUntil([&] { return !page->feed()->streaming(); }));
    EXPECT_TRUE(page->feed()->fallback());
    EXPECT_EQ(logged(QStringLiteral("QELVO stream socket closed again; polling instead")).size(), 1);
    ASSERT_TRUE(relink());
    // The clock stands still until the poll the link's return sent has its answer and the next one
    // is timed: a reply slower than the moved clock would otherwise be given up as timed out.
    ASSERT_TRUE(waitUntil([&] { return page->feed()->pollPending(); }));
    const qsizetype before = polls(fake).size();
    runFor(2s);
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() > before; }));
    EXPECT_FALSE(page->feed()->streaming()) << "the stream stays given up";

    // The window minimised and restored: the stream is tried again.
    page->feed()->setForeground(false);
    page->feed()->setForeground(true);
    ASSERT_TRUE(waitUntil([&] { return page->feed()->streaming() && fake.stream().streaming(); }));
    EXPECT_EQ(page->feed()->socketDrops(), 0);
}

TEST_F(QelvoCheckFeed, ALoraSensorStartsKeepsAndEndsItsLiveWatchAndKeepLiveReadingsRenewsIt) {
    FakeModule& fake = levelModule(QStringLiteral("L1"), 43, 60, QStringLiteral("4.105+444"));
    QELvoInstallV* page = open(QStringLiteral("L1"));
    // Each poll is timed from the end of the one before: the clock moves a second once the feed has
    // the reply and has armed the next, so a slow loopback never shifts which poll it fires.
    const auto nextPoll = [&] {
        if (!waitUntil([&] { return page->feed()->pollPending(); })) return false;
        const qsizetype sent = polls(fake).size();
        clock_.advance(1s);
        return waitUntil([&] { return polls(fake).size() == sent + 1; });
    };
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == 1; }));
    EXPECT_FALSE(page->feed()->streaming());
    ASSERT_TRUE(nextPoll());
    EXPECT_EQ(polls(fake), QStringList({QStringLiteral(R"({"wt":1,"ws":1})"), QStringLiteral(R"({"wt":1})")}));
    EXPECT_EQ(page->loraNote(), QELvoInstallV::LoraNote::none);

    // Ten minutes after the first reply started the watch, the polls carry nothing and the page offers
    // to keep the readings live. The time of day jumps there: ten minutes of the link's keep-alives
    // and polls at once would time out on the fake clock, as no loopback keeps pace with them.
    ASSERT_TRUE(waitUntil([&] { return page->feed()->pollPending(); }));
    clock_.setNow(clock_.now() + 597s);
    ASSERT_TRUE(nextPoll());  // 599 s after the start
    EXPECT_EQ(polls(fake).last(), QStringLiteral(R"({"wt":1})"));
    EXPECT_EQ(page->loraNote(), QELvoInstallV::LoraNote::none);
    ASSERT_TRUE(nextPoll());  // 600 s
    EXPECT_EQ(polls(fake).last(), QStringLiteral("null"));
    EXPECT_EQ(page->loraNote(), QELvoInstallV::LoraNote::watchEnded);

    // "Keep live readings": the next poll starts it again, at once when none is on its way.
    ASSERT_TRUE(waitUntil([&] { return page->feed()->pollPending(); }));
    const qsizetype sent = polls(fake).size();
    page->feed()->renewWatch();
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == sent + 1; }));
    EXPECT_EQ(polls(fake).last(), QStringLiteral(R"({"wt":1,"ws":1})"));
    ASSERT_TRUE(waitUntil([&] { return page->loraNote() == QELvoInstallV::LoraNote::none; }));
}

TEST_F(QelvoCheckFeed, ALoraSensorOnAnOlderBaseSendsNoWatchParamsAndShowsTheFirmwareNote) {
    FakeModule& fake = levelModule(QStringLiteral("L2"), 44, 60, QStringLiteral("4.105+443"));
    QELvoInstallV* page = open(QStringLiteral("L2"));
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == 1; }));
    EXPECT_EQ(polls(fake), QStringList({QStringLiteral("null")}));
    EXPECT_EQ(page->loraNote(), QELvoInstallV::LoraNote::oldFirmware);
}

// The reading card's quality row is the signal-quality component: the percent over its bar while the
// module is live; "—" and no bar when it is not, whatever the last stored reading said.
TEST_F(QelvoCheckFeed, TheQualityRowShowsItsPercentAndBarOnlyWhileTheModuleIsLive) {
    statusWord_ = kStatusOk | (5 << 4) | (3 << 7);  // step 5 of the six-step scale, heard remotely
    const struct {
        const char* mid;
        int n;
        bool local;
        QString text;
        bool bar;
    } cases[] = {{"Q1", 53, true, QStringLiteral("80%"), true}, {"Q2", 54, false, QStringLiteral("—"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mid);
        levelModule(QString::fromLatin1(c.mid), c.n, 30, QStringLiteral("4.105+600"), c.local);
        QELvoInstallV* page = open(QString::fromLatin1(c.mid));
        const auto row = [page] { return page->findChild<QelvoSignalQuality*>(QStringLiteral("wlCheckQuality")); };
        ASSERT_TRUE(row());
        ASSERT_TRUE(waitUntil([&] { return row()->valueLabel()->text() == c.text; })) << row()->valueLabel()->text().toStdString();
        EXPECT_EQ(row()->bar()->isVisibleTo(page), c.bar);
        EXPECT_EQ(page->feed()->live(), c.local);
    }
}

TEST_F(QelvoCheckFeed, ClosingTheCheckDuringAPollArmsNothing) {
    FakeModule& fake = levelModule(QStringLiteral("M1"), 45, 31);
    QPointer<QELvoInstallV> page = open(QStringLiteral("M1"));
    QPointer<QelvoInstallFeed> feed = page->feed();
    ASSERT_TRUE(waitUntil([&] { return polls(fake).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return feed->pollPending(); }));
    clock_.advance(1s);
    ASSERT_TRUE(feed->polling());  // the request is on its way
    delete page.data();
    settle(200ms);
    runFor(5s);
    EXPECT_EQ(polls(fake).size(), 2) << "the poll in flight ends; no other is sent";
}

TEST_F(QelvoCheckFeed, SavingFOrESendsTheTankAndCallsBackWithFullThenEmptyARefusalKeepsTheConfig) {
    FakeModule& fake = levelModule(QStringLiteral("T1"), 46, 31);
    QList<QPair<double, double>> saved;
    QELvoInstallV* page = open(QStringLiteral("T1"), std::nullopt, [&](double full, double empty) { saved.append({full, empty}); });
    ASSERT_TRUE(waitUntil([&] { return page->feed()->config().has_value() && page->limitsEditable(); }));

    Json expected = runTask(StoredSensorDoc::storedItem(QStringLiteral("T1"), kSensor), 10s);
    expected["qelvo"]["min"] = 0.25;
    expected["qelvo"]["max"] = 2.0;
    runTask(page->_saveTank(2.0, 0.25), 10s);
    ASSERT_EQ(fake.sensors().upserts.size(), 1);
    // The sensor as held with only the distances changed (the whole volume stays whole), sent and stored.
    EXPECT_TRUE(sameJson(fake.sensors().upserts[0], expected, NumberMatch::byValueAndKind)) << printJson(fake.sensors().upserts[0]).toStdString();
    const Json stored = runTask(StoredSensorDoc::storedItem(QStringLiteral("T1"), kSensor), 10s);
    EXPECT_TRUE(sameJson(stored, expected, NumberMatch::byValueAndKind)) << printJson(stored).toStdString();
    EXPECT_EQ(saved, (QList<QPair<double, double>>{{0.25, 2.0}}));
    EXPECT_EQ(page->feed()->config()->qelvo->min, 0.25);
    EXPECT_TRUE(notices_.texts().contains(QStringLiteral("Saved")));

    fake.sensors().refuseChanges = true;
    runTask(page->_saveTank(1.8, 0.4), 10s);
    EXPECT_EQ(fake.sensors().upserts.size(), 2);
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(page->feed()->config()->qelvo->min, 0.25) << "a refused save keeps the config";
    EXPECT_TRUE(page->limitsEditable()) << "F and E can be edited again";
}

TEST_F(QelvoCheckFeed, TheReportWaitsForThirtySecondsAndBothTicksThenOpensTheSupportRequest) {
    levelModule(QStringLiteral("R1"), 47, 31);
    QELvoInstallV* page = open(QStringLiteral("R1"));
    page->_openReportPrep();
    ASSERT_TRUE(page->reportPrepOpen());
    EXPECT_EQ(page->confirmations().size(), 2);
    page->setConfirmed(0, true);
    page->setConfirmed(1, true);
    EXPECT_FALSE(page->canContinueReport());
    EXPECT_EQ(page->readiness().at(1).first, QStringLiteral("Collecting readings: 30 s left. Keep this page open."));
    runFor(29s, 1s);
    EXPECT_FALSE(page->canContinueReport());
    runFor(1s);
    EXPECT_TRUE(page->canContinueReport());
    EXPECT_EQ(page->readiness().at(1).first, QStringLiteral("30 seconds of readings collected."));
}

// The countdown ticks every second while the user works through the card: the tick boxes stay the
// same widgets, the focused one keeps the focus (Space ticks it), and a click pressed before a tick
// and released after it lands.
TEST_F(QelvoCheckFeed, TheCountdownTicksInPlaceKeepingTheFocusedTickBoxAndAClickAcrossASecond) {
    FakeModule& fake = levelModule(QStringLiteral("R2"), 49, 30);
    QELvoInstallV* page = open(QStringLiteral("R2"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    host_->activateWindow();
    // A second of the sensor's frames: the page draws each.
    const auto second = [&] {
        runFor(1s);
        const qsizetype before = page->feed()->frames().size();
        ASSERT_TRUE(fake.stream().send(frameAt(1.2f)));
        ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() > before; }));
        settle(20ms);
    };
    // The readings settle first (what the checks find may change the page's parts meanwhile).
    second();
    second();
    page->_openReportPrep();
    settle(50ms);
    const QPointer<QCheckBox> mounted = page->findChild<QCheckBox*>(QStringLiteral("wlReportConfirm0"));
    const QPointer<QCheckBox> compared = page->findChild<QCheckBox*>(QStringLiteral("wlReportConfirm1"));
    const QPointer<QLabel> countdown = page->findChild<QLabel*>(QStringLiteral("wlReady1"));
    ASSERT_TRUE(mounted && compared && countdown);
    mounted->setFocus();
    second();
    second();
    ASSERT_TRUE(mounted && compared && countdown) << "the card was built again";
    EXPECT_EQ(countdown->text(), page->readiness().at(1).first);
    EXPECT_TRUE(countdown->parentWidget()->findChild<QLabel*>(QStringLiteral("wlSymbol-hourglass")));
    EXPECT_TRUE(page->readiness().at(1).first.contains(QStringLiteral(" s left")));
    EXPECT_TRUE(mounted->hasFocus());
    QTest::keyClick(mounted, Qt::Key_Space);
    settle(20ms);
    ASSERT_TRUE(mounted);
    EXPECT_TRUE(mounted->isChecked());
    EXPECT_TRUE(mounted->hasFocus());
    QTest::mousePress(compared, Qt::LeftButton, {}, QPoint(8, compared->height() / 2));
    second();
    ASSERT_TRUE(compared);
    QTest::mouseRelease(compared, Qt::LeftButton, {}, QPoint(8, compared->height() / 2));
    settle(20ms);
    EXPECT_TRUE(compared->isChecked());
    for (int i = 0; i < 30 && !page->readiness().at(1).second; ++i) second();
    ASSERT_TRUE(countdown && mounted);
    EXPECT_EQ(countdown->text(), QStringLiteral("30 seconds of readings collected."));
    // The item's symbol turned in place with it.
    EXPECT_TRUE(countdown->parentWidget()->findChild<QLabel*>(QStringLiteral("wlSymbol-check")));
    auto* go = page->findChild<QAbstractButton*>(QStringLiteral("wlReportContinue"));
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->isEnabled());
}

// "Unsteady" comes and goes while the user tilts the sensor during the countdown: its line appears and
// goes in the warnings card, and nothing else is built again: the focused tick box keeps the focus,
// and a click held across the change lands.
TEST_F(QelvoCheckFeed, AFindingThatComesAndGoesKeepsTheFocusedTickBoxAndAClickInProgress) {
    FakeModule& fake = levelModule(QStringLiteral("R5"), 52, 30);
    QELvoInstallV* page = open(QStringLiteral("R5"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    host_->activateWindow();
    const auto frame = [&](float distance, bool firstEcho) {
        runFor(1s);
        const qsizetype before = page->feed()->frames().size();
        ASSERT_TRUE(fake.stream().send(frameAt(distance, firstEcho)));
        ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() != before || firstEcho; }));
        settle(20ms);
    };
    const auto unsteadyShown = [&] {
        auto* line = page->findChild<QLabel*>(QStringLiteral("wlFinding-unsteady"));
        return line && line->isVisibleTo(page);
    };
    frame(1.2f, true);  // the window starts anew at the first echo: steady readings
    for (int i = 0; i < 3; ++i) frame(1.2f, false);
    page->_openReportPrep();
    settle(50ms);
    ASSERT_FALSE(unsteadyShown());
    QList<QPointer<QWidget>> built;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (!widget->objectName().startsWith(QLatin1String("wlFinding"))) built.append(widget);
    const QPointer<QCheckBox> focused = page->findChild<QCheckBox*>(QStringLiteral("wlReportConfirm0"));
    const QPointer<QCheckBox> clicked = page->findChild<QCheckBox*>(QStringLiteral("wlReportConfirm1"));
    ASSERT_TRUE(focused && clicked);
    focused->setFocus(Qt::TabFocusReason);

    frame(1.5f, false);  // tilted: the readings spread
    EXPECT_TRUE(unsteadyShown());
    frame(1.2f, true);  // the first echo again: the window starts anew
    for (int i = 0; i < 3; ++i) frame(1.2f, false);
    EXPECT_FALSE(unsteadyShown());
    ASSERT_TRUE(focused);
    EXPECT_TRUE(focused->hasFocus()) << "the focused tick box keeps the focus";

    // A click on the other tick box held down while the finding comes back.
    QTest::mousePress(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
    frame(1.6f, false);
    EXPECT_TRUE(unsteadyShown());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& widget : built) EXPECT_TRUE(widget) << "only a finding's line comes and goes";
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(clicked->hasFocus());
    QTest::mouseRelease(clicked, Qt::LeftButton, {}, QPoint(8, clicked->height() / 2));
    settle(20ms);
    EXPECT_TRUE(clicked->isChecked()) << "the click in progress landed";
}

TEST_F(QelvoCheckFeed, TheReportCarriesTheArchiveOfTheFramesSentOrNoneWhilePolling) {
    useCloud();
    {
        levelModule(QStringLiteral("P1"), 48, 31);
        QELvoInstallV* page = open(QStringLiteral("P1"));
        const Json report = reportFrom(page);
        EXPECT_EQ(report["frameCount"], 0);
        EXPECT_TRUE(report["waveformsQelsGzipB64"].is_null());
        EXPECT_EQ(report["source"], "modbus");
        host_.reset();
    }
    FakeModule& fake = levelModule(QStringLiteral("S1"), 49, 30);
    QELvoInstallV* page = open(QStringLiteral("S1"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    // A frame every second for the 30 s the report waits.
    int sent = 0;
    const Json report = reportFrom(page, [&] {
        ASSERT_TRUE(fake.stream().send(frameAt(1.2f + 0.01f * float(sent))));
        ++sent;
        ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() == std::min(sent, 31); }));
    });
    EXPECT_TRUE(page->feed()->streaming());
    // The frames of the last 30 s, oldest first: what the archive holds.
    QList<QelvoFrame> kept;
    for (const auto& entry : page->feed()->frames()) kept.append(entry.second);
    ASSERT_EQ(kept.size(), 30);
    EXPECT_EQ(report["frameCount"], 30);
    EXPECT_EQ(report["source"], "wired");
    EXPECT_EQ(report["waveformsQelsGzipB64"], Json(qelvoReportWaveforms(kept)->toStdString()));
    EXPECT_EQ(qelvoSessionBinary(kept).size(), 16 + 30 * (4 + frameAt(1.0f).size()));
}

// Through the app's own navigator: the check reached from the tank settings' guide on the shell, its
// "Report an installation problem" and "Continue to report" pressed, which opens the real form
// by name, and the request the user sends carries the device, the category "device", the subject and
// the report with the archive of the last 30 s of frames, as the cloud receives them.
TEST_F(QelvoCheckFeed, TheInstallationReportReachesTheCloudWholeThroughTheRealNavigator) {
    useCloud();
    cloud_->support().open();  // the desk's categories: "general" and "device"
    FakeModule& fake = levelModule(QStringLiteral("E1"), 52, 30);
    auto* shell = new MyApp;
    const std::unique_ptr<QWidget> window = shownWindow(shell, 1000, 900);
    QCoreApplication::processEvents();
    while (shell->pageCount() > 1) shell->pop();  // the first-start language page
    clock_.advance(1s);  // the module's replies are newer than the stored state
    // The tank settings, as the sensor card's Settings opens them (pressed in the demo's screen walk);
    // their installation guide, pressed and skipped, gives its place to the check.
    QELvoSettingsV::registerScreen();  // as start-up registers it
    Navigator::pushNamed(QELvoSettingsV::kName, SensorArgs{vmOf(QStringLiteral("E1")), kSensor}.toRoute());
    QELvoSettingsV* settings = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (settings = qobject_cast<QELvoSettingsV*>(shell->currentPage())) && settings->isLoaded(); }));
    clickButton(settings, QStringLiteral("qelvoGuide"));
    QELvoInstallGuideV* guide = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (guide = qobject_cast<QELvoInstallGuideV*>(shell->currentPage())) != nullptr; }));
    QTest::mouseClick(guide->walkthrough()->skipButton(), Qt::LeftButton);
    QELvoInstallV* page = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (page = qobject_cast<QELvoInstallV*>(shell->currentPage())) != nullptr; }));
    EXPECT_EQ(page->feed()->sensorId(), kSensor);
    EXPECT_EQ(page->feed()->module().mid, QStringLiteral("E1"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));

    clickButton(page, QStringLiteral("wlCheckReport"));
    for (int sent = 1; sent <= 35; ++sent) {
        ASSERT_TRUE(fake.stream().send(frameAt(1.2f + 0.01f * float(sent))));
        ASSERT_TRUE(waitUntil([&] { return page->feed()->frames().size() == std::min(sent, 31); }));
        runFor(1s);
    }
    for (int i = 0; i < page->confirmations().size(); ++i) page->setConfirmed(i, true);
    ASSERT_TRUE(page->canContinueReport());
    QList<QelvoFrame> lastThirty;
    for (const auto& [at, frame] : page->feed()->frames())
        if (clock_.now() - at <= 30s) lastThirty.append(frame);
    ASSERT_EQ(lastThirty.size(), 30);
    settle(50ms);
    clickButton(page, QStringLiteral("wlReportContinue"));

    NewSupportTicketV* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = qobject_cast<NewSupportTicketV*>(shell->currentPage())) != nullptr; }));
    EXPECT_EQ(form->selectedCategory(), QStringLiteral("device"));
    EXPECT_EQ(form->selectedModule(), QStringLiteral("E1"));
    EXPECT_EQ(form->subjectField()->text(), QStringLiteral("Level meter installation problem"));
    form->descriptionField()->setPlainText(QStringLiteral("The level jumps after mounting."));
    form->consentTile()->checkBox()->setChecked(true);
    EXPECT_TRUE(page->reporting()) << "reporting while the support request's form is open";
    QTest::mouseClick(form->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return cloud_->support().uploads(FakeCloudSupport::kReports).size() == 1; }, 20s));

    const Json sent = parseJson(cloud_->support().uploads(FakeCloudSupport::kReports)[0]);
    EXPECT_EQ(sent["moduleId"], "E1");
    EXPECT_EQ(sent["categoryKey"], "device");
    EXPECT_EQ(sent["priority"], "high");
    EXPECT_EQ(sent["subject"], "Level meter installation problem");
    const Json& report = sent["clientSnapshot"]["levelInstallCheck"];
    ASSERT_TRUE(report.is_object()) << printJson(sent["clientSnapshot"]).toStdString();
    EXPECT_EQ(report["mid"], "E1");
    EXPECT_EQ(report["sensorId"], kSensor);
    EXPECT_EQ(report["source"], "wired");
    EXPECT_EQ(report["frameCount"], 30);
    EXPECT_EQ(report["waveformsQelsGzipB64"], Json(qelvoReportWaveforms(lastThirty)->toStdString()));
    // The conversation of the new request takes the form's place.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<SupportTicketV*>(shell->currentPage()) != nullptr; }));
    settle(50ms);
    EXPECT_TRUE(page->reporting()) << "and while the conversation that took the form's place is";
    EXPECT_FALSE(page->canContinueReport());
    shell->pop();
    ASSERT_EQ(shell->currentPage(), page);
    ASSERT_TRUE(waitUntil([&] { return !page->reporting(); }));
    EXPECT_TRUE(page->canContinueReport());
}

TEST_F(QelvoCheckFeed, TheCheckKeepsOnlyTheFramesAReportCarries) {
    FakeModule& fake = levelModule(QStringLiteral("F1"), 50, 30);
    QELvoInstallV* page = open(QStringLiteral("F1"));
    ASSERT_TRUE(waitUntil([&] { return fake.stream().streaming(); }));
    for (int i = 0; i < 200; ++i) fake.stream().push(frameAt(1.0f + 0.001f * float(i)));
    ASSERT_TRUE(waitUntil([&] { return page->feed()->distance() && std::abs(*page->feed()->distance() - 1.199) < 1e-4; }));
    EXPECT_EQ(page->feed()->frames().size(), QelvoInstallFeed::kMaxFrames);
    EXPECT_NEAR(page->feed()->frames().first().second.distanceM, 1.05, 1e-4);
}

}  // namespace detail_qelvo_check_feed_test
