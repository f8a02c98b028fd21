#pragma once

// "Internet connection" of one module: its remote access switched on the module over the verified
// local route, the account setup of a current module (does it belong to the signed-in account, is it
// shared, does it still need the legacy cloud upgrade, may it be added) with its status line, and a
// collapsed danger zone that removes the module from the account.
//
// The screen owns one account-setup check per module, signed-in user and cloud base URL. The check
// runs only while the screen is the top page and the window is neither minimised nor hidden; a new
// user or server URL makes a new check, and the old one's late results are dropped.

#include "models/module_vm.h"
#include "platform/task.h"
#include "services/account_setup_controller.h"
#include "utils/refresh_notifier.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

class AccountSetupStatusLine;
class AppButton;
class CScaffold;
class QLabel;
class QToolButton;
class QVBoxLayout;
class WindowReturnWatch;
class WToggle;
struct UserModel;

class CloudSettingsV : public QWidget {
    Q_OBJECT
public:
    explicit CloudSettingsV(ModuleVM module, QWidget* parent = nullptr);
    ~CloudSettingsV() override;

    const ModuleVM& module() const { return module_; }
    bool busy() const { return busy_; }
    AccountSetupController* controller() const { return controller_.data(); }
    WToggle* internetSwitch() const { return switch_; }
    // Null while there is no account-setup check.
    AccountSetupStatusLine* statusLine() const { return line_; }
    QToolButton* dangerZoneHeader() const { return dangerHeader_; }
    AppButton* deleteButton() const { return delete_; }

    // The window's foreground as the screen last heard it (minimised or hidden is away).
    void _setForeground(bool foreground);
    // The page was covered by another page, or is the top page again.
    void _routeCovered();
    void _routeUncovered();

    void _onToggleRemote(bool on);
    void _addToAccount();
    void _retryAccount();
    void _contactSupport();
    void _cancelPending();
    void _onDeleteRemoteAccess();

    // The module's verified local route (its name as the password prompt's label), or StateError
    // "No MID-verified local route is available for <id>" without one.
    RestService _local() const;

private:
    Task<> _init();
    void _configureAccount();
    bool _accountCurrent(const std::shared_ptr<const UserModel>& user, const QString& serverUrl) const;
    void _syncEnrollment();
    void _redraw();
    void _setBusy(bool busy);
    bool _shown() const { return !closing_; }
    AccountSetupController::Operations operations(std::shared_ptr<const UserModel> user, QString serverUrl);
    Task<> toggleRemote(bool on);
    Task<> addToAccount();
    Task<> retryAccount();
    Task<> deleteRemoteAccess();
    Task<> checkController(AccountSetupController::CheckOptions options);

    ModuleVM module_;
    std::optional<ModuleVM> current_;
    bool busy_ = false;
    QPointer<AccountSetupController> controller_;
    std::shared_ptr<const UserModel> capturedUser_;
    std::optional<QString> capturedUrl_;
    bool wasPending_ = false;
    bool foreground_ = true;
    bool routeCurrent_ = true;
    bool recheckOnReturn_ = false;
    bool closing_ = false;
    RefreshSubscription _rnsub;
    QMetaObject::Connection userSub_;
    QMetaObject::Connection pendingSub_;

    CScaffold* scaffold_;
    QVBoxLayout* cardColumn_ = nullptr;
    WToggle* switch_ = nullptr;
    QLabel* switchSubtitle_ = nullptr;
    AccountSetupStatusLine* line_ = nullptr;
    QToolButton* dangerHeader_ = nullptr;
    QLabel* dangerText_ = nullptr;
    AppButton* delete_ = nullptr;
};
