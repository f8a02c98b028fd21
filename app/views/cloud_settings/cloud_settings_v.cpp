/*
 * Runs the page that turns a module's internet access on or off, ties the module to the signed-in
 * account and deletes its remote access. _configureAccount() creates an AccountSetupController for
 * the current user and server URL; its changes, the claim queue and the page's own actions end in
 * _redraw(), which rebuilds the status line and the enabled states. Leaving the window or covering
 * the route suspends the controller, and coming back may check again. The actions are coroutines,
 * so after a wait they test a PageGuard and often the account too, since the page, user or server
 * may have changed meanwhile.
 */
#include "views/cloud_settings/cloud_settings_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "globals.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/account_setup_diagnostics.h"
#include "services/account_setup_status.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "services/handlers.h"
#include "services/legacy_cloud_upgrade.h"
#include "services/local_auth_service.h"
#include "services/pending_enrollment_service.h"
#include "services/rpc_remote_service.h"
#include "services/user_model.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/cloud_settings/account_setup_status_line.h"
#include "views/device_details/module_page_parts.h"
#include "views/home/home_view.h"
#include "views/screen_routes.h"
#include "views/special_mode_actions.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/w_toggle.h"
#include "wids/window_return_watch.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_cloud_settings_v {

// With no demo service registered the app counts as being in normal mode.
bool normalMode() {
    auto* demo = Registry::tryFind<DemoModeService>();
    return !demo || demo->mode() == AppMode::normal;
}

std::shared_ptr<const UserModel> signedInUser() {
    auto* auth = Registry::tryFind<Auth>();
    return auth ? auth->currentUser() : nullptr;
}

// Options for a check the user asked for, as opposed to the default options used after a cancelled
// dialog or on return to the page.
AccountSetupController::CheckOptions forced() {
    AccountSetupController::CheckOptions options;
    options.force = true;
    return options;
}

PendingEnrollmentService* claimQueue() { return Registry::tryFind<PendingEnrollmentService>(); }

QString removalText(const ModuleVM& vm) {
    // A missing name, or one of spaces only, falls back to the module id. The trimming is only for
    // this test: " Pump " is shown with its spaces.
    const QString name = vm.name && !vm.name->trimmed().isEmpty() ? *vm.name : vm.mid;
    // The text is looked up under the "Handlers" context rather than this class's own, so it uses
    // the translation filed there.
    return QCoreApplication::translate("Handlers",
                                       "This will remove your remote access to %1 from IVRA servers and delete this device's local "
                                       "cache from this app. Restoring access may require being physically near the device and "
                                       "adding it again. Continue?")
        .arg(name);
}

// The arguments are taken by value because a coroutine keeps its parameters in its own frame;
// references could dangle once the caller has returned.
Task<AccountSetupStatus> lookupStatus(QString mid, QString claimCode, std::shared_ptr<const UserModel> user) {
    const Json params = co_await RPC_Remote_Service::I().accountSetupStatus(std::move(mid), std::move(claimCode), std::move(user));
    co_return AccountSetupStatus::fromJson(params);
}

Task<> queueClaim(QString claimCode, QString mid, QString name, std::shared_ptr<const UserModel> user) {
    PendingEnrollmentService* queue = claimQueue();
    // Throwing makes a missing queue show up as a failed operation; returning quietly would look
    // like a queued claim.
    if (!queue) throw StateError("Account setup unavailable");
    co_await queue->enqueue(std::move(claimCode), std::move(mid), std::move(name), std::move(user));
}

// The screen's local route is read when the hook runs, so a route verified meanwhile is the one used.
Task<DeviceEnrollmentCredentials> readCredentials(PageGuard<CloudSettingsV> screen) {
    if (!screen) throw StateError("Account setup session ended");
    RestService local = screen->_local();
    co_return co_await local.jrpc_enrollment_get();
}

Task<> migrate(DeviceEnrollmentCredentials credentials, std::function<bool()> runActive, PageGuard<CloudSettingsV> screen,
               QString mid, std::shared_ptr<const UserModel> user) {
    if (!screen) throw StateError("Account setup session ended");
    // The route is taken while the screen is known to exist, and nothing after this line touches
    // the screen, so it may close during the migration.
    RestService local = screen->_local();
    co_await migrateLegacyCloudDevice(std::move(credentials), std::move(runActive), std::move(local), std::move(mid),
                                      RPC_Remote_Service::I(), std::move(user));
}

}  // namespace detail_cloud_settings_v

CloudSettingsV::CloudSettingsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), current_(module_), scaffold_(new CScaffold(this)) {
    using namespace detail_cloud_settings_v;
    setObjectName(QStringLiteral("CloudSettingsV"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    scaffold_->setAppBar(new CAppBar2);
    scaffold_->appBar()->setTitle(tr("Internet connection"));

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);

    auto* card = new QWidget;
    cardColumn_ = new QVBoxLayout(card);
    cardColumn_->setContentsMargins(0, 4, 0, 4);
    cardColumn_->setSpacing(0);
    auto* title = new QWidget;
    auto* titleColumn = new QVBoxLayout(title);
    titleColumn->setContentsMargins(0, 8, 0, 8);
    titleColumn->setSpacing(2);
    titleColumn->addWidget(plainLabel(tr("Internet"), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, true, title));
    switchSubtitle_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, title);
    switchSubtitle_->setObjectName(QStringLiteral("internet-subtitle"));
    titleColumn->addWidget(switchSubtitle_);
    // Callbacks capture this guard and test it before use, because they may run after the page is
    // gone.
    const PageGuard self(this);
    switch_ = new WToggle(false, QStringLiteral("internet"), title, QMargins(16, 0, 12, 0), [self](bool on) {
        if (self) self->_onToggleRemote(on);
    });
    switch_->setObjectName(QStringLiteral("internet-switch"));
    cardColumn_->addWidget(switch_);
    column->addWidget(new AppCard(card, {}, {0, 0, 0, 0}));
    column->addSpacing(16);

    // The danger zone, collapsed when the screen opens.
    const ColorScheme& s = AppTheme::current();
    auto* danger = new QWidget;
    auto* dangerColumn = new QVBoxLayout(danger);
    dangerColumn->setContentsMargins(0, 0, 0, 0);
    dangerHeader_ = new QToolButton;
    dangerHeader_->setObjectName(QStringLiteral("danger-zone"));
    dangerHeader_->setCheckable(true);
    dangerHeader_->setAutoRaise(true);
    dangerHeader_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dangerHeader_->setIcon(AppIcons::icon(QStringLiteral("warning"), s[ColorRole::error], 20));
    dangerHeader_->setText(tr("Danger zone"));
    dangerHeader_->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(s[ColorRole::error].name()));
    dangerHeader_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    dangerColumn->addWidget(dangerHeader_);
    auto* dangerBody = new QWidget;
    auto* bodyColumn = new QVBoxLayout(dangerBody);
    bodyColumn->setContentsMargins(4, 4, 4, 4);
    bodyColumn->setSpacing(12);
    dangerText_ = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, true, dangerBody);
    dangerText_->setObjectName(QStringLiteral("danger-zone-text"));
    bodyColumn->addWidget(dangerText_);
    delete_ = new AppButton(tr("Delete remote access"), [self] {
        if (self) self->_onDeleteRemoteAccess();
    }, AppButtonVariant::primary, QStringLiteral("delete_forever"), true);
    delete_->setObjectName(QStringLiteral("delete-remote-access"));
    delete_->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; }")
                               .arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
    bodyColumn->addWidget(delete_);
    dangerColumn->addWidget(dangerBody);
    // Matches the header, which starts unchecked: toggled fires only on a change, so the first
    // click sends true and opens the body.
    dangerBody->hide();
    connect(dangerHeader_, &QToolButton::toggled, dangerBody, &QWidget::setVisible);
    column->addWidget(new AppCard(danger, {}, {12, 8, 12, 8}));
    column->addStretch(1);
    scaffold_->setBody(adaptivePageScroll(content, 840, 720, 720));

    // The window's foreground: minimised or hidden is away, a mere change of focus is not.
    auto* watch = new WindowReturnWatch(this, [self] {
        if (self) self->_setForeground(true);
    }, [self] {
        if (self) self->_setForeground(false);
    });
    // The watch reports changes, so the starting value has to be read once.
    foreground_ = !watch->away();
    if (auto* auth = Registry::tryFind<Auth>())
        userSub_ = connect(auth, &Auth::userChanges, this, [this] { _configureAccount(); });
    if (PendingEnrollmentService* queue = claimQueue())
        pendingSub_ = connect(queue, &PendingEnrollmentService::setupsChanged, this, [this] { _syncEnrollment(); });
    // Put off until the event loop runs, because _accountCurrent() requires _shown(), and a check
    // started within the constructor could find the page not yet shown. If it is still not shown
    // by then, this call configures nothing.
    QTimer::singleShot(0, this, [this] {
        if (_shown()) _configureAccount();
    });
    detach(_init(), "CloudSettingsV::_init");
    // Any refresh notice reloads the module list, whichever page it names.
    _rnsub = RefreshNotifier::listen([self](PageToRefresh) {
        if (self) detach(self->_init(), "CloudSettingsV::_init");
    }, this);
    // The first callback runs when another route covers this one, the second when it is on top
    // again.
    appRouteObserver().subscribe(this, [self] {
        if (self) self->_routeCovered();
    }, [self] {
        if (self) self->_routeUncovered();
    });
    _redraw();
}

// Listeners are cut off before the controller is disposed, so no late signal reaches a
// half-destroyed page or builds a new controller.
CloudSettingsV::~CloudSettingsV() {
    closing_ = true;
    _rnsub.cancel();
    disconnect(userSub_);
    disconnect(pendingSub_);
    appRouteObserver().unsubscribe(this);
    if (controller_) controller_->dispose();
}

// The address and id are tied to module_.mid, which stays the same for the life of the page, while
// the name comes from the latest data. Callers must be ready for an exception when there is no
// verified local address.
RestService CloudSettingsV::_local() const {
    const ModuleVM& vm = current_ ? *current_ : module_;
    return RestService(WsHub::I().requireVerifiedLocalIp(module_.mid), module_.mid, vm.name);
}

// Reloads the modules and takes over this page's entry. It runs once at the start and again on
// each refresh notice.
Task<> CloudSettingsV::_init() {
    using namespace detail_cloud_settings_v;
    const PageGuard self(this);
    const QList<ModuleVM> modules = co_await HomeView::calc_modulevms_v0();
    // Both can change during the wait: the page may be destroyed, or still exist but no longer be
    // shown.
    if (!self || !self->_shown()) co_return;
    std::optional<ModuleVM> fresh;
    for (const ModuleVM& vm : modules)
        if (vm.mid == self->module_.mid) fresh = vm;
    if (!fresh) {
        // The module is no longer in the list, so there is nothing left to configure and the page
        // closes.
        ModulePageParts::popToFirstRoute();
        co_return;
    }
    self->current_ = std::move(fresh);
    // Empty until _configureAccount() has run for the first time. After that, a new server URL
    // calls for a new controller, and so does fresh data showing that a module without a
    // controller now supports local enrollment.
    if (self->capturedUrl_) {
        if (*self->capturedUrl_ != server_url())
            self->_configureAccount();
        else if (!self->controller_ && self->current_->supportsLocalEnrollment() && signedInUser() && normalMode())
            self->_configureAccount();
    }
    self->_redraw();
}

// Builds the hooks through which the controller reaches the outside. The user and server URL are
// fixed here, so a run never mixes two accounts, while the local route and the module name are
// read when a hook runs. The hooks are plain lambdas that call coroutines, so their captures are
// copied into the coroutine's frame and need not outlive the call.
AccountSetupController::Operations CloudSettingsV::operations(std::shared_ptr<const UserModel> user, QString serverUrl) {
    using namespace detail_cloud_settings_v;
    const PageGuard self(this);
    const QString mid = module_.mid;
    AccountSetupController::Operations ops;
    ops.isCurrent = [self, user, serverUrl] { return self && self->_accountCurrent(user, serverUrl); };
    ops.hasVerifiedLocalRoute = [mid] { return WsHub::I().verifiedLocalIpFor(mid).has_value(); };
    ops.readCredentials = [self] { return readCredentials(self); };
    ops.lookupStatus = [mid, user](DeviceEnrollmentCredentials credentials) { return lookupStatus(mid, credentials.claimCode, user); };
    ops.migrateLegacy = [self, mid, user](DeviceEnrollmentCredentials credentials, std::function<bool()> runActive) {
        return migrate(std::move(credentials), std::move(runActive), self, mid, user);
    };
    ops.queueClaim = [self, mid, user](DeviceEnrollmentCredentials credentials) {
        QString name = mid;
        // Uses the latest name when the claim is queued, and the module id if the name is missing
        // or empty or the page is gone.
        if (self && self->current_ && self->current_->name && !self->current_->name->isEmpty()) name = *self->current_->name;
        return queueClaim(credentials.claimCode, mid, name, user);
    };
    const QString userId = user ? user->uid.value_or(QString()) : QString();
    // Captures values only, not the screen, so an observation arriving after the page has closed
    // can still be recorded. Without a user id the entry is filed under an empty one.
    ops.onObservation = [userId, serverUrl, mid](const AccountSetupObservation& observation) {
        detach(AccountSetupDiagnostics::shared().record(userId, appBuildNumber(), serverUrl, mid, observation),
               "CloudSettingsV: account-setup journal");
    };
    return ops;
}

// Drops the old controller and starts again for whoever is signed in now. A controller exists only
// with a signed-in user, in normal mode, on a module that supports local enrollment; otherwise the
// page shows no status line.
void CloudSettingsV::_configureAccount() {
    using namespace detail_cloud_settings_v;
    if (controller_) {
        controller_->dispose();
        // Deleted later because this may be reached while one of its own calls is still on the
        // stack. Clearing controller_ at once lets waiting coroutines see that theirs has been
        // replaced.
        controller_->deleteLater();
        controller_ = nullptr;
    }
    // The pending flag describes what the old controller was shown, so the new one must not
    // inherit it.
    wasPending_ = false;
    capturedUser_ = signedInUser();
    capturedUrl_ = server_url();
    const ModuleVM& vm = current_ ? *current_ : module_;
    if (capturedUser_ && normalMode() && vm.supportsLocalEnrollment()) {
        controller_ = new AccountSetupController(operations(capturedUser_, *capturedUrl_), Clock::I(), this);
        connect(controller_, &AccountSetupController::changed, this, [this] { _redraw(); });
        // A claim already in the queue is shown before the check starts, so the controller knows
        // of it from the outset.
        _syncEnrollment();
        detach(controller_->check(), "CloudSettingsV: account setup");
    }
    _redraw();
}

// Decides whether a result still belongs to what the user sees. Users are compared by pointer, so
// a replaced user object counts as a change even if its uid is the same.
bool CloudSettingsV::_accountCurrent(const std::shared_ptr<const UserModel>& user, const QString& serverUrl) const {
    using namespace detail_cloud_settings_v;
    return _shown() && foreground_ && routeCurrent_ && signedInUser().get() == user.get() && server_url() == serverUrl &&
           normalMode();
}

// Passes this module's entry in the claim queue on to the controller. An entry counts as open
// while waiting or checking.
void CloudSettingsV::_syncEnrollment() {
    PendingEnrollmentService* queue = detail_cloud_settings_v::claimQueue();
    if (!queue) return;
    std::optional<EnrollmentSetupState> state;
    for (const EnrollmentSetup& setup : queue->setups())
        if (setup.mid == module_.mid) state = setup.state;
    const bool open = state && (*state == EnrollmentSetupState::waiting || *state == EnrollmentSetupState::checking);
    // A closed state is passed on only if the entry was open last time. For example, waiting sets
    // wasPending_; the closed state that follows is shown once and clears it; a repeat of that
    // state is ignored, as is an old closed entry found on opening the page.
    if (state && (open || wasPending_)) {
        if (controller_) controller_->showEnrollment(*state);
    } else if (wasPending_ && !state) {
        if (controller_) controller_->pendingCancelled();
    }
    wasPending_ = open;
}

void CloudSettingsV::_setForeground(bool foreground) {
    if (foreground_ == foreground) return;
    foreground_ = foreground;
    if (!foreground) {
        if (controller_) controller_->suspend();
        return;
    }
    // With the same user and server the controller is kept, and only an unavailable result is
    // checked again, as the connection may be back. If either changed while away, or nothing was
    // captured yet, the account part is set up anew.
    if (capturedUrl_ && detail_cloud_settings_v::signedInUser().get() == capturedUser_.get() && server_url() == *capturedUrl_) {
        if (controller_ && controller_->view() == AccountSetupViewState::unavailable)
            detach(checkController({}), "CloudSettingsV: check on return");
    } else {
        _configureAccount();
    }
}

void CloudSettingsV::_routeCovered() {
    routeCurrent_ = false;
    // Must be read before suspend(), which may change both the running flag and the view.
    recheckOnReturn_ = controller_ && (controller_->running() || controller_->view() == AccountSetupViewState::retrying);
    if (controller_) controller_->suspend();
}

void CloudSettingsV::_routeUncovered() {
    routeCurrent_ = true;
    if (!recheckOnReturn_) return;
    recheckOnReturn_ = false;
    // Waits for the event loop so that the route change can finish, then asks again whether the
    // page is shown.
    QTimer::singleShot(0, this, [this] {
        if (_shown()) detach(checkController({}), "CloudSettingsV: check on return");
    });
}

Task<> CloudSettingsV::checkController(AccountSetupController::CheckOptions options) {
    // Does nothing without a controller, so callers need not test for one.
    QPointer<AccountSetupController> controller = controller_;
    if (controller) co_await controller->check(std::move(options));
}

void CloudSettingsV::_setBusy(bool busy) {
    busy_ = busy;
    _redraw();
}

void CloudSettingsV::_redraw() {
    using namespace detail_cloud_settings_v;
    const bool configured = current_ && current_->isCloudAccessConfigured();
    const bool running = controller_ && controller_->running();
    {
        // Without the blocker, setting the switch from code would emit the same signals as a
        // user's tap and could start a toggle.
        const QSignalBlocker quiet(switch_->switchButton());
        switch_->switchButton()->setChecked(configured);
    }
    switch_->setFieldEnabled(!busy_ && !running);
    switchSubtitle_->setText(configured ? tr("Internet connection is enabled")
                                        : tr("Device will be restricted to your local network and cannot be accessed via internet"));
    if (line_) {
        // The line cannot change its state, so it is replaced. It is hidden at once to avoid two
        // lines showing together, and deleted later because the click that led here may still be
        // running inside one of its buttons.
        line_->hide();
        line_->deleteLater();
        line_ = nullptr;
    }
    if (controller_) {
        const PageGuard self(this);
        AccountSetupStatusLine::Actions actions;
        actions.retry = [self] {
            if (self) self->_retryAccount();
        };
        actions.addToAccount = [self] {
            if (self) self->_addToAccount();
        };
        actions.contactSupport = [self] {
            if (self) self->_contactSupport();
        };
        actions.cancel = [self] {
            if (self) self->_cancelPending();
        };
        // A running check disables the line's buttons just as a busy page does, apart from Cancel.
        line_ = new AccountSetupStatusLine(controller_->view(), std::move(actions), busy_ || running);
        cardColumn_->addWidget(line_);
    }
    dangerText_->setText(removalText(current_ ? *current_ : module_));
    // Needs current_ because deleteRemoteAccess() reads the module from it.
    delete_->setEnabled(!busy_ && !running && current_.has_value());
    scaffold_->setLoading(busy_);
}

void CloudSettingsV::_onToggleRemote(bool on) {
    _redraw();  // the switch shows the module's setting until the module has changed it
    detach(toggleRemote(on), "CloudSettingsV::_onToggleRemote");
}

// Switching off asks for confirmation and cancels a queued claim first; switching on first tries
// to read the device's credentials for the account check that follows. The page stays busy from
// just after the confirmation until the module has been set or the attempt ends.
Task<> CloudSettingsV::toggleRemote(bool on) {
    using namespace detail_cloud_settings_v;
    const PageGuard self(this);
    if (on && !normalMode()) {
        openSpecialModeDialog(DemoModeService::I().mode() == AppMode::demo);
        co_return;
    }
    if (!on) {
        // Suspended before the question opens, so a background check cannot go on with the account
        // setup while the user decides to switch it off.
        if (controller_) controller_->suspend();
        const std::optional<bool> answer =
            co_await dConfirmation(tr("Device will be restricted to your local network and cannot be accessed via internet"));
        if (!self || !self->_shown()) co_return;
        // A dialog closed without an answer counts as no, and a plain check takes up the suspended
        // work.
        if (answer != true) {
            co_await self->checkController(AccountSetupController::CheckOptions());
            co_return;
        }
    }
    if (!self->current_) co_return;
    // Remembered so that the tests after the waits can tell whether the user or server has
    // changed.
    const std::shared_ptr<const UserModel> user = signedInUser();
    const QString url = server_url();
    const QString mid = self->module_.mid;
    self->_setBusy(true);
    std::optional<DeviceEnrollmentCredentials> credentials;
    if (on && self->current_->supportsLocalEnrollment()) {
        try {
            RestService local = self->_local();
            credentials = co_await local.jrpc_enrollment_get();
        } catch (...) {
            // Without them the check that follows reads its own.
        }
        if (!self) co_return;
    }
    // The setting has not been touched yet, so a change of user or server, or a hidden page, can
    // still stop the action here. The busy state must be cleared on this way out.
    if (!self->_shown() || signedInUser().get() != user.get() || server_url() != url) {
        self->_setBusy(false);
        co_return;
    }
    const ModuleVM vm = *self->current_;
    std::exception_ptr failure;
    try {
        // The claim is cancelled before access is switched off, so it cannot complete afterwards
        // and tie the module to an account. If cancelling throws, the setting is left alone.
        if (!on)
            if (PendingEnrollmentService* queue = claimQueue()) co_await queue->cancel(mid);
        co_await Handlers::onRemoteNetworkSet(vm, on);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogA::e(QStringLiteral("Failed to set remote connection: ") + Utils::generateErrorMessage(failure));
        Utils::toast(tr("Error"));
        // The log and the toast do not need the page, so they come before the guard is tested.
        if (self) self->_setBusy(false);
        co_return;
    }
    if (!self) co_return;
    self->_setBusy(false);
    AccountSetupController::CheckOptions withCredentials;
    withCredentials.credentials = std::move(credentials);
    // The check starts only if the same account is still in view; empty credentials are allowed.
    if (self->_shown() && user && self->_accountCurrent(user, url)) co_await self->checkController(std::move(withCredentials));
}

void CloudSettingsV::_addToAccount() { detach(addToAccount(), "CloudSettingsV::_addToAccount"); }

Task<> CloudSettingsV::addToAccount() {
    using namespace detail_cloud_settings_v;
    const PageGuard self(this);
    const std::shared_ptr<const UserModel> user = signedInUser();
    if (!controller_ || !user || controller_->running()) co_return;
    const QString url = server_url();
    QPointer<AccountSetupController> controller = controller_;
    ConfirmationOptions options;
    options.title = tr("Add device to your account?");
    options.icon = QStringLiteral("add_link");
    options.confirmLabel = tr("Add to my account");
    options.cancelLabel = tr("Not now");
    const std::optional<bool> answer = co_await dConfirmation(
        tr("This device has not been added to an account yet. Would you like to add it to your account for remote control and cloud "
           "features?"),
        options);
    if (answer != true || !self) co_return;
    // While the question was open _configureAccount() may have put another controller in place.
    // The null test matters too: a deleted controller and an empty controller_ would compare
    // equal.
    if (self->_accountCurrent(user, url) && controller && controller == self->controller_) co_await controller->addToAccount();
}

void CloudSettingsV::_retryAccount() { detach(retryAccount(), "CloudSettingsV::_retryAccount"); }

// What Retry does depends on the view: pending nudges the claim queue, locked asks for an unlock
// first, and other states get a forced check. The status line's Unlock button comes here as well.
Task<> CloudSettingsV::retryAccount() {
    using namespace detail_cloud_settings_v;
    const PageGuard self(this);
    if (!controller_) co_return;
    if (controller_->view() == AccountSetupViewState::pending) {
        if (PendingEnrollmentService* queue = claimQueue()) queue->retry();
        co_return;
    }
    if (controller_->view() != AccountSetupViewState::locked) {
        co_await self->checkController(forced());
        co_return;
    }
    const std::shared_ptr<const UserModel> user = signedInUser();
    if (!user) co_return;
    const QString url = server_url();
    QPointer<AccountSetupController> controller = self->controller_;
    // Unlocking needs a verified local address. Without one that step is skipped and the forced
    // check runs directly.
    const std::optional<QString> ip = WsHub::I().verifiedLocalIpFor(self->module_.mid);
    bool clearAfterCheck = false;
    if (ip) {
        self->_setBusy(true);
        // Stays empty when unlock() throws, which keeps a failed attempt apart from a plain false.
        std::optional<bool> unlocked;
        try {
            const ModuleVM& vm = self->current_ ? *self->current_ : self->module_;
            unlocked = co_await LocalAuthService::I().unlock(*ip, self->module_.mid, vm.name, true);
        } catch (...) {
            LogA::w(QStringLiteral("account setup: unlock failed for ") + self->module_.mid);
        }
        if (!self) co_return;
        if (unlocked) {
            self->_setBusy(false);
            // The device was not unlocked, so another check would only find it locked again.
            if (!*unlocked) co_return;
        } else {
            // After an exception the check still runs, and the page stays busy until it has
            // finished.
            clearAfterCheck = true;
        }
    }
    if (self->_accountCurrent(user, url) && controller && controller == self->controller_) co_await controller->check(forced());
    if (clearAfterCheck && self) self->_setBusy(false);
}

void CloudSettingsV::_contactSupport() {
    // Suspended before the hub opens: coming back from it starts no check.
    if (controller_) controller_->suspend();
    Navigator::pushNamed(ScreenRoutes::kSupportHubV);
}

void CloudSettingsV::_cancelPending() {
    // The controller is not told here; it learns of the change through _syncEnrollment() when the
    // queue signals setupsChanged.
    if (PendingEnrollmentService* queue = detail_cloud_settings_v::claimQueue())
        detach(queue->cancel(module_.mid), "CloudSettingsV::_cancelPending");
}

void CloudSettingsV::_onDeleteRemoteAccess() {
    // Guarantees that current_ holds a value, which deleteRemoteAccess() reads without testing.
    if (busy_ || !current_) return;
    detach(deleteRemoteAccess(), "CloudSettingsV::_onDeleteRemoteAccess");
}

Task<> CloudSettingsV::deleteRemoteAccess() {
    const PageGuard self(this);
    if (controller_) controller_->suspend();
    const bool deleted = co_await Handlers::onDeleteModuleRemote(*self->current_);
    if (!self || !self->_shown()) co_return;
    if (deleted) {
        ModulePageParts::popToFirstRoute();
        co_return;
    }
    // Nothing was deleted, so the page stays and a plain check follows the suspension above.
    co_await self->checkController(AccountSetupController::CheckOptions());
}
