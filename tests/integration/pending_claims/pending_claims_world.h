#pragma once

// The pending-claim queue over FakeCloud on loopback, with the real keyring of the test's session and
// a FakeClock. Each service gets an HTTP client of its own, so its first request opens a new
// connection to the cloud (a stalled cloud then holds it).

#include "account_services_world.h"
#include "globals.h"
#include "platform/event_stream.h"
#include "services/pending_enrollment_service.h"
#include "utils/refresh_notifier.h"

#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

namespace pending_claims_world {

using namespace account_services_world;

inline const QString kCode = QStringLiteral("K7Q2M9X4ZA");

inline Json statusReply(const char* status) { return Json::object({{"params", Json::object({{"status", status}})}}); }

class ClaimsWorld : public AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        cloud_.rpc().on(QStringLiteral("module.enrollment_status"), [this](const Json& params) {
            return replies_.value(QString::fromStdString(params.value("mid", std::string())), defaultReply_);
        });
        cloud_.rpc().on(QStringLiteral("module.claim"), [this](const Json& params) {
            const QString mid = QString::fromStdString(params.value("mid", std::string()));
            return claimReplies_.value(mid, Json::object({{"params", Json::object({{"mid", mid}})}}));
        });
        refreshes_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshCount_; });
    }

    void TearDown() override {
        stop();
        cloud_.userSocket().setStalled(false);
        AccountServicesWorld::TearDown();
    }

    // A service as start-up builds it: the user restored, the reconnect stream, the allowed check.
    PendingEnrollmentService& start() {
        client_ = std::make_unique<CloudHttpClient>();
        client_->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        rpc_ = std::make_unique<RPC_Remote_Service>(*client_);
        auto reconnects = std::make_unique<EventStream>();
        reconnects_ = reconnects.get();
        owned_ = std::make_unique<PendingEnrollmentService>(Auth::I(), std::move(reconnects),
                                                            [this] { return remoteAllowed_; }, *rpc_, server_url());
        service_ = owned_.get();
        detach(service_->init(), "test: PendingEnrollmentService::init");
        idle();
        return *service_;
    }

    // Closes the service and lets its last operations end, as a registry removal would.
    void stop() {
        if (!service_) return;
        service_->onClose();
        idle();
        owned_.reset();
        service_ = nullptr;
        rpc_.reset();
        client_.reset();
    }

    // Hands the service to the registry, where the app's lifecycle and sign-out find it. The registry
    // destroys it at the end of the test, after stop() closed it.
    void registerService() { Registry::put(std::move(owned_)); }

    void idle() { ASSERT_TRUE(settle([this] { return !service_->busy(); })); }

    Task<> enqueue(const QString& mid, const QString& name = QStringLiteral("Pump"), const QString& code = kCode) {
        return service_->enqueue(code, mid, name, Auth::I().currentUser());
    }
    void background() { service_->didChangeAppLifecycleState(AppLifecycleState::paused); }
    void foreground() { service_->didChangeAppLifecycleState(AppLifecycleState::resumed); }

    // "MID:state" for every published entry.
    QStringList states() const {
        QStringList shown;
        for (const EnrollmentSetup& setup : service_->setups())
            shown.append(setup.mid + QLatin1Char(':') + toString(setup.state).section(QLatin1Char('.'), 1));
        return shown;
    }

    // The stored queue, or null when there is none.
    Json stored() {
        const std::optional<QString> text = runTask(SecureStorage::read(PendingEnrollmentService::kStorageKey), 20s);
        return text ? parseJson(text->toUtf8()) : Json();
    }
    void store(const Json& record) {
        runTask(SecureStorage::write(PendingEnrollmentService::kStorageKey, QString::fromUtf8(printJson(record))), 20s);
    }
    QStringList storedMids() {
        QStringList mids;
        const Json record = stored();
        if (record.is_object())
            for (const Json& entry : record["entries"]) mids.append(QString::fromStdString(entry["mid"].get<std::string>()));
        return mids;
    }

    qsizetype statusCalls() { return rpcCalls(QStringLiteral("module.enrollment_status")).size(); }
    qsizetype heldConnections() { return static_cast<StallableFront&>(cloud_.front()).heldConnections(); }
    bool stalled() { return static_cast<StallableFront&>(cloud_.front()).stalled(); }

    // Moves the fake time on and waits until the passes it started have ended.
    void advance(std::chrono::milliseconds by) {
        clock_.advance(by);
        idle();
    }

    // Waits until the cloud was asked for `count` statuses in all and the pass has ended.
    bool statusCallsReach(qsizetype count) {
        return settle([&] { return !service_->busy() && statusCalls() == count; });
    }

    // The next status request comes exactly `wait` from now, not a second earlier.
    void expectNextCallAfter(std::chrono::seconds wait) {
        const qsizetype calls = statusCalls();
        advance(wait - 1s);
        EXPECT_EQ(statusCalls(), calls) << "asked before " << wait.count() << " s";
        advance(1s);
        EXPECT_TRUE(statusCallsReach(calls + 1)) << "not asked after " << wait.count() << " s";
    }

    QHash<QString, Json> replies_;       // "module.enrollment_status" by module id
    Json defaultReply_ = statusReply("owned_by_you");
    QHash<QString, Json> claimReplies_;  // "module.claim" by module id; the default echoes the id
    bool remoteAllowed_ = true;
    int refreshCount_ = 0;
    RefreshSubscription refreshes_;
    EventStream* reconnects_ = nullptr;
    std::unique_ptr<CloudHttpClient> client_;
    std::unique_ptr<RPC_Remote_Service> rpc_;
    std::unique_ptr<PendingEnrollmentService> owned_;
    PendingEnrollmentService* service_ = nullptr;
};

}  // namespace pending_claims_world
