/*
 * Shows one module's details as a column of cards: identity, alerts, connectivity, cellular and
 * system, all drawn from the page's own copy module_. rebuild() throws the cards away and draws
 * them again, while a language switch keeps the widgets and only runs the wording closures
 * gathered in texts_. _init() replaces module_ from a fresh list and then rebuilds; hub signals
 * rebuild from the copy already held. Two timers work beside this: one repeats status requests
 * while live mode is on, the other measures how long the "Last reset" row is held before a reboot
 * is offered. While that row is held, rebuilds are put off so the widget under the pointer or key
 * survives.
 */
#include "views/device_details/module_info_v.h"
#include "wids/elided_label.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "globals.h"
#include "platform/registry.h"
#include "services/communication_service.h"
#include "services/handlers.h"
#include "services/jrpc.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/share_content.h"
#include "views/device_details/module_info_text.h"
#include "views/home/components/transport_glyph.h"
#include "views/home/home_view.h"
#include "wids/adaptive.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"

#include <nlohmann/json.hpp>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_module_info_v {

using namespace std::chrono_literals;

constexpr auto kLiveTick = 1s;
// How long the "Last reset" row must be held before the reboot question opens.
constexpr auto kRebootHold = 3s;
// Compared when the button is released, so 499 ms is still a tap and 500 ms is a long press.
constexpr qint64 kLongPressMs = 500;

// A tool button whose press held for the long-press time (or a right click, or the menu key) runs
// `onLongPress` instead of a click.
class LongPressButton : public QToolButton {
public:
    // Use these callbacks rather than clicked(): the base release handler emits clicked() for a
    // long press too, so a slot on it would run for both.
    std::function<void()> onTap;
    std::function<void()> onLongPress;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) pressedAt_ = Clock::I().now();
        QToolButton::mousePressEvent(event);
    }
    // The base class goes first, so the button is drawn up again before a callback runs. Nothing
    // happens while the button is still down; the choice between the two actions is made here from
    // the time since the press.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QToolButton::mouseReleaseEvent(event);
        // Releases of other buttons, and a release with no recorded left press, choose nothing.
        if (event->button() != Qt::LeftButton || !pressedAt_) return;
        const bool longPress = Clock::I().now().millis() - pressedAt_->millis() >= kLongPressMs;
        // Forgotten before the position check, so a press dragged off the button leaves no old
        // time behind.
        pressedAt_.reset();
        if (!rect().contains(event->position().toPoint())) return;
        if (longPress) {
            if (onLongPress) onLongPress();
        } else if (onTap) {
            onTap();
        }
    }
    // Serves the right click and the menu key. A right press never sets pressedAt_, so its release
    // cannot run an action a second time.
    void contextMenuEvent(QContextMenuEvent* event) override {
        event->accept();
        if (onLongPress) onLongPress();
    }
    // These keys run the tap directly and do not reach QToolButton, so its own pressed state and
    // clicked() play no part for them.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (onTap) onTap();
            return;
        }
        QToolButton::keyPressEvent(event);
    }

private:
    // Holds a value only between a left press and its release.
    std::optional<Instant> pressedAt_;
};

// One labelled value: the label two fifths, the value three fifths, left to right and cut with an
// ellipsis. A copyable row runs `onTap`; the hold row reports the pointer going down and up.
class InfoRowWidget : public QWidget {
public:
    std::function<void()> onTap;
    // The hold row: held down (for `heldFor` already, when a key's hold goes on after a pause), paused
    // (a key let go that may be a repeat), let go.
    std::function<void(std::chrono::milliseconds heldFor)> onHoldStart;
    std::function<void()> onHoldPause;
    std::function<void()> onHoldEnd;

    // A key release may still be waiting out its gap; its callback uses this row and must not run
    // once the row is gone.
    ~InfoRowWidget() override { keyLetGo_.cancel(); }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && onHoldStart) onHoldStart(std::chrono::milliseconds(0));
        QWidget::mousePressEvent(event);
    }
    // The hold ends before the tap runs. A left release outside the row still ends the hold but
    // does not count as a tap.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
        if (onHoldEnd) onHoldEnd();
        if (onTap && rect().contains(event->position().toPoint())) onTap();
    }
    // Also runs for a pointer that only passes over the row, so onHoldEnd has to accept calls when
    // no hold is going on.
    void leaveEvent(QEvent* event) override {
        // The pointer left the row; a key held on it goes on holding.
        if (onHoldEnd && !keyHeld_ && !keyLetGo_.isActive()) onHoldEnd();
        QWidget::leaveEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (!isActivationKey(event)) return QWidget::keyPressEvent(event);
        // A key kept down copies once, not on every repeat.
        if (onTap && !event->isAutoRepeat()) onTap();
        // The keyboard's way to hold the row: the key held down as the pointer would be. Its repeats
        // go on holding, also those the window system reports as a release and a new press: a press
        // just after a release continues the hold from when the key went down.
        if (onHoldStart && !keyHeld_) {
            // Monotonic time, so a change of the computer's clock cannot lengthen or shorten a
            // hold.
            const auto now = Clock::I().monotonic();
            // Read before the cancel below, which would wipe the evidence: a gap timer still
            // running means the key was released under 150 ms ago.
            const bool repeat = keyLetGo_.isActive();
            keyLetGo_.cancel();
            if (!repeat) keyDownAt_ = now;
            keyHeld_ = true;
            // Key down at 0 ms, reported release at 600 ms, new press at 630 ms: keyDownAt_ stays
            // at 0 and the hold resumes with 630 ms already served. A first press passes 0.
            onHoldStart(std::chrono::duration_cast<std::chrono::milliseconds>(now - keyDownAt_));
        }
        // A row with neither callback has no use for the key, so the base class handles it.
        if (!onTap && !onHoldStart) QWidget::keyPressEvent(event);
    }
    // Pauses the hold at once but ends it only after the gap, because a real release and the first
    // half of a repeat look the same here.
    void keyReleaseEvent(QKeyEvent* event) override {
        if (!onHoldEnd || !isActivationKey(event)) return QWidget::keyReleaseEvent(event);
        // Releases marked as auto-repeat are skipped, so such a repeat leaves the hold running
        // without a pause.
        if (event->isAutoRepeat() || !keyHeld_) return;
        // Let go now, unless the next press follows at once (a repeat): the hold stops counting here
        // and ends when no press comes.
        keyHeld_ = false;
        if (onHoldPause) onHoldPause();
        keyLetGo_.cancel();
        keyLetGo_ = Clock::I().after(kRepeatGap, this, [this] {
            // Cleared first, so the row no longer counts as waiting for a repeat when onHoldEnd
            // runs.
            keyLetGo_ = {};
            if (onHoldEnd) onHoldEnd();
        });
    }
    // Without focus the key's release would go to another widget, so the hold ends here with no
    // gap to wait for.
    void focusOutEvent(QFocusEvent* event) override {
        keyLetGo_.cancel();
        keyLetGo_ = {};
        keyHeld_ = false;
        if (onHoldEnd) onHoldEnd();
        QWidget::focusOutEvent(event);
    }

private:
    // Longer than the window system's lag between a repeat's release and its press.
    static constexpr std::chrono::milliseconds kRepeatGap{150};

    static bool isActivationKey(const QKeyEvent* event) {
        return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    }

    // True from the first key press to its release. Further presses while it is set do not start
    // the hold again.
    bool keyHeld_ = false;
    // When the hold began. It is kept across a repeat's release and press, and only a press
    // outside the gap sets it anew.
    std::chrono::microseconds keyDownAt_{0};
    // Runs for kRepeatGap after a release. Its being active is also the sign that the next press
    // is a repeat.
    ClockTimer keyLetGo_;
};

// The tertiary role, or the secondary one when the theme has no tertiary colour.
ColorRole warningRole() {
    const ColorScheme& scheme = AppTheme::current();
    return scheme[ColorRole::tertiary].isValid() ? ColorRole::tertiary : ColorRole::secondary;
}

// An absent address, an empty one and the placeholder text all count as no address, so none of
// them gets a row.
bool usable(const std::optional<QString>& ip) { return ip && !ip->isEmpty() && *ip != QStringLiteral("(IP unset)"); }

// The colour is painted into the pixmap, so a theme change shows only after a rebuild. The label
// has no parent yet; the layout it is added to gives it one. The owner only supplies the pixel
// ratio for a sharp icon.
QLabel* iconLabel(const QString& name, ColorRole colour, int size, QWidget* owner) {
    auto* label = new QLabel;
    label->setPixmap(AppIcons::pixmap(name, AppTheme::current()[colour], size, owner->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

QWidget* pillWidget(const ModuleInfoV::Pill& pill, QWidget* owner) {
    auto* box = new QWidget;
    // The name serves twice: the style sheet below selects by it, so the background does not
    // spread to child widgets, and pillTexts() finds the pill by it to reword it. Keys must
    // therefore be unique within one flow.
    box->setObjectName(QStringLiteral("pill-") + pill.key);
    box->setAttribute(Qt::WA_StyledBackground);
    const ColorScheme& scheme = AppTheme::current();
    // An inactive pill ignores its own colour: icon and text turn to the muted role and the
    // background to the neutral surface.
    const ColorRole role = pill.active ? pill.colour : ColorRole::onSurfaceVariant;
    const QColor tint = pill.active ? withOpacity(scheme[pill.colour], 0.12) : scheme[ColorRole::surfaceContainerHigh];
    box->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; border-radius: 12px; }")
                           .arg(box->objectName(), tint.name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(8, 4, 10, 4);
    row->setSpacing(4);
    if (!pill.icon.isEmpty()) row->addWidget(iconLabel(pill.icon, role, 14, owner));
    // pillTexts() joins label and subtitle in the same way; change both together, or a language
    // switch will alter the look of the text.
    const QString text = pill.subtitle.isEmpty() ? pill.label : pill.label + QStringLiteral(" · ") + pill.subtitle;
    auto* label = plainLabel(text, TextStyles::bodySmall, pill.active ? QFont::DemiBold : QFont::Medium, role, false);
    label->setObjectName(QStringLiteral("pillText"));
    row->addWidget(label);
    return box;
}

// A wrapping row of pills, 8 apart.
QWidget* pillFlow(const QList<ModuleInfoV::Pill>& pills, QWidget* owner) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    // Two pills a line keeps every label readable on a phone-wide page.
    QHBoxLayout* line = nullptr;
    // With five pills the lines hold 0-1, 2-3 and 4. A new line starts at each even index, so
    // `line` is set before its first use, and an empty list makes no line at all.
    for (qsizetype i = 0; i < pills.size(); ++i) {
        if (i % 2 == 0) {
            line = new QHBoxLayout;
            line->setSpacing(8);
            column->addLayout(line);
        }
        line->addWidget(pillWidget(pills[i], owner));
        // Closes a full line, or a last line with a single pill, with a stretch, so the pills keep
        // their natural width at the leading edge.
        if (i % 2 == 1 || i == pills.size() - 1) line->addStretch(1);
    }
    return box;
}

}  // namespace detail_module_info_v

using namespace detail_module_info_v;

// The page is drawn at once from the module passed in, then _init() fetches a newer view and
// redraws it. The bar's widgets must exist before updateAppBar() and the column before rebuild().
ModuleInfoV::ModuleInfoV(ModuleVM module, QWidget* parent)
    : QWidget(parent), module_(std::move(module)), scaffold_(new CScaffold(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scaffold_);

    auto* bar = new CAppBar2(tr("Device info"));
    liveBadge_ = new QWidget;
    liveBadge_->setObjectName(QStringLiteral("infoLiveBadge"));
    auto* badgeRow = new QHBoxLayout(liveBadge_);
    badgeRow->setContentsMargins(0, 0, 4, 0);
    badgeRow->setSpacing(4);
    auto* dot = new QWidget;
    dot->setFixedSize(8, 8);
    dot->setObjectName(QStringLiteral("infoLiveDot"));
    dot->setAttribute(Qt::WA_StyledBackground);
    dot->setStyleSheet(QStringLiteral("QWidget#infoLiveDot { background: %1; border-radius: 4px; }")
                           .arg(AppTheme::current()[ColorRole::primary].name()));
    badgeRow->addWidget(dot);
    badgeRow->addWidget(plainLabel(QStringLiteral("LIVE"), TextStyles::labelSmall, QFont::Bold, ColorRole::primary, false));
    auto* refresh = new LongPressButton;
    refresh->onTap = [this] { _refresh(); };
    refresh->onLongPress = [this] { _toggleLive(); };
    refresh_ = refresh;
    refresh_->setObjectName(QStringLiteral("infoRefresh"));
    refresh_->setAutoRaise(true);
    refresh_->setFocusPolicy(Qt::StrongFocus);
    share_ = new QToolButton;
    share_->setObjectName(QStringLiteral("infoShare"));
    share_->setAutoRaise(true);
    share_->setToolTip(tr("Share"));
    share_->setIcon(AppIcons::icon(QStringLiteral("share"), AppTheme::current()[ColorRole::onSurface]));
    connect(share_, &QToolButton::clicked, this, [this] { _shareInfo(); });
    bar->setActions({liveBadge_, refresh_, share_});
    scaffold_->setAppBar(bar);

    // rebuild() empties and refills only this column. The app bar and the footer stand outside it
    // and live as long as the page.
    content_ = new QWidget;
    column_ = new QVBoxLayout(content_);
    column_->setContentsMargins(0, 12, 0, 0);
    column_->setSpacing(12);
    auto* scroll = adaptivePageScroll(content_, 840, 900, 960);
    scaffold_->setBody(scroll);

    auto* footer = plainLabel(QStringLiteral("APP: ") + appVersion(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    footer->setObjectName(QStringLiteral("infoFooter"));
    footer->setAlignment(Qt::AlignCenter);
    footer->setContentsMargins(0, 6, 0, 8);
    scaffold_->setBottomArea(footer);

    // Without a registered hub the page still works; it just does not follow connection changes,
    // and the local connection counts as unavailable.
    if (WsHub* hub = Registry::tryFind<WsHub>()) {
        // The hub's signals carry no new module data. The redraw reads the presence and connection
        // state anew and uses module_ as it stands.
        connect(hub, &WsHub::statusChanged, this, [this] { rebuild(); });
        // Sent for any module, so the others are filtered out to spare needless redraws.
        connect(hub, &WsHub::moduleConnectivityRevisionChanged, this, [this](const QString& mid, qint64) {
            if (mid == module_.mid) rebuild();
        });
    }
    updateAppBar();
    rebuild();
    detach(_init(), "ModuleInfoV::init");
    // Every refresh notice leads to a re-read, whichever page it names.
    rnsub_ = RefreshNotifier::listen([this](PageToRefresh) { detach(_init(), "ModuleInfoV::init"); }, this);
}

// The timers' callbacks and the refresh listener capture this page, so they are stopped before its
// members go.
ModuleInfoV::~ModuleInfoV() {
    rnsub_.cancel();
    liveTimer_.cancel();
    holdTimer_.cancel();
}

// Reads all module views and takes over the one with this page's mid. The page may be closed
// during the wait, so afterwards members are reached only through `self`, once it has been
// checked.
Task<> ModuleInfoV::_init() {
    const PageGuard self(this);
    // Each read takes the next number. If read 4 returns after read 5 has started, 4 no longer
    // equals readGeneration_ and its list is dropped, even when 5 is still waiting.
    const quint64 generation = ++readGeneration_;
    const QString mid = module_.mid;
    const QList<ModuleVM> fresh = co_await HomeView::calc_modulevms_v0();
    // A later re-read started meanwhile: its list is the newer one.
    if (!self || generation != self->readGeneration_) co_return;
    // If the module is not in the list, module_ keeps its last contents and the page is redrawn
    // from those.
    for (const ModuleVM& vm : fresh) {
        if (vm.mid != mid) continue;
        self->module_ = vm;
        break;
    }
    self->rebuild();
}

// Starts the request and returns; nothing here waits for it or reads a result.
void ModuleInfoV::_refresh() { detach(Handlers::status_get(module_), "ModuleInfoV::refresh"); }

// The timer itself is the live state: active means on. There is no separate flag to keep in step.
void ModuleInfoV::_toggleLive() {
    if (liveTimer_.isActive()) {
        // Stops further ticks but not a request already sent. liveInFlight_ stays set until that
        // one ends, so switching live back on quickly does not run two at once.
        liveTimer_.cancel();
        liveTimer_ = {};
    } else {
        // With ticks at 1 s, 2 s and so on, a request sent at 1 s that takes 2.5 s makes the ticks
        // at 2 s and 3 s pass idle; the next request goes out at 4 s.
        liveTimer_ = Clock::I().every(kLiveTick, this, [this] {
            if (liveInFlight_) return;  // the previous tick's request is still waiting
            // Set before the task starts: a task that finished at once would otherwise clear the
            // flag first and leave it set for good.
            liveInFlight_ = true;
            detach(_liveTick(), "ModuleInfoV::live");
        });
    }
    updateAppBar();
}

// Catches the request's exceptions so that the line clearing liveInFlight_ is reached. If it were
// skipped, every later tick would return early and live mode would stand still with its badge on.
Task<> ModuleInfoV::_liveTick() {
    const PageGuard self(this);
    try {
        co_await Handlers::status_get(self->module_, false, std::nullopt, false, true);
    } catch (const std::exception& e) {
        // Only logged: a message to the user each second would be a nuisance, and the next tick
        // tries again.
        LogA::w(QStringLiteral("live status failed: ") + QString::fromUtf8(e.what()));
    }
    if (self) self->liveInFlight_ = false;
}

// Must be called after each start or stop of liveTimer_ and after a language change, since badge,
// icon and tooltip all follow from the timer.
void ModuleInfoV::updateAppBar() {
    const bool live = liveTimer_.isActive();
    liveBadge_->setVisible(live);
    const ColorRole role = live ? ColorRole::primary : ColorRole::onSurface;
    refresh_->setIcon(AppIcons::icon(live ? QStringLiteral("sync") : QStringLiteral("refresh"), AppTheme::current()[role]));
    refresh_->setToolTip(refreshTooltip());
}

QString ModuleInfoV::refreshTooltip() const {
    return liveTimer_.isActive() ? tr("Stop live updates") : tr("Refresh (long-press for live)");
}

// Asks for the badge's own hidden state. isVisible() would also be false while the page itself is
// not on screen.
bool ModuleInfoV::liveBadgeShown() const { return !liveBadge_->isHidden(); }

CloudPresence ModuleInfoV::_remotePresence() const {
    // Not known while no cloud socket is connected, except for a module that keeps its stored presence
    // (a sample module of demo mode): the module's own rule decides both, as it does for the badge.
    return ModuleSettingsV::remotePresenceOf(module_);
}

PhoneDirectConnectionState ModuleInfoV::_directState() const {
    const WsHub* hub = Registry::tryFind<WsHub>();
    return hub ? hub->phoneDirectConnectionStateFor(module_.mid) : PhoneDirectConnectionState::unavailable;
}

QString ModuleInfoV::_directStateText() const {
    // Only `connected` counts; every other state, including `unavailable` when there is no hub,
    // reads as disconnected.
    return _directState() == PhoneDirectConnectionState::connected ? tr("connected") : tr("disconnected");
}

ModuleSettingsV::Badge ModuleInfoV::_connectionBadge() const {
    return ModuleSettingsV::connectionBadgeFor(module_, ColorRole::onSurfaceVariant);
}

// Built from the module and the hub's state at the time of the call. It runs once to draw the
// pills and again to reword them, so order and keys must depend on nothing else.
QList<ModuleInfoV::Pill> ModuleInfoV::_connectivityPills() const {
    QList<Pill> pills;
    const QString wifi = tr("Wi‑Fi");
    const bool direct = _directState() == PhoneDirectConnectionState::connected;
    // When the module's Wi-Fi report contradicts the local connection, the pill says so and stays
    // inactive, and the reported state is not consulted. It keeps the key "wifi", so at most one
    // Wi-Fi pill exists.
    if (module_.hasLegacyWifiStaTelemetryConflict(direct)) {
        pills.append({QStringLiteral("wifi"), wifi, tr("Local connection active; this older firmware may report Wi-Fi incorrectly"), false,
                      ColorRole::primary, QStringLiteral("wifi")});
    } else {
        // No default case: a state added to the enum would draw no Wi-Fi pill until it gets a case
        // here.
        switch (module_.status.FLAG_VIRT_WIFI_STATE()) {
        case WifiVirtualState::configuredConnected:
            pills.append({QStringLiteral("wifi"), wifi,
                          QStringLiteral("Connected · %1%").arg(ModuleInfoText::wifiPercent(module_)), true, ColorRole::primary,
                          QStringLiteral("wifi")});
            break;
        case WifiVirtualState::configuredNotConnected:
            pills.append({QStringLiteral("wifi"), wifi, QStringLiteral("Not connected"), true, warningRole(), QStringLiteral("wifi")});
            break;
        case WifiVirtualState::notConfigured:
            pills.append({QStringLiteral("wifi"), wifi, QStringLiteral("Not configured"), false, ColorRole::primary, QStringLiteral("wifi")});
            break;
        }
    }
    switch (_remotePresence()) {
    case CloudPresence::connected:
        // The uplink is appended to the subtitle, as in "connected · SIM"; with no known uplink
        // the suffix is empty.
        pills.append({QStringLiteral("internet"), tr("Internet"), tr("connected") + ModuleInfoText::withCloudLink(module_, wifi), true,
                      ColorRole::primary, QStringLiteral("cloud")});
        break;
    case CloudPresence::disconnected:
        pills.append({QStringLiteral("internet"), tr("Internet"), tr("disconnected"), false, warningRole(), QStringLiteral("cloud_off")});
        break;
    case CloudPresence::unknown:
        pills.append({QStringLiteral("internet"), tr("Internet"), tr("Not known right now"), false, ColorRole::onSurfaceVariant,
                      QStringLiteral("cloud")});
        break;
    }
    pills.append({QStringLiteral("local"), tr("Local connection"), _directStateText(), direct, ColorRole::primary,
                  QStringLiteral("wifi_tethering")});
    const bool wired = module_.status.has(StatusFlags::WIRED);
    // The wired flag alone is enough, so a link that is up is shown even when the module's
    // capabilities do not list Ethernet.
    if (module_.hasEthernetCapability() || wired)
        pills.append({QStringLiteral("ethernet"), QStringLiteral("Ethernet"), wired ? tr("connected") : tr("disconnected"), wired,
                      ColorRole::primary, QStringLiteral("lan")});
    return pills;
}

// Network and mobile data are listed in either state; the pills after them appear only while their
// condition holds.
QList<ModuleInfoV::Pill> ModuleInfoV::_cellularPills() const {
    QList<Pill> pills;
    if (!module_.sim_status) return pills;
    const SimStatusFlags& sim = *module_.sim_status;
    pills.append({QStringLiteral("network"), tr("Network"), sim.netRegistered() ? tr("Registered") : tr("Not registered"),
                  sim.netRegistered(), ColorRole::primary, QStringLiteral("settings_input_antenna")});
    pills.append({QStringLiteral("data"), tr("Mobile data"), sim.gprsConnected() ? tr("connected") : tr("disconnected"),
                  sim.gprsConnected(), ColorRole::primary, QStringLiteral("swap_vert")});
    // The degraded flag is consulted only from this firmware on; below it the pill never appears,
    // whatever the flag says.
    if (module_.firmwareAtLeast(QStringLiteral("4.67+153")) && sim.gprsDataDegraded())
        pills.append({QStringLiteral("gprs"), tr("GPRS internet"), tr("GPRS is connected, but internet data is failing."), false,
                      ColorRole::error, QStringLiteral("error")});
    if (sim.roaming()) pills.append({QStringLiteral("roaming"), tr("Roaming"), QString(), true, warningRole(), QStringLiteral("public")});
    if (sim.smsPending()) pills.append({QStringLiteral("sms"), tr("SMS pending"), QString(), true, warningRole(), QStringLiteral("sms")});
    if (sim.callRinging()) pills.append({QStringLiteral("ringing"), tr("Ringing"), QString(), true, warningRole(), QStringLiteral("call")});
    return pills;
}

// Registers the rewording and hands back the same flow, so the call can be wrapped around
// pillFlow(). Pass the function that made the pills: they are matched by key.
QWidget* ModuleInfoV::pillTexts(QWidget* flow, std::function<QList<Pill>()> pills) {
    // The pills in drawn order; a language switch words the same pills anew.
    texts_.add([flow = QPointer<QWidget>(flow), pills = std::move(pills)] {
        // The closure does not keep the flow alive and does nothing once it has been deleted.
        if (!flow) return;
        const QList<Pill> now = pills();
        for (const Pill& pill : now) {
            // While a held row puts off a rebuild, module_ may be newer than the drawn pills. A
            // pill without a drawn box is skipped, and a box without a pill keeps its old words.
            // Colours and icons wait for the rebuild.
            QWidget* box = flow->findChild<QWidget*>(QStringLiteral("pill-") + pill.key);
            QLabel* label = box ? box->findChild<QLabel*>(QStringLiteral("pillText")) : nullptr;
            if (label) label->setText(pill.subtitle.isEmpty() ? pill.label : pill.label + QStringLiteral(" · ") + pill.subtitle);
        }
    });
    return flow;
}

QList<QPair<QString, QString>> ModuleInfoV::rows() const { return rows_; }

// Looked up by the label in the current language; an unknown label gives null.
QWidget* ModuleInfoV::rowWidget(const QString& label) const { return rowWidgets_.value(label); }

void ModuleInfoV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        scaffold_->appBar()->setTitle(tr("Device info"));
        share_->setToolTip(tr("Share"));
        updateAppBar();
        retranslate();
    }
}

void ModuleInfoV::retranslate() {
    // The rows stay, so a focused row and a held "Last reset" are kept; the rows' labels key them anew.
    texts_.apply();
    // The keys are labels in the former language, so the map is emptied rather than added to.
    rowWidgets_.clear();
    // addRow() appends to both lists together, so one index means the same row in each. The values
    // are computed anew too, as some are worded by language.
    for (qsizetype i = 0; i < rows_.size() && i < rowLabels_.size(); ++i) {
        rows_[i] = {rowLabels_[i].label(), rowLabels_[i].value()};
        rowWidgets_.insert(rows_[i].first, rowLabels_[i].row);
    }
}

// Call it after any change to module_ or the connection state. All widgets of the column are
// replaced, so no pointer to a row or label may be kept across it.
void ModuleInfoV::rebuild() {
    // The held row stays until it is let go: a redraw under the pointer would lose its release.
    if (holding_) {
        // Several redraws asked for during a hold come down to one, made when the hold ends.
        rebuildPending_ = true;
        return;
    }
    rebuildPending_ = false;
    clearLayout(column_);
    // These lists describe the widgets just removed. They must be empty before the builders below
    // fill them again, or rows() would return old rows beside the new.
    texts_.clear();
    rows_.clear();
    rowLabels_.clear();
    rowWidgets_.clear();
    column_->addWidget(_buildIdentityCard());
    // No alerts means no banner, not an empty card.
    if (QWidget* alerts = _buildAlertsBanner()) column_->addWidget(alerts);
    column_->addWidget(_buildConnectivityCard());
    // Depends on the hardware, not on a received status: a module with a SIM slot but no status
    // gets the card with "Status unavailable".
    if (module_.hasSimHardware()) column_->addWidget(_buildCellularCard());
    column_->addWidget(_buildSystemCard());
    column_->addStretch(1);
}

// Wraps the content under an icon and a heading. The title comes as a function because the heading
// must be worded again after a language switch.
QWidget* ModuleInfoV::card(const QString& icon, std::function<QString()> title, QWidget* content) {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(iconLabel(icon, ColorRole::primary, 18, this));
    QLabel* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::DemiBold, std::nullopt, false);
    texts_.text(heading, std::move(title));
    header->addWidget(heading, 1);
    column->addLayout(header);
    column->addWidget(content);
    return new AppCard(inner, {}, QMargins(16, 14, 16, 14));
}

// Both functions are kept and called again later, for a language switch and for a copy. They must
// own what they capture; a reference to a local of the builder would dangle.
QWidget* ModuleInfoV::addRow(QVBoxLayout* column, std::function<QString()> labelOf, std::function<QString()> valueOf, bool copyable,
                             std::optional<ColorRole> colour, QWidget* glyph, bool hold) {
    const QString label = labelOf();
    const QString value = valueOf();
    auto* row = new InfoRowWidget;
    row->setObjectName(QStringLiteral("infoRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 8, 0, 8);
    line->setSpacing(8);
    auto* name = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, false);
    // The text's own width is ignored, so the 2 to 3 stretch alone divides the line and a long
    // label or value cannot widen the page.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // One closure for both, so the name read out by a screen reader always matches the label on
    // screen.
    texts_.add([row = QPointer<QWidget>(row), name = QPointer<QLabel>(name), labelOf] {
        if (row) row->setAccessibleName(labelOf());
        if (name) name->setText(labelOf());
    });
    line->addWidget(name, 2);
    auto* valueBox = new QHBoxLayout;
    valueBox->setSpacing(6);
    // Left to right in every language, cut with an ellipsis only where the value's whole column is too
    // narrow for it (it stands at the column's end by its alignment, not pushed there by a stretch).
    auto* text = new ElidedLabel(value, TextStyles::bodyMedium, QFont::DemiBold, colour, true);
    text->setObjectName(QStringLiteral("infoRowValue"));
    texts_.text(text, valueOf);
    // At the end of the line in the reading direction, whatever the script of the value.
    text->setAlignment((isRightToLeft() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute | Qt::AlignVCenter);
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    valueBox->addWidget(text, 1);
    if (glyph) valueBox->addWidget(glyph);
    if (copyable) {
        valueBox->addWidget(iconLabel(QStringLiteral("content_copy"), ColorRole::onSurfaceVariant, 14, this));
        row->setCursor(Qt::PointingHandCursor);
        row->setFocusPolicy(Qt::StrongFocus);
        // Both are worked out at the tap, so the copy and its notice use the present value and
        // language.
        row->onTap = [this, labelOf, valueOf] { _copy(labelOf(), valueOf()); };
    }
    if (hold) {
        row->setFocusPolicy(Qt::StrongFocus);  // held with Space or Enter as with the pointer
        // The row only reports the pointer and the key; the count and the reboot question belong
        // to the page.
        row->onHoldStart = [this](std::chrono::milliseconds heldFor) { _startRebootHold(heldFor); };
        row->onHoldPause = [this] { _pauseRebootHold(); };
        row->onHoldEnd = [this] { _cancelRebootHold(); };
    }
    line->addLayout(valueBox, 3);
    // A separator goes above each row but the first, so the caller need not know which rows were
    // left out.
    if (column->count() > 0) {
        auto* rule = new QWidget;
        rule->setFixedHeight(1);
        rule->setAttribute(Qt::WA_StyledBackground);
        rule->setStyleSheet(QStringLiteral("background: %1;").arg(withOpacity(AppTheme::current()[ColorRole::outline], 0.3).name(QColor::HexArgb)));
        column->addWidget(rule);
    }
    column->addWidget(row);
    // rows_, rowLabels_ and rowWidgets_ are filled together for each row; retranslate() relies on
    // the first two matching by index.
    rows_.append({label, value});
    rowLabels_.append({labelOf, valueOf, row});
    rowWidgets_.insert(label, row);
    return row;
}

QWidget* ModuleInfoV::_buildIdentityCard() {
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* tile = new QLabel;
    tile->setObjectName(QStringLiteral("infoTypeTile"));
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(AppIcons::pixmap(ModuleSettingsV::typeIcon(module_.type), AppTheme::current()[ColorRole::primary], 22, devicePixelRatioF()));
    tile->setStyleSheet(QStringLiteral("QLabel#infoTypeTile { background: %1; border-radius: 10px; }")
                            .arg(withOpacity(AppTheme::current()[ColorRole::primary], 0.12).name(QColor::HexArgb)));
    row->addWidget(tile);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Trimmed only to find out whether there is a name: one made of spaces counts as none and the
    // model stands in. A real name is shown as stored.
    const QString name = module_.name.value_or(QString()).trimmed();
    auto* title = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, false);
    title->setObjectName(QStringLiteral("infoTitle"));
    texts_.text(title, [this, named = !name.isEmpty()] { return named ? *module_.name : ModuleInfoText::model(module_); });
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(title);
    // Built directly and not through addRow(), so the serial line is not part of rows() or
    // rowWidget().
    auto* idLine = new InfoRowWidget;
    idLine->setObjectName(QStringLiteral("infoSerial"));
    idLine->setCursor(Qt::PointingHandCursor);
    idLine->setFocusPolicy(Qt::StrongFocus);
    const QString mid = module_.mid;
    // Copies the mid alone, although the line shows the model in front of it.
    idLine->onTap = [this, mid] { _copy(QStringLiteral("S/N"), mid); };
    auto* idRow = new QHBoxLayout(idLine);
    idRow->setContentsMargins(0, 0, 0, 0);
    idRow->setSpacing(4);
    auto* idText = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, false);
    idText->setObjectName(QStringLiteral("infoSerialText"));
    texts_.text(idText, [this] { return ModuleInfoText::model(module_) + QStringLiteral(" · ") + module_.mid; });
    idRow->addWidget(idText);
    idRow->addWidget(iconLabel(QStringLiteral("content_copy"), ColorRole::onSurfaceVariant, 12, this));
    idRow->addStretch(1);
    texts->addWidget(idLine);
    row->addLayout(texts, 1);

    // Fixes the chip's icon and colour until the next rebuild; only its label is asked for again
    // by the closure below.
    const ModuleSettingsV::Badge badge = _connectionBadge();
    auto* chip = new QWidget;
    chip->setObjectName(QStringLiteral("infoConnectionChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    const QColor colour = AppTheme::current()[badge.colour];
    chip->setStyleSheet(QStringLiteral("QWidget#infoConnectionChip { background: %1; border-radius: 13px; }")
                            .arg(withOpacity(colour, 0.12).name(QColor::HexArgb)));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(10, 4, 12, 4);
    chipRow->setSpacing(6);
    chipRow->addWidget(iconLabel(badge.icon, badge.colour, 16, this));
    auto* chipText = plainLabel(QString(), TextStyles::bodySmall, QFont::Bold, badge.colour, false);
    chipText->setObjectName(QStringLiteral("infoConnectionLabel"));
    texts_.text(chipText, [this] { return _connectionBadge().label; });
    chipRow->addWidget(chipText);
    row->addWidget(chip, 0, Qt::AlignVCenter);
    return new AppCard(inner, {}, QMargins(16, 14, 16, 14));
}

// Returns null when the status word raises no alert; the caller has to check.
QWidget* ModuleInfoV::_buildAlertsBanner() {
    const QList<ModuleInfoText::Alert> alerts = ModuleInfoText::collectAlerts(module_.status);
    if (alerts.isEmpty()) return nullptr;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    for (qsizetype i = 0; i < alerts.size(); ++i) {
        const ModuleInfoText::Alert& alert = alerts.at(i);
        // Alerts name the tertiary role outright, so a theme without that colour has to be caught
        // here.
        const ColorRole role = alert.colour == ColorRole::tertiary ? warningRole() : alert.colour;
        auto* line = new QHBoxLayout;
        line->setSpacing(8);
        line->addWidget(iconLabel(alert.icon, role, 18, this));
        auto* text = plainLabel(QString(), TextStyles::bodyMedium, QFont::DemiBold, role);
        text->setObjectName(QStringLiteral("infoAlert"));
        // Found again by position, which works because the alerts come in a fixed order. value()
        // gives an empty text instead of failing if the list has become shorter while a rebuild
        // was put off.
        texts_.text(text, [this, i] { return ModuleInfoText::collectAlerts(module_.status).value(i).text; });
        line->addWidget(text, 1);
        column->addLayout(line);
    }
    auto* banner = new AppCard(inner, {}, QMargins(16, 12, 16, 12));
    banner->setObjectName(QStringLiteral("infoAlerts"));
    banner->setFillColor(withOpacity(AppTheme::current()[ColorRole::errorContainer], 0.18));
    return banner;
}

QWidget* ModuleInfoV::_buildConnectivityCard() {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The same function draws the pills and later rewords them, which keeps the keys on both sides
    // alike.
    column->addWidget(pillTexts(pillFlow(_connectivityPills(), this), [this] { return _connectivityPills(); }));
    column->addSpacing(8);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(0);
    column->addLayout(rows);
    // An absent address becomes an empty text, which no usable address can equal in the
    // comparisons below.
    const QString local = module_.localIp.value_or(QString());
    if (module_.hasLocalIp()) addRow(rows, [] { return tr("Local IP"); }, [local] { return local; }, true);
    // An address equal to the local one gets no second row. The text is captured by value, so the
    // row goes on showing what it was built with.
    if (usable(module_.ip) && *module_.ip != local) addRow(rows, [] { return QStringLiteral("Wi-Fi IP"); }, [ip = *module_.ip] { return ip; }, true);
    if (usable(module_.eip) && *module_.eip != local) addRow(rows, [] { return QStringLiteral("Ethernet IP"); }, [ip = *module_.eip] { return ip; }, true);
    if (module_.mac && !module_.mac->isEmpty()) addRow(rows, [] { return QStringLiteral("MAC"); }, [mac = *module_.mac] { return mac; }, true);
    QWidget* box = card(QStringLiteral("lan"), [] { return tr("Connectivity"); }, inner);
    box->setObjectName(QStringLiteral("infoConnectivity"));
    return box;
}

QWidget* ModuleInfoV::_buildCellularCard() {
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!module_.sim_status) {
        auto* muted = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        muted->setObjectName(QStringLiteral("infoCellularUnavailable"));
        texts_.text(muted, [] { return tr("Status unavailable"); });
        column->addWidget(muted);
    } else {
        auto* rows = new QVBoxLayout;
        rows->setSpacing(0);
        column->addLayout(rows);
        // The glyph is drawn once from this quality, and the row's text keeps its own copy of the
        // same status, so bars and text cannot drift apart before the next rebuild.
        const int csq = module_.sim_status->csq();
        auto* glyph = new TransportGlyph(_GlyphKind::cellular, ModuleInfoText::signalBars(csq), true, GlyphFault::none,
                                         AppTheme::current()[ColorRole::primary], 20);
        glyph->setObjectName(QStringLiteral("infoSignalGlyph"));
        addRow(rows, [] { return tr("Signal"); }, [sim = *module_.sim_status] { return sim.csqLabel(); }, false, std::nullopt, glyph);
        column->addWidget(pillTexts(pillFlow(_cellularPills(), this), [this] { return _cellularPills(); }));
    }
    QWidget* box = card(QStringLiteral("sim_card"), [] { return tr("Cellular"); }, inner);
    box->setObjectName(QStringLiteral("infoCellular"));
    return box;
}

// Its rows read module_ whenever their functions run, so a language switch may also bring in newer
// values. Absent values show "N/A" instead of dropping the row, which keeps the first four rows in
// place.
QWidget* ModuleInfoV::_buildSystemCard() {
    auto* inner = new QWidget;
    auto* rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QString na = QStringLiteral("N/A");
    addRow(rows, [] { return tr("Firmware version"); }, [this, na] { return module_.v.value_or(na); }, false);
    addRow(rows, [] { return tr("Hardware version"); }, [this, na] { return ModuleInfoText::hardwareVersion(module_.hv).value_or(na); }, false);
    addRow(rows, [] { return tr("Uptime"); }, [this] { return ModuleInfoText::formatUptime(module_.uptime, true); }, false);
    addRow(rows, [] { return tr("Device time"); }, [this, na] { return ModuleInfoText::deviceTime(module_.time).value_or(na); }, false);
    // Shown only when the status reports an earlier panic. It is the one row that can be held, and
    // so the page's only way to the reboot question. It is not copyable: a short tap does nothing.
    if (module_.status.FLAG_VIRT_HAD_LAST_PANIC())
        addRow(rows, [] { return tr("Last reset"); }, [this] { return ModuleInfoText::resetReasonLabel(module_.status.FLAG_VIRT_RESET_REASON_LAST()); }, false,
               ColorRole::error, nullptr, true);
    QWidget* box = card(QStringLiteral("info"), [] { return tr("System"); }, inner);
    box->setObjectName(QStringLiteral("infoSystem"));
    return box;
}

void ModuleInfoV::_copy(const QString& label, const QString& value) {
    QGuiApplication::clipboard()->setText(value);
    Snackbars::info(tr("%1 copied").arg(label));
}

// Asks for the connection state at the moment of sharing and not for what the cards were last
// drawn with.
QString ModuleInfoV::shareText() const {
    return ModuleInfoText::shareText(module_, {_directStateText(), _remotePresence()}, appVersion());
}

// The text is complete before the task starts, so a change while the share dialog is open does not
// reach it.
void ModuleInfoV::_shareInfo() { detach(shareContent(QPointer<QWidget>(this), shareText()), "ModuleInfoV::share"); }

// Called for a pointer press with 0 and for a key with the time it has been down. From here until
// the hold ends or fires, holding_ makes rebuild() wait.
void ModuleInfoV::_startRebootHold(std::chrono::milliseconds heldFor) {
    holdTimer_.cancel();
    holding_ = true;
    // 0 ms held leaves 3000 ms and 630 ms leaves 2370 ms. A key resumed after 3100 ms would give
    // -100, which is raised to 0 so the question comes at once.
    const auto left = std::max(std::chrono::milliseconds(0), std::chrono::duration_cast<std::chrono::milliseconds>(kRebootHold) - heldFor);
    holdTimer_ = Clock::I().after(left, this, [this] {
        holdTimer_ = {};
        // Must be false before the rebuild() below, which would otherwise only mark itself pending
        // again. The release that follows then finds no hold to cancel.
        holding_ = false;
        detach(_confirmReboot(), "ModuleInfoV::reboot");
        if (rebuildPending_) rebuild();
    });
}

// holding_ stays true. Either a repeat's press starts the count again with the time served, or the
// row's gap runs out and _cancelRebootHold() ends the hold.
void ModuleInfoV::_pauseRebootHold() {
    // Still held for the page (no redraw under the key), but no longer counting.
    holdTimer_.cancel();
    holdTimer_ = {};
}

void ModuleInfoV::_cancelRebootHold() {
    // Leaving the row, losing focus and a release after the question has opened all arrive here
    // without a hold, and must change nothing.
    if (!holding_) return;
    holding_ = false;
    holdTimer_.cancel();
    holdTimer_ = {};
    // Makes up for the redraw put off while the row was held; holding_ is already false, so it
    // goes through.
    if (rebuildPending_) rebuild();
}

Task<> ModuleInfoV::_confirmReboot() {
    // A copy, because the page may be closed or module_ replaced while the question or the request
    // is waiting. After the first wait only this copy and static functions are used; keep members
    // of the page out of that part.
    ModuleVM vm = module_;
    ConfirmationOptions options;
    options.title = tr("Reboot device");
    options.icon = QStringLiteral("restart_alt");
    options.destructive = true;
    options.confirmLabel = tr("Reboot");
    const std::optional<bool> answer = co_await dConfirmation(tr("Reboot this device now?"), options);
    // Closing the dialog without an answer gives no value and stops here just as a "no" does.
    if (answer != std::optional<bool>(true)) co_return;
    try {
        const Json request = JRPC::reboot();
        // Schema 0 modules take the old send path, which gives no reply to check here; only an
        // exception is reported.
        if (vm.schema == 0) {
            co_await CommunicationService(vm).send_old(request);
            co_return;
        }
        // Taken from the copy, so it tells how the module was connected when the hold finished,
        // not when the user answered.
        const bool local = vm.localStatus == WSReconnectStatus::connected;
        SendOptions send;
        send.mid = vm.mid;
        // Named before the wait: g++ 12 destroys a conditional's temporary twice inside a co_await.
        const QString host = local ? vm.localIp.value_or(QString()) : QString();
        // The host is empty unless the local connection is used. An accepted reboot shows no
        // message here.
        const std::optional<Json> reply = co_await CommunicationService::send_v2(request, local, vm.isCloudAccessEnabled(), host, send);
        // No reply: the router has told the user already. A refusal says why in the module's words.
        if (reply && !CommunicationService::rpcResultOk(reply))
            Snackbars::error(CommunicationService::rpcFailureMessage(reply).value_or(tr("Error sending data")));
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("reboot failed: ") + QString::fromUtf8(e.what()));
        Snackbars::error(tr("Error sending data"));
    }
}
