#pragma once

// The internet access screen of one module in a real world: the module on 127.0.0.31 (its local
// route verified by the hub), FakeCloud for the signed-in user, the real claim queue, the keyring of
// the test's session and the store in the test's folder, on a FakeClock. The screen stands in a
// PageHost, whose confirmations the test answers.

#include "account_setup_world.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "dialogs/d_confirmation.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/home_module_list_service.h"
#include "views/cloud_settings/account_setup_status_line.h"
#include "views/cloud_settings/cloud_settings_v.h"
#include "wids/app_button.h"
#include "wids/w_toggle.h"

#include <QTest>

namespace cloud_settings_world {

using namespace account_setup_world;
using View = AccountSetupViewState;

// Answers the navigator's confirmations (the removal question of the handlers) as told.
class Host : public PageHost {
public:
    using PageHost::PageHost;
    Task<std::optional<bool>> confirm(ConfirmRequest request) override {
        questions.append(request.message);
        co_return answer;
    }
    std::optional<bool> answer;
    QStringList questions;
};

class CloudSettingsWorld : public AccountSetupWorld {
protected:
    void SetUp() override {
        AccountSetupWorld::SetUp();
        installAppLanguage(QStringLiteral("en"));  // the signed-in account's own language is German
        // The removal of a module also forgets it on the dashboard.
        Registry::put(std::make_unique<DashboardPrefsDao>(*runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 5s)));
        AppNotice::messengerKey().install(&notices_);
        module_.rpc().on(QStringLiteral("lconfig.set"), [this](const Json& params) {
            lconfigSets.append(params);
            if (registeredQueue_) claimQueuedAtSet.append(!registeredQueue_->setups().isEmpty());
            return Json::object({{"params", Json::object()}});
        });
        module_.rpc().on(QStringLiteral("config.get"), [](const Json&) {
            return Json::object({{"params", Json::object({{"mid", kMid.toStdString()}})}});
        });
    }

    void TearDown() override {
        closeScreen();
        host_.reset();
        if (registeredQueue_) {
            registeredQueue_->onClose();
            EXPECT_TRUE(settle([this] { return !registeredQueue_->busy(); }));
        }
        AppNotice::messengerKey().install(nullptr);
        AccountSetupWorld::TearDown();
    }

    // The module in the store: `schema` 1 is current, 0 legacy; `remote` sets its remote-enabled bit.
    void storeModule(int schema = 1, const char* firmware = "4.03+101", bool remote = true) {
        Json config = Json::object({{"t", "config"}, {"mid", kMid.toStdString()}, {"type", 20}, {"v", firmware},
                                    {"network", remote ? 2 : 1}, {"nodeName", "Pump house"}});
        if (schema == 0) {
            runTask(ConfigDao::I().set(ConfigM::fromMap2(config)), 10s);
        } else {
            config["_c"] = schema;
            runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        }
        runTask(StateDao::I().set(StateM::fromMap(Json::object({{"mid", kMid.toStdString()}, {"s", remote ? 0x400000 : 0}}))), 10s);
    }

    // The claim queue as start-up builds it, registered where the screen and the handlers find it.
    PendingEnrollmentService& registeredQueue() {
        PendingEnrollmentService& queue = startClaimQueue();
        Registry::put(std::unique_ptr<PendingEnrollmentService>(queue_.release()));
        registeredQueue_ = &queue;
        return queue;
    }

    CloudSettingsV* openScreen() {
        if (!host_) host_ = std::make_unique<Host>(900, 800);
        const QList<ModuleVM> modules = runTask(HomeModuleListService::calcModuleVms(), 10s);
        std::optional<ModuleVM> vm;
        for (const ModuleVM& m : modules)
            if (m.mid == kMid) vm = m;
        if (!vm) throw std::runtime_error("module not stored");
        screen_ = host_->hold(new CloudSettingsV(*vm));
        return screen_;
    }

    void closeScreen() {
        delete screen_.data();
        drain();
    }

    // The first check after opening (or any run) has ended.
    bool settled() {
        return settle([this] { return screen_ && screen_->controller() && !screen_->controller()->running() &&
                                      screen_->controller()->view() != View::checking; });
    }
    View view() const { return screen_->controller()->view(); }

    AppButton* lineButton(const QString& label) const {
        if (!screen_ || !screen_->statusLine()) return nullptr;
        for (AppButton* b : screen_->statusLine()->buttons())
            if (b->text() == label) return b;
        return nullptr;
    }
    // Clicks the open confirmation's confirm (true) or cancel button.
    bool answerDialog(bool yes) {
        if (!settle([this] { return host_->dialog<ConfirmationDialog>() != nullptr; })) return false;
        ConfirmationDialog* dialog = host_->dialog<ConfirmationDialog>();
        auto* button = dialog->findChild<AppButton*>(yes ? QStringLiteral("dialogConfirm") : QStringLiteral("dialogCancel"));
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }
    void flip() { screen_->internetSwitch()->switchButton()->click(); }

    KeptNotices notices_;
    std::unique_ptr<Host> host_;
    QPointer<CloudSettingsV> screen_;
    PendingEnrollmentService* registeredQueue_ = nullptr;
    QList<Json> lconfigSets;
    QList<bool> claimQueuedAtSet;
};

}  // namespace cloud_settings_world
