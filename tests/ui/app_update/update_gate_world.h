#pragma once

// The running shell over FakeCloud's update policy, with the real preference files and keyring of the
// test, the update policy and the app lock registered as at start-up, and a FakeClock for every
// specified time. A restart drops the shell and every service and builds them again over the same
// folders.

#include "account_services_world.h"
#include "my_app.h"
#include "platform/navigator.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "services/app_lock_service.h"
#include "services/app_update_policy_service.h"
#include "shown_window.h"
#include "theme/app_theme.h"
#include "views/app_update/app_update_gate.h"
#include "views/screen_routes.h"
#include "wids/app_button.h"

#include <QLabel>
#include <QTest>

namespace update_gate_world {

using namespace std::chrono_literals;
using Path = FakeCloudAccountServices;

inline const PackageInfo kPackage{QStringLiteral("IVRA"), QStringLiteral("com.example.IVRA"), QStringLiteral("4.10.48"),
                                  QStringLiteral("2219")};
// A screen that counts how often it was built.
inline const QString kProbe = QStringLiteral("GateProbeV");

class UpdateGateWorld : public account_services_world::AccountServicesWorld {
protected:
    void SetUp() override {
        AccountServicesWorld::SetUp();
        ScreenRoutes::registerScreen(kProbe, [this]() -> QWidget* {
            ++probeBuilds_;
            auto* page = new QWidget;
            page->setObjectName(kProbe);
            return page;
        });
    }
    void TearDown() override {
        closeShell();
        AccountServicesWorld::TearDown();
        AppTheme::apply(ThemeMode::light);
    }

    // The policy's first check and the lock's reload as start-up runs them, then the shell in a window.
    void openShell(int width = 900, int height = 700) {
        auto& policy = Registry::put(std::make_unique<AppUpdatePolicyService>(
            [](Json request, std::shared_ptr<CancelToken> abort) {
                return BackendService::I().checkAppUpdatePolicy(std::move(request), std::move(abort));
            }, kPackage));
        runTask(Registry::put(std::make_unique<AppLockService>()).init(), 20s);
        runTask(policy.initializeAndCheck(), 10s);
        app_ = new MyApp;
        window_ = shownWindow(app_, width, height);
        QCoreApplication::processEvents();
        while (app_->pageCount() > 1) app_->pop();  // the first-start language page
        QCoreApplication::processEvents();
    }
    void closeShell() {
        window_.reset();
        app_ = nullptr;
        drain();
    }
    void restartApp() {
        closeShell();
        restart();
        openShell();
    }

    AppUpdatePolicyService& policy() { return AppUpdatePolicyService::I(); }
    AppUpdateGate* gate() { return AppUpdateGate::of(app_->currentPage()); }
    // A surface's part shown now in the top gate.
    template <typename T = QWidget>
    T* shown(const QString& name) {
        for (T* part : gate()->findChildren<T*>(name))
            if (part->isVisibleTo(gate())) return part;
        return nullptr;
    }
    void refreshWith(Json decision) {
        rest().setUpdateDecision(std::move(decision));
        runTask(policy().refresh(true), 10s);
        QCoreApplication::processEvents();
    }
    void minimiseAndRestore() {
        window_->setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        window_->setWindowState(Qt::WindowNoState);
        QCoreApplication::processEvents();
    }
    qsizetype checks() { return rest().receivedAt(Path::kUpdateCheck).size(); }
    PreferenceContainer& prefs() { return *PreferenceStore::I().opened(PreferenceStore::kDefault); }

    // A server decision checked now and valid for `validFor`.
    Json decision(const char* mode, qint64 revision, std::chrono::seconds validFor = 864000s) {
        Json reply = Json::object();
        reply["mode"] = mode;
        reply["reason"] = "policy";
        reply["policyRevision"] = revision;
        reply["latestVersion"] = "5.0.0";
        reply["latestBuild"] = 2300;
        reply["updateUrl"] = "https://updates.example.com/ivra";
        reply["message"] = Json::object({{"title", "Version 5 is out"}, {"body", "Faster schedules and a new home."}});
        reply["checkedAt"] = clock_.now().toIsoUtc().toStdString();
        reply["validUntil"] = (clock_.now() + validFor).toIsoUtc().toStdString();
        return reply;
    }

    MyApp* app_ = nullptr;
    std::unique_ptr<QWidget> window_;
    int probeBuilds_ = 0;
    UrlLauncherPlugin launcher_{messenger_};
};

}  // namespace update_gate_world
