/*
 * Builds one module's block for the home and keeps it current, in a classic or a redesigned form.
 * New data enters through setModule, which ignores a model equal to the shown one, updates the
 * existing widgets when _sameRows holds, and otherwise lets rebuild replace the whole content.
 * In-place updates find tiles by index, so the grids must keep the order of the model's lists,
 * with the sensors_v1 cards before the legacy ones. Theme and language changes take their own path
 * through restyle and retranslate. Header gestures pass through eventFilter, which stores the
 * press position before the menu coroutine reads it.
 */
#include "views/home/module_section_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/signal_percent.h"
#include "utils/utils.h"
#include "views/device_details/module_routes.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/home/components/module_title_badges.h"
#include "views/home/components/sensor_card.h"
#include "views/home/module_section_layout.h"
#include "views/locations/home_location_assignment.h"
#include "views/route_args.h"
#include "views/home/components/device_card.h"
#include "views/home/components/device_link_status.h"
#include "views/security_system/wss_on_off.h"
#include "views/workspace/redesigned_output_tile.h"
#include "wids/io_state_unknown.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/elided_label.h"
#include "wids/key_activation.h"
#include "wids/notification_card.h"
#include "wids/plain_label.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QVariantAnimation>

#include <cmath>
#include <utility>
#include <limits>

// Shared by all sections and empty until the first press or context-menu request on a filtered
// widget; each later one overwrites it.
std::optional<QPoint> ModuleSectionV::_tapPos;

ModuleSectionV::ModuleSectionV(ModuleVM module, bool redesign, QWidget* parent, int width)
    : QWidget(parent), module_(std::move(module)), redesign_(redesign), layout_(new QVBoxLayout(this)) {
    // Reads the member, not the parameter: the parameter has already been moved from.
    setObjectName(QStringLiteral("module-section-") + module_.mid);
    layout_->setContentsMargins(0, 0, 0, 0);
    // Must come before rebuild, which picks the header mode from width().
    if (width > 0) resize(width, height());
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { restyle(); });
    rebuild();
}

void ModuleSectionV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Events can arrive before the first rebuild has made any content.
    if (!content_) return;
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::LayoutDirectionChange) {
        const QString chevron = isRightToLeft() ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
        for (AppButton* details : content_->findChildren<AppButton*>(QStringLiteral("module-open-details"))) details->setIconName(chevron);
    }
}

void ModuleSectionV::restyle() {
    if (!content_) return;
    if (divider_) {
        // Works on a copy, because a widget's palette takes effect only through setPalette.
        QPalette palette = divider_->palette();
        palette.setColor(QPalette::Window, AppTheme::current()[ColorRole::outlineVariant]);
        divider_->setPalette(palette);
    }
    if (noData_) setPlainLabelColour(noData_, ColorRole::onSurfaceVariant);
    // Only the redesigned header is tinted, with the module type's accent at 7 % opacity.
    if (header_ && redesign_) header_->setFillColor(withOpacity(AppTheme::current()[accentFor(module_.type)], 0.07));
    renewSensorTiles();
}

void ModuleSectionV::retranslate() {
    if (outputsLabel_) outputsLabel_->setText(tr("Outputs").toUpper());
    if (noData_) noData_->setText(tr("No data"));
    for (AppButton* details : content_->findChildren<AppButton*>(QStringLiteral("module-open-details"))) details->setText(tr("Open device details"));
    if (auto* banner = content_->findChild<NotificationCard*>(QStringLiteral("sectionUpdateBanner"))) banner->setText(tr("Update device software"));
    // The classic tiles' titles and states are worded in code ("Output 1", "On"); the redesigned
    // tiles, the chips, the sensor cards and the security control follow the language themselves.
    if (outputsGrid_ && !redesign_) {
        // The cast below holds only for the classic form, whose output tiles are IoStateUnknown.
        // Tile i shows ungrouped output i, and the loop stops at the shorter of the two lists.
        const QList<ModuleDOut> outputs = module_.douts_ungrouped();
        const QList<QWidget*> tiles = outputsGrid_->tiles();
        for (qsizetype i = 0; i < outputs.size() && i < tiles.size(); ++i)
            DeviceCard::refreshOutput(static_cast<IoStateUnknown*>(tiles.at(i)), module_, outputs.at(i), outputs.at(i).id);
    }
}

// Replaces the cards of sensors_v1 only. They fill the grid from index 0, so the sensor's index is
// also its tile's index; the legacy cards behind them are left as they are.
void ModuleSectionV::renewSensorTiles() {
    if (!sensorsGrid_) return;
    QWidget* focus = QApplication::focusWidget();
    // The focus place is recorded before any card is replaced, since replacing the focused card
    // loses it. When the focus is elsewhere it is not touched.
    const bool focusInside = focus && sensorsGrid_->isAncestorOf(focus);
    const FocusPlace place = focusInside ? FocusPlace::of(this) : FocusPlace();
    const QList<SensorVM1> sensors = module_.sensors_v1.value_or(QList<SensorVM1>());
    for (qsizetype i = 0; i < sensors.size(); ++i) sensorsGrid_->replaceTile(i, new DeviceCard3(module_, sensors.at(i), QMargins(4, 4, 4, 4)));
    if (focusInside) place.restore(this);
}

void ModuleSectionV::setModule(ModuleVM module, bool redesign) {
    // The home hands every section a new view model after each packet, and most of them are equal to
    // what the section shows: rebuilding those would redraw the whole home for one module's change.
    std::optional<CoredumpWarning> crashWarning = _crashWarningFor(module);
    // The crash warning is compared separately because it comes from the hub and is not part of
    // the model, so an equal module can still need a new badge.
    if (module == module_ && redesign == redesign_ && crashWarning == crashWarning_) return;
    // Has to be worked out before the exchange below, while module_ still holds the old model. A
    // change of form or of crash warning rules out an in-place update whatever the rows are.
    const bool sameRows = content_ && redesign == redesign_ && crashWarning == crashWarning_ && _sameRows(module_, module);
    // Keeps the old model, which updateInPlace needs to tell which sensors changed.
    const ModuleVM shown = std::exchange(module_, std::move(module));
    redesign_ = redesign;
    if (sameRows) updateInPlace(shown);
    else rebuild();
}

// Compares what fixes the structure of the content, not the values in it. Order counts: the same
// sensors in another order give false, because updateInPlace pairs old and new entries by index.
bool ModuleSectionV::_sameRows(const ModuleVM& shown, const ModuleVM& now) {
    if (_displayName(shown) != _displayName(now) || shown.type != now.type || shown.part_number != now.part_number || shown.v != now.v)
        return false;
    if (shown.hasSecuritySystemCapability() != now.hasSecuritySystemCapability()) return false;
    // Compares whether the banner shows, not the two flags behind it: a change in needs_update()
    // makes no difference for a module that does not support the customer update.
    const auto banner = [](const ModuleVM& m) { return m.supportsCustomerFirmwareUpdate() && m.needs_update(); };
    if (banner(shown) != banner(now)) return false;
    const QList<SensorVM1> shownSensors = shown.sensors_v1.value_or(QList<SensorVM1>());
    const QList<SensorVM1> nowSensors = now.sensors_v1.value_or(QList<SensorVM1>());
    if (shownSensors.size() != nowSensors.size()) return false;
    for (qsizetype i = 0; i < shownSensors.size(); ++i)
        if (shownSensors.at(i).id != nowSensors.at(i).id) return false;
    // For legacy sensors the count is enough, as updateInPlace swaps the card of each one whose
    // record differs.
    if (shown.sensors.value_or(QList<ModuleSensorV0>()).size() != now.sensors.value_or(QList<ModuleSensorV0>()).size()) return false;
    const QList<ModuleDOut> shownOutputs = shown.douts_ungrouped();
    const QList<ModuleDOut> nowOutputs = now.douts_ungrouped();
    if (shownOutputs.size() != nowOutputs.size()) return false;
    for (qsizetype i = 0; i < shownOutputs.size(); ++i)
        if (!DeviceCard::sameOutputTile(shownOutputs.at(i), nowOutputs.at(i))) return false;
    return true;
}

// Expects module_ to hold the new model already and _sameRows(shown, module_) to be true; the
// unchecked indexing of tiles and old sensors below relies on that.
void ModuleSectionV::updateInPlace(const ModuleVM& shown) {
    if (chips_) chips_->setModule(module_);
    // The call does the update itself; a false result means the control could not take the new
    // module and has to be replaced.
    if (security_ && !security_->setModule(module_)) {
        // Other modes: a new control in the same place.
        QWidget* holder = security_->parentWidget();
        auto* fresh = new WSS_ON_OFF(module_, holder);
        fresh->setEnabled(security_->isEnabled());
        // The layout hands back the item that held the old control: it is ours to delete.
        delete holder->layout()->replaceWidget(security_, fresh);
        // deleteLater leaves the old control alive until the event loop gets to it, so it is
        // hidden at once to keep it from showing beside the new one.
        security_->hide();
        security_->deleteLater();
        security_ = fresh;
    }
    if (sensorsGrid_) {
        // A sensor whose record changed gets a new card in its place; the others keep theirs.
        const QList<SensorVM1> shownSensors = shown.sensors_v1.value_or(QList<SensorVM1>());
        const QList<SensorVM1> sensors = module_.sensors_v1.value_or(QList<SensorVM1>());
        const QList<QWidget*> tiles = sensorsGrid_->tiles();
        for (qsizetype i = 0; i < sensors.size(); ++i) {
            // A card whose sensor is unchanged still gets the new module, since other parts of the
            // model may have changed.
            if (sensors.at(i) == shownSensors.at(i)) static_cast<DeviceCard3*>(tiles.at(i))->setModule(module_);
            else sensorsGrid_->replaceTile(i, new DeviceCard3(module_, sensors.at(i), QMargins(4, 4, 4, 4)));
        }
        const QList<ModuleSensorV0> shownLegacy = shown.sensors.value_or(QList<ModuleSensorV0>());
        const QList<ModuleSensorV0> legacy = module_.sensors.value_or(QList<ModuleSensorV0>());
        // Legacy cards come after the sensors_v1 cards: with 3 of those, legacy sensor 0 is tile
        // 3.
        for (qsizetype i = 0; i < legacy.size(); ++i)
            if (!(legacy.at(i) == shownLegacy.at(i))) sensorsGrid_->replaceTile(sensors.size() + i, new LegacySensorCard(legacy.at(i)));
    }
    if (outputsGrid_) {
        const QList<ModuleDOut> outputs = module_.douts_ungrouped();
        const QList<QWidget*> tiles = outputsGrid_->tiles();
        for (qsizetype i = 0; i < outputs.size(); ++i) {
            // The tile class depends on the form, so these casts rely on a change of redesign_
            // going through rebuild and never through here.
            if (redesign_) static_cast<RedesignedOutputTile*>(tiles.at(i))->setOutput(module_, outputs.at(i));
            else DeviceCard::refreshOutput(static_cast<IoStateUnknown*>(tiles.at(i)), module_, outputs.at(i), outputs.at(i).id);
        }
    }
    if (redesign_ && body_) {
        const bool reachable = computeReachable();
        // Reachability is applied only when it flips, so a packet that leaves it unchanged starts
        // no new animation.
        if (reachable != reachable_) {
            reachable_ = reachable;
            applyReachability(true);
        }
    }
}

// The value is brought into int's range before the cast, because converting an out-of-range double
// to int is undefined. When clampedInt gives no value, 0 is used.
double ModuleSectionV::calc_wifiPer_from_rssi(double rssi) { return wifiPercent(static_cast<int>(clampedInt(rssi, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0))); }

QString ModuleSectionV::_displayName(const ModuleVM& module) {
    const QString name = module.name.value_or(QString()).trimmed();
    // A name made only of spaces is empty after trimming, so the module id is shown instead.
    if (!name.isEmpty()) return name;
    return module.mid.size() > 16 ? module.mid.left(16) : module.mid;
}

std::optional<CoredumpWarning> ModuleSectionV::_crashWarningFor(const ModuleVM& module) {
    // Checked first so that the hub is asked for only when one is registered.
    if (!Registry::isRegistered<WsHub>()) return std::nullopt;
    const std::optional<WsListEntry> entry = WsHub::I().devices().value(WsHub::_normalizeMid(module.mid));
    if (!entry) return std::nullopt;
    return entry->coredumpWarning;
}

// Types without a case of their own get the tertiary accent, so a new type needs no change here to
// be drawn.
ColorRole ModuleSectionV::accentFor(ModuleType type) {
    switch (type.value()) {
    case ModuleType::QELVO:
    case ModuleType::QELVOPRO:
        return ColorRole::primary;
    case ModuleType::RN3:
    case ModuleType::TZ5:
        return ColorRole::secondary;
    default:
        return ColorRole::tertiary;
    }
}

// Groups the types just as accentFor does; keep the two switches in step so that icon and accent
// agree.
QString ModuleSectionV::iconFor(ModuleType type) {
    switch (type.value()) {
    case ModuleType::QELVO:
    case ModuleType::QELVOPRO:
        return QStringLiteral("water_drop");
    case ModuleType::RN3:
    case ModuleType::TZ5:
        return QStringLiteral("bolt");
    default:
        return QStringLiteral("developer_board");
    }
}

void ModuleSectionV::rebuild() {
    // Other rows: the focus goes back to the control at the same place in the new content.
    const FocusPlace focus = FocusPlace::of(this);
    // Read again here rather than passed in, so the constructor and setModule both get the current
    // warning.
    crashWarning_ = _crashWarningFor(module_);
    // The hub connections are cut before the new content is built; otherwise each rebuild could
    // leave an older one active.
    disconnect(hubRevision_);
    disconnect(hubStatus_);
    if (fade_) fade_->stop();
    // These point into the content about to go. Null also means that a part is absent, which is
    // what updateInPlace and restyle test, so a part the new form lacks must not keep its old
    // pointer.
    body_ = shield_ = divider_ = nullptr;
    chips_ = nullptr;
    details_ = nullptr;
    headerRow_ = detailsLine_ = nullptr;
    security_ = nullptr;
    sensorsGrid_ = outputsGrid_ = nullptr;
    if (content_) {
        // The old content leaves the layout and is hidden now but deleted later, so a child that
        // is still handling an event when the rebuild starts is not destroyed under it.
        layout_->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    // Stored with the content built for it; resizeEvent compares against this value to see whether
    // the header must be laid out again.
    headerMode_ = headerMode(width());
    content_ = redesign_ ? _buildRedesigned() : _buildClassic();
    layout_->addWidget(content_);
    if (!focus.isEmpty()) {
        content_->show();  // shown now rather than by the layout's next turn, so the focus can go to it
        focus.restore(this);
    }
}

// The redesigned form always gives 0, so resizing never lays it out again here. Large text counts
// only when the layout is wide: narrow with large text is still 0.
int ModuleSectionV::headerMode(int width) const {
    if (redesign_) return 0;
    const DeviceControlLayout layout(DeviceControlLayout::textScaler(), width);
    if (!layout.wide) return 0;
    return layout.largeText ? 2 : 1;
}

void ModuleSectionV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Acts only when the width crosses into another mode; a resize within one mode leaves the
    // header alone.
    if (headerMode(width()) != headerMode_) relayOut();
}

// The classic section opens the module on a tap that no inner control takes.
void ModuleSectionV::mousePressEvent(QMouseEvent* event) {
    // Accepting the left press makes this widget receive the matching release, where the tap is
    // decided.
    if (redesign_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    event->accept();
}

void ModuleSectionV::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_) return QWidget::mouseReleaseEvent(event);
    // Cleared before the tap runs, so each press leads to at most one tap.
    pressed_ = false;
    // Dragging off the section before letting go cancels the tap.
    if (rect().contains(event->position().toPoint())) _onTap();
}

// Only observes: the events it records still go on to the watched widget.
bool ModuleSectionV::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        // Stored in window coordinates: a press at (5, 8) in a header whose corner is at (10, 200)
        // in the window gives (15, 208).
        if (widget) _tapPos = widget->mapTo(widget->window(), press->position().toPoint());
    } else if (event->type() == QEvent::ContextMenu) {
        // The right click or the menu key, which the header takes as its long press: the menu opens
        // where it was clicked, or over the header's middle.
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* menu = static_cast<QContextMenuEvent*>(event);
        const QPoint at = menu->reason() == QContextMenuEvent::Mouse || !widget ? menu->pos() : widget->rect().center();
        if (widget) _tapPos = widget->mapTo(widget->window(), at);
    } else if (watched == body_ && event->type() == QEvent::Resize && shield_) {
        // Keeps the shield covering the whole body after each resize, and raises it above its
        // sibling widgets.
        shield_->setGeometry(body_->rect());
        shield_->raise();
    }
    return QWidget::eventFilter(watched, event);
}

AppCard* ModuleSectionV::tappableHeader(QWidget* content, QMargins padding) {
    auto* header = new AppCard(content, AppCard::Handlers{[this] { _onTap(); }, [this] { _onHeaderLongPress(); }, {}}, padding);
    header->setObjectName(QStringLiteral("sectionHeader"));
    // A filter sees an event before the card itself does, so _tapPos is already set when the card
    // reports a long press.
    header->installEventFilter(this);
    return header;
}

void ModuleSectionV::_onTap() { detach(Handlers::onModuleTap(module_), "ModuleSectionV::onModuleTap"); }

// The coroutine gets its own copy of the module, so a setModule call while the menu is open does
// not change which data the chosen action uses.
void ModuleSectionV::_onHeaderLongPress() { detach(runMenu(PageGuard(this), module_), "ModuleSectionV::menu"); }

Task<> ModuleSectionV::runMenu(PageGuard<ModuleSectionV> self, ModuleVM module) {
    if (!_tapPos) co_return;  // a tap-down always comes first; without one there is nowhere to open
    QList<MenuEntry> entries;
    entries.append(MenuEntry{tr("Settings"), static_cast<int>(SectionTitlePopups::settings), QIcon(), true});
    entries.append(MenuEntry{tr("Locations"), static_cast<int>(SectionTitlePopups::locations), QIcon(), true});
    entries.append(MenuEntry{tr("Hide"), static_cast<int>(SectionTitlePopups::hide), QIcon(), true});
    entries.append(MenuEntry{tr("Remove"), static_cast<int>(SectionTitlePopups::remove), QIcon(), true});
    // The section may be destroyed while the menu is open. From here on, use only the copied
    // module and the guarded self, not the members.
    const std::optional<QVariant> chosen = co_await Utils::show_menu(entries, *_tapPos);
    // The menu was closed without a choice.
    if (!chosen) co_return;
    // Each entry carries its enum value as an int, so the choice does not depend on the entry's
    // position or translated text.
    switch (static_cast<SectionTitlePopups>(chosen->toInt())) {
    case SectionTitlePopups::settings:
        co_await Handlers::onModuleSettingsTap(module);
        break;
    case SectionTitlePopups::locations: {
        // The guard is tested after the wait; if the section is gone, the assignment dialog gets a
        // null context.
        QWidget* context = self ? self->window() : nullptr;
        co_await HomeLocationAssignment::show(context, module);
        break;
    }
    case SectionTitlePopups::hide:
        co_await Handlers::onHideModuleLocal(module);
        break;
    case SectionTitlePopups::remove:
        co_await Handlers::onForgetModuleLocal(module);
        break;
    }
}

void ModuleSectionV::_onUpdateBannerTap() {
    detach(runUpdateBanner(PageGuard(this), module_), "ModuleSectionV::update");
}

Task<> ModuleSectionV::runUpdateBanner(PageGuard<ModuleSectionV> self, ModuleVM module) {
    Q_UNUSED(self);
    // Judged from the copy taken at the tap. Any status other than connected leads to the notice,
    // not to the update page.
    if (module.localStatus == WSReconnectStatus::connected) {
        Navigator::pushNamed(ModuleRoutes::kModuleUpdateV, RouteArgs{module, QString(), Json()});
    } else {
        co_await dInfo(tr("To update, you must be connected to the device local Wi‑Fi network."));
    }
}

// Returns a new control without a parent, so the caller must put it into a layout or delete it.
// Null means the module has no security system and no control is shown.
WSS_ON_OFF* ModuleSectionV::securityControl() const {
    if (!module_.hasSecuritySystemCapability()) return nullptr;
    return new WSS_ON_OFF(module_);
}

// True when either of the two sensor lists has an entry; a list that is absent counts as empty.
bool ModuleSectionV::hasSensors() const {
    return !module_.sensors_v1.value_or(QList<SensorVM1>()).isEmpty() || !module_.sensors.value_or(QList<ModuleSensorV0>()).isEmpty();
}

// Adds the sensors_v1 cards first and the legacy cards after them. renewSensorTiles and
// updateInPlace compute tile indexes from this order, so it cannot change alone.
SectionGrid* ModuleSectionV::sensorsFlow(std::function<bool(int)> twoColumns) const {
    // The predicate is captured by value because the grid keeps calling it after this function has
    // returned.
    auto* grid = new SectionGrid([twoColumns](int width) { return twoColumns(width) ? 2 : 1; }, {}, 12, 12);
    grid->setObjectName(QStringLiteral("sectionSensors"));
    for (const SensorVM1& sensor : module_.sensors_v1.value_or(QList<SensorVM1>()))
        grid->addTile(new DeviceCard3(module_, sensor, QMargins(4, 4, 4, 4)));
    for (const ModuleSensorV0& sensor : module_.sensors.value_or(QList<ModuleSensorV0>())) grid->addTile(new LegacySensorCard(sensor));
    return grid;
}

QWidget* ModuleSectionV::updateBanner() {
    // The same condition as in _sameRows, which triggers a rebuild when its result changes; change
    // both together.
    if (!module_.supportsCustomerFirmwareUpdate() || !module_.needs_update()) return nullptr;
    auto* banner = new NotificationCard([this] { _onUpdateBannerTap(); }, tr("Update device software"));
    banner->setObjectName(QStringLiteral("sectionUpdateBanner"));
    return banner;
}

namespace detail_module_section_v {

// The header's chevron: it points along the reading direction, in the theme's muted colour.
class HeaderChevron : public QLabel {
public:
    explicit HeaderChevron(int size) : size_(size) {
        setObjectName(QStringLiteral("sectionChevron"));
        setFixedSize(size, size);
        // The label does not draw itself from the theme but holds a finished pixmap, so colour or
        // direction changes need a new one.
        paint();
        connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { paint(); });
    }

protected:
    void changeEvent(QEvent* event) override {
        // Repainted on a direction change, since the arrow's side is fixed in the pixmap.
        if (event->type() == QEvent::LayoutDirectionChange) paint();
        QLabel::changeEvent(event);
    }

private:
    void paint() {
        const QString name = isRightToLeft() ? QStringLiteral("chevron_left") : QStringLiteral("chevron_right");
        setPixmap(AppIcons::pixmap(name, AppTheme::current()[ColorRole::onSurfaceVariant], size_, 2.0));
    }
    int size_;
};

}  // namespace detail_module_section_v

void ModuleSectionV::addTitleBadges(QBoxLayout* row, int chevronSize) const {
    // The badge gets the warning as it is now and is not updated later; this is why setModule
    // rebuilds when the warning changes.
    row->addWidget(new DevCrashBadge(crashWarning_));
    row->addWidget(new FactoryNetworkBadge);
    row->addWidget(new detail_module_section_v::HeaderChevron(chevronSize));
}
