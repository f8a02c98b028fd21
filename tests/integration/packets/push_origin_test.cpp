// Whose push it is: every kind of push a screen or the store acts on (an IR code that ends learning,
// an RF code that becomes the last code, an RF code that lights a security entry, a state) counts for
// module A only when it came on A's verified local link or, naming A, on the cloud. A push on module
// B's verified local link belongs to B, also when it names A.

#include "packet_world.h"

#include "page_host.h"
#include "started.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"
#include "views/ir/ir_name_dialog.h"
#include "views/ir/ir_remotes_v.h"
#include "views/security_system/rf_sensors_v.h"
#include "views/security_system/rf_signals_v.h"

namespace detail_push_origin_test {

using namespace packet_world;

constexpr int kA = 84;
constexpr int kB = 85;

class PushOrigin : public PacketWorld {
protected:
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
    }

    // A current module with IR receive and transmit, on its verified local link at 127.0.0.<n>.
    void addModule(const QString& mid, int n) {
        module(mid, n, true);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.105+600"}, {"cf", 1024 | 2048 | 4096}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        storeState(mid, Json::object({{"ip", address(n).toStdString()}, {"s", 0}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
    }

    // One packet handed to the router as the hub hands a received text over, published on the hub's
    // stream that the screens listen to.
    void arrive(const Json& packet, std::optional<int> link) {
        const QString source = link ? localSource(*link) : cloudSource();
        runTask(PacketRouter::handle(QString::fromUtf8(printJson(packet)), link.has_value(), {}, source, WsHub::I().wsStream(), {}), 20s);
        waitUntil([] { return false; }, 30ms);
    }

    static Json named(Json params, const char* mid) {
        if (mid) params["mid"] = mid;
        return params;
    }
};

TEST_F(PushOrigin, APushBelongsToTheLinkItCameOnForEveryKind) {
    addModule(QStringLiteral("A1"), kA);
    addModule(QStringLiteral("B1"), kB);
    const ModuleVM a = vmOf(QStringLiteral("A1"));
    ASSERT_EQ(WsHub::I().verifiedLocalIpFor(QStringLiteral("B1")), address(kB));

    PageHost host(900, 800);
    auto* ir = host.hold(new IRRemotesV(a));
    auto* signals_ = host.hold(new RFSignalsV(a));
    auto* sensors = host.hold(new RFSensorsV(a));
    ASSERT_TRUE(waitUntil([&] { return !ir->isBusy(); }));

    // A learns; an IR code on B's link naming A does not end it, the same code on A's link does.
    Started<void> learning(ir->onLearn());
    IrNameDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = host.dialog<IrNameDialog>()) != nullptr; }));
    dialog->confirm();
    ASSERT_TRUE(waitUntil([&] { return learning.done(); }));
    ASSERT_TRUE(ir->isLearning());
    arrive(Json::object({{"method", "NotifyIRCode"}, {"params", named(Json::object({{"p", "NEC"}, {"h", 7}}), "A1")}}), kB);
    EXPECT_TRUE(ir->isLearning());
    arrive(Json::object({{"method", "NotifyIRCode"}, {"params", named(Json::object({{"p", "NEC"}, {"h", 7}}), "A1")}}), kA);
    EXPECT_FALSE(ir->isLearning());

    // Each row: the link (none: the cloud), the module the packet names, and whether it is A's.
    struct Row {
        const char* what;
        std::optional<int> link;
        const char* names;
        bool countsForA;
    };
    const QList<Row> rows = {
        {"A's link, naming A", kA, "A1", true},
        {"A's link, naming none", kA, nullptr, true},
        {"A's link, naming B", kA, "B1", false},
        {"B's link, naming A", kB, "A1", false},
        {"B's link, naming none", kB, nullptr, false},
        {"the cloud, naming A", std::nullopt, "A1", true},
        {"the cloud, naming none", std::nullopt, nullptr, false},
        {"an unverified link, naming A", 86, "A1", false},
    };
    qint64 value = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ++value;
        clock_.advance(1s);
        // IR: the last code heard.
        arrive(Json::object({{"method", "NotifyIRCode"}, {"params", named(Json::object({{"p", "NEC"}, {"h", value}}), row.names)}}), row.link);
        EXPECT_EQ(ir->lastCode() && ir->lastCode()->hash == value, row.countsForA);
        // RF: the last code of "RF Signals" (which "Save last" would store in A's library) and the
        // security entries' lit codes.
        arrive(Json::object({{"method", "NotifyRFCode"}, {"params", named(Json::object({{"c", value}}), row.names)}}), row.link);
        EXPECT_EQ(signals_->lastCode() == value, row.countsForA);
        EXPECT_EQ(sensors->recentCodes().contains(QString::number(value)), row.countsForA);
        // State: the status word stored for A (a state always names its module).
        if (row.names) {
            arrive(Json::object({{"method", "NotifyStatus"},
                                 {"params", Json::object({{"mid", row.names}, {"s", value}, {"uat", clock_.now().toIsoUtc().toStdString()}})}}),
                   row.link);
            const std::optional<StateM> stored = state(QStringLiteral("A1"));
            EXPECT_EQ(stored && stored->s == value, row.countsForA);
        }
    }
}

}  // namespace detail_push_origin_test
