#pragma once

// The packet router and the command handlers over the real store (SQLite in the test's folder),
// FakeModules on 127.0.0.N:80 for the local road, FakeCloud's user socket for cloud pushes, and a
// FakeClock for every specified wait. The hub's part is played as the hub plays it: every received
// text goes to PacketRouter::handle with the link's address and the after-packet callback.

#include "../routing/routing_world.h"
#include "packet_store.h"

#include "daos/config_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "fake_cloud.h"
#include "services/home_module_list_service.h"
#include "services/packet_router.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_data.h"

#include <QUrlQuery>
#include <QWebSocket>

#include <stdexcept>

namespace packet_world {

using namespace routing_world;

inline std::string printed(const std::optional<Json>& value) { return value ? printJson(*value).toStdString() : "null"; }

class PacketWorld : public RoutingWorld {
protected:
    void SetUp() override {
        RoutingWorld::SetUp();
        packet_store::putStore();
        QObject::connect(&stream_, &WsDataStream::received, &stream_, [this](const WSData& data) { published_.append(data); });
    }

    void TearDown() override {
        if (cloudSocket_) {
            QObject::disconnect(cloudSocket_.get(), nullptr, nullptr, nullptr);
            cloudSocket_->abort();
            cloudSocket_.reset();
        }
        waitUntil([this] { return inFlight_ == 0; });
        RoutingWorld::TearDown();
    }

    static QString localSource(int n) { return QStringLiteral("ws://127.0.0.%1/ws").arg(n); }
    QString cloudSource() const { return cloudUrl_.isEmpty() ? QStringLiteral("wss://cloud.invalid/api/v1?redacted=1") : WebsocketAuto::_logUrl(cloudUrl_); }

    // One received text, handled to its end as the hub hands it over.
    void receiveText(const QString& text, bool isLocal, const QString& source) {
        runTask(PacketRouter::handle(text, isLocal, afterPacket(), source, &stream_, deviceListCallback()), 20s);
    }
    void receive(const Json& packet, bool isLocal = false, std::optional<QString> source = std::nullopt) {
        receiveText(QString::fromUtf8(printJson(packet)), isLocal, source.value_or(cloudSource()));
    }
    void receiveLocal(const Json& packet, int n) { receive(packet, true, localSource(n)); }

    // FakeCloud's user socket, read by the test in the hub's place.
    void connectCloud() {
        cloud_ = std::make_unique<FakeCloud>();
        cloud_->start();
        QUrl url = cloud_->baseUrl();
        url.setScheme(QStringLiteral("ws"));
        url.setPath(QStringLiteral("/api/v1"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("type"), QStringLiteral("phone"));
        query.addQueryItem(QStringLiteral("token"), QStringLiteral("t-1"));
        url.setQuery(query);
        cloudUrl_ = url;
        cloudSocket_ = std::make_unique<QWebSocket>();
        QObject::connect(cloudSocket_.get(), &QWebSocket::textMessageReceived, cloudSocket_.get(), [this](const QString& text) {
            ++inFlight_;
            watch(PacketRouter::handle(text, false, afterPacket(), cloudSource(), &stream_, deviceListCallback()));
        });
        cloudSocket_->open(url);
        ASSERT_TRUE(waitUntil([this] { return cloud_->userSocket().openSockets() == 1 && cloudSocket_->isValid(); }));
    }
    // Waits until every pushed packet has been handled.
    bool settlePushes(int handled) {
        return waitUntil([this, handled] { return afterPackets_ >= handled && inFlight_ == 0; });
    }

    std::optional<StateM> state(const QString& mid) { return runTask(StateDao::I().get(mid), 10s); }
    std::optional<Json> doc(const QString& store, const QString& key) { return runTask(IDb::I().doc(store, key), 10s); }
    qsizetype storedCount() {
        qsizetype count = 0;
        for (const char* store : {"states", "configs", "datas"})
            count += runTask(IDb::I().query(QString::fromLatin1(store), Json(), {}), 10s).size();
        return count;
    }

    // The module's view model as the module list builds it from the store now.
    ModuleVM vmOf(const QString& mid) {
        for (const ModuleVM& vm : runTask(HomeModuleListService::calcModuleVms(), 10s))
            if (vm.mid == mid) return vm;
        throw std::runtime_error("no view model");
    }

    // A state stored now, as a cloud push with its own time stamp would store it.
    void storeState(const QString& mid, Json fields) {
        fields["mid"] = mid.toStdString();
        if (!fields.contains("uat")) fields["uat"] = clock_.now().toIsoUtc().toStdString();
        ASSERT_TRUE(runTask(PacketRouter::storeIncomingStateMap(fields, false, mid), 10s).has_value());
    }

    std::unique_ptr<FakeCloud> cloud_;  // started by connectCloud (an unstarted one leaks its front)
    QUrl cloudUrl_;
    std::unique_ptr<QWebSocket> cloudSocket_;
    WsDataStream stream_;
    QList<WSData> published_;
    QList<AccountDeviceListChange> deviceListChanges_;
    int afterPackets_ = 0;
    int inFlight_ = 0;

private:
    PacketRouter::AfterPacket afterPacket() {
        return [this]() -> Task<> {
            ++afterPackets_;
            co_return;
        };
    }
    PacketRouter::DeviceListChanged deviceListCallback() {
        return [this](AccountDeviceListChange change) -> Task<> {
            deviceListChanges_.append(change);
            co_return;
        };
    }
    QCoro::Task<> watch(Task<> task) {
        try {
            co_await std::move(task);
        } catch (...) {
        }
        --inFlight_;
    }
};

}  // namespace packet_world
