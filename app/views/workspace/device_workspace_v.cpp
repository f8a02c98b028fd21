/*
 * Runs the workspace home around one central method, build(), which gathers modules, prefs and
 * pending entries, resolves what to show and hands the result to the shell. Signals from the hub,
 * the enrollment service, the theme and the prefs, as well as window size changes, end in build(),
 * while the shell calls back for selection, pages, menus and the setup body. Until _init() has a
 * first module list and sets ready_, the root stays the setup one. Work that outlives a call goes
 * through detached coroutines and timers, which hold a PageGuard and test it before they touch the
 * screen again.
 */
#include "views/workspace/device_workspace_v.h"
#include "platform/memory_trim.h"
#include "platform/page_guard.h"

#include "daos/home_locations_prefs_dao.h"
#include "dialogs/dialog_card.h"
#include "dialogs/modal_frame.h"
#include "dialogs/modal_frame_top.h"
#include "wids/sheet_drag_handle.h"
#include "models/home_location_module_item.h"
#include "platform/frame_wait.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "services/pending_enrollment_service.h"
#include "services/update_notices.h"
#include "services/user_name_prompt.h"
#include "services/ws/ws_hub.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "views/device_details/module_routes.h"
#include "views/devices/devices_v.h"
#include "views/drawer/drawer_v.h"
#include "views/home/components/new_device_card.h"
#include "views/home/components/pending_enrollment_panel.h"
#include "views/home/home_app_bar.h"
#include "views/home/home_location_labels.h"
#include "views/home/home_view.h"
#include "views/route_args.h"
#include "views/workspace/workspace_controls_v.h"
#include "views/workspace/workspace_prefs.h"
#include "views/workspace/workspace_shell.h"
#include "wids/bar_gap.h"
#include "wids/c_scaffold.h"

#include <memory>
#include <utility>
#include <QBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScrollArea>
#include <QTimer>

namespace detail_device_workspace_v {

// The route names of the screens the workspace opens that are not module screens.
const QString kDevicesV = QStringLiteral("DevicesV");
const QString kHomeLocationsV = QStringLiteral("HomeLocationsV");


Task<> afterPacket(PageGuard<DeviceWorkspaceV> view) {
    co_await HomeModules::afterPacket();
    // The first packet may come before the first list of the start: it marks the screen ready too.
    if (view && !view->isReady()) QMetaObject::invokeMethod(view.get(), [view] {
            // Tested a second time because the call is queued: _init() may have marked the screen
            // ready between the queueing and this run.
            if (view && !view->isReady()) view->_markReady();
        }, Qt::QueuedConnection);
}

// The hook keeps only a guard, so packets that arrive after the screen is gone still go through
// HomeModules::afterPacket(); just the ready mark is left out.
WsHub::OnPacket packetHook(PageGuard<DeviceWorkspaceV> view) {
    return [view] { return afterPacket(view); };
}

// Waits for the hub to finish with the answer before building, so that the pending count and the
// usable modules are read after the change and not before it.
Task<> decide(PageGuard<DeviceWorkspaceV> view, QString mid, bool add) {
    co_await WsHub::I().setShow(mid, add);
    if (view) view->build();
}

void openDevicesList() {
    // While the workspace is on, the device list opens modules here.
    Navigator::pushNamed(kDevicesV, DevicesArgs{true}.toRoute());
}

}  // namespace detail_device_workspace_v

using namespace detail_device_workspace_v;

QPointer<DeviceWorkspaceV> DeviceWorkspaceV::_current;

DeviceWorkspaceV* DeviceWorkspaceV::current() { return _current.data(); }

DeviceWorkspaceV::DeviceWorkspaceV(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DeviceWorkspaceV"));
    // The newest workspace takes the slot that current() and openDevice() read, even if an older
    // one still exists for a moment.
    _current = this;
    WorkspaceShellCallbacks callbacks;
    // The callbacks capture this guard instead of a bare pointer, since the shell, the navigator
    // or a queued event may run them late. Those that must return a widget hand out an empty one
    // when the screen is gone, so the caller does not get null.
    const PageGuard self(this);
    callbacks.select = [self](QString mid, QString scope) {
        if (self) detach(self->_select(std::move(mid), std::move(scope)), "DeviceWorkspaceV select");
    };
    callbacks.page = [self](const ModuleVM& module, QWidget* reuse) -> QWidget* { return self ? self->_page(module, reuse) : new QWidget; };
    callbacks.menu = [self](const ModuleVM& module) { return self ? self->_menu(module) : QList<WorkspaceMenuItem>(); };
    callbacks.settings = [self](const ModuleVM& module) { return self ? self->settingsAction(module) : std::function<void()>(); };
    callbacks.openDevices = [] { openDevicesList(); };
    callbacks.openLocations = [] { Navigator::pushNamed(kHomeLocationsV); };
    callbacks.reviewPending = [self] {
        if (self) self->_reviewPending();
    };
    callbacks.setupBody = [self]() -> QWidget* { return self ? self->_setupBody() : new QWidget; };
    inbox_ = new InboxButton;
    inbox_->setToolTip(tr("Notifications"));
    // The callbacks are moved into the shell here, so all of them have to be filled in above this
    // line.
    shell_ = new DeviceWorkspaceShell(std::move(callbacks), [](QWidget* host) { return new DrawerV(host); }, {inbox_, HomeView::get_backend_connection_icon(), new BarGap(8)});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);

    subscription_ = RefreshNotifier::listen(
        [self](PageToRefresh) {
            if (self) self->_loadPrefs();
        },
        this);
    if (auto* hub = Registry::tryFind<WsHub>()) {
        connect(hub, &WsHub::devicesChanged, this, &DeviceWorkspaceV::build);
        connect(hub, &WsHub::localConnectivityRevisionChanged, this, [this] {
            redraw_ = true;  // the link chips of the device bar read the hub
            build();
        });
    }
    if (auto* pending = Registry::tryFind<PendingEnrollmentService>()) {
        connect(pending, &PendingEnrollmentService::setupsChanged, this, &DeviceWorkspaceV::build);
        connect(pending, &PendingEnrollmentService::storageUnavailableChanged, this, &DeviceWorkspaceV::build);
    }
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] {
        redraw_ = true;
        build();
    });
    // Gives the shell its first data at once: ready_ is still false, so this build shows the setup
    // root with the loading bar while _init() works.
    build();
    detach(_init(self), "DeviceWorkspaceV init");
}

DeviceWorkspaceV::~DeviceWorkspaceV() {
    // A newer workspace may have been constructed before this one is destroyed; clearing without
    // the test would wipe the newer one's entry.
    if (_current == this) _current = nullptr;
    subscription_.cancel();
    LogA::i(QStringLiteral("DeviceWorkspaceV dispose"));
}

Task<> DeviceWorkspaceV::_init(PageGuard<DeviceWorkspaceV> self) {
    if (!self) co_return;
    self->_loadPrefs();
    // Ready from the stored modules once the hub has read its stored device list; the cloud socket
    // and the first network scan fill in afterwards, once the ready screen is drawn (the hub's start
    // would hold that frame back). The packet hook is in place from the beginning: a packet routed
    // before the first list marks the screen ready too. As on the classic home, a workspace opened
    // again for the same account shows the app-wide list in memory (every packet and edit keeps it
    // current) and reads the whole list again only after its first frame, once the hub has started.
    const bool hub = Registry::tryFind<WsHub>() != nullptr;
    if (hub) {
        // Set before the first suspension on the hub, so that no packet routed during loadStored()
        // goes past the hook.
        WsHub::I().setOnPacket(packetHook(self));
        co_await WsHub::I().loadStored();
    }
    // True when the list has to be read before anything can be shown: without a hub, or when no
    // list was computed yet. The same flag then tells startHub() whether the list was read just
    // now.
    const bool listReadNow = !hub || !HomeModules::computed();
    if (listReadNow) co_await HomeModules::rebuildFirst();
    if (self) self->_markReady();
    if (!hub) co_return;
    const QPointer<QObject> page = self.get();
    co_await framePaintedWithin(page);
    // There is no guard test between the frame wait and this call: the hub serves the whole app
    // and is started even if the screen closed meanwhile. The test follows before members are
    // used.
    co_await HomeModules::startHub(listReadNow);
    if (!self) co_return;
    self->build();
    // A list read again may bring the first usable module.
    self->_showUpdateNotices();
    trimFreedMemoryAfterStart();
}

void DeviceWorkspaceV::_loadPrefs() {
    // Without a registered DAO the screen works with default prefs. This runs at the start and on
    // every refresh signal, so it replaces whatever prefs_ held in memory with the stored state.
    prefs_ = Registry::tryFind<HomeLocationsPrefsDao>() ? HomeLocationsPrefsDao::I().get() : HomeLocationsPrefs();
    build();
}

void DeviceWorkspaceV::_markReady() {
    // Has to be set before build(), which skips _resolve() and keeps the setup root as long as
    // this is false.
    ready_ = true;
    build();
    _showUpdateNotices();
}

void DeviceWorkspaceV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Qt sends a show event each time the screen is shown again, but the name prompt belongs to
    // the first one only.
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    const PageGuard self(this);
    // The zero timer lets the show event finish and control return to the event loop before a
    // prompt can open.
    QTimer::singleShot(0, this, [self] { detach(_afterFirstFrame(self), "DeviceWorkspaceV name prompt"); });
}

// Without a registered user id it returns early and namePrompted_ stays false. As showEvent()
// starts this just once, _showUpdateNotices() then never gets past its test on this screen.
Task<> DeviceWorkspaceV::_afterFirstFrame(PageGuard<DeviceWorkspaceV> self) {
    if (!self || !Auth::registeredUserId()) co_return;
    co_await UserNamePrompt::promptForMissingUserName();
    if (!self) co_return;
    self->namePrompted_ = true;
    self->_showUpdateNotices();
}

// Called from several places because its conditions are met in no fixed order: the list may be
// ready before or after the name prompt ends, and the first usable module may come with a later
// read. Whichever call finds all of them met goes on.
void DeviceWorkspaceV::_showUpdateNotices() {
    if (!ready_ || !namePrompted_ || noticesTried_ || _usable().isEmpty()) return;
    // Set before the timer is queued, so that a second call in the meantime cannot queue the
    // notices twice.
    noticesTried_ = true;
    const PageGuard self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) detach(UpdateNotices::showDue(self.get(), updateNotices()), "DeviceWorkspaceV update notices");
    });
}

QList<const ModuleVM*> DeviceWorkspaceV::_usable() const {
    WsHub* hub = Registry::tryFind<WsHub>();
    const QList<ModuleVM>& modules = HomeView::modules();
    QList<const ModuleVM*> usable;
    usable.reserve(modules.size());
    for (const ModuleVM& module : modules) {
        // Modules still waiting for a decision are left out of selection, order and picker.
        // Without a hub no module counts as pending and the whole list is usable.
        if (hub && hub->isDevicePending(module.mid)) continue;
        usable.append(&module);
    }
    return usable;
}

// Works out the root from two id lists: all usable modules, and those of the selected scope in
// display order. updateWorkspaceRoot() also receives the previous selection, scope and order and
// the module remembered for this scope, which lets it keep the user's place when the list changes.
WorkspaceRoot DeviceWorkspaceV::_resolve(const QList<HomeModuleItem>& items) {
    const QString scope = prefs_.effectiveSelectedLocationId();
    QStringList all;
    all.reserve(items.size());
    for (const HomeModuleItem& item : items) all.append(item.mid);
    QStringList order;
    for (const auto& item : filterAndSortHomeLocationModules(items, prefs_, scope)) order.append(item.mid);
    const WorkspaceRoot root =
        updateWorkspaceRoot(all, selected_, lastScope_, lastOrder_, WorkspaceSelectionStore::current().rememberedFor(scope), scope, order);
    // Stored only after the call above, which needs the order and scope of the previous build to
    // compare with the new ones.
    lastOrder_ = order;
    lastScope_ = scope;
    const auto* device = std::get_if<WorkspaceDevice>(&root);
    // The selection follows the resolved root: any root other than a device clears it, so
    // selected() never names a module that the root does not show after a resolve.
    selected_ = device ? std::optional<QString>(device->mid) : std::nullopt;
    return root;
}

void DeviceWorkspaceV::build() {
    wide_ = window()->width() >= CScaffold::kWide;
    const QList<const ModuleVM*> usable = _usable();
    // Each module's label, type and reachability, worked out once for the order and the entries.
    QList<HomeModuleItem> items;
    items.reserve(usable.size());
    for (const ModuleVM* module : usable) items.append(homeLocationModuleItem(*module));
    // Before the screen is ready _resolve() is not called at all, so an empty early list cannot
    // overwrite the selection, the last scope or the last order.
    root_ = ready_ ? _resolve(items) : WorkspaceRoot(WorkspaceSetup{});
    WorkspaceShellData data;
    data.root = root_;
    if (const auto* device = std::get_if<WorkspaceDevice>(&root_)) {
        for (const ModuleVM* module : usable) {
            // Copied into the data, because the pointers in usable go stale once the app-wide list
            // is replaced, while the shell may hold its data longer.
            if (module->mid == device->mid) data.module = *module;
        }
    }
    data.prefs = prefs_;
    data.scopeOrder = lastOrder_;
    QList<WorkspaceModuleRecord> records;
    records.reserve(usable.size());
    for (qsizetype i = 0; i < usable.size(); ++i) {
        const ModuleVM* module = usable.at(i);
        // items was filled in the order of usable, so one index serves both. Filtering or sorting
        // either list alone would pair a module with another one's reachability.
        records.append({module->mid, module->name, items.at(i).reachable, workspaceTypeLabel(module->mid, module->part_number, module->type.code())});
    }
    // Labels are worked out again only if a record differs from the last build. With three modules
    // and a push that changes none of their names, types or reachability, the old entries are used
    // as they are. The records are moved away last, after the comparison and the labelling have
    // read them.
    if (records != records_) {
        entries_ = workspaceLabelled(records);
        records_ = std::move(records);
    }
    data.entries = entries_;
    data.recents = WorkspaceSelectionStore::current().recents();
    int pending = 0;
    if (WsHub* hub = Registry::tryFind<WsHub>()) {
        for (const WsListEntry& entry : hub->devices().values()) {
            // An entry without show is one that _pendingItems() turns into a card; here it is only
            // counted, so no widget is built for the number.
            if (!entry.show) ++pending;
        }
    }
    data.pendingCount = pending;
    data.wideWindow = wide_;
    // Reads the redraw request and clears it in one step: a theme or size change forces one draw,
    // and later builds go back to letting the shell compare its data.
    shell_->setData(std::move(data), std::exchange(redraw_, false));
}

void DeviceWorkspaceV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The shell and the page put their own texts in the new language, in the widgets they have.
    if (event->type() == QEvent::LanguageChange) inbox_->setToolTip(tr("Notifications"));
}

void DeviceWorkspaceV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The arrows, the dots and the menu button follow the window's size class.
    const bool wide = window()->width() >= CScaffold::kWide;
    const bool arrows = window()->width() >= 720;
    // Packs both thresholds into one number, so one comparison detects either change. A window
    // under both gives 0, one of at least 720 but below kWide gives 1, and one past both gives 3.
    // As sizeClass_ starts at -1, the first resize always builds.
    const int now = (wide ? 2 : 0) + (arrows ? 1 : 0);
    if (now != sizeClass_) {
        sizeClass_ = now;
        redraw_ = true;  // the arrows follow the window, not the data
        build();
    }
}

// Shows the choice first and stores it afterwards, so the screen does not wait for storage.
// Everything that touches members happens before the first co_await.
Task<> DeviceWorkspaceV::_select(QString mid, QString scopeId) {
    const PageGuard self(this);
    // Must be compared before prefs_ is changed below, or the new scope would be compared with
    // itself. Without locations the scope is never written to the prefs.
    const bool scopeChanges = prefs_.hasLocations() && scopeId != prefs_.effectiveSelectedLocationId();
    selected_ = mid;
    // Set together with selected_ before build(), since _resolve() passes both to
    // updateWorkspaceRoot() as the previous state.
    lastScope_ = scopeId;
    if (scopeChanges) prefs_ = prefs_.withSelectedLocation(scopeId).normalized();
    // A local copy for the write below: by then the screen may be destroyed, or _loadPrefs() may
    // have replaced prefs_.
    const HomeLocationsPrefs prefs = prefs_;
    build();
    co_await WorkspaceSelectionStore::current().remember(scopeId, mid);
    if (scopeChanges && Registry::tryFind<HomeLocationsPrefsDao>()) {
        co_await HomeLocationsPrefsDao::I().set(prefs);
        // Comes after the finished write, because the signal also reaches this screen's own
        // _loadPrefs(). Sent earlier, it would read the old location back and undo the choice.
        RefreshNotifier::notify();
    }
}

// Zero and one have strings of their own, so the %n forms serve from two up: kind "rule" with 3
// gives "3 rules" in the source language, with 1 "1 rule". A kind that matches none of the tests
// gets the controller wording.
QString DeviceWorkspaceV::countText(const QString& kind, int count) {
    if (count == 0) return tr("None yet");
    if (kind == QLatin1String("schedule")) return count == 1 ? tr("1 schedule") : tr("%n schedules", "", count);
    if (kind == QLatin1String("rule")) return count == 1 ? tr("1 rule") : tr("%n rules", "", count);
    if (kind == QLatin1String("scene")) return count == 1 ? tr("1 scene") : tr("%n scenes", "", count);
    return count == 1 ? tr("1 controller") : tr("%n controllers", "", count);
}

QList<WorkspaceMenuItem> DeviceWorkspaceV::_menu(const ModuleVM& m) {
    const bool sensors = m.sensors_v1 && !m.sensors_v1->isEmpty();
    const QList<WorkspaceFeature> features = workspaceFeatures(m.schema, m.hasAcsCapability(), !m.visible_douts().isEmpty(), sensors, m.hasIfttCapability(),
                                                               m.hasScenesCapability(), m.hasSchedCapability());
    // Each action holds its own copy of the module, so it stays valid when the list is replaced;
    // the page it opens receives the module as it was when the menu was built.
    const auto open = [m](const QString& route) { return [m, route] { Navigator::pushNamed(route, RouteArgs{m, {}, {}}); }; };
    QList<WorkspaceMenuItem> items;
    for (WorkspaceFeature feature : features) {
        switch (feature) {
        case WorkspaceFeature::schedules:
            // A list that is not set counts as an empty one, so the entry then reads "None yet".
            // The rule, scene and controller entries below do the same.
            items.append({QStringLiteral("calendar_month"), tr("Schedules"), open(ModuleRoutes::kSchedHomeV),
                          countText(QStringLiteral("schedule"), int(m.scheds.value_or(QList<ScheduleM>()).size())), QColor(0x42, 0x85, 0xF4), true});
            break;
        case WorkspaceFeature::rules:
            items.append({QStringLiteral("bolt"), tr("If-Then"), open(ModuleRoutes::kIFTTHomeV),
                          countText(QStringLiteral("rule"), int(m.iftts.value_or(QList<IFTTM>()).size())), QColor(0xF5, 0x8A, 0x1F), true});
            break;
        case WorkspaceFeature::scenes:
            items.append({QStringLiteral("star_shine"), tr("Scenes"), open(ModuleRoutes::kScenesV),
                          countText(QStringLiteral("scene"), int(m.scenes.value_or(QList<SceneM>()).size())), QColor(0x8E, 0x5C, 0xD9), true});
            break;
        case WorkspaceFeature::controllers:
            items.append({QStringLiteral("tune"), tr("Advanced controllers"), open(ModuleRoutes::kACsV),
                          countText(QStringLiteral("controller"), int(m.acs.value_or(QList<AutomaticControlM>()).size())), QColor(0x2E, 0xA0, 0x4F), true});
            break;
        case WorkspaceFeature::history: {
            const QString mid = m.mid;
            items.append({QStringLiteral("history"), tr("History"), [mid] { Navigator::pushNamed(ModuleRoutes::kEventsV, ModuleIdArgs{mid}.toRoute()); },
                          tr("Device events"), QColor(0x14, 0x9C, 0x95), false});
            break;
        }
        }
    }
    return items;
}

std::function<void()> DeviceWorkspaceV::settingsAction(const ModuleVM& module) const {
    // An empty function means that there is no settings action, so a caller has to test it before
    // calling.
    if (module.schema != 1) return {};
    return [module] { Navigator::pushNamed(ModuleRoutes::kModuleSettingsV, RouteArgs{module, {}, {}}); };
}

// Gives the shell a page for the module and keeps the old widget where it can. A schema 1 page is
// updated in place with the new module. A reused classic page is returned without being given the
// module, so reuse must already belong to the same one. A null reuse or a page of the other kind
// fails the casts and leads to a new page.
QWidget* DeviceWorkspaceV::_page(const ModuleVM& module, QWidget* reuse) {
    if (module.schema == 1) {
        if (auto* scroll = qobject_cast<WorkspaceScrollPage*>(reuse)) {
            if (auto* controls = qobject_cast<WorkspaceControlsV*>(scroll->content())) {
                controls->setModule(module);
                return scroll;
            }
        }
        return new WorkspaceScrollPage(new WorkspaceControlsV(module));
    }
    // The classic page follows the refresh signal by itself: the same module keeps its page (and the
    // place the user scrolled to).
    if (auto* legacy = qobject_cast<WorkspaceLegacyControlsV*>(reuse)) return legacy;
    return new WorkspaceLegacyControlsV(module);
}

// Describes what is waiting without creating widgets: each item has a key and a factory. The
// review sheet can thus compare keys first and build only the cards it lacks, while the setup body
// builds them all.
QList<DeviceWorkspaceV::PendingItem> DeviceWorkspaceV::_pendingItems() {
    QList<PendingItem> items;
    if (auto* pending = Registry::tryFind<PendingEnrollmentService>()) {
        // The panel follows the queue itself.
        if (!pending->setups().isEmpty() || pending->storageUnavailable())
            items.append({QStringLiteral("enrollment"), [pending] { return static_cast<QWidget*>(new PendingEnrollmentPanel(*pending)); }});
    }
    if (WsHub* hub = Registry::tryFind<WsHub>()) {
        const PageGuard self(this);
        for (const WsListEntry& entry : hub->devices().values()) {
            if (entry.show) continue;
            const QString mid = entry.mid;
            // Read here rather than in the factory because it is part of the key. Module "a1"
            // named "Lamp" gets "new:", "a1", a newline and "Lamp"; after a rename the key differs
            // and the card is built anew.
            const QString name = newDeviceName(entry);
            // The card shows the name: another name is another card.
            items.append({QStringLiteral("new:") + mid + QLatin1Char('\n') + name, [self, mid, name] {
                               auto* card = new WNewDeviceCard(mid, name, [self, mid](bool add) { detach(decide(self, mid, add), "DeviceWorkspaceV decide"); });
                               card->setObjectName(QStringLiteral("workspace-new-device-") + mid);
                               card->setContentsMargins(0, 4, 0, 4);
                               return static_cast<QWidget*>(card);
                           }});
        }
    }
    return items;
}

QList<QWidget*> DeviceWorkspaceV::_pendingWidgets() {
    QList<QWidget*> widgets;
    for (const PendingItem& item : _pendingItems()) widgets.append(item.make());
    return widgets;
}

QWidget* DeviceWorkspaceV::_setupBody() {
    if (!ready_) {
        auto* box = new QWidget;
        auto* column = new QVBoxLayout(box);
        auto* progress = new QProgressBar;
        progress->setObjectName(QStringLiteral("workspace-loading"));
        // A range of 0 to 0 puts QProgressBar into its busy mode, as there is no known amount of
        // work to show.
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedSize(120, 4);
        column->addStretch();
        column->addWidget(progress, 0, Qt::AlignCenter);
        column->addStretch();
        return box;
    }
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("workspace-setup"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 8, 16, 16);
    for (QWidget* widget : _pendingWidgets()) column->addWidget(widget);
    auto* help = new WDeviceNotFound;
    help->setObjectName(QStringLiteral("workspace-device-not-found"));
    column->addWidget(help);
    column->addStretch();
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    // The scroll area takes ownership of the content here, and returning the scroll area passes
    // the whole tree to the caller.
    scroll->setWidget(content);
    WorkspaceDragScroll::enable(scroll);
    return scroll;
}

void DeviceWorkspaceV::_reviewPending() { detach(_openReview(PageGuard(this)), "DeviceWorkspaceV review"); }

QWidget* DeviceWorkspaceV::reviewCard() {
    // The sheet's own surface, rounded at the top as the app's other sheets; the frame paints only its scrim.
    auto* card = new DialogCard(28, true);
    card->setObjectName(QStringLiteral("workspace-pending-review-sheet"));
    auto* outer = new QVBoxLayout(card);
    outer->setContentsMargins(16, 0, 16, 16);
    outer->addWidget(new SheetDragHandle);
    auto* column = new QVBoxLayout;
    outer->addLayout(column);
    const QPointer<QWidget> guarded(card);
    const PageGuard self(this);
    // The sheet follows the hub's list and closes itself once nothing is left to decide, after that
    // frame, and only while nothing was opened over it. An entry still waiting keeps its card (and
    // the focus or a press on it): only the entries that come or go are built or removed.
    using Shown = QList<std::pair<QString, QPointer<QWidget>>>;
    // Shared because connect() stores a copy of fill: the direct call below and the later signals
    // have to work on one list of shown cards, not on a copy each.
    const auto shown = std::make_shared<Shown>();
    const auto fill = [self, guarded, column, shown] {
        // The card can outlive the workspace or the other way round, and the items come from one
        // while the layout belongs to the other, so both are tested.
        if (!self || !guarded) return;
        Shown next;
        for (const PendingItem& item : self->_pendingItems()) {
            QPointer<QWidget> widget;
            for (auto& [key, kept] : *shown)
                if (key == item.key && kept) widget = std::exchange(kept, nullptr);
            next.append({item.key, widget ? widget : QPointer<QWidget>(item.make())});
        }
        // Cards taken over were set to null in the old list, so whatever is still set has no item
        // any more. With A and B shown and B and C waiting, B moves over, C is built and A is
        // removed here.
        for (auto& [key, gone] : *shown) {
            if (!gone) continue;
            column->removeWidget(gone);
            gone->hide();
            // Deferred, so that a handler of this very card that is still on the stack can finish;
            // hide() takes it off the screen right away.
            gone->deleteLater();
        }
        for (qsizetype i = 0; i < next.size(); ++i) {
            // A card already in its place is not touched, which keeps its focus and a press on it.
            if (column->indexOf(next[i].second) == int(i)) continue;
            column->removeWidget(next[i].second);
            column->insertWidget(int(i), next[i].second);
        }
        *shown = next;
        if (next.isEmpty()) QTimer::singleShot(0, guarded, [guarded] {
                if (modalFrameIsTop(guarded)) ModalFrame::finishFrom(guarded, QVariant());
            });
    };
    fill();
    // The card is the context object, so the connection ends with the sheet.
    if (auto* hub = Registry::tryFind<WsHub>()) QObject::connect(hub, &WsHub::devicesChanged, card, fill);
    return card;
}

Task<> DeviceWorkspaceV::_openReview(PageGuard<DeviceWorkspaceV> self) {
    if (!self) co_return;
    ModalFrame::Options options;
    options.maxWidth = 560;
    options.placement = ModalFrame::Placement::bottomSheet;
    co_await ModalFrame::open(self->reviewCard(), options);
}

void DeviceWorkspaceV::_openFromElsewhere(const QString& mid) {
    // The scope is chosen from the current prefs for this module, so the selection lands in a
    // scope that suits it rather than in whichever one was open.
    detach(_select(mid, workspaceScopeFor(prefs_, mid)), "DeviceWorkspaceV openDevice");
    while (Navigator::canPop()) Navigator::pop();
}

Task<> DeviceWorkspaceV::openDevice(QString mid) {
    if (DeviceWorkspaceV* workspace = _current.data()) {
        const QList<const ModuleVM*> usable = workspace->_usable();
        // A pending module is in the app-wide list but not usable here, so it fails this test and
        // goes on to the loop below, which opens its own page.
        if (std::any_of(usable.begin(), usable.end(), [&](const ModuleVM* m) { return m->mid == mid; })) {
            workspace->_openFromElsewhere(mid);
            co_return;
        }
    }
    for (const ModuleVM& module : HomeView::modules()) {
        if (module.mid == mid) {
            // The return right after the wait matters: the list may be replaced during it, and the
            // loop must not step on through the old one.
            co_await Handlers::onModuleTap(module);
            co_return;
        }
    }
}
