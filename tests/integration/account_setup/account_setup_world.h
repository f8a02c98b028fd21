#pragma once

// The account-setup check of one module with its real operations: the module's credentials over
// local HTTP from a FakeModule on 127.0.0.31:80 (verified by the hub unless a test drops the route),
// the cloud's answers from FakeCloud for a signed-in user, all on a FakeClock.

#include "account_services_world.h"
#include "fake_module.h"
#include "globals.h"
#include "platform/event_stream.h"
#include "services/account_setup_controller.h"
#include "services/legacy_cloud_upgrade.h"
#include "services/local_auth_service.h"
#include "services/local_rpc_client.h"
#include "services/pending_enrollment_service.h"

#include <QList>

namespace account_setup_world {

using namespace std::chrono_literals;

inline const QString kMid = QStringLiteral("S1");
inline const QString kModuleIp = QStringLiteral("127.0.0.31");
inline const QString kClaimCode = QStringLiteral("CLAIM12345");
inline const QString kPublicKey = QStringLiteral("PUBKEY-S1");
inline const QString kStatusMethod = QStringLiteral("module.account_setup_status");

inline Json statusReply(const char* status) {
    return Json::object({{"params", Json::object({{"status", status}})}});
}

inline Task<DeviceEnrollmentCredentials> readCredentials(RestService local) {
    co_return co_await local.jrpc_enrollment_get();
}

inline Task<AccountSetupStatus> lookupStatus(QString mid, QString claimCode, std::shared_ptr<const UserModel> user) {
    const Json params = co_await RPC_Remote_Service::I().accountSetupStatus(mid, claimCode, user);
    co_return AccountSetupStatus::fromJson(params);
}

class AccountSetupWorld : public account_services_world::AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        Registry::put(std::make_unique<LocalAuthService>());
        signIn();
        module_.start(kModuleIp, 80);
        verifyRoute();
        module_.rpc().on(QStringLiteral("auth.pbkey_get"), [](const Json&) {
            return Json::object({{"params", Json::object({{"pbkey", kPublicKey.toStdString()},
                                                          {"claim", kClaimCode.toStdString()}})}});
        });
        module_.rpc().on(QStringLiteral("lconfig.get"), [](const Json&) {
            return Json::object({{"params", Json::object({{"tokenm", "legacy-token-1"}})}});
        });
        module_.rpc().on(QStringLiteral("auth.sign"), [](const Json&) {
            return Json::object({{"params", Json::object({{"sig", std::string(86, 'A') + "=="}})}});
        });
        // Each lookup takes the next scripted reply; the last one stays.
        cloud_.rpc().on(kStatusMethod, [this](const Json& params) {
            if (onLookup) onLookup(params);
            return statusReplies.size() > 1 ? statusReplies.takeFirst() : statusReplies.value(0, statusReply("owned_by_you"));
        });
    }

    void TearDown() override {
        controller_.reset();
        if (queue_) {
            queue_->onClose();
            EXPECT_TRUE(settle([this] { return !queue_->busy(); }));
            queue_.reset();
        }
        drain();
        AccountServicesWorld::TearDown();
    }

    void verifyRoute() { WsHub::I().testing_putLocalClient(kMid, kModuleIp, WSReconnectStatus::connected, true); }
    void dropRoute() { WsHub::I().testing_removeLocalClient(kMid); }
    // The module's verified local address, as the screen reaches it.
    static QString moduleRoute() { return WsHub::I().verifiedLocalIpFor(kMid).value_or(kModuleIp); }

    AccountSetupController::Operations operations() {
        AccountSetupController::Operations ops;
        ops.isCurrent = [this] { return current; };
        ops.hasVerifiedLocalRoute = [] { return WsHub::I().verifiedLocalIpFor(kMid).has_value(); };
        ops.readCredentials = [] { return readCredentials(RestService(moduleRoute(), kMid)); };
        ops.lookupStatus = [](DeviceEnrollmentCredentials credentials) {
            return lookupStatus(kMid, credentials.claimCode, Auth::I().currentUser());
        };
        ops.migrateLegacy = [](DeviceEnrollmentCredentials credentials, std::function<bool()> runActive) {
            return migrateLegacyCloudDevice(credentials, std::move(runActive), RestService(moduleRoute(), kMid), kMid,
                                            RPC_Remote_Service::I(), Auth::I().currentUser());
        };
        // Into the real claim queue once a test started it; otherwise the claim is only noted.
        ops.queueClaim = [this](DeviceEnrollmentCredentials credentials) -> Task<> {
            claims.append(credentials.claimCode);
            if (!queue_) return queued();
            return queue_->enqueue(credentials.claimCode, kMid, kMid, Auth::I().currentUser());
        };
        ops.onObservation = [this](const AccountSetupObservation& observation) { observations.append(observation); };
        return ops;
    }
    static Task<> queued() { co_return; }

    // The claim queue as start-up builds it, for the signed-in user.
    PendingEnrollmentService& startClaimQueue() {
        queue_ = std::make_unique<PendingEnrollmentService>(Auth::I(), std::make_unique<EventStream>(), [] { return true; },
                                                            RPC_Remote_Service::I(), server_url());
        detach(queue_->init(), "test: PendingEnrollmentService::init");
        EXPECT_TRUE(settle([this] { return !queue_->busy(); }));
        return *queue_;
    }

    AccountSetupController& controller() {
        if (!controller_) {
            controller_ = std::make_unique<AccountSetupController>(operations(), clock_);
            QObject::connect(controller_.get(), &AccountSetupController::changed, controller_.get(),
                             [this] { views.append(controller_->view()); });
        }
        return *controller_;
    }

    // Runs a check (or any call of the controller that waits) to its end.
    void run(Task<> task) { runTask(std::move(task), 10s); }
    // Waits for a run that a timer started to end.
    bool runEnded() {
        return settle([this] { return !controller().running(); });
    }

    // Lookups the cloud received.
    qsizetype lookups() { return rpcCalls(kStatusMethod).size(); }
    // Requests of `method` the module received.
    qsizetype moduleCalls(const char* method) {
        qsizetype count = 0;
        for (const ReceivedRequest& request : module_.rpc().received())
            if (parseJson(request.body).value("method", Json()) == method) ++count;
        return count;
    }

    FakeModule module_{kMid};
    QList<Json> statusReplies{statusReply("owned_by_you")};
    std::function<void(const Json&)> onLookup;
    bool current = true;
    QList<QString> claims;
    QList<AccountSetupObservation> observations;
    QList<AccountSetupViewState> views;  // the view at every notification
    std::unique_ptr<AccountSetupController> controller_;
    std::unique_ptr<PendingEnrollmentService> queue_;
};

}  // namespace account_setup_world

inline void PrintTo(AccountSetupViewState state, std::ostream* out) { *out << toString(state).toStdString(); }
inline void PrintTo(const AccountSetupObservation& o, std::ostream* out) {
    *out << toString(o.phase).toStdString() << ' ' << toString(o.outcome).toStdString() << " code "
         << (o.code ? std::to_string(*o.code) : "none") << ' '
         << (o.failure ? toString(*o.failure).toStdString() : "no failure");
}
