/*
 * Draws the side drawer of the home: a header, the theme buttons, the location section, the entry
 * rows and a footer. The drawer keeps a copy of the location preferences and the unread count, and
 * draw() throws the widgets away and builds them again from these whenever one of its sources
 * reports a change. A tap closes the sliding panel and opens a route, or starts a coroutine that
 * is detached from the event handler. Changes to the location preferences show at once from the
 * copy, are then saved, and the saved result replaces the copy. Coroutines that use the drawer
 * after a wait check a PageGuard first, since it may be destroyed meanwhile.
 */
#include "views/drawer/drawer_v.h"
#include "platform/page_guard.h"

#include "daos/home_locations_prefs_dao.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/modal_frame.h"
#include "l10n/local_number.h"
#include "models/c_icon.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/account_module_cache.h"
#include "services/auth.h"
#include "services/home_modules.h"
#include "services/notification_inbox_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "theme/theme_controller.h"
#include "utils/app_notice.h"
#include "utils/bidi_isolate.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "views/drawer/location_drawer_section.h"
#include "views/drawer/privacy_options_sheet.h"
#include "views/home/home_location_labels.h"
#include "views/locations/home_locations_shared.h"
#include "views/locations/location_sheet_parts.h"
#include "views/devices/devices_v.h"
#include "views/locations/home_location_manual_order_v.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/workspace/workspace_prefs.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/key_activation.h"
#include "wids/plain_label.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"
#include "wids/vertical_scroll.h"

#include <QGuiApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace detail_drawer_v {

// One entry of the drawer: icon, title and, at the end, a chevron, a badge or nothing.
class DrawerRow : public QWidget {
public:
    // The stretch on the title gives it the free width, so whatever addChevron or addBadge appends
    // later lands at the row's end. The same onTap_ serves the keyboard and the mouse. A caller
    // may pass an empty title and fill it later through title(), which is how draw() makes the
    // text follow the language.
    DrawerRow(const QString& icon, const QColor& iconColor, const QString& title, std::function<void()> onTap)
        : onTap_(std::move(onTap)), row_(new QHBoxLayout(this)) {
        row_->setContentsMargins(16, 10, 16, 10);
        row_->setSpacing(14);
        auto* glyph = new QLabel;
        glyph->setPixmap(AppIcons::pixmap(icon, iconColor, 22, devicePixelRatioF()));
        row_->addWidget(glyph);
        title_ = plainLabel(title, TextStyles::bodyMedium + 1, QFont::Medium, ColorRole::onSurface, false);
        title_->setObjectName(QStringLiteral("rowTitle"));
        alignToStart(title_);
        row_->addWidget(title_, 1);
        setCursor(Qt::PointingHandCursor);
        enableKeyActivation(this, [this] { onTap_(); }, 12);
    }
    QLabel* title() const { return title_; }
    // Rows without a chevron keep chevron_ null, and changeEvent relies on that to leave them
    // alone.
    void addChevron() {
        chevron_ = new QLabel;
        chevron_->setObjectName(QStringLiteral("rowChevron"));
        paintChevron();
        row_->addWidget(chevron_);
    }
    void addBadge(const QString& text) {
        const ColorScheme& s = AppTheme::current();
        auto* badge = new QLabel(text);
        badge->setObjectName(QStringLiteral("rowBadge"));
        badge->setTextFormat(Qt::PlainText);
        badge->setAlignment(Qt::AlignCenter);
        // The minimum width keeps a one-digit badge from shrinking to a sliver; longer text widens
        // it through the padding.
        badge->setMinimumWidth(24);
        badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 1px 7px; font-weight: 600;")
                                 .arg(s[ColorRole::error].name(), s[ColorRole::onError].name()));
        row_->addWidget(badge);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A release counts only when isTapRelease accepts it. The handler may ask the drawer to
        // redraw, so draw() must not destroy this row while the call is still running.
        if (isTapRelease(*this, *event)) onTap_();
    }
    void changeEvent(QEvent* event) override {
        // The chevron points along the reading direction.
        if (event->type() == QEvent::LayoutDirectionChange && chevron_) paintChevron();
        QWidget::changeEvent(event);
    }

private:
    void paintChevron() {
        // The direction comes from the application, so a right-to-left layout gets chevron_left
        // and any other chevron_right. Colour and pixel ratio are fixed in the pixmap here; a new
        // theme reaches it only because the drawer builds its rows again.
        const bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;
        chevron_->setPixmap(AppIcons::pixmap(rtl ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right"),
                                             AppTheme::current()[ColorRole::onSurfaceVariant], 20, devicePixelRatioF()));
    }

    std::function<void()> onTap_;
    QHBoxLayout* row_;
    QLabel* title_;
    QLabel* chevron_ = nullptr;
};

// Wraps the shared divider in margins so that it lines up with the rows' 16 pixel inset. The
// footer uses the bare divider instead, which runs from edge to edge.
QWidget* drawerDivider() {
    QWidget* line = locationSheetDivider();
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->addWidget(line);
    return box;
}

}  // namespace detail_drawer_v

using namespace detail_drawer_v;

// The sources are connected and the unread count is read before _loadLocations at the end, because
// that call draws for the first time and the signal only brings later changes. Each source is
// optional: without a theme controller, inbox or auth service the drawer still builds, just
// without following it.
DrawerV::DrawerV(QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this)), listColumn_(nullptr) {
    setObjectName(QStringLiteral("homeDrawer"));
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // A refresh follows every handled packet; of what it may change the drawer shows only the
    // locations, so it is drawn again only when they differ (the rest arrives through its signals).
    refresh_ = RefreshNotifier::listen([this](PageToRefresh) { _loadLocations(true); }, this);
    // Colours are baked into pixmaps and style sheets while drawing, so a theme change needs a
    // full draw rather than a repaint.
    if (auto* theme = Registry::tryFind<ThemeController>()) connect(theme, &ThemeController::themeModeChanged, this, &DrawerV::draw);
    if (auto* inbox = Registry::tryFind<NotificationInboxService>()) {
        unread_ = inbox->unread();
        connect(inbox, &NotificationInboxService::unreadChanged, this, [this](qint64 unread) {
            unread_ = unread;
            draw();
        });
    }
    if (auto* auth = Registry::tryFind<Auth>()) connect(auth, &Auth::userChanges, this, &DrawerV::draw);
    _loadLocations();
}

// With onlyWhenChanged set, an equal map ends the call before the rows are touched, which keeps
// focus and scroll position. Without it the drawer is drawn even when nothing differs. When no
// preferences DAO is registered, default preferences stand in.
void DrawerV::_loadLocations(bool onlyWhenChanged) {
    HomeLocationsPrefs latest = Registry::isRegistered<HomeLocationsPrefsDao>() ? HomeLocationsPrefsDao::I().get() : HomeLocationsPrefs();
    if (onlyWhenChanged && latest.toMap() == preferences_.toMap()) return;
    preferences_ = std::move(latest);
    draw();
}

void DrawerV::draw() {
    // A row may be handling the tap that asked for this: the old rows go on a later turn.
    clearLayout(column_);
    // The registered texts point at labels of the old rows, so they are dropped before the new
    // rows register theirs. Otherwise the next language change would work through labels that are
    // gone.
    texts_.clear();
    const ColorScheme& s = AppTheme::current();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("drawerList"));
    listColumn_ = new QVBoxLayout(list);
    listColumn_->setContentsMargins(0, 0, 0, 8);
    listColumn_->setSpacing(0);
    listColumn_->addWidget(header());
    listColumn_->addWidget(themeRow());
    listColumn_->addWidget(drawerDivider());
    // Without locations both the section and its divider are left out, so two dividers never meet.
    if (preferences_.hasLocations()) {
        LocationDrawerSection::Actions actions;
        actions.chooseScope = [this](QString scope) { _setLocationScope(std::move(scope)); };
        actions.setSortMode = [this](QString scope, HomeLocationSortMode mode) { _setSortMode(std::move(scope), mode); };
        actions.openManualOrder = [this](QString scope) { _openManualOrder(std::move(scope)); };
        actions.openLocationsManager = [this] { _openLocationsManager(); };
        listColumn_->addWidget(new LocationDrawerSection(preferences_, std::move(actions)));
        listColumn_->addWidget(drawerDivider());
    }
    const QColor accent = s[ColorRole::onSurfaceVariant];
    auto* notifications = new DrawerRow(QStringLiteral("notifications"), accent, QString(), [this] { open(ScreenRoutes::kNotificationsV); });
    notifications->setObjectName(QStringLiteral("drawer-notifications"));
    texts_.text(notifications->title(), [] { return tr("Notifications"); });
    // The row ends in either a chevron or a badge: a count of 0 gives the chevron, 1 or more gives
    // the text from unreadBadgeText.
    if (unread_ < 1)
        notifications->addChevron();
    else
        notifications->addBadge(unreadBadgeText(unread_));
    listColumn_->addWidget(notifications);
    // Titles are only marked for translation in this table; tr() runs later, in the text callback.
    // The table is local to draw(), so what outlives it must be copied: DrawerRow takes its own
    // copy of onTap.
    const struct {
        const char* name;
        const char* icon;
        const char* title;
        std::function<void()> onTap;
    } rows[] = {
        {"drawer-devices", "devices", QT_TR_NOOP("Devices"), [this] {
             // Does what open() does, but the route needs arguments. The workspace switch is read
             // at the tap, not when the row was drawn, so a change made in between counts.
             _closeDrawer();
             // While the workspace is the home, the device list opens a module there.
             Navigator::pushNamed(ScreenRoutes::kDevicesV, DevicesArgs{DeviceWorkspaceSwitch::I().enabled()}.toRoute());
         }},
        {"drawer-settings", "settings", QT_TR_NOOP("Settings"), [this] { open(ScreenRoutes::kSettingsV); }},
        {"drawer-support", "support_agent", QT_TR_NOOP("Contact support"), [this] { open(ScreenRoutes::kSupportHubV); }},
        {"drawer-privacy", "privacy_tip", QT_TR_NOOP("Privacy"), [this] { _openPrivacy(); }},
    };
    for (const auto& entry : rows) {
        auto* row = new DrawerRow(QString::fromLatin1(entry.icon), accent, QString(), entry.onTap);
        row->setObjectName(QString::fromLatin1(entry.name));
        // Captures the pointer to the string literal, not the table entry: the literal lives as
        // long as the program, the entry only until draw() returns.
        texts_.text(row->title(), [source = entry.title] { return tr(source); });
        row->addChevron();
        listColumn_->addWidget(row);
    }
    listColumn_->addWidget(drawerDivider());
    QLabel* account = plainLabel(QString(), TextStyles::bodySmall, QFont::Bold, ColorRole::onSurfaceVariant, false);
    texts_.text(account, [] { return tr("Account"); });
    account->setContentsMargins(16, 6, 16, 2);
    alignToStart(account);
    listColumn_->addWidget(account);
    auto* logOut = new DrawerRow(QStringLiteral("logout"), s[ColorRole::error], QString(), [this] { _logOut(); });
    logOut->setObjectName(QStringLiteral("drawer-logout"));
    texts_.text(logOut->title(), [] { return tr("Log out"); });
    listColumn_->addWidget(logOut);
    // Takes the spare height when the list is shorter than the view, so the rows stay packed at
    // the top.
    listColumn_->addStretch(1);

    QScrollArea* scroll = verticalScroll(list);
    scroll->setObjectName(QStringLiteral("drawerScroll"));
    column_->addWidget(scroll, 1);
    // Added outside the scroll area, so the footer stays at the bottom while the list scrolls.
    column_->addWidget(footer());
}

QWidget* DrawerV::header() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("drawerHeader"));
    box->setFixedHeight(100);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 16, 16, 12);
    row->setSpacing(12);
    auto* logoBox = new QFrame;
    logoBox->setFixedSize(40, 40);
    logoBox->setStyleSheet(QStringLiteral("QFrame { border: 1px solid %1; border-radius: 10px; }").arg(s[ColorRole::outlineVariant].name()));
    auto* logoLayout = new QVBoxLayout(logoBox);
    logoLayout->setContentsMargins(5, 5, 5, 5);
    // The box is 40 wide with margins of 5 on both sides, which leaves 30 and so room for the icon
    // of 28.
    QLabel* logo = IconService::getIcon(CIcon::fromInt(201), IconLook{.size = 28});
    // QLabel derives from QFrame, so the box's "QFrame" style rule would also draw its border
    // around the logo; this switches it off there.
    logo->setStyleSheet(QStringLiteral("border: none;"));
    logoLayout->addWidget(logo, 0, Qt::AlignCenter);
    row->addWidget(logoBox);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* title = plainLabel(QString(), TextStyles::titleLarge, QFont::Bold, ColorRole::onSurface, false);
    title->setObjectName(QStringLiteral("drawerTitle"));
    texts_.text(title, [] { return tr("IVRA"); });
    alignToStart(title);
    texts->addWidget(title);
    const Auth* auth = Registry::tryFind<Auth>();
    const std::shared_ptr<const UserModel> user = auth ? auth->currentUser() : nullptr;
    // The user line appears only for a signed-in user whose phone is set and not blank. Trimming
    // serves this test alone; the number is shown as stored. A change of user reaches the header
    // through Auth::userChanges, which draws again.
    if (user && user->phone && !user->phone->trimmed().isEmpty()) {
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel* word = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
        texts_.text(word, [] { return tr("User"); });
        line->addWidget(word);
        // Isolated too: the "+" keeps its place before the digits inside the right-to-left line.
        auto* phone = new ValueText(ltrIsolate(*user->phone));
        phone->setObjectName(QStringLiteral("drawerPhone"));
        line->addWidget(phone);
        line->addStretch(1);
        texts->addLayout(line);
    }
    row->addLayout(texts, 1);
    return box;
}

QWidget* DrawerV::themeRow() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("drawerTheme"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(10);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(QStringLiteral("brightness_6"), s[ColorRole::onSurfaceVariant], 22, devicePixelRatioF()));
    row->addWidget(glyph);
    QLabel* title = plainLabel(QString(), TextStyles::bodyMedium + 1, QFont::Medium, ColorRole::onSurface, false);
    texts_.text(title, [] { return tr("Theme"); });
    alignToStart(title);
    row->addWidget(title, 1);
    auto* controller = Registry::tryFind<ThemeController>();
    // Without a controller the system button is shown as chosen, and a click then finds no
    // controller and changes nothing.
    const ThemeMode mode = controller ? controller->themeMode() : ThemeMode::system;
    const struct {
        ThemeMode mode;
        const char* icon;
        const char* name;
        const char* tip;
    } buttons[] = {
        {ThemeMode::system, "brightness_auto", "drawer-theme-system", QT_TR_NOOP("System")},
        {ThemeMode::light, "light_mode", "drawer-theme-light", QT_TR_NOOP("Light")},
        {ThemeMode::dark, "dark_mode", "drawer-theme-dark", QT_TR_NOOP("Dark")},
    };
    // A button group is exclusive by default, so checking one button unchecks the others. The
    // group belongs to the box and goes with it on the next draw.
    auto* group = new QButtonGroup(box);
    for (const auto& b : buttons) {
        auto* button = new QToolButton;
        button->setObjectName(QString::fromLatin1(b.name));
        button->setCheckable(true);
        button->setChecked(b.mode == mode);
        button->setFixedSize(36, 32);
        // The buttons show only an icon, so the tooltip and the accessible name carry the meaning.
        // Both are set through texts_ so that they follow a language change without a redraw.
        texts_.with<QToolButton>(button, [tip = b.tip](QToolButton* button) {
            button->setToolTip(tr(tip));
            button->setAccessibleName(tr(tip));
        });
        // The chosen look is decided here once, not by the checked state. After a click it moves
        // to the new button when themeModeChanged makes the drawer draw again.
        const bool on = b.mode == mode;
        button->setIcon(AppIcons::icon(QString::fromLatin1(b.icon), on ? s[ColorRole::onSecondaryContainer] : s[ColorRole::onSurfaceVariant], 20));
        button->setStyleSheet(QStringLiteral("QToolButton { border: 1px solid %1; border-radius: 8px; background: %2; }")
                                  .arg(s[ColorRole::outlineVariant].name(), on ? s[ColorRole::secondaryContainer].name() : QStringLiteral("transparent")));
        group->addButton(button);
        // Copied because b refers to an element of a local array that is gone by the time of a
        // click.
        const ThemeMode chosen = b.mode;
        connect(button, &QToolButton::clicked, this, [chosen] {
            if (auto* theme = Registry::tryFind<ThemeController>()) detach(theme->setThemeMode(chosen), "DrawerV::theme");
        });
        row->addWidget(button);
    }
    return box;
}

QWidget* DrawerV::footer() {
    const ColorScheme& s = AppTheme::current();
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("drawerFooter"));
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(locationSheetDivider());
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 10, 16, 12);
    row->setSpacing(10);
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(QStringLiteral("info"), s[ColorRole::onSurfaceVariant], 20, devicePixelRatioF()));
    row->addWidget(glyph);
    QLabel* title = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    texts_.text(title, [] { return tr("App version"); });
    alignToStart(title);
    row->addWidget(title, 1);
    // The version is a string registered under a name; when it is not registered the footer shows
    // an empty value.
    const QString* version = Registry::tryFind<QString>(QStringLiteral("version"));
    auto* value = new ValueText(version ? *version : QString());
    value->setObjectName(QStringLiteral("drawerVersion"));
    row->addWidget(value);
    outer->addLayout(row);
    return box;
}

// Walks up to the nearest scaffold and stops there, whether or not a panel was open, so a scaffold
// further out is never touched. Without one among the ancestors nothing happens.
void DrawerV::_closeDrawer() {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* scaffold = qobject_cast<CScaffold*>(w)) {
            // The fixed side panel stays; only the sliding drawer closes.
            if (scaffold->isNavigationPanelOpen()) scaffold->closeNavigationPanel();
            return;
        }
    }
}

void DrawerV::open(const QString& route) {
    _closeDrawer();
    Navigator::pushNamed(route);
}

// The change is a function, not a finished result, because it is needed twice: here on the
// drawer's copy, for an immediate display, and in saveHomeLocations for the stored preferences.
// The copy taken before the change goes along with it.
void DrawerV::_setLocationScope(QString scope) {
    const HomeLocationsPrefs before = preferences_;
    auto change = [scope](const HomeLocationsPrefs& stored) { return stored.withSelectedLocation(scope); };
    preferences_ = change(preferences_).normalized();
    detach(_storeChange(before, change, true), "DrawerV::scope");
}

// Follows the same path as _setLocationScope, but passes false for close: the drawer stays open
// after a new sort mode, while choosing a scope closes it.
void DrawerV::_setSortMode(QString scope, HomeLocationSortMode mode) {
    const HomeLocationsPrefs before = preferences_;
    auto change = [scope, mode](const HomeLocationsPrefs& stored) { return stored.withSortMode(scope, mode); };
    preferences_ = change(preferences_).normalized();
    detach(_storeChange(before, change, false), "DrawerV::sort");
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references to the caller's locals would dangle after the first wait.
Task<> DrawerV::_storeChange(HomeLocationsPrefs before, std::function<HomeLocationsPrefs(const HomeLocationsPrefs&)> change, bool close) {
    const PageGuard self(this);
    // Set before queueing. If two changes are made before the queue runs, two calls are pending:
    // the first draws and clears the flag, the second finds it false and does nothing. Having the
    // drawer as context drops a pending call when it is destroyed.
    redrawQueued_ = true;
    // Drawn on a later turn: the row that was tapped is still handling its event.
    QMetaObject::invokeMethod(this, [this] {
        if (redrawQueued_) {
            redrawQueued_ = false;
            draw();
        }
    }, Qt::QueuedConnection);
    const HomeLocationsSaved saved = co_await saveHomeLocations(std::move(before), std::move(change));
    if (!self) co_return;
    // The outcome of the save wins over the value shown in advance, so the rows end up matching
    // what saveHomeLocations reports. The guard was checked just before, as the drawer may have
    // gone during the save.
    self->preferences_ = saved.prefs;
    self->draw();
    if (close) self->_closeDrawer();
}

void DrawerV::_openManualOrder(QString scope) { detach(_runManualOrder(std::move(scope)), "DrawerV::manualOrder"); }

// The modules are rebuilt before the editor opens, and the drawer closes first so that it does not
// stay open during that wait.
Task<> DrawerV::_runManualOrder(QString scope) {
    const PageGuard self(this);
    _closeDrawer();
    co_await HomeModules::rebuild();
    if (!self) co_return;
    // Worked out in its own statement because the next one moves scope away. It uses the
    // preferences as they are after the wait.
    const QString label = homeLocationScopeLabel(self->preferences_, scope);
    Navigator::pushNamed(ScreenRoutes::kHomeLocationManualOrderV, HomeLocationManualOrderArgs{std::move(scope), label}.toRoute());
}

void DrawerV::_openLocationsManager() { open(ScreenRoutes::kHomeLocationsV); }

void DrawerV::_openPrivacy() { detach(_runPrivacy(), "DrawerV::privacy"); }

Task<> DrawerV::_runPrivacy() {
    const PageGuard self(this);
    _closeDrawer();
    // The sheet wants its link callback in the constructor, before there is a pointer to the
    // sheet. The shared holder bridges that: the callback keeps it, and it is filled right after
    // construction. As a QPointer it turns null when the sheet is destroyed, so a late call does
    // nothing and the callback does not keep the sheet alive.
    if (!self) co_return;
    // A link closes the sheet with its address; the browser opens once the sheet is gone.
    auto holder = std::make_shared<QPointer<PrivacyOptionsSheet>>();
    std::function<void(QUrl)> openLink = [holder](QUrl url) {
        if (*holder) ModalFrame::finishFrom(holder->data(), url);
    };
    auto* sheet = new PrivacyOptionsSheet(std::move(openLink));
    *holder = sheet;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(sheet, locationSheetOptions());
    // An empty result means no link was chosen, so no browser is opened.
    if (!chosen) co_return;
    const bool opened = co_await Utils::launchExternalUrl(chosen->toUrl());
    Q_UNUSED(opened);  // a failure shows its own notice
}

void DrawerV::_logOut() { detach(_runLogOut(), "DrawerV::logOut"); }

// No PageGuard is needed: after the waits this uses only static helpers and the auth service, not
// the drawer's members.
Task<> DrawerV::_runLogOut() {
    const std::optional<bool> yes = co_await dConfirmation(tr("Sign out from this account?"));
    // Both an empty answer and false stop here; only an explicit yes signs out.
    if (yes != true) co_return;
    Auth* auth = Registry::tryFind<Auth>();
    if (!auth) co_return;
    // The exception is kept and judged after the try block, since the next step depends on whether
    // the user is still signed in, and co_await is not allowed inside a catch handler.
    std::exception_ptr failure;
    try {
        co_await auth->signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure with a user id still present means the sign-out did not happen: the error is shown
    // and the module cache is left alone. A failure without one falls through to the clean-up.
    if (failure && auth->currentUserId()) {
        LogA::e(QStringLiteral("Sign-out failed: ") + describeError(failure).text);
        AppNotice::error(Utils::generateErrorMessage(failure));
        co_return;
    }
    // The user is forgotten now, also when a step of the sign-out failed after that; the account's
    // module data goes next. Whatever of the clean-up failed, the user must know that this computer
    // may still hold the account's data.
    try {
        co_await clearAccountModuleCache();
    } catch (...) {
        // The first failure is kept for the log. If signOut threw after forgetting the user and
        // the cache clean-up throws too, the sign-out error is the one logged, and the user still
        // gets a single notice.
        if (!failure) failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("Sign-out: cleaning up after the user was forgotten failed: ") + describeError(failure).text);
        AppNotice::error(tr("Signed out, but the device data of the account could not be removed from this computer."));
    }
}

// Subscribes on the first show, when the drawer sits inside its page; the constructor may run
// before the ancestors are in place. The flag keeps later shows from subscribing again, which
// would load and draw several times on each return to the page.
void DrawerV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (followingPages_) return;
    followingPages_ = true;
    // A screen the drawer opened (the manager, the manual-order editor) covers the page that holds the
    // drawer; when that page is on top again the drawer reads the preferences anew. The page is one of
    // the drawer's ancestors: each is followed, and only the page ever hears from the navigator.
    const PageGuard self(this);
    for (QWidget* w = parentWidget(); w && w != window(); w = w->parentWidget())
        appRouteObserver().subscribe(w, {}, [self] {
            if (self) self->_loadLocations();
        });
}

void DrawerV::changeEvent(QEvent* event) {
    // The rows stay, so a focused row and a press are kept; the location section and the rows' chevrons
    // follow the change themselves.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}
