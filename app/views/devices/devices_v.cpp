/*
 * Runs the device list page: a header with search and auto-scan, filter chips, a sort menu and
 * lazily built rows of cards. Input handlers, hub signals and the state stream change a few fields
 * and then ask for a rebuild, which passes those fields to buildDeviceList, keeps the result in
 * view_, and redraws the header and rows from it. Cards are cached by module id, so they outlive a
 * rebuild. Hub work runs in coroutines that hold a PageGuard and test it after waiting, because
 * the page may be gone by then.
 */
#include "views/devices/devices_v.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "daos/state_dao.h"
#include "platform/task.h"
#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "services/module_http_client.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/log_a.h"
#include "views/devices/device_list_card.h"
#include "views/workspace/workspace_components.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/lazy_rows.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"
#include "wids/w_toggle.h"
#include "wids/text_bounds.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_devices_v {

// Holds the text from deviceSortName, not the enum's number, so reordering the enum leaves stored
// choices valid.
const QString kSortKey = QStringLiteral("devices_page_sort");

// Null when no hub is registered. Callers test for that, and the page then shows an empty list.
WsHub* hub() { return Registry::isRegistered<WsHub>() ? &WsHub::I() : nullptr; }

QToolButton* barButton(const QString& name, const QString& icon) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIcon(AppIcons::icon(icon, AppTheme::current()[ColorRole::onSurface]));
    b->setIconSize(QSize(24, 24));
    return b;
}

// Goes by the interface name, such as wlan0 or wlp3s0. On Windows the type reported by Qt is tried
// first.
bool isWireless(const MyIpCandidate& c) {
#ifdef Q_OS_WIN
    if (c.type == QNetworkInterface::Wifi) return true;
#endif
    return c.name.startsWith(QLatin1String("wl"));
}

bool isWired(const MyIpCandidate& c) {
#ifdef Q_OS_WIN
    if (c.type == QNetworkInterface::Ethernet) return true;
#endif
    return c.name.startsWith(QLatin1String("en")) || c.name.startsWith(QLatin1String("eth"));
}

}  // namespace detail_devices_v

using namespace detail_devices_v;

std::optional<QString> DevicesV::pickMyIp(const QList<MyIpCandidate>& interfaces) {
    for (const auto& wanted : {&isWireless, &isWired}) {
        for (const MyIpCandidate& c : interfaces) {
            if (!c.up || c.loopback || !wanted(c)) continue;
            // 169.254 addresses are self-assigned and 127 is the machine itself, so neither tells
            // the user where this device sits on the network. The test is made here as well as in
            // _getMyIp, so it holds for whatever list is passed in.
            for (const QString& ip : c.ipv4)
                if (!ip.startsWith(QLatin1String("169.254.")) && !ip.startsWith(QLatin1String("127."))) return ip;
        }
    }
    return std::nullopt;
}

// No value means the text is acceptable; otherwise the result is the message to show.
std::optional<QString> DevicesV::ipFieldError(const QString& text) {
    if (moduleIpv4(text)) return std::nullopt;
    return tr("Enter an IPv4 address such as 192.168.1.50");
}

namespace detail_devices_v_args {
constexpr const char* kOpenDevice = "openDevice";
constexpr const char* kWorkspace = "workspace";
}  // namespace detail_devices_v_args

RouteArgs DevicesArgs::toRoute() const {
    using namespace detail_devices_v_args;
    RouteArgs args;
    // extra stays at its default when the flag is off, and fromRoute reads that back as false.
    if (openInWorkspace) args.extra = Json::object({{kOpenDevice, kWorkspace}});
    return args;
}

DevicesArgs DevicesArgs::fromRoute(const RouteArgs& args) {
    using namespace detail_devices_v_args;
    // The object test must come first, because value() throws on JSON that is not an object. A
    // missing key yields null, which differs from the expected text, so it reads as false.
    return DevicesArgs{args.extra.is_object() && args.extra.value(kOpenDevice, Json()) == Json(kWorkspace)};
}

// buildChrome has to run first, since the later steps write to its widgets. The stored sort is
// loaded before the closing rebuild, so the first list already has the user's order. That rebuild
// is a direct call and fills the page before the event loop runs again.
DevicesV::DevicesV(OpenDevice onOpenDevice, QWidget* parent) : QWidget(parent), onOpenDevice_(std::move(onOpenDevice)) {
    setObjectName(QStringLiteral("DevicesV"));
    buildChrome();
    // Opening: the search listener (in buildChrome), my IP, auto-scan, the stored sort, start times.
    _getMyIp();
    detach(_loadMdnsPreference(), "DevicesV::loadMdnsPreference");
    _loadSortPreference();
    _watchStartTimes();
    if (WsHub* h = hub()) {
        // Both signals go through the queued rebuild, so a burst of hub changes redraws the list
        // once.
        connect(h, &WsHub::devicesChanged, this, &DevicesV::scheduleRebuild);
        connect(h, &WsHub::localConnectivityRevisionChanged, this, &DevicesV::scheduleRebuild);
    }
    rebuild();
}

// The subscription's callback captures this, so it is cut before the members it writes to are
// destroyed.
DevicesV::~DevicesV() { disconnect(stateSubscription_); }

// Creates the widgets once and connects them. Texts and states are left to retranslate and
// refreshHeader at the end, which touch nearly everything made here, so new header widgets must be
// created before that call.
void DevicesV::buildChrome() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scaffold_ = new CScaffold(this);
    layout->addWidget(scaffold_);
    appBar_ = new CAppBar2;
    auto* titleBox = new QWidget;
    auto* titleColumn = new QVBoxLayout(titleBox);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    titleColumn->setSpacing(0);
    title_ = plainLabel(QString(), TextStyles::titleLarge, QFont::DemiBold, std::nullopt, false);
    title_->setObjectName(QStringLiteral("devices-title"));
    ipLine_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    ipLine_->setObjectName(QStringLiteral("devices-my-ip"));
    titleColumn->addWidget(title_);
    titleColumn->addWidget(ipLine_);
    appBar_->setTitleWidget(titleBox);

    searchToggle_ = barButton(QStringLiteral("devices-search-toggle"), QStringLiteral("search"));
    connect(searchToggle_, &QToolButton::clicked, this, [this] { setSearching(!searching_); });
    addButton_ = barButton(QStringLiteral("devices-add-by-ip"), QStringLiteral("link"));
    connect(addButton_, &QToolButton::clicked, this, [this] { detach(_addByIpDialog(), "DevicesV::addByIp"); });
    overflow_ = barButton(QStringLiteral("devices-overflow"), QStringLiteral("more_vert"));
    connect(overflow_, &QToolButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("devices-overflow-menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The state is copied when the menu opens, so the action does the opposite of what its
        // label says even if auto-scan changes while the menu is up.
        const bool on = autoScan_;
        menu->addAction(AppIcons::icon(QStringLiteral("wifi_tethering"), AppTheme::current()[ColorRole::onSurface]),
                        on ? tr("Auto-scan ON") : tr("Auto-scan OFF"), this, [this, on] { detach(_toggleMdns(!on), "DevicesV::toggleMdns"); });
        menu->addAction(AppIcons::icon(QStringLiteral("link"), AppTheme::current()[ColorRole::onSurface]), tr("Add by IP"), this,
                        [this] { detach(_addByIpDialog(), "DevicesV::addByIp"); });
        menu->popup(overflow_->mapToGlobal(QPoint(0, overflow_->height())));
    });
    scaffold_->setAppBar(appBar_);

    // The body: header, filter bar and the rows, all in one scrolling column.
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("devices-scroll"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 0);
    column->setSpacing(8);

    header_ = new QWidget;
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    search_ = new QLineEdit;
    boundTextField(search_, TextBounds::search);
    search_->setObjectName(QStringLiteral("devices-search"));
    search_->setClearButtonEnabled(true);
    search_->addAction(AppIcons::icon(QStringLiteral("search"), AppTheme::current()[ColorRole::onSurfaceVariant]), QLineEdit::LeadingPosition);
    search_->hide();
    search_->installEventFilter(this);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString trimmed = text.trimmed();
        // Only the trimmed text counts: typing a space after "node" changes the field but not the
        // search, so nothing is rebuilt.
        if (trimmed == searchText_) return;
        searchText_ = trimmed;
        scheduleRebuild();
    });
    headerColumn->addWidget(search_);
    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("devices-autoscan-box"));
    auto* boxRow = new QHBoxLayout(box);
    autoScanIcon_ = new QLabel;
    boxRow->addWidget(autoScanIcon_);
    auto* lines = new QVBoxLayout;
    autoScanLine_ = plainLabel(QString(), TextStyles::titleMedium, QFont::Medium, std::nullopt, false);
    summary_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
    summary_->setObjectName(QStringLiteral("devices-summary"));
    lines->addWidget(autoScanLine_);
    lines->addWidget(summary_);
    boxRow->addLayout(lines, 1);
    autoScanSwitch_ = new WSwitch;
    autoScanSwitch_->setObjectName(QStringLiteral("devices-autoscan-switch"));
    autoScanSwitch_->setCheckable(true);
    // Uses clicked, which setChecked does not emit. With toggled, refreshHeader setting the switch
    // would start another change of auto-scan.
    connect(autoScanSwitch_, &QAbstractButton::clicked, this, [this](bool on) { detach(_toggleMdns(on), "DevicesV::toggleMdns"); });
    boxRow->addWidget(autoScanSwitch_);
    headerColumn->addWidget(box);
    column->addWidget(header_);

    // The filter bar: the chips scroll sideways in their own strip when the width is short, and the
    // sort button stays at the end.
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("devices-filter-bar"));
    bar->setFixedHeight(48);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(0, 0, 0, 0);
    barRow->setSpacing(6);
    chipStrip_ = new QScrollArea;
    chipStrip_->setObjectName(QStringLiteral("devices-filter-chips"));
    chipStrip_->setFrameShape(QFrame::NoFrame);
    chipStrip_->setWidgetResizable(true);
    chipStrip_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipStrip_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipStrip_->viewport()->setAutoFillBackground(false);
    // Wheel events over a scroll area arrive at its viewport, so the filter is installed there and
    // not on the strip.
    chipStrip_->viewport()->installEventFilter(this);
    // A mouse or finger drags the chips along, as over the workspace's strips; a click still picks.
    WorkspaceDragScroll::enable(chipStrip_);
    auto* chipBox = new QWidget;
    chipBox->setAutoFillBackground(false);
    auto* chipRow = new QHBoxLayout(chipBox);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    // The order must match DeviceFilter and the label and count arrays in refreshHeader, because
    // the index i is cast straight to the enum.
    const char* chipNames[] = {"devices-filter-all", "devices-filter-approved", "devices-filter-discovered", "devices-filter-hidden"};
    for (int i = 0; i < 4; ++i) {
        auto* chip = new QPushButton;
        chip->setObjectName(QString::fromLatin1(chipNames[i]));
        chip->setCheckable(true);
        // A click on the chip that is already chosen unchecks it in Qt; setFilter rebuilds, and
        // refreshHeader checks it again.
        connect(chip, &QPushButton::clicked, this, [this, i] { setFilter(DeviceFilter(i)); });
        chips_.append(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    chipStrip_->setWidget(chipBox);
    barRow->addWidget(chipStrip_, 1);
    sortButton_ = barButton(QStringLiteral("devices-sort"), QStringLiteral("sort"));
    connect(sortButton_, &QToolButton::clicked, this, [this] {
        auto* menu = new QMenu(this);
        menu->setObjectName(QStringLiteral("devices-sort-menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const std::pair<DeviceSort, QString> sorts[] = {
            {DeviceSort::recent, tr("Recently started")}, {DeviceSort::name, tr("Name")}, {DeviceSort::address, tr("IP Address")}};
        for (const auto& [sort, label] : sorts) {
            // popup() returns at once, so the sorts array is gone when an action fires. The init
            // capture gives each action its own copy of the sort.
            QAction* a = menu->addAction(label, this, [this, sort = sort] { _setSort(sort); });
            a->setCheckable(true);
            a->setChecked(sort == sort_);
            a->setData(deviceSortName(sort));
        }
        menu->popup(sortButton_->mapToGlobal(QPoint(0, sortButton_->height())));
    });
    barRow->addWidget(sortButton_);
    column->addWidget(bar);

    listBox_ = new QWidget;
    listColumn_ = new QVBoxLayout(listBox_);
    listColumn_->setContentsMargins(0, 0, 0, 0);
    listColumn_->setSpacing(0);
    rows_ = new LazyRows(scroll_);
    rows_->setObjectName(QStringLiteral("devices-rows"));
    listColumn_->addWidget(rows_);
    column->addWidget(listBox_, 1);
    scroll_->setWidget(content);
    scaffold_->setBody(scroll_);

    fab_ = new AppButton(QString(), [this] { detach(_addByIpDialog(), "DevicesV::addByIp"); }, AppButtonVariant::primary, QStringLiteral("link"));
    fab_->setObjectName(QStringLiteral("devices-add-fab"));
    scaffold_->setFloatingActionButton(fab_);

    // The app bar's scan button is the pull-to-refresh piece's own, so F5, the button and a pull
    // share one run.
    pull_ = new PullToRefresh(scroll_, this, [this] { return _runScan(); });
    scanButton_ = pull_->refreshButton();
    scanButton_->setObjectName(QStringLiteral("devices-scan"));
    appBar_->setActions({searchToggle_, scanButton_, addButton_, overflow_});

    auto* find = new QShortcut(QKeySequence::Find, this);
    // Limits the shortcut to times when the focus is inside this page, so Find elsewhere in the
    // window is left alone.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [this] { setSearching(true); });
    retranslate();
}

// Sets the texts that depend on the language alone; those that also depend on state come from
// refreshHeader.
void DevicesV::retranslate() {
    title_->setText(tr("Devices"));
    scanButton_->setToolTip(tr("Scan now"));
    addButton_->setToolTip(tr("Add by IP"));
    fab_->setText(tr("Add by IP"));
    search_->setPlaceholderText(tr("Search"));
    refreshHeader();
}

void DevicesV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // The rebuild replaces the empty panel, whose texts are translated only when it is built.
        scheduleRebuild();
    }
    QWidget::changeEvent(event);
}

// Closing does not touch searchText_ directly: clearing the field emits textChanged, whose handler
// empties the search and schedules the rebuild. Calling it with true while the search is open just
// moves the focus back to the field.
void DevicesV::setSearching(bool searching) {
    searching_ = searching;
    search_->setVisible(searching);
    if (searching) {
        search_->setFocus();
    } else {
        search_->clear();
    }
    refreshHeader();
}

// Serves two watched objects, the chip strip's viewport and the search field. The field installs
// the filter before the strip exists, hence the null test on the strip.
bool DevicesV::eventFilter(QObject* watched, QEvent* event) {
    // An upright wheel over the chips moves them sideways while they do not fit.
    if (chipStrip_ && watched == chipStrip_->viewport() && event->type() == QEvent::Wheel) {
        QScrollBar* sideways = chipStrip_->horizontalScrollBar();
        const auto* wheel = static_cast<QWheelEvent*>(event);
        if (sideways->maximum() > 0 && wheel->angleDelta().x() == 0 && wheel->angleDelta().y() != 0) {
            // One notch of a common wheel is 120 units, so it moves the chips by 60 pixels;
            // turning it up moves towards the first chip. Events with a sideways part are left to
            // the scroll area.
            sideways->setValue(sideways->value() - wheel->angleDelta().y() / 2);
            return true;
        }
    }
    // Escape in the search field closes the search; the window's Escape (back a page) waits for the next.
    if (watched == search_ && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Accepting the ShortcutOverride makes Qt send the key on as a KeyPress instead of firing
        // a shortcut. The search closes on that second event only, so one press acts once.
        event->accept();
        if (event->type() == QEvent::KeyPress) setSearching(false);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DevicesV::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

// Rebuilds directly, so the checked chip and the list change together.
void DevicesV::setFilter(DeviceFilter filter) {
    filter_ = filter;
    rebuild();
}

// The new order is shown before the write, which runs detached. Without an opened preference store
// the choice holds for this page but is not kept.
void DevicesV::_setSort(DeviceSort sort) {
    sort_ = sort;
    rebuild();
    if (PreferenceContainer* prefs = PreferenceStore::I().opened(PreferenceStore::kDefault))
        detach(prefs->write(kSortKey, Json(deviceSortName(sort).toStdString())), "DevicesV::setSort");
}

void DevicesV::_loadSortPreference() {
    try {
        PreferenceContainer* prefs = PreferenceStore::I().opened(PreferenceStore::kDefault);
        const std::optional<Json> stored = prefs ? prefs->read(kSortKey) : std::nullopt;
        // A missing value, one that is not a string and an unknown name all end as recent. If
        // reading throws instead, sort_ keeps the value it had.
        sort_ = deviceSortFromName(stored && stored->is_string() ? std::optional<QString>(QString::fromStdString(stored->get<std::string>())) : std::nullopt);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("DevicesV: sort preference unreadable: ") + QString::fromUtf8(e.what()));
    }
}

// Started from the constructor and finished later, so the page first shows its initial auto-scan
// state. Without a hub that state stays.
Task<> DevicesV::_loadMdnsPreference() {
    const PageGuard self(this);
    WsHub* h = hub();
    if (!h) co_return;
    const bool enabled = co_await h->isMdnsEnabled();
    // The page can be destroyed while the hub answers, so members are reached through self and
    // only after this test.
    if (!self) co_return;
    self->autoScan_ = enabled;
    self->refreshHeader();
    // The header is already up to date; the rebuild is for the empty panel, whose line and buttons
    // depend on auto-scan.
    self->scheduleRebuild();
}

void DevicesV::_getMyIp() {
    QList<MyIpCandidate> candidates;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        // Both flags are needed: IsUp says the interface is enabled, and IsRunning that it is
        // operational, so an enabled port without a cable does not count as up.
        MyIpCandidate c{i.name(), i.type(), i.flags().testFlag(QNetworkInterface::IsUp) && i.flags().testFlag(QNetworkInterface::IsRunning),
                        i.flags().testFlag(QNetworkInterface::IsLoopBack), {}};
        for (const QNetworkAddressEntry& a : i.addressEntries())
            if (a.ip().protocol() == QAbstractSocket::IPv4Protocol && !a.ip().isLinkLocal()) c.ipv4.append(a.ip().toString());
        candidates.append(c);
    }
    myIp_ = pickMyIp(candidates);
    ipLine_->setText(myIp_ ? tr("My IP: ") + *myIp_ : QString());
    ipLine_->setVisible(myIp_.has_value());
}

// Each emission builds a whole new map. A module without a start time is left out of it, so
// gaining or losing one changes the map's size or keys and counts as a move.
void DevicesV::_watchStartTimes() {
    if (!Registry::isRegistered<StateDao>()) return;
    stateSubscription_ = StateDao::I().queryStream().subscribe(this, [this](const QList<StateM>& states) {
        StartTimes next;
        for (const StateM& s : states)
            if (const std::optional<Instant> start = moduleStartTime(s)) next.insert(s.mid, *start);
        // The comparison is with the last map that was taken over, not the last one received.
        // Small shifts therefore add up: two drifts of 20 s in the same direction make 40 s and
        // trigger a rebuild on the second.
        if (startTimesMoved(startTimes_, next)) {
            startTimes_ = next;
            scheduleRebuild();
        }
    });
}

// Marks the page busy, scans once, holds the busy look for kScanHold and then passes on a failure.
// The hold applies to failed scans too, so a very short one is still visible.
Task<> DevicesV::_runScan() {
    // A call during a running scan returns at once and does not wait for that scan. The flag is
    // set before the first wait, so two calls cannot both get past this test.
    if (scanning_) co_return;
    const PageGuard self(this);
    scanning_ = true;
    refreshHeader();
    std::exception_ptr failure;
    try {
        if (WsHub* h = hub()) co_await h->_scanMdnsOnce();
    } catch (...) {
        // C++ forbids co_await inside a catch block, so the exception is kept, the hold and the
        // reset of scanning_ run, and it is rethrown at the end. Rethrowing earlier would leave
        // the scan button disabled.
        failure = std::current_exception();
    }
    if (!self) co_return;
    co_await Clock::I().sleep(kScanHold);
    if (!self) co_return;
    self->scanning_ = false;
    self->refreshHeader();
    if (failure) std::rethrow_exception(failure);
}

// The field and header change only after the hub call has finished. Without a hub the page's own
// state still changes.
Task<> DevicesV::_toggleMdns(bool enabled) {
    const PageGuard self(this);
    if (WsHub* h = hub()) co_await h->setMdnsEnabled(enabled);
    if (!self) co_return;
    self->autoScan_ = enabled;
    self->refreshHeader();
    self->scheduleRebuild();
    // Shows results at once after turning auto-scan on. No member is used after this wait, so self
    // needs no further test.
    if (enabled) co_await self->_runScan();
}

// Redraws the header, chips and sort tooltip from the current fields and can be called without a
// rebuild. The counts then come from the last view_, so rebuild has to store the new view before
// it calls this.
void DevicesV::refreshHeader() {
    const ColorScheme& s = AppTheme::current();
    searchToggle_->setIcon(AppIcons::icon(searching_ ? QStringLiteral("search_off") : QStringLiteral("search"), s[ColorRole::onSurface]));
    scanButton_->setVisible(autoScan_);
    scanButton_->setEnabled(!scanning_);
    scanButton_->setIcon(AppIcons::icon(scanning_ ? QStringLiteral("progress_activity") : QStringLiteral("refresh"), s[ColorRole::onSurface]));
    autoScanIcon_->setPixmap(AppIcons::pixmap(QStringLiteral("wifi_tethering"), autoScan_ ? s[ColorRole::primary] : s[ColorRole::onSurfaceVariant], 24));
    autoScanLine_->setText(autoScan_ ? tr("Auto-scan ON") : tr("Auto-scan OFF"));
    autoScanSwitch_->setChecked(autoScan_);
    if (!autoScan_) {
        summary_->setText(tr("Auto-scan disabled. Add devices manually by IP."));
    } else {
        // Counts over the whole hub, as allApproved does, so a search leaves the line unchanged.
        // With five approved modules, two of them connected, and three new ones it reads "2/5
        // connected · 3 discovered".
        int connected = 0;
        WsHub* h = hub();
        if (h)
            for (const WsListEntry& e : h->devices().values())
                if (e.show == true && h->isLocalConnected(e.mid)) ++connected;
        // The same English words in every language.
        summary_->setText(QStringLiteral("%1/%2 connected · %3 discovered").arg(connected).arg(view_.allApproved).arg(view_.allDiscovered));
    }
    const QString labels[] = {tr("All"), tr("My devices"), tr("Network"), tr("Hidden")};
    const int counts[] = {view_.searchedTotal(), view_.approved, view_.discovered, view_.hidden};
    for (int i = 0; i < chips_.size(); ++i) {
        chips_[i]->setText(QStringLiteral("%1  %2").arg(labels[i], localNumber(counts[i])));
        chips_[i]->setChecked(int(filter_) == i);
        // Keeps the plain number next to the localized text of the chip.
        chips_[i]->setProperty("count", counts[i]);
    }
    // Indexed by the enum's value, so the order must stay recent, name, address as in DeviceSort.
    const QString sortLabels[] = {tr("Recently started"), tr("Name"), tr("IP Address")};
    sortButton_->setToolTip(tr("Sort devices") + QStringLiteral(": ") + sortLabels[int(sort_)]);
}

// Folds requests together: ten changes before the event loop runs again lead to one rebuild.
// Passing this as the context drops the queued call if the page is destroyed first.
void DevicesV::scheduleRebuild() {
    if (rebuildPending_) return;
    rebuildPending_ = true;
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void DevicesV::rebuild() {
    // Cleared before the work starts, so a change that arrives during the rebuild queues another
    // one and is not lost.
    rebuildPending_ = false;
    WsHub* h = hub();
    DeviceListInput input;
    if (h) {
        input.entries = h->devices().values();
        // Left unset without a hub; buildDeviceList tests for that and treats no module as
        // connected. The captured pointer is used only during this call, as input is local.
        input.connected = [h](const QString& mid) { return h->localConnectionStatusFor(mid) == WSReconnectStatus::connected; };
    }
    input.sort = sort_;
    input.query = searchText_;
    input.filter = filter_;
    input.startTimes = startTimes_;
    view_ = buildDeviceList(input);
    refreshHeader();
    rebuildList();
}

// Null for a module whose row has not been built yet, as cards enter the cache when their cell is
// filled.
_DeviceCard* DevicesV::cardFor(const QString& mid) const { return cards_.value(mid).card; }

void DevicesV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const double w = width();
    const AdaptiveMetrics m = AdaptiveBreakpoints::metricsFor(w, 840, 1180, 1320);
    // Exactly one of the two add buttons is visible: the floating one on a phone, the one in the
    // app bar otherwise.
    addButton_->setVisible(!m.isPhone());
    fab_->setVisible(m.isPhone());
    const int gutter = int(m.gutter);
    // The maximum can be infinite, and converting infinity to int is undefined, so that case takes
    // the window width instead.
    const int page = std::isfinite(m.pageMaxWidth) ? int(std::min(w, m.pageMaxWidth)) : int(w);
    // Centres the page and keeps the gutter inside it: a width of 1600, a page of 1320 and a
    // gutter of 24 give (1600 - 1320) / 2 + 24 = 164.
    const int side = std::max(gutter, (int(w) - page) / 2 + gutter);
    if (QWidget* content = scroll_->widget()) content->layout()->setContentsMargins(side, 8, side, 0);
    const int columns = deviceColumns(w);
    const bool phone = m.isPhone();
    // Within the list, only these two values shape the rows, so dragging the window edge causes a
    // rebuild at a breakpoint and not at each pixel.
    if (columns != columns_ || phone != phoneRows_) {
        columns_ = columns;
        phoneRows_ = phone;
        scheduleRebuild();
    }
}

void DevicesV::rebuildList() {
    // Rows of `columns_` cards, built as they scroll into view. A row keeps its key while it holds the
    // same modules, so its cards take new data in place; a card whose entry, state and expansion are
    // unchanged moves into a new row instead of being built again.
    if (empty_) {
        listColumn_->removeWidget(empty_);
        // deleteLater keeps the panel alive until control returns to the event loop, so it is
        // hidden now to stay out of sight beside the new content.
        empty_->hide();
        empty_->deleteLater();
        empty_ = nullptr;
    }
    if (view_.shown.isEmpty()) {
        rows_->setRows({});
        rows_->hide();
        cards_.clear();
        empty_ = emptyState();
        listColumn_->addWidget(empty_, 1);
        return;
    }
    rows_->show();
    WsHub* h = hub();
    const Instant now = Clock::I().now();
    // Guards the divisions below against a column count of zero.
    const int c = std::max(1, columns_);
    // Rounds up: seven cards in three columns give (7 + 2) / 3 = 3 rows, the last holding one
    // card.
    const qsizetype rowCount = (view_.shown.size() + c - 1) / c;
    QSet<QString> shown;
    QList<LazyRowPlan> plans;
    for (qsizetype r = 0; r < rowCount; ++r) {
        LazyRowPlan plan;
        // The key becomes, for instance, "row:3,a,b,c". The column count is part of it, so a row
        // of the same modules in another layout counts as a different row.
        plan.key = QStringLiteral("row:%1").arg(c);
        plan.perRow = c;
        plan.spacing = phoneRows_ ? 8 : 12;
        plan.estimatedHeight = 140;
        // The last row gets a larger bottom margin: 96 on a phone, where the add button floats
        // over the list, and 24 elsewhere.
        plan.margins = QMargins(0, r == 0 ? 4 : 0, 0, r + 1 < rowCount ? (phoneRows_ ? 8 : 12) : (phoneRows_ ? 96 : 24));
        for (qsizetype at = r * c; at < std::min(view_.shown.size(), (r + 1) * c); ++at) {
            const WsListEntry& e = view_.shown[at];
            const bool connected = h && h->isLocalConnected(e.mid);
            const std::optional<WSReconnectStatus> status = h ? h->localConnectionStatusFor(e.mid) : std::nullopt;
            plan.cells.append(cardCell(e, DeviceStateTexts::_resolveState(e, now, connected, status), expanded_.value(e.mid, false), now));
            plan.key += QLatin1Char(',') + e.mid;
            shown.insert(e.mid);
        }
        plans.append(plan);
    }
    // Drops modules that are no longer shown before the rows are set, so the cells built next find
    // only current cards. A module that a filter hides and later shows again therefore gets a new
    // card.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!shown.contains(it.key()) || !it->card) it = cards_.erase(it);
        else ++it;
    }
    // A card that moves to another row (its module changed group, or the order moved) is taken out of
    // the row it leaves, and the focus with it: it goes back to the same control of that card.
    QPointer<QWidget> focused = QApplication::focusWidget();
    bool inCard = false;
    for (const CachedCard& cached : std::as_const(cards_)) inCard = inCard || (cached.card && focused && cached.card->isAncestorOf(focused));
    rows_->setRows(plans);
    // Acts only if the focus was in a card and setRows took it away. The QPointer turns null if
    // the widget was deleted, and focus in the search field is never touched.
    if (inCard && focused && focused->isVisible() && !focused->hasFocus()) focused->setFocus(Qt::OtherFocusReason);
}

// Returns the module's id with two functions: one makes a holder and fills it, the other, place
// itself, refills a holder that already exists. They may run long after rebuildList has returned,
// when the row scrolls into view, so the data is captured by value.
LazyCell DevicesV::cardCell(const WsListEntry& entry, const _DeviceState& state, bool expanded, Instant now) {
    // The cell holds the card; new data for a built cell puts the card that shows it there. A module
    // keeps its card for as long as it is listed: new values (a sighting, a new state, the details
    // opened) are shown in place, so the focus and a press on the card stay with that module.
    const auto place = [this, entry, state, expanded, now](QWidget* holder) {
        const auto found = cards_.find(entry.mid);
        if (found != cards_.end() && found->card) {
            // Adding the card to this layout also gives it a new parent, which takes it out of the
            // holder it was in.
            if (found->card->parentWidget() != holder) holder->layout()->addWidget(found->card);
            // The details show the sighting's age, which moves with the clock alone.
            if (expanded || found->expanded || !(found->entry == entry) || !(found->state == state)) {
                // The test looks at the old expansion as well as the new one, so closing the
                // details reaches the card too. Callbacks are renewed with the data because they
                // are made for a particular entry.
                found->card->setData(entry, state, expanded, now);
                found->card->setCallbacks(callbacksFor(entry));
                *found = CachedCard{found->card, entry, state, expanded};
            }
            return;
        }
        auto* card = new _DeviceCard(entry, state, expanded, now, callbacksFor(entry), holder);  // built in its place
        holder->layout()->addWidget(card);
        cards_.insert(entry.mid, CachedCard{card, entry, state, expanded});
    };
    return LazyCell{entry.mid,
                    [place] {
                        auto* holder = new QWidget;
                        holder->setObjectName(QStringLiteral("devices-cell"));
                        auto* layout = new QVBoxLayout(holder);
                        layout->setContentsMargins(0, 0, 0, 0);
                        place(holder);
                        return holder;
                    },
                    place};
}

// Picks one message for an empty list. A search text comes first, as it can empty the list under
// any filter; the chosen filter decides next, with "all" and "approved" sharing the last branch.
// rebuildList removes the panel on its next run.
QWidget* DevicesV::emptyState() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("devices-empty"));
    auto* column = new QVBoxLayout(panel);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    column->setContentsMargins(16, 48, 16, 48);
    const ColorScheme& s = AppTheme::current();
    QString icon, title, line;
    QList<std::pair<QString, std::function<void()>>> buttons;
    const QString networkLine = autoScan_ ? tr("Phone and device are connected to the same Wi-Fi network.") : tr("Auto-scan disabled. Add devices manually by IP.");
    if (!searchText_.isEmpty()) {
        icon = QStringLiteral("search_off");
        title = tr("No devices found.");
        // Clears the text but leaves the field open; textChanged then brings the list back.
        buttons.append({tr("Clear"), [this] { search_->clear(); }});
    } else if (filter_ == DeviceFilter::hidden) {
        icon = QStringLiteral("visibility_off");
        title = tr("Hidden");
        line = tr("No hidden devices.");
    } else if (filter_ == DeviceFilter::discovered) {
        icon = QStringLiteral("radar");
        title = tr("No new devices found yet.");
        line = networkLine;
        // With auto-scan off the button turns it on instead, and _toggleMdns then runs the scan
        // itself.
        if (autoScan_) buttons.append({tr("Scan now"), [this] { detach(_runScan(), "DevicesV::scan"); }});
        else buttons.append({tr("Auto-scan ON"), [this] { detach(_toggleMdns(true), "DevicesV::toggleMdns"); }});
    } else {
        icon = QStringLiteral("devices_other");
        title = tr("No devices found.");
        line = networkLine;
        buttons.append({tr("Add by IP"), [this] { detach(_addByIpDialog(), "DevicesV::addByIp"); }});
        if (autoScan_) buttons.append({tr("Scan"), [this] { detach(_runScan(), "DevicesV::scan"); }});
    }
    auto* glyph = new QLabel;
    glyph->setPixmap(AppIcons::pixmap(icon, s[ColorRole::onSurfaceVariant], 48));
    glyph->setAlignment(Qt::AlignCenter);
    column->addWidget(glyph);
    QLabel* t = plainLabel(title, TextStyles::titleMedium, QFont::DemiBold, std::nullopt, true);
    t->setObjectName(QStringLiteral("devices-empty-title"));
    t->setAlignment(Qt::AlignCenter);
    column->addWidget(t);
    if (!line.isEmpty()) {
        QLabel* l = plainLabel(line, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true);
        l->setObjectName(QStringLiteral("devices-empty-line"));
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    auto* row = new QHBoxLayout;
    row->setAlignment(Qt::AlignCenter);
    for (const auto& [label, fn] : buttons) {
        // The row is still empty for the first button, so that one gets the primary look and later
        // ones the secondary.
        auto* b = new AppButton(label, fn, row->count() == 0 ? AppButtonVariant::primary : AppButtonVariant::secondary);
        b->setObjectName(QStringLiteral("devices-empty-button"));
        row->addWidget(b);
    }
    column->addLayout(row);
    return panel;
}
