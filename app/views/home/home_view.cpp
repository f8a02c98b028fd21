#include "views/home/home_view.h"
#include "platform/memory_trim.h"
#include "platform/page_guard.h"

#include "daos/app_state_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "models/home_location_module_item.h"
#include "platform/frame_wait.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/device_invite_service.h"
#include "services/home_module_list_service.h"
#include "services/home_modules.h"
#include "services/pending_enrollment_service.h"
#include "services/update_notices.h"
#include "services/user_name_prompt.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "utils/refresh_notifier.h"
#include "views/drawer/drawer_v.h"
#include "views/home/components/new_device_card.h"
#include "views/home/components/pending_enrollment_panel.h"
#include "views/dashboard/home_dashboard_v.h"
#include "views/home/home_app_bar.h"
#include "views/home/home_location_labels.h"
#include "views/home/lazy_home_body.h"
#include "views/home/module_section_v.h"
#include "views/sharing/device_invites_card.h"
#include "wids/bar_gap.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"

#include <QApplication>
#include <QEvent>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <memory>

// The home's values and loading: it outlives its page while a run it started is still on its way,
// and then only drops what it finds.
class HomeView::_Controller {
public:
    explicit _Controller(HomeView* view) : view_(view) {}

    bool loaded = false;
    HomeUiMode style = HomeUiMode::classic;
    bool redesign = false;
    HomeLocationsPrefs prefs;
    RefreshSubscription subscription;
    int ownRefreshes = 0;  // refresh events this home fired after packets, which it has drawn already

    // Redraws the page while it is shown.
    void refresh() {
        if (view_) view_->redraw();
    }

    static Task<> _loadAppState(std::shared_ptr<_Controller> self) {
        const AppState state = AppStateDao::I().get();
        self->style = state.home_ui_mode;
        self->redesign = state.module_section_redesign;
        self->prefs = HomeLocationsPrefsDao::I().get();
        co_return;
    }

    // The home lists the stored modules as soon as the hub has read its stored device list (which
    // says which modules are hidden); the cloud socket and the first network scan fill in afterwards.
    // The hub goes to the network only once that list is on screen: its start (the cloud socket, the
    // topology) costs the first frame tens of milliseconds and brings nothing that frame could show.
    // Its after-packet hook is in place from the beginning, so a packet routed before is drawn too.
    // A home opened again for the same user (the workspace switched off, say) shows the app-wide list
    // already in memory (every packet and edit keeps it current) and reads the whole list again once
    // the hub has started. A change of account or mode empties that list first (Auth's user change),
    // so the first home of a new account or mode always reads the store before its first frame.
    static Task<> _init(std::shared_ptr<_Controller> self) {
        co_await _loadAppState(self);
        WsHub::I().setOnPacket(afterPacket(self));
        co_await WsHub::I().loadStored();
        const bool listReadNow = !HomeModules::computed();
        if (listReadNow) co_await HomeModules::rebuildFirst();
        self->loaded = true;
        self->refresh();
        const QPointer<QObject> page = self->view_.data();
        co_await framePaintedWithin(page);
        co_await HomeModules::startHub(listReadNow);
        self->refresh();
        trimFreedMemoryAfterStart();
    }

    static Task<> onRefreshSignal(std::shared_ptr<_Controller> self) {
        co_await _loadAppState(self);
        self->refresh();
    }

    // The hub keeps this after the page has gone: it then only rebuilds the list and fires the signal.
    static WsHub::OnPacket afterPacket(const std::shared_ptr<_Controller>& self) {
        std::weak_ptr<_Controller> weak = self;
        return [weak] { return _afterPacket(weak); };
    }

    // Packets of one turn were committed together: the first of them to get here refreshes every
    // module they wrote, the others find nothing left to do.
    static Task<> _afterPacket(std::weak_ptr<_Controller> weak) {
        const HomeModules::Refreshed refreshed = co_await HomeModules::afterPacket();
        auto self = weak.lock();
        if (self) {
            if (refreshed.whole) self->loaded = true;
            ++self->ownRefreshes;  // the signal just fired reaches this home's listener after we return
        }
        if (!self || !self->view_ || !refreshed.any()) co_return;
        if (refreshed.whole)
            self->view_->redraw();
        else
            self->view_->redrawModules(refreshed.mids);
    }

private:
    QPointer<HomeView> view_;
};

class HomeView::FirstSectionsProbe : public QObject {
public:
    explicit FirstSectionsProbe(HomeView* home) : QObject(home), home_(home) { qApp->installEventFilter(this); }
    qint64 stamp = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !watched->isWidgetType()) return false;
        for (QWidget* w = static_cast<QWidget*>(watched); w && w != home_; w = w->parentWidget()) {
            if (!qobject_cast<ModuleSectionV*>(w)) continue;
            if (home_->isAncestorOf(w)) {
                stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
                qApp->removeEventFilter(this);
                if (qgetenv("IVRA_HOME_FIRST_SECTIONS").split(',').contains("print")) {
                    std::printf("home-sections %lld\n", static_cast<long long>(stamp));
                    std::fflush(stdout);
                }
            }
            break;
        }
        return false;
    }

private:
    HomeView* home_;
};

namespace detail_home_view {

Task<> decide(PageGuard<HomeView> view, QString mid, bool add) {
    co_await WsHub::I().setShow(mid, add);
    if (view) view->redraw();
}

Task<> afterFirstFrame(PageGuard<HomeView> view) {
    co_await UserNamePrompt::promptForMissingUserName();
    if (!view) co_return;
    co_await UpdateNotices::showDue(view.get(), updateNotices());
}


// A section is built when its row comes into view, for the width the body's column has then (a body
// not on screen yet has no width of its own: its sections are placed again once it is shown).
HomeBodyPart sectionPart(const ModuleVM& vm, bool redesign, const LazyHomeBody* body) {
    // One copy of the module shared by both functions: each function holding its own (a module is
    // about a kilobyte) and each copy of the part copying them again kept about 2 MB for 200 modules.
    auto module = std::make_shared<const ModuleVM>(vm);
    return {vm.mid, [module, redesign, body = QPointer<const LazyHomeBody>(body)] {
                return new ModuleSectionV(*module, redesign, nullptr, body && body->isVisible() ? body->sectionWidth() : 0);
            },
            [module, redesign](QWidget* w) { static_cast<ModuleSectionV*>(w)->setModule(*module, redesign); }};
}

// A classic section of the dashboard's module list, which is built only once the user opens the
// list: the part holds the module's id and its place in the app-wide list, and takes the module from
// that list when it builds or updates its section, so that thousands of parts copy no module.
HomeBodyPart listedSectionPart(const ModuleVM& vm, qsizetype at, bool redesign) {
    const QString mid = vm.mid;
    const auto current = [mid, at]() -> ModuleVM {
        const QList<ModuleVM>& all = HomeModules::modules();
        if (at < all.size() && all.at(at).mid == mid) return all.at(at);
        for (const ModuleVM& module : all)
            if (module.mid == mid) return module;
        ModuleVM gone;  // dropped from the list; the home's next redraw drops the part too
        gone.mid = mid;
        return gone;
    };
    return {mid, [current, redesign] { return new ModuleSectionV(current(), redesign, nullptr, 0); },
            [current, redesign](QWidget* w) { static_cast<ModuleSectionV*>(w)->setModule(current(), redesign); }};
}

// The shown modules as a list: the app-wide list itself (shared, nothing copied) when they are all
// of it in its order.
QList<ModuleVM> shownList(const QList<const ModuleVM*>& shown) {
    const QList<ModuleVM>& all = HomeModules::modules();
    bool same = shown.size() == all.size();
    for (qsizetype i = 0; same && i < shown.size(); ++i) same = shown.at(i) == &all.at(i);
    if (same) return all;
    QList<ModuleVM> modules;
    modules.reserve(shown.size());
    for (const ModuleVM* vm : shown) modules.append(*vm);
    return modules;
}

QWidget* padded(QWidget* child, int vertical) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, vertical, 0, vertical);
    layout->addWidget(child);
    return box;
}

}  // namespace detail_home_view

using namespace detail_home_view;

HomeView::HomeView(QWidget* parent)
    : QWidget(parent),
      sectionsProbe_(new FirstSectionsProbe(this)),
      controller_(std::make_shared<_Controller>(this)),
      scaffold_(new CScaffold(this)),
      bar_(new CAppBar2),
      title_(new HomeAppBarTitle),
      menu_(new QToolButton),
      inbox_(new InboxButton),
      cloud_(new BackendConnectionIcon),
      body_(new LazyHomeBody) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    menu_->setObjectName(QStringLiteral("homeMenuButton"));
    menu_->setFixedSize(40, 40);
    menu_->setIconSize({24, 24});
    menu_->setAutoRaise(true);
    connect(menu_, &QToolButton::clicked, scaffold_, &CScaffold::openNavigationPanel);
    bar_->setTitleWidget(title_);
    bar_->setTransparent(true);
    bar_->setActions({inbox_, new BarGap(4), cloud_, new BarGap(16)});
    scaffold_->setAppBar(bar_);
    scaffold_->setGradient(true);
    scaffold_->setBodyPadding({});
    scaffold_->setNavigationPanel(new DrawerV(scaffold_->navigationPanelHost()));
    bodyBox_ = new QWidget;
    auto* box = new QVBoxLayout(bodyBox_);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(body_);
    scaffold_->setBody(bodyBox_);
    body_->installEventFilter(this);

    // Creating the controller subscribes to the refresh signal and starts loading.
    std::weak_ptr<_Controller> weak = controller_;
    controller_->subscription = RefreshNotifier::listen(
        [weak](PageToRefresh) {
            auto self = weak.lock();
            if (!self) return;
            if (self->ownRefreshes > 0) {
                --self->ownRefreshes;
                return;
            }
            detach(_Controller::onRefreshSignal(self), "HomeV refresh");
        },
        this);
    detach(_Controller::_init(controller_), "HomeV init");

    if (auto* hub = Registry::tryFind<WsHub>()) {
        connect(hub, &WsHub::localConnectivityRevisionChanged, this, [this] {
            if (controller_->prefs.sortModeForScope(controller_->prefs.effectiveSelectedLocationId()) == HomeLocationSortMode::status)
                redraw();
        });
        // Newly found modules bring their cards, decided ones take them away.
        connect(hub, &WsHub::devicesChanged, this, &HomeView::redraw);
    }
    if (auto* invites = Registry::tryFind<DeviceInviteService>())
        connect(invites, &DeviceInviteService::invitesChanged, this, &HomeView::redraw);
    if (auto* pending = Registry::tryFind<PendingEnrollmentService>()) {
        connect(pending, &PendingEnrollmentService::setupsChanged, this, &HomeView::redraw);
        connect(pending, &PendingEnrollmentService::storageUnavailableChanged, this, &HomeView::redraw);
    }
    connect(&AppTheme::notifier(), &AppTheme::changed, this, &HomeView::redraw);
    redraw();  // the cached list until the loading replaces it
}

HomeView::~HomeView() {
    controller_->subscription.cancel();
    LogA::i(QStringLiteral("HomeV dispose"));
}

const QList<ModuleVM>& HomeView::modules() { return HomeModules::modules(); }

Task<QList<ModuleVM>> HomeView::calc_modulevms_v0() { return HomeModuleListService::calcModuleVms(); }

QWidget* HomeView::get_backend_connection_icon(QWidget* parent) { return new BackendConnectionIcon(parent); }

bool HomeView::modulesLoaded() const { return controller_->loaded; }
qint64 HomeView::firstSectionsDrawnAt() const { return sectionsProbe_->stamp; }
HomeUiMode HomeView::homeStyle() const { return controller_->style; }
const HomeLocationsPrefs& HomeView::locationPrefs() const { return controller_->prefs; }
QWidget* HomeView::dashboard() const { return dashboardScroll_ ? dashboardScroll_->widget() : nullptr; }

void HomeView::redraw() {
    ++redraws_;
    wideWindow_ = window()->width() >= CScaffold::kWide;
    drawAppBar(wideWindow_);
    drawBody();
}

QList<const ModuleVM*> HomeView::shownModules() const {
    const _Controller& c = *controller_;
    QList<HomeModuleItem> items;
    const QList<ModuleVM>& all = HomeModules::modules();
    items.reserve(all.size());
    for (const ModuleVM& vm : all) items.append(homeLocationModuleItem(vm));
    const QList<HomeModuleItem> sorted = filterAndSortHomeLocationModules(items, c.prefs, c.prefs.effectiveSelectedLocationId());
    QList<const ModuleVM*> shown;
    shown.reserve(sorted.size());
    for (const auto& item : sorted) shown.append(*item.value);
    return shown;
}

void HomeView::redrawModules(const QStringList& mids) {
    const QList<const ModuleVM*> shown = shownModules();
    QStringList ids;
    ids.reserve(shown.size());
    for (const ModuleVM* vm : shown) ids.append(vm->mid);
    if (ids != sectionIds_) return redraw();
    const bool redesign = controller_->redesign;
    if (controller_->style == HomeUiMode::dashboardPreview) {
        // The same modules in the same order: the dashboard hands the new data to what shows them.
        auto* dashboard = dashboardScroll_ ? qobject_cast<HomeDashboardV*>(dashboardScroll_->widget()) : nullptr;
        if (!dashboard) return redraw();
        const ModuleVM* first = HomeModules::modules().constData();
        QList<HomeBodyPart> sections;
        for (const ModuleVM* vm : shown) {
            if (mids.contains(vm->mid)) sections.append(listedSectionPart(*vm, vm - first, redesign));
        }
        dashboard->updateModules(shownList(shown), mids, std::move(sections));
        return;
    }
    for (const ModuleVM* vm : shown) {
        if (mids.contains(vm->mid)) body_->refreshSection(sectionPart(*vm, redesign, body_));
    }
}

void HomeView::drawAppBar(bool wideWindow) {
    const HomeLocationsPrefs& prefs = controller_->prefs;
    title_->setSubtitle(prefs.hasLocations() ? homeLocationScopeLabel(prefs, prefs.effectiveSelectedLocationId()) : QString());
    menu_->setIcon(AppIcons::icon(QStringLiteral("menu"), AppTheme::current()[ColorRole::onSurface]));
    menu_->setToolTip(tr("Menu"));
    if (menu_->isHidden() != wideWindow) {
        // Beside a fixed drawer there is nothing to open.
        menu_->setHidden(wideWindow);
        bar_->setLeading(menu_);
    }
}

void HomeView::drawBody() {
    const _Controller& c = *controller_;
    const QString scope = c.prefs.effectiveSelectedLocationId();
    WsHub* hub = Registry::tryFind<WsHub>();
    auto* invites = Registry::tryFind<DeviceInviteService>();
    const int pendingInvites = invites ? int(invites->invites().size()) : 0;

    const double contentWidth = LazyHomeBody::contentWidthFor(bodyWidth());
    wideContent_ = contentWidth >= 900;

    // Top cards.
    QList<HomeBodyPart> topCards;
    if (pendingInvites >= 1) {
        topCards.append({QStringLiteral("invites"), [pendingInvites] { return new DeviceInvitesCard(pendingInvites); },
                         [pendingInvites](QWidget* w) { static_cast<DeviceInvitesCard*>(w)->setCount(pendingInvites); }});
    }
    if (auto* pending = Registry::tryFind<PendingEnrollmentService>(); pending && (!pending->setups().isEmpty() || pending->storageUnavailable())) {
        topCards.append({QStringLiteral("pending"), [pending] { return new PendingEnrollmentPanel(*pending); }, {}});
    }
    if (hub) {
        for (const WsListEntry& entry : hub->devices().values()) {
            if (entry.show.has_value()) continue;
            const QString mid = entry.mid;
            const QString name = newDeviceName(entry);
            const PageGuard self(this);
            topCards.append({QStringLiteral("new:") + mid + QLatin1Char(':') + name,
                             [mid, name, self] {
                                 auto* card = new WNewDeviceCard(mid, name, [mid, self](bool add) {
                                     if (self) self->onNewDeviceDecision(mid, add);
                                 });
                                 card->setObjectName(QStringLiteral("homeNewDevice-") + mid);
                                 return padded(card, 4);
                             },
                             {}});
        }
    }

    const QList<ModuleVM>& all = HomeModules::modules();
    const QList<const ModuleVM*> shown = shownModules();
    sectionIds_.clear();
    sectionIds_.reserve(shown.size());
    for (const ModuleVM* vm : shown) sectionIds_.append(vm->mid);

    QList<HomeBodyPart> sections;
    sections.reserve(shown.size());
    if (c.style == HomeUiMode::dashboardPreview) {
        // The dashboard places the sections in tiles of its own width.
        for (const ModuleVM* vm : shown) sections.append(listedSectionPart(*vm, vm - all.constData(), c.redesign));
    } else {
        for (const ModuleVM* vm : shown) sections.append(sectionPart(*vm, c.redesign, body_));
    }
    const QString scopeLabel = homeLocationScopeLabel(c.prefs, scope);
    const auto emptyCard = [scopeLabel]() -> HomeBodyPart {
        return {QStringLiteral("location-empty"), [scopeLabel] { return new LocationEmptyState(scopeLabel); },
                [scopeLabel](QWidget* w) { static_cast<LocationEmptyState*>(w)->setScopeLabel(scopeLabel); }};
    };

    if (c.style == HomeUiMode::dashboardPreview) {
        if (!dashboardScroll_) {
            dashboardScroll_ = new QScrollArea;
            dashboardScroll_->setObjectName(QStringLiteral("homeDashboardScroll"));
            dashboardScroll_->setWidgetResizable(true);
            dashboardScroll_->setFrameShape(QFrame::NoFrame);
            dashboardScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            dashboardScroll_->installEventFilter(this);
            bodyBox_->layout()->addWidget(dashboardScroll_);
        }
        body_->hide();
        dashboardScroll_->show();
        if (shown.isEmpty() && !all.isEmpty() && c.prefs.hasLocations() && topCards.isEmpty()) {
            dashboardScroll_->setWidget(new LocationEmptyState(scopeLabel));
            return;
        }
        HomeDashboardInputs inputs;
        inputs.modules = shownList(shown);
        inputs.topCards = topCards;
        inputs.classicSections = sections;
        inputs.wideLayout = wideContent_;
        inputs.tileWidth = wideContent_ ? (contentWidth - 12) / 2 : contentWidth;
        std::weak_ptr<_Controller> weak = controller_;
        inputs.onRefresh = [weak] {
            if (auto self = weak.lock()) self->refresh();
        };
        // One dashboard while it stays on screen: it takes the new inputs and draws only what changed.
        if (auto* dashboard = qobject_cast<HomeDashboardV*>(dashboardScroll_->widget()))
            dashboard->setInputs(std::move(inputs));
        else
            dashboardScroll_->setWidget(new HomeDashboardV(std::move(inputs)));
        return;
    }
    if (dashboardScroll_) {
        // Back to the classic column.
        dashboardScroll_->hide();
        dashboardScroll_->deleteLater();
        dashboardScroll_ = nullptr;
    }
    body_->show();

    LazyHomeBody::Content content;
    // Until the first list is there the page shows that it is working, never a blank column.
    if (!c.loaded && all.isEmpty())
        content.loading = HomeBodyPart{QStringLiteral("loading"), [] { return new HomeLoadingIndicator; }, {}};
    if (c.loaded && all.isEmpty() && (!hub || hub->devices().isEmpty()))
        content.nothingFound = HomeBodyPart{QStringLiteral("nothing-found"), [] { return new WDeviceNotFound; }, {}};
    content.topCards = topCards;
    content.sections = sections;
    if (sections.isEmpty() && !all.isEmpty() && c.prefs.hasLocations()) content.locationEmpty = emptyCard();
    content.wideContent = wideContent_;
    body_->setContent(std::move(content));
}

void HomeView::onNewDeviceDecision(const QString& mid, bool add) { detach(decide(this, mid, add), "HomeV decide"); }

double HomeView::bodyWidth() const {
    QWidget* shown = dashboardScroll_ && dashboardScroll_->isVisible() ? static_cast<QWidget*>(dashboardScroll_.data()) : body_;
    if (shown->isVisible() && shown->width() > 0) return shown->width();
    // Not laid out yet: the window less a fixed drawer.
    return std::max(0, window()->width() - (wideWindow_ ? CScaffold::kPanelWidth : 0));
}

bool HomeView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && (watched == body_ || watched == dashboardScroll_)) {
        const bool wide = LazyHomeBody::contentWidthFor(static_cast<QWidget*>(watched)->width()) >= 900;
        if (wide != wideContent_) QTimer::singleShot(0, this, &HomeView::redraw);
    }
    return QWidget::eventFilter(watched, event);
}

void HomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if ((window()->width() >= CScaffold::kWide) != wideWindow_) redraw();
}

void HomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (firstFrameDone_) return;
    firstFrameDone_ = true;
    const PageGuard self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        auto* auth = Registry::tryFind<Auth>();
        if (!auth || !auth->currentUserId()) return;
        detach(detail_home_view::afterFirstFrame(self), "HomeV first frame");
    });
}

void HomeView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // The rows stay: each section and card puts its own texts in the new language (they receive
        // the change after this page), so the focused control and a press are kept.
        redraw();
    }
    QWidget::changeEvent(event);
}
