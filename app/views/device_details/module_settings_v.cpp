/*
 * Draws the settings page of one module and wires its rows to their actions. The constructor
 * builds a lasting frame of scaffold, scroll area and column, and rebuild() fills that column with
 * the identity card, an optional banner and the cards. A build records the reachability and the
 * phone layout it was drawn for; show and resize events compare these with the present values and
 * draw again only on a difference. Texts are registered in texts_ while drawing, so a language
 * switch words them again without a rebuild. Rows that start a coroutine go through running_,
 * which stops the same action from running twice at once.
 */
#include "views/device_details/module_settings_v.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/device_details/module_routes.h"
#include "views/lora/lora_routes.h"
#include "views/home/components/connectivity_sheet.h"
#include "views/home/module_section_layout.h"
#include "views/route_args.h"
#include "views/workspace/workspace_features.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/settings_section_card.h"
#include "wids/tap_release.h"
#include "wids/value_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace detail_module_settings_v {

// The badge as a pill: its icon and label in its colour over a light tint of it. A tap (or Enter or
// Space) runs `onTap`.
class BadgePill : public QWidget {
public:
    // Icon, colour and tint are fixed at construction and only the label can change later, through
    // setLabel(). A badge with another icon or colour therefore needs a new pill, which rebuild()
    // makes.
    BadgePill(const ModuleSettingsV::Badge& badge, std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("settings-connection-chip"));
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(badge.label);
        const QColor colour = AppTheme::current()[badge.colour];
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 12, 4);
        row->setSpacing(6);
        auto* icon = new QLabel(this);
        icon->setPixmap(AppIcons::pixmap(badge.icon, colour, 16, devicePixelRatioF()));
        row->addWidget(icon);
        label_ = plainLabel(badge.label, TextStyles::bodySmall, QFont::DemiBold, badge.colour, false, this);
        label_->setObjectName(QStringLiteral("settingsConnectionLabel"));
        row->addWidget(label_);
        // The HexArgb form carries the alpha of the tint; the plain colour name would drop it and
        // paint the pill in full colour.
        setStyleSheet(QStringLiteral("BadgePill, QWidget#settings-connection-chip { background: %1; border-radius: 13px; }")
                          .arg(withOpacity(colour, 0.12).name(QColor::HexArgb)));
        // A plain QWidget subclass does not paint a style sheet background unless this attribute
        // is set.
        setAttribute(Qt::WA_StyledBackground);
    }
    QString text() const { return label_->text(); }
    // Runs from the setter kept in texts_ on a language switch. The accessible name has to follow
    // the visible text, or a screen reader would still speak the former language.
    void setLabel(const QString& label) {
        label_->setText(label);
        setAccessibleName(label);
    }

protected:
    // onTap_ is tested because calling an empty std::function throws.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (isTapRelease(*this, *event) && onTap_) onTap_();
    }
    // A handled key returns without reaching the base class, so the event stays accepted and goes
    // no further. Other keys, and all keys when onTap_ is empty, take the default path, where
    // QWidget ignores them and the parent gets its turn.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && onTap_) {
            onTap_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onTap_;
    QLabel* label_;
};

// Both rebuild() and rebuildIfChanged() use this one test. If they judged the width differently,
// the recorded value could disagree with the compared one and each resize would rebuild the page.
bool isPhoneWidth(int width) { return AdaptiveBreakpoints::sizeClassOf(width) == AdaptiveSizeClass::phone; }

}  // namespace detail_module_settings_v

using namespace detail_module_settings_v;

ModuleSettingsV::ModuleSettingsV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);
    // The bar starts without a title; rebuild() sets it through texts_, so that it follows the
    // language.
    scaffold_->setAppBar(new CAppBar2);
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 12, 0, 0);
    column_->setSpacing(12);
    auto* scroll = adaptivePageScroll(content_, 840, 1080, 1160);
    scaffold_->setBody(scroll);
    // Comes last because rebuild() needs column_ and the app bar. The page has not been laid out
    // yet, so width() may not be its final width; the first resize or show event corrects the
    // layout if the size class turns out different.
    rebuild();
}

// Collects what the hub knows and leaves the verdict to the module. Without a registered hub the
// inputs are false, an empty time and false, so the module decides from its own data alone.
DeviceReachability ModuleSettingsV::reachabilityOf(const ModuleVM& module) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    const bool cloudUp = hub && hub->status() == WSReconnectStatus::connected;
    const std::optional<Instant> since = hub ? hub->backendSessionStartedAt() : std::nullopt;
    const bool direct = hub && hub->phoneDirectConnectionStateFor(module.mid) == PhoneDirectConnectionState::connected;
    return module.resolveReachability(cloudUp, since, direct);
}

// Takes the same cloud state and session start as reachabilityOf() but leaves out the direct link,
// since it answers for the cloud side only.
CloudPresence ModuleSettingsV::remotePresenceOf(const ModuleVM& module) {
    const WsHub* hub = Registry::tryFind<WsHub>();
    const bool cloudUp = hub && hub->status() == WSReconnectStatus::connected;
    return module.effectiveCloudPresence(cloudUp, hub ? hub->backendSessionStartedAt() : std::nullopt);
}

DeviceReachability ModuleSettingsV::_reachability() const { return reachabilityOf(module_); }

// Reads the status stored in module_ and does not ask the hub, so the answer is as old as that
// module view. _reachability() does ask the hub and can change while the page is open.
bool ModuleSettingsV::_isLocalConnected() const { return module_.localStatus == WSReconnectStatus::connected; }

ModuleSettingsV::Badge ModuleSettingsV::_connectionBadge() const { return connectionBadgeFor(module_); }

ModuleSettingsV::Badge ModuleSettingsV::connectionBadgeFor(const ModuleVM& module, ColorRole unreachable) {
    switch (reachabilityOf(module)) {
        case DeviceReachability::localAndRemote: return {tr("connected"), QStringLiteral("cloud_done"), ColorRole::primary};
        case DeviceReachability::local: {
            // A module reached locally gets a second question. If its cloud presence is
            // disconnected the badge says "Local only" in the tertiary colour; with another
            // presence value it says "connected" in the primary colour, under the same icon.
            if (remotePresenceOf(module) == CloudPresence::disconnected)
                return {tr("Local only"), QStringLiteral("wifi_tethering"), ColorRole::tertiary};
            return {tr("connected"), QStringLiteral("wifi_tethering"), ColorRole::primary};
        }
        case DeviceReachability::remote: return {tr("Online"), QStringLiteral("cloud"), ColorRole::primary};
        case DeviceReachability::unreachable: break;
    }
    // The unreachable case breaks out of the switch to land here, so the function also returns a
    // badge for a value that no case names. The colour is the caller's choice.
    return {tr("Unreachable"), QStringLiteral("cloud_off"), unreachable};
}

QString ModuleSettingsV::typeIcon(ModuleType type) {
    switch (type.value()) {
        case ModuleType::QELVO:
        case ModuleType::QELVOPRO: return QStringLiteral("water_drop");
        case ModuleType::RN3:
        case ModuleType::TZ5: return QStringLiteral("bolt");
        default: return QStringLiteral("developer_board");
    }
}

QString ModuleSettingsV::bannerText() const {
    // Tested before the local link, because an unreachable module can lack that link too and would
    // otherwise get the advice to connect locally.
    if (_reachability() == DeviceReachability::unreachable)
        return tr("The device is unreachable: only Sharing and Device info are available until it is back.");
    if (!_isLocalConnected()) return tr("To change this setting, connect to the device local Wi‑Fi");
    return QString();
}

QString ModuleSettingsV::typeLabel() const { return workspaceTypeLabel(module_.mid, module_.part_number, module_.type.code()); }

QString ModuleSettingsV::identityTitle() const {
    const QString name = module_.name.value_or(QString());
    // A missing name and a name of blanks alone both fall back to the type label.
    return name.trimmed().isEmpty() ? typeLabel() : name;
}

QList<SettingsSectionCard*> ModuleSettingsV::cards() const { return cards_; }

// An unknown key yields a default QPointer and a deleted row a cleared one, so both come back as
// null instead of a dangling pointer.
SettingsRow* ModuleSettingsV::row(const QString& key) const { return rows_.value(key).data(); }

QStringList ModuleSettingsV::rowKeys() const { return rowKeys_; }

void ModuleSettingsV::changeEvent(QEvent* event) {
    // The rows stay, so a focused row and a press are kept.
    if (event->type() == QEvent::LanguageChange) texts_.apply();
    QWidget::changeEvent(event);
}

void ModuleSettingsV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    rebuildIfChanged();
}

// Reachability can change while the page is hidden, and no resize need follow when it comes back,
// so the comparison is made here as well.
void ModuleSettingsV::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuildIfChanged();
}

// The recorded values are optionals, and an empty one differs from any value, so a page never
// drawn would count as changed. A resize within the same size class leaves the widgets alone, and
// with them the focus and a press in progress.
void ModuleSettingsV::rebuildIfChanged() {
    if (drawnReachability_ != _reachability() || drawnPhone_ != isPhoneWidth(width())) rebuild();
}

void ModuleSettingsV::rebuild() {
    // Recorded before anything is built, because the banner colour, rowAction() and buildCards()
    // read drawnReachability_ and must agree with one another within a build.
    drawnReachability_ = _reachability();
    drawnPhone_ = isPhoneWidth(width());
    clearLayout(column_);
    // The setters point at the widgets just cleared from the column, so they have to go too, or
    // the next language switch would run them on former widgets.
    texts_.clear();
    // The app bar outlives a rebuild, but its setter was dropped with the others and has to be
    // registered again each time.
    texts_.with<CAppBar2>(scaffold_->appBar(), [](CAppBar2* bar) { bar->setTitle(tr("Device settings")); });
    rows_.clear();
    rowKeys_.clear();
    column_->addWidget(_buildIdentityCard());
    if (QWidget* banner = _buildLocalRequiredBanner()) column_->addWidget(banner);
    // Until this assignment cards_ still lists the cards of the previous build, so nothing above
    // may use it.
    cards_ = buildCards();
    if (*drawnPhone_) {
        auto* list = new QWidget;
        auto* stack = new QVBoxLayout(list);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(12);
        for (SettingsSectionCard* card : cards_) stack->addWidget(card);
        column_->addWidget(list);
    } else {
        auto* grid = new AdaptiveGrid(2, 400, 14, 14);
        for (SettingsSectionCard* card : cards_) grid->addTile(card);
        column_->addWidget(grid);
    }
    // Takes up the spare height, so the cards stay at the top of a tall page instead of being
    // spread over it.
    column_->addStretch(1);
}

QWidget* ModuleSettingsV::_buildIdentityCard() {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(typeIcon(module_.type), AppTheme::current()[ColorRole::primary], 26, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    row->addWidget(new TintedBox(ColorRole::primary, 0.12, 14, icon));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    title->setObjectName(QStringLiteral("settingsIdentityTitle"));
    texts_.text(title, [this] { return identityTitle(); });
    // With no minimum and an ignored size hint, a long name takes only the width left over and
    // cannot push the badge aside or widen the page.
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    QLabel* subtitle = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    subtitle->setObjectName(QStringLiteral("settingsIdentitySubtitle"));
    texts_.text(subtitle, [this] { return typeLabel(); });
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);
    // The tap captures its own copy of the module, so the sheet it opens does not depend on this
    // page staying alive.
    auto* badge = new BadgePill(_connectionBadge(), [module = module_] { detach(showDeviceConnectivitySheet(module), "showDeviceConnectivitySheet"); });
    texts_.with<BadgePill>(badge, [this](BadgePill* badge) { badge->setLabel(_connectionBadge().label); });
    row->addWidget(badge);
    auto* card = new AppCard(inner, {}, {16, 14, 16, 14});
    card->setObjectName(QStringLiteral("settingsIdentityCard"));
    return card;
}

QWidget* ModuleSettingsV::_buildLocalRequiredBanner() {
    const QString text = bannerText();
    // rebuild() tests for null and adds nothing to the column in that case.
    if (text.isEmpty()) return nullptr;
    auto* banner = new QWidget;
    banner->setObjectName(QStringLiteral("settingsBanner"));
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    // Uses the recorded reachability, so the colour matches the locks drawn on the rows in the
    // same build.
    const bool unreachable = drawnReachability_ == DeviceReachability::unreachable;
    const ColorRole colour = unreachable ? ColorRole::error : ColorRole::tertiary;
    auto* icon = new QLabel;
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("lock"), AppTheme::current()[colour], 20, devicePixelRatioF()));
    // Aligned to the top so the lock stays beside the first line when the text wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* label = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, colour, true);
    label->setObjectName(QStringLiteral("settingsBannerText"));
    texts_.text(label, [this] { return bannerText(); });
    row->addWidget(label, 1);
    banner->setAttribute(Qt::WA_StyledBackground);
    // The selector names the banner itself; a bare background rule would also apply to the icon
    // and the label inside it.
    banner->setStyleSheet(QStringLiteral("QWidget#settingsBanner { background: %1; border-radius: 12px; }")
                              .arg(withOpacity(AppTheme::current()[colour], 0.10).name(QColor::HexArgb)));
    return banner;
}

// Both parameters are taken by value, so they live in the coroutine's frame for as long as it
// waits. The guard is needed because running_ belongs to a page that may be destroyed before the
// action ends.
Task<> ModuleSettingsV::untilDone(QString name, Task<> action) {
    const PageGuard self(this);
    try {
        co_await std::move(action);
    } catch (...) {
        // The name is removed on failure too, or the row would ignore taps from then on. The
        // exception is passed on to whoever runs the task.
        if (self) self->running_.remove(name);
        throw;
    }
    if (self) self->running_.remove(name);
}

// The choice is made when the row is built, not when it is tapped, so a change of reachability
// takes effect with the next rebuild. A row locked only for want of a local link keeps its real
// action here.
std::function<void()> ModuleSettingsV::rowAction(std::function<void()> action, bool always) {
    if (!always && drawnReachability_ == DeviceReachability::unreachable) return [this] { _notifyUnreachable(); };
    return action;
}

QList<SettingsSectionCard*> ModuleSettingsV::buildCards() {
    const ColorScheme& s = AppTheme::current();
    const bool unreachable = drawnReachability_ == DeviceReachability::unreachable;
    // There are two levels of lock. For a module that is online but has no local link, unreachable
    // is false and localLocked is true: "notifications" is open while "mqtt" is drawn locked.
    const bool localLocked = unreachable || !_isLocalConnected();
    const PageGuard self(this);
    // A row whose action is a task of the hub: handed to detach with its name. A second tap while the
    // first still reads runs nothing, so two quick taps open one screen.
    const auto task = [self](Task<> (ModuleSettingsV::*action)(), const char* name) {
        return [self, action, name] {
            if (!self || self->running_.contains(name)) return;
            // Entered before the action is started, because an action that ends at once removes
            // its name straight away. In the reverse order the name would be added after that
            // removal and block the row for good.
            self->running_.insert(name);
            detach(self->untilDone(name, (self->*action)()), name);
        };
    };
    // A row titled `title` in the current language, worded again on a language switch.
    const auto make = [&](const QString& key, const QString& icon, ColorRole accent, const char* title, std::function<void()> tap,
                          bool locked, bool always = false) {
        // The title pointer is also captured by the setter below, so `title` has to be a string
        // literal or something else that lives as long as the row.
        auto* row = new SettingsRow(icon, s[accent], tr(title), rowAction(std::move(tap), always), locked);
        row->setObjectName(QStringLiteral("settings-row-") + key);
        texts_.with<SettingsRow>(row, [title](SettingsRow* row) { row->setTitle(tr(title)); });
        // Keys must be unique: a repeated key would replace the earlier row in rows_ yet appear
        // twice in rowKeys_. The order of the calls to make() is the order that rowKeys() reports.
        rows_.insert(key, row);
        rowKeys_.append(key);
        return static_cast<QWidget*>(row);
    };
    const ModuleVM& m = module_;
    const auto open = [m](const QString& route) {
        // Captures the module by value, so the tap holds no reference into the page.
        return [m, route] { Navigator::pushNamed(route, RouteArgs{m, QString(), Json()}); };
    };
    QList<SettingsSectionCard*> cards;
    const auto card = [this](const char* title, const QString& icon, const QList<QWidget*>& rows) {
        auto* made = new SettingsSectionCard(tr(title), icon, rows);
        texts_.with<SettingsSectionCard>(made, [title](SettingsSectionCard* card) { card->setTitle(tr(title)); });
        return made;
    };

    QList<QWidget*> general;
    general << make(QStringLiteral("general"), QStringLiteral("settings"), ColorRole::primary, QT_TR_NOOP("General settings"),
                    [m] { detach(Handlers::onModuleSettingsTap(m), "Handlers::onModuleSettingsTap"); }, unreachable);
    general << make(QStringLiteral("network"), QStringLiteral("wifi"), ColorRole::primary, QT_TR_NOOP("Network settings"),
                    task(&ModuleSettingsV::_onTapNetworkSettings, "_onTapNetworkSettings"), localLocked);
    if (!m.dins.isEmpty())
        general << make(QStringLiteral("inputs"), QStringLiteral("input"), ColorRole::secondary, QT_TR_NOOP("Inputs"),
                        open(ModuleRoutes::kModuleDinsV), unreachable);
    general << make(QStringLiteral("notifications"), QStringLiteral("notifications"), ColorRole::tertiary, QT_TR_NOOP("Notifications"),
                    open(ModuleRoutes::kNotificationSettingsV2), unreachable);
    general << make(QStringLiteral("events"), QStringLiteral("event_note"), ColorRole::secondary, QT_TR_NOOP("Events"),
                    [self] { if (self) self->_onTapEvents(); }, unreachable);
    cards << card(QT_TR_NOOP("General"), QStringLiteral("tune"), general);

    QList<QWidget*> connectivity;
    connectivity << make(QStringLiteral("internet"), QStringLiteral("cloud"), ColorRole::primary, QT_TR_NOOP("Internet connection"),
                         task(&ModuleSettingsV::_onTapNetworkConnection, "_onTapNetworkConnection"), localLocked);
    if (m.hasMqttCapability())
        connectivity << make(QStringLiteral("mqtt"), QStringLiteral("swap_vert"), ColorRole::secondary, QT_TR_NOOP("MQTT settings"),
                             task(&ModuleSettingsV::_onTapMqtt, "_onTapMqtt"), localLocked);
    if (m.hasModbusSlaveCapability())
        connectivity << make(QStringLiteral("modbus"), QStringLiteral("dns"), ColorRole::secondary, QT_TR_NOOP("Modbus server"),
                             task(&ModuleSettingsV::_onTapModbus, "_onTapModbus"), localLocked);
    if (m.supportsLoRaTools())
        connectivity << make(QStringLiteral("lora"), QStringLiteral("settings_input_antenna"), ColorRole::tertiary,
                             "LoRa", [m] {
                                 Navigator::pushNamed(ModuleRoutes::kLoRaV, LoRaArgs{m}.toRoute());
                             }, unreachable);
    // Needs a reachable module with a known local IP, not a connected local link. A module reached
    // through the cloud with its IP on record has this row unlocked while "mqtt" is locked.
    if (m.supportsLocalAuth())
        connectivity << make(QStringLiteral("local-password"), QStringLiteral("lock"), ColorRole::error, QT_TR_NOOP("Local password"),
                             task(&ModuleSettingsV::_onTapLocalPassword, "_onTapLocalPassword"), unreachable || !m.hasLocalIp());
    // Both flags are needed to keep the row usable on an unreachable module: `locked` is false for
    // how it is drawn, and `always` stops rowAction() from replacing its action with the notice.
    connectivity << make(QStringLiteral("sharing"), QStringLiteral("person_add"), ColorRole::primary, QT_TR_NOOP("Sharing"),
                         [self] { if (self) self->_onTapSharing(); }, false, true);
    cards << card(QT_TR_NOOP("Connectivity"), QStringLiteral("lan"), connectivity);

    // Without this capability the whole card is left out, not just its rows. Inside it, "zones"
    // needs the local link, while "security" only needs the module to be reachable.
    if (m.hasSecuritySystemCapability()) {
        QList<QWidget*> security;
        security << make(QStringLiteral("zones"), QStringLiteral("motion_sensor_active"), ColorRole::tertiary, QT_TR_NOOP("Zones & Keyfobs"),
                         task(&ModuleSettingsV::_onTapRf, "_onTapRf"), localLocked);
        security << make(QStringLiteral("security"), QStringLiteral("verified_user"), ColorRole::error, QT_TR_NOOP("Security settings"),
                         task(&ModuleSettingsV::_onTapSecurity, "_onTapSecurity"), unreachable);
        cards << card(QT_TR_NOOP("Security"), QStringLiteral("shield"), security);
    }

    // The rows for scenes and controllers follow the list worked out here, so a change to when
    // they appear belongs in workspaceFeatures(). sensors_v1 is optional and is tested before it
    // is read.
    const QList<WorkspaceFeature> features =
        workspaceFeatures(m.schema, m.hasAcsCapability(), !m.visible_douts().isEmpty(), m.sensors_v1 && !m.sensors_v1->isEmpty(),
                          m.hasIfttCapability(), m.hasScenesCapability(), m.hasSchedCapability());
    QList<QWidget*> automation;
    if (features.contains(WorkspaceFeature::scenes))
        automation << make(QStringLiteral("scenes"), QStringLiteral("auto_awesome_motion"), ColorRole::tertiary, QT_TR_NOOP("Scenes"),
                           open(ModuleRoutes::kScenesV), unreachable);
    if (features.contains(WorkspaceFeature::controllers))
        automation << make(QStringLiteral("controllers"), QStringLiteral("tune"), ColorRole::secondary, QT_TR_NOOP("Advanced controllers"),
                           open(ModuleRoutes::kACsV), unreachable);
    // _onTapIr() is not a coroutine, so it is called directly under the guard and running_ does
    // not cover it; "events" and "sharing" work the same way.
    if (m.config_flags.has(1024))
        automation << make(QStringLiteral("ir"), QStringLiteral("settings_remote"), ColorRole::primary, QT_TR_NOOP("IR remotes"),
                           [self] { if (self) self->_onTapIr(); }, localLocked);
    if (m.config_flags.has(0x4000))
        automation << make(QStringLiteral("rf-signals"), QStringLiteral("sensors"), ColorRole::secondary, QT_TR_NOOP("RF Signals"),
                           task(&ModuleSettingsV::_onTapRfSignals, "_onTapRfSignals"), localLocked);
    cards << card(QT_TR_NOOP("Automation"), QStringLiteral("star_shine"), automation);

    QList<QWidget*> device;
    if (m.hasSimHardware())
        device << make(QStringLiteral("sim-users"), QStringLiteral("sim_card"), ColorRole::secondary, QT_TR_NOOP("SIM users"),
                       task(&ModuleSettingsV::_onTapSimUsers, "_onTapSimUsers"), localLocked);
    if (m.type == ModuleType::RN3 || m.type == ModuleType::TZ5)
        device << make(QStringLiteral("set-time"), QStringLiteral("schedule"), ColorRole::tertiary, QT_TR_NOOP("Set time"),
                       task(&ModuleSettingsV::_onTapSetTime, "_onTapSetTime"), localLocked);
    // Added without a condition, so this card has at least one row for every module, and open even
    // when the module is unreachable.
    device << make(QStringLiteral("device-info"), QStringLiteral("info"), ColorRole::primary, QT_TR_NOOP("Device info"),
                   open(ModuleRoutes::kModuleInfoV), false, true);
    if (m.supportsCustomerFirmwareUpdate())
        device << make(QStringLiteral("update"), QStringLiteral("system_update_alt"), ColorRole::primary, QT_TR_NOOP("Update"),
                       task(&ModuleSettingsV::_onTapUpdate, "_onTapUpdate"), localLocked);
    cards << card(QT_TR_NOOP("Device"), QStringLiteral("memory"), device);
    return cards;
}
