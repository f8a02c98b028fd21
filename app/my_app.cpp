#include "my_app.h"

#include "dialogs/app_dialog.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_user_name_prompt.h"
#include "dialogs/modal_frame.h"
#include "dialogs/update_notice_sheet.h"
#include "platform/memory_trim.h"
#include "platform/registry.h"
#include "views/route_args.h"
#include "services/app_update_policy_service.h"
#include "services/auth.h"
#include "services/notification_service.h"
#include "services/notification_taps.h"
#include "views/notification/notification_tap_routes.h"
#include "views/workspace/workspace_prefs.h"
#include "services/update_notices.h"
#include "services/user_name_prompt.h"
#include "theme/app_theme.h"
#include "theme/theme_controller.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "views/handler_hooks.h"
#include "views/app_update/app_update_gate.h"
#include "views/screen_routes.h"
#include "wids/app_notice_host.h"
#include "wids/c_scaffold.h"
#include "wids/key_activation.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QShortcut>
#include <QStackedLayout>
#include <QWindowStateChangeEvent>

namespace detail_my_app {

ThemeMode currentMode() {
    auto* controller = Registry::tryFind<ThemeController>();
    return controller ? controller->themeMode() : ThemeMode::system;
}

std::optional<QString> currentLanguage() {
    auto* controller = Registry::tryFind<ThemeController>();
    return controller ? controller->locale() : std::nullopt;
}

// Every page stands inside the update gate, around the app lock's gate. The gate is made in place
// under the navigator's frame: moved there, its page would have the style sheet applied once more.
AppUpdateGate* gated(AppUpdateGate::PageFactory build, QWidget* frame) {
    return new AppUpdateGate(Registry::tryFind<AppUpdatePolicyService>(), std::move(build), frame);
}

std::optional<QString> currentUserId() {
    auto* auth = Registry::tryFind<Auth>();  // no Auth registered reads as no user
    return auth ? auth->currentUserId() : std::nullopt;
}

}  // namespace detail_my_app

MyApp::MyApp(QWidget* parent) : QWidget(parent), pages_(new QStackedLayout), notices_(nullptr) {
    setObjectName(QStringLiteral("IVRA"));
    setWindowTitle(QStringLiteral("IVRA"));
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("navigator"));
    frame->setLayout(pages_);
    pages_->setContentsMargins(0, 0, 0, 0);
    auto* root = new QStackedLayout(this);
    root->addWidget(frame);
    notices_ = new AppNoticeHost(this);
    AppNotice::messengerKey().install(notices_);
    Navigator::attach(this);
    HandlerHooks::install(this);
    NotificationTapRoutes::install();
    UpdateNotices::installSheet(&openUpdateNoticeSheet);
    UserNamePrompt::setDialog([](UserNamePrompt::Actions actions) {
        return dUserNamePrompt(UserNamePromptAnswers{std::move(actions.save), std::move(actions.notNow)});
    });
    // A notice waits while another page or a dialog stands above the screen that asks.
    UpdateNotices::installTopPageCheck([this](QObject* context) { return context == currentPage() && !dialogOpen(); });

    if (auto* controller = Registry::tryFind<ThemeController>()) {
        connect(controller, &ThemeController::themeModeChanged, this, &MyApp::rebuildFrame);
        connect(controller, &ThemeController::localeChanged, this, &MyApp::rebuildFrame);
    }
    if (auto* auth = Registry::tryFind<Auth>()) connect(auth, &Auth::userChanges, this, &MyApp::selectHome);
    connect(&DeviceWorkspaceSwitch::I(), &DeviceWorkspaceSwitch::enabledChanged, this, &MyApp::selectHome);
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { didChangeAppLifecycleState(AppLifecycleState::detached); });
    rebuildFrame();
    selectHome();
    _init();
    installKeys();
}

void MyApp::installKeys() {
    FocusRing::installWatcher();
    const auto shortcut = [this](QKeySequence keys, void (MyApp::*action)()) {
        auto* s = new QShortcut(keys, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, action);
    };
    shortcut(QKeySequence(Qt::Key_Escape), &MyApp::closeTop);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), &MyApp::goBack);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &MyApp::quit);
}

void MyApp::closeTop() {
    if (ModalFrame::dismissTop(window())) return;
    // The sliding side navigation is the sheet of a home page.
    if (QWidget* page = currentPage()) {
        for (CScaffold* scaffold : page->findChildren<CScaffold*>()) {
            if (scaffold->isNavigationPanelOpen()) return scaffold->closeNavigationPanel();
        }
    }
    // Nothing stands above the page: Escape leaves it, as Alt+Left does.
    goBack();
}

void MyApp::goBack() {
    // The persistent update card and the required update page hold the user where they are.
    if (auto* gate = qobject_cast<AppUpdateGate*>(pages_->currentWidget()); gate && gate->refusesBack()) return;
    // A dialog belongs to the page under it: the page stays while one is open.
    if (dialogOpen()) return;
    pop();
}

bool MyApp::dialogOpen() const {
    for (QWidget* open : window()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if ((qobject_cast<ModalFrame*>(open) || qobject_cast<DialogOverlay*>(open)) && open->isVisible()) return true;
    return false;
}

// Closing the window ends the app as its close button does, through the host's own shutdown.
void MyApp::quit() { window()->close(); }

MyApp::~MyApp() {
    Navigator::withdraw(this);
    UpdateNotices::installTopPageCheck(nullptr);
    if (AppNotice::messengerKey().messenger() == notices_) AppNotice::messengerKey().install(nullptr);
}

void MyApp::_init() {
    lifecycle_ = std::make_unique<LifecycleEventHandler>(
        [this] { return appResumed(steps_()); },
        [this] { return appSuspended(steps_()); });
    // The desktop's notifications and their taps, when the start-up registered them.
    if (auto* notifications = Registry::tryFind<NotificationService>()) detach(notifications->init(), "NotificationService::init");
    // Push messaging does not exist on this platform.
    LogA::i(QStringLiteral("[FCM] Skipping Firebase Messaging on unsupported platform"));
    // The sign-in listener, which also opens a tap that waited for the sign-in.
    init_auth(this);
}

void MyApp::rebuildFrame() {
    const QString language = detail_my_app::currentLanguage().value_or(QStringLiteral("en"));
    QLocale::setDefault(QLocale(language));
    AppTheme::apply(detail_my_app::currentMode());
    if (!languagePromptScheduled_ && !detail_my_app::currentLanguage()) {
        // Once per process: the first-start language screen, after the first frame.
        languagePromptScheduled_ = true;
        QMetaObject::invokeMethod(this, [this] { pushNamed(ScreenRoutes::kLanguageInitV); }, Qt::QueuedConnection);
    }
}

void MyApp::selectHome() {
    const std::optional<QString> user = userReader_ ? userReader_() : detail_my_app::currentUserId();
    LogA::d(QStringLiteral("logged in uid ") + user.value_or(QStringLiteral("null")));
    const QString screen = !user ? ScreenRoutes::kLoginGetPhoneV
                           : DeviceWorkspaceSwitch::I().enabled() ? ScreenRoutes::kDeviceWorkspaceV
                                                                   : ScreenRoutes::kHomeView;
    if (screen == homeScreen_) return;
    homeScreen_ = screen;
    QWidget* page = detail_my_app::gated([screen] { return ScreenRoutes::build(screen); }, pages_->parentWidget());
    QWidget* old = pages_->count() ? pages_->widget(0) : nullptr;
    pages_->insertWidget(0, page);
    if (old) {
        pages_->removeWidget(old);
        letGo(old);
    }
    if (pages_->count() == 1) pages_->setCurrentWidget(page);
    emit homeChanged(screen);
}

QWidget* MyApp::currentPage() const { return AppUpdateGate::shownPage(pages_->currentWidget()); }
int MyApp::pageCount() const { return pages_->count(); }

bool MyApp::hasContext() const { return pages_->count() > 0; }

void MyApp::pushNamed(const QString& name) { openNamed([name] { return ScreenRoutes::build(name); }); }

void MyApp::pushNamedWith(const QString& name, const RouteArgs& args) {
    openNamed([name, args] { return ScreenRoutes::build(name, args); });
}

void MyApp::openNamed(AppUpdateGate::PageFactory build) {
    // While a required update stands nothing is built: the gate builds the page once it ends.
    if (auto* policy = Registry::tryFind<AppUpdatePolicyService>(); policy && policy->showRequired())
        return pushGated(detail_my_app::gated(std::move(build), pages_->parentWidget()));
    // A screen that cannot be opened leaves the user on the page they were on (the routes tell why).
    QPointer<QWidget> page = build();
    if (!page) return;
    // Built once more should a required update close it meanwhile.
    pushGated(detail_my_app::gated([page, build] { return page ? page.data() : build(); }, pages_->parentWidget()));
}

void MyApp::push(QWidget* page) {
    QPointer<QWidget> built = page;
    AppUpdateGate* gate = detail_my_app::gated([built] { return built.data(); }, pages_->parentWidget());
    // A required update builds no page behind it: one handed over built already goes at once.
    if (gate->requiredSurface()) delete page;
    pushGated(gate);
}

void MyApp::pushGated(QWidget* gate) {
    QWidget* previous = currentPage();
    pages_->addWidget(gate);
    pages_->setCurrentWidget(gate);
    appRouteObserver().didPush(currentPage(), previous);
}

void MyApp::pushPage(QObject* page) {
    if (auto* widget = qobject_cast<QWidget*>(page)) push(widget);
    else if (page) page->deleteLater();
}

void MyApp::replaceTop(QObject* page) {
    auto* widget = qobject_cast<QWidget*>(page);
    if (!widget) {
        if (page) page->deleteLater();
        return;
    }
    // The first page is never replaced: the new one goes above it. What leaves is the top entry of the
    // stack (the page's gate), not only the page inside it, or a pop would land on the empty gate.
    QWidget* top = pages_->count() > 1 ? pages_->widget(pages_->count() - 1) : nullptr;
    push(widget);
    if (!top) return;
    pages_->removeWidget(top);
    letGo(top);
}

bool MyApp::canPop() const { return pages_->count() > 1; }

void MyApp::pop() {
    if (!canPop()) return;
    QWidget* top = pages_->widget(pages_->count() - 1);
    QWidget* shown = AppUpdateGate::shownPage(top);
    pages_->removeWidget(top);
    pages_->setCurrentIndex(pages_->count() - 1);
    appRouteObserver().didPop(shown, currentPage());
    letGo(top);
}

void MyApp::letGo(QWidget* page) {
    // A closed screen's thousands of small blocks go back to the C library's heap, which keeps them as
    // the program's memory: ten screens opened and closed kept several MiB for good. What the screen
    // set going frees after it is gone goes back once that has settled.
    const qsizetype widgets = page->findChildren<QWidget*>().size() + 1;
    connect(page, &QObject::destroyed, [widgets] {
        trimFreedMemorySoon(widgets);
        trimFreedMemoryOnceSettled(widgets);
    });
    page->deleteLater();
}

void MyApp::closePage(QObject* page) {
    for (int i = pages_->count() - 1; i > 0; --i) {
        QWidget* held = pages_->widget(i);
        QObject* node = page;
        while (node && node != held) node = node->parent();
        if (!node) continue;
        if (i == pages_->count() - 1) {
            pop();
            return;
        }
        pages_->removeWidget(held);  // covered pages stay where they are
        letGo(held);
        return;
    }
}

Task<std::optional<bool>> MyApp::confirm(ConfirmRequest request) {
    co_return co_await AppDialog::confirm(this, request.title, request.message, request.confirmLabel);
}

Task<> MyApp::info(InfoRequest request) {
    co_await dInfo(std::move(request.message), std::move(request.title));
}

void MyApp::didChangeAppLifecycleState(AppLifecycleState state) {
    if (!lifecycle_) return;
    detach(lifecycle_->didChangeAppLifecycleState(state), "MyApp::didChangeAppLifecycleState");
}

void MyApp::showEvent(QShowEvent* event) {
    watchWindow();
    QWidget::showEvent(event);
}

void MyApp::watchWindow() {
    QWidget* top = window();
    if (top == watchedWindow_) return;
    if (watchedWindow_) watchedWindow_->removeEventFilter(this);
    watchedWindow_ = top;
    if (top) top->installEventFilter(this);
}

bool MyApp::eventFilter(QObject* watched, QEvent* event) {
    if (watched != watchedWindow_) return QWidget::eventFilter(watched, event);
    // Minimised or hidden is the background; coming back from either resumes. Activation (focus)
    // changes are not lifecycle events on the desktop.
    bool away = away_;
    switch (event->type()) {
    case QEvent::WindowStateChange: away = watchedWindow_->isMinimized() || !watchedWindow_->isVisible(); break;
    case QEvent::Hide: away = true; break;
    case QEvent::Show: away = watchedWindow_->isMinimized(); break;
    default: break;
    }
    if (away != away_) {
        away_ = away;
        didChangeAppLifecycleState(away ? AppLifecycleState::paused : AppLifecycleState::resumed);
    }
    return QWidget::eventFilter(watched, event);
}
