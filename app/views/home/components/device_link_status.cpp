/*
 * Draws a module's link state as a row of small transport glyphs, followed by either a
 * local-connection glyph or an "Unreachable" pill. The row is first computed as plain data by the
 * _build and slot functions, from the module and the current link inputs, and rebuild() then turns
 * it into widgets. Link input changes and theme changes rebuild at once, while setModule compares
 * the new row with the one on show and rebuilds only on a difference. The full form also takes
 * hover, tap and keyboard to open the connectivity sheet; the compact form is display only.
 */
#include "views/home/components/device_link_status.h"

#include "platform/task.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/home/components/connectivity_sheet.h"
#include "wids/key_activation.h"
#include "wids/tap_release.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace detail_device_link_status {

QColor slotColour(const GlyphSlot& slot) {
    const ColorScheme& s = AppTheme::current();
    return slot.warning ? linkWarningColour(s) : s[ColorRole::onSurfaceVariant];
}

// Shared by measuring and painting: the pill's fixed size comes from this font's metrics, so
// drawing with another font could clip the text.
QFont pillFont(const QWidget* widget) {
    QFont f = widget->font();
    f.setPixelSize(TextStyles::bodySmall);
    f.setWeight(QFont::Bold);
    return f;
}

}  // namespace detail_device_link_status

using namespace detail_device_link_status;

// ---- _UnreachablePill ----

_UnreachablePill::_UnreachablePill(const QColor& colour, bool compact, QWidget* parent) : QWidget(parent), colour_(colour), compact_(compact) {
    setObjectName(QStringLiteral("unreachablePill"));
    retranslate();
}

// Besides the accessible name this sets the widget's size, because the width depends on the
// translated word. With a text 70 wide, the full form is 8 + 14 + 4 + 70 + 8 = 104 wide and the
// compact one 88.
void _UnreachablePill::retranslate() {
    const QString text = tr("Unreachable");
    setAccessibleName(text);
    const QFontMetrics metrics(pillFont(this));
    const int padding = compact_ ? 0 : 8;
    setFixedSize(padding * 2 + 14 + 4 + metrics.horizontalAdvance(text), std::max(metrics.height(), 14) + (compact_ ? 0 : 6));
}

void _UnreachablePill::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void _UnreachablePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!compact_) {
        QPainterPath pill;
        // Half a pixel in on each side puts the 1 px outline on pixel centres, so it stays crisp
        // and is not cut off at the widget's edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
        painter.fillPath(pill, withOpacity(colour_, 0.10));
        painter.setPen(QPen(withOpacity(colour_, 0.32), 1));
        painter.drawPath(pill);
    }
    const QString text = tr("Unreachable");
    const QFont font = pillFont(this);
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int padding = compact_ ? 0 : 8;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Full form: icon first; compact: text first. "First" is at the start edge of the reading direction.
    const bool iconFirst = !compact_;
    int x = padding;
    QRect iconRect, textRect;
    if (iconFirst) {
        iconRect = QRect(x, (height() - 14) / 2, 14, 14);
        // 18 is the 14 px icon plus the 4 px gap, the same sum that the fixed width allows for.
        textRect = QRect(x + 18, 0, textWidth, height());
    } else {
        textRect = QRect(x, 0, textWidth, height());
        iconRect = QRect(x + textWidth + 4, (height() - 14) / 2, 14, 14);
    }
    // Mirrors both boxes about the widget's width. QRect::right() is the last pixel inside, hence
    // the extra 1: in a pill 104 wide, an icon at 8 has right() 21 and moves to 82, which leaves 8
    // px at the other edge.
    if (rtl) {
        iconRect.moveLeft(width() - iconRect.right() - 1);
        textRect.moveLeft(width() - textRect.right() - 1);
    }
    painter.drawPixmap(iconRect, AppIcons::pixmap(QStringLiteral("cloud_off"), colour_, 14, devicePixelRatioF()));
    painter.setFont(font);
    painter.setPen(colour_);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text);
}

// ---- DeviceLinkStatus ----

DeviceLinkStatus::DeviceLinkStatus(const ModuleVM& module, bool compact, QWidget* parent)
    : QWidget(parent), module_(module), compact_(compact), content_(new QWidget(this)) {
    setObjectName(QStringLiteral("deviceLinkStatus"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(compact_ ? QMargins() : QMargins(6, 4, 6, 4));
    layout->addWidget(content_);
    if (!compact_) setCursor(Qt::PointingHandCursor);
    // The watch is tied to the mid given here and setModule does not move it, so setModule is
    // meant for new values of the same module.
    watchLinkInputs(this, module_.mid, [this] { rebuild(); });
    // Glyphs get their colour when they are constructed, so a new scheme needs new widgets even
    // though the row data is unchanged.
    connect(&AppTheme::notifier(), &AppTheme::changed, this, [this] { rebuild(); });
    rebuild();
}

void DeviceLinkStatus::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    QWidget::changeEvent(event);
}

void DeviceLinkStatus::retranslate() {
    if (!compact_) setToolTip(tr("Connectivity"));
    // The chip exists only while the row has a local connection, so it is looked up by the object
    // name that rebuild() gives it.
    if (QWidget* peers = content_->findChild<QWidget*>(QStringLiteral("localConnectionChip"))) peers->setAccessibleName(tr("Local connection"));
}

void DeviceLinkStatus::setModule(const ModuleVM& module) {
    // Stored before the comparison, so that a tap opens the sheet with the latest module even when
    // the glyphs stay.
    module_ = module;
    // Most packets leave the links as they were: the glyphs stay unless the row they show changes.
    if (_build(module_, readLinkInputs(module_.mid)) == row_) return;
    rebuild();
}

std::optional<GlyphSlot> DeviceLinkStatus::_ethernetSlot(const ModuleVM& module) {
    if (!module.status.has(StatusFlags::WIRED)) return std::nullopt;
    return GlyphSlot{_GlyphKind::ethernet, 0, true, GlyphFault::none, false};
}

// Gives none, one or two glyphs: the access point has its own, and the station adds at most one,
// by the first case that matches. A configured but unconnected station warns only while the access
// point is off; with it on, that state adds nothing.
QList<GlyphSlot> DeviceLinkStatus::_wifiSlot(const ModuleVM& module, bool direct) {
    QList<GlyphSlot> found;
    const StatusFlags& s = module.status;
    if (s.has(StatusFlags::AP_ON)) found.append({_GlyphKind::accessPoint, 0, true, GlyphFault::none, false});
    if (s.has(StatusFlags::WIFI_STA_CONNECTED))
        found.append({_GlyphKind::wifi, wifiLevelFor(module.rssi), true, GlyphFault::none, false});
    else if (module.hasLegacyWifiStaTelemetryConflict(direct))
        found.append({_GlyphKind::wifi, 0, false, GlyphFault::none, false});
    else if (s.has(StatusFlags::WIFI_STA_CONFIGURED) && !s.has(StatusFlags::AP_ON))
        found.append({_GlyphKind::wifi, 0, false, GlyphFault::slash, true});
    return found;
}

// The checks run from the hardware outwards (modem, SIM, registration, data), so the glyph reports
// the first stage that fails. The null check on sim_status must stay ahead of the dereference.
// Missing status and missing registration give a plain inactive glyph, not a warning.
std::optional<GlyphSlot> DeviceLinkStatus::_cellularSlot(const ModuleVM& module) {
    if (!module.hasSimHardware()) return std::nullopt;
    if (!module.sim_status) return GlyphSlot{_GlyphKind::cellular, 0, false, GlyphFault::none, false};
    const SimStatusFlags& sim = *module.sim_status;
    if (!sim.modemOk()) return GlyphSlot{_GlyphKind::cellular, 0, false, GlyphFault::alert, true};
    if (!sim.simReady()) return GlyphSlot{_GlyphKind::cellular, 0, false, GlyphFault::slash, true};
    if (!sim.netRegistered()) return GlyphSlot{_GlyphKind::cellular, 0, false, GlyphFault::none, false};
    const int level = cellularLevelFor(sim.csq());
    // The degraded flag counts only for modules that support this health report; for others a
    // connected session is enough.
    const bool dataFailing = module.supportsGprsDataHealth() && sim.gprsDataDegraded();
    if (sim.gprsConnected() && !dataFailing)
        return GlyphSlot{_GlyphKind::cellular, level, true, sim.roaming() ? GlyphFault::roam : GlyphFault::none, false};
    // Registered but without working data: the signal level is still shown, and the alert takes
    // the place of a roaming mark.
    return GlyphSlot{_GlyphKind::cellular, level, true, GlyphFault::alert, true};
}

// An unknown presence gives an inactive glyph without a fault; only a definite disconnect gets the
// slash and the warning colour.
std::optional<GlyphSlot> DeviceLinkStatus::_cloudSlot(const ModuleVM& module, CloudPresence presence) {
    if (!module.isCloudAccessConfigured()) return std::nullopt;
    const bool down = presence == CloudPresence::disconnected;
    return GlyphSlot{_GlyphKind::cloud, 0, presence != CloudPresence::unknown, down ? GlyphFault::slash : GlyphFault::none, down};
}

LinkRow DeviceLinkStatus::_build(const ModuleVM& module, const LinkInputs& link) {
    LinkRow row;
    const DeviceReachability reachability = module.resolveReachability(link.cloudConnected, link.cloudConnectedAt, link.direct());
    const CloudPresence presence = module.effectiveCloudPresence(link.cloudConnected, link.cloudConnectedAt);
    // An unreachable module shows the pill alone, since its last reported flags would otherwise be
    // drawn as live links.
    if (reachability != DeviceReachability::unreachable) {
        if (const auto ethernet = _ethernetSlot(module)) row.glyphs.append(*ethernet);
        row.glyphs.append(_wifiSlot(module, link.direct()));
        if (const auto cellular = _cellularSlot(module)) row.glyphs.append(*cellular);
        if (const auto cloud = _cloudSlot(module, presence)) row.glyphs.append(*cloud);
    }
    switch (reachability) {
    case DeviceReachability::unreachable: row.chip = LinkChip::unreachable; break;
    case DeviceReachability::local:
    case DeviceReachability::localAndRemote: row.chip = LinkChip::localPeers; break;
    case DeviceReachability::remote: row.chip = LinkChip::none; break;
    }
    return row;
}

void DeviceLinkStatus::rebuild() {
    row_ = _build(module_, readLinkInputs(module_.mid));
    // Deleting the old content also takes it out of the layout and destroys its glyphs, so
    // pointers to them must not be kept across a rebuild.
    delete content_;
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("linkRow"));
    static_cast<QHBoxLayout*>(layout())->addWidget(content_);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (const GlyphSlot& slot : row_.glyphs) {
        // The gap goes before each glyph but the first, so no stray space is left at the end of
        // the row.
        if (row->count() > 0) row->addSpacing(7);
        row->addWidget(new TransportGlyph(slot.kind, slot.level, slot.active, slot.fault, slotColour(slot), 16));
    }
    if (row_.chip != LinkChip::none) {
        if (!row_.glyphs.isEmpty()) row->addSpacing(10);
        const ColorScheme& s = AppTheme::current();
        if (row_.chip == LinkChip::unreachable) {
            row->addWidget(new _UnreachablePill(s[ColorRole::error], compact_));
        } else {
            auto* peers = new TransportGlyph(_GlyphKind::localPeers, 0, true, GlyphFault::none, s[ColorRole::onSurfaceVariant], 14);
            peers->setObjectName(QStringLiteral("localConnectionChip"));
            row->addWidget(peers);
        }
    }
    // Has to follow the creation of the chip, whose accessible name it sets.
    retranslate();
    if (row_.isEmpty()) {
        layout()->setContentsMargins(0, 0, 0, 0);
        // With nothing to show, the widget and its margins collapse so that it takes no room of
        // its own.
        setFixedSize(0, 0);
    } else {
        layout()->setContentsMargins(compact_ ? QMargins() : QMargins(6, 4, 6, 4));
        // setFixedSize pinned both the minimum and the maximum, so both are opened again;
        // otherwise a row that was once empty would stay at 0 by 0.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    }
    // The full form is a control of its own: Tab reaches it when it shows something.
    if (!compact_ && !row_.isEmpty()) enableKeyActivation(this, [this] { tap(); }, 10);
    else disableKeyActivation(this);
    updateGeometry();
    update();
}

void DeviceLinkStatus::tap() {
    if (compact_) return;
    detach(showDeviceConnectivitySheet(module_), "connectivity sheet");
}

void DeviceLinkStatus::paintEvent(QPaintEvent*) {
    // The hover wash is painted by the parent widget and therefore lies beneath the glyphs.
    if (compact_ || !hovered_ || row_.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 10, 10);
    painter.fillPath(box, withOpacity(AppTheme::current()[ColorRole::onSurface], 0.06));
}

// The full form takes its press, so the tap opens the sheet alone and never reaches the section or
// header around it.
void DeviceLinkStatus::mousePressEvent(QMouseEvent* event) {
    // The base handler ignores the press, which lets it travel on to the parent; in compact form
    // the surrounding widget thus gets the tap.
    if (compact_ || event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    event->accept();
}

void DeviceLinkStatus::mouseReleaseEvent(QMouseEvent* event) {
    if (compact_) return QWidget::mouseReleaseEvent(event);
    event->accept();
    // The press alone does nothing; the sheet opens only if the release counts as a tap on this
    // widget.
    if (isTapRelease(*this, *event)) tap();
}

void DeviceLinkStatus::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void DeviceLinkStatus::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}
