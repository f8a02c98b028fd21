/*
 * Shows one module output as a tile and turns presses on it into handler commands. The tile holds
 * the state and the input logic, while its inner Face paints from it, wrapped in a veil for an
 * unknown state. A tap does not change the shown state: it goes to the handlers, and the tile
 * changes when setOutput() brings a new output, blending from the look drawn at that moment.
 * Whether a command is running is read from the shared CommandsInFlight registry.
 */
#include "views/workspace/redesigned_output_tile.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "platform/checked_number.h"
#include "platform/errors.h"
#include "platform/with_timeout.h"
#include "services/commands_in_flight.h"
#include "services/handlers.h"
#include "theme/app_theme.h"
#include "theme/icon_service.h"
#include "wids/io_state_unknown.h"
#include "wids/key_activation.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

namespace detail_redesigned_output_tile {
const QColor kOnGreen(0x3E, 0xD0, 0x85);

// Blends linearly per channel: t of 0 gives from, 1 gives to. Alpha is blended too, since the
// label of a locked tile is half transparent; from 0.5 to 1 at t 0.5 gives 0.75.
QColor mixed(const QColor& from, const QColor& to, double t) {
    const auto channel = [t](float a, float b) { return a + (b - a) * float(t); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()), channel(a.blueF(), b.blueF()),
                            channel(a.alphaF(), b.alphaF()));
}
}  // namespace detail_redesigned_output_tile

using namespace detail_redesigned_output_tile;

// Keeps no state of its own: each paint reads look, scale, texts and busy state from the tile, so
// update() is enough to show a change.
class RedesignedOutputTile::Face : public QWidget {
public:
    explicit Face(RedesignedOutputTile* tile) : tile_(tile) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ColorScheme& scheme = AppTheme::current();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool on = tile_->_on();
        const Look look = tile_->shownLook();
        const double scale = tile_->pressScale();
        if (scale != 1) {
            // Moves the origin to the centre for the scaling and back again; without this the
            // pressed tile would shrink towards its top left corner.
            painter.translate(width() / 2.0, height() / 2.0);
            painter.scale(scale, scale);
            painter.translate(-width() / 2.0, -height() / 2.0);
        }
        // The inset leaves room for the border, which is drawn half outside the box: 0.8 of the
        // widest pen, 1.6, fits into the 1 pixel.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        painter.setBrush(AppSurfaces::card(scheme));
        painter.setPen(QPen(look.border, look.borderWidth));
        painter.drawRoundedRect(box, 18, 18);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const int iconX = rtl ? width() - 14 - 26 : 14;
        const int iconY = (height() - 26) / 2;
        if (look.glow > 0) {
            QRadialGradient glow(QPointF(iconX + 13, iconY + 13), 22);
            glow.setColorAt(0, withOpacity(kOnGreen, 0.35 * look.glow));
            glow.setColorAt(1, withOpacity(kOnGreen, 0));
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(QPointF(iconX + 13, iconY + 13), 22, 22);
        }
        const CIcon icon = tile_->output_.icon.value_or(CIcon::fromInt(30));
        IconLook iconLook;
        iconLook.color = look.tint;
        iconLook.width = 26;
        iconLook.height = 26;
        painter.drawPixmap(iconX, iconY, IconService::draw(icon, iconLook, devicePixelRatioF()).pixmap);
        // Text begins after the margin, the icon and a gap, at 52. In a left-to-right tile 200
        // wide it gets 116 and ends at 168, clear of the busy ring that starts at 176.
        const int textStart = 14 + 26 + 12;
        const QRect textBox = rtl ? QRect(14, 0, width() - textStart - 14 - 18, height()) : QRect(textStart, 0, width() - textStart - 14 - 18, height());
        QFont title = font();
        title.setPixelSize(14);
        title.setBold(true);
        painter.setFont(title);
        painter.setPen(look.label);
        const QFontMetrics tm(title);
        const Qt::Alignment align = (rtl ? Qt::AlignRight : Qt::AlignLeft);
        painter.drawText(QRect(textBox.x(), height() / 2 - tm.height(), textBox.width(), tm.height()), align | Qt::AlignBottom,
                         tm.elidedText(tile_->_displayLabel(), Qt::ElideRight, textBox.width()));
        QFont state = font();
        state.setPixelSize(12);
        painter.setFont(state);
        painter.setPen(look.state);
        painter.drawText(QRect(textBox.x(), height() / 2 + 2, textBox.width(), QFontMetrics(state).height()), align | Qt::AlignTop,
                         tile_->stateText().toLower());
        if (tile_->isBusy()) {
            const QRectF ring(rtl ? 10 : width() - 24, 10, 14, 14);
            painter.setPen(QPen(on ? kOnGreen : scheme[ColorRole::primary], 2));
            painter.setBrush(Qt::NoBrush);
            // drawArc() counts in sixteenths of a degree, and a negative span runs clockwise: from
            // the top through three quarters, leaving the upper left quarter open.
            painter.drawArc(ring, 90 * 16, -270 * 16);
        }
    }

private:
    RedesignedOutputTile* tile_;
};

// Locked wins over on: a locked output that is on looks like one that is off, with a faded label
// in addition.
RedesignedOutputTile::Look RedesignedOutputTile::lookFor(bool on, bool locked) {
    const ColorScheme& scheme = AppTheme::current();
    const bool lit = on && !locked;
    Look look;
    look.border = lit ? kOnGreen : scheme[ColorRole::outlineVariant];
    look.borderWidth = lit ? 1.6 : 1;
    look.tint = lit ? kOnGreen : scheme[ColorRole::onSurfaceVariant];
    look.glow = lit ? 1 : 0;
    look.label = locked ? withOpacity(scheme[ColorRole::onSurface], 0.5) : scheme[ColorRole::onSurface];
    look.state = lit ? kOnGreen : scheme[ColorRole::onSurfaceVariant];
    return look;
}

// Returns the look at the current point of the blend. From off to on at half way the border is 1 +
// 0.6 * 0.5 = 1.3 wide. Once the blend is done, the target alone counts, taken fresh from the
// current theme.
RedesignedOutputTile::Look RedesignedOutputTile::shownLook() const {
    const Look to = lookFor(lookOn_, lookLocked_);
    const double t = lookMix_.value();
    if (t >= 1) return to;
    Look look;
    look.border = mixed(lookFrom_.border, to.border, t);
    look.borderWidth = lookFrom_.borderWidth + (to.borderWidth - lookFrom_.borderWidth) * t;
    look.tint = mixed(lookFrom_.tint, to.tint, t);
    look.glow = lookFrom_.glow + (to.glow - lookFrom_.glow) * t;
    look.label = mixed(lookFrom_.label, to.label, t);
    look.state = mixed(lookFrom_.state, to.state, t);
    return look;
}

void RedesignedOutputTile::followLook() {
    if (_on() == lookOn_ && _locked() == lookLocked_) return;
    // From whatever is drawn now, also halfway through a change.
    lookFrom_ = shownLook();
    // These two and the restart of lookMix_ have to come after the snapshot, because shownLook()
    // reads all three; changed earlier, the blend would start from the wrong look.
    lookOn_ = _on();
    lookLocked_ = _locked();
    lookMix_.jumpTo(0);
    lookMix_.moveTo(1);
}

RedesignedOutputTile::RedesignedOutputTile(const ModuleVM& module, const ModuleDOut& output, QWidget* parent)
    : QWidget(parent), module_(module), output_(output), face_(new Face(this)), lookOn_(_on()), lookLocked_(_locked()),
      lookMix_(this, kLookChange, 1, [this] { face_->update(); }), pressScale_(this, kPressChange, 1, [this] { face_->update(); }),
      longPressTimer_(new QTimer(this)) {
    veil_ = new IoStateUnknown(output_.stateUnknown, face_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(veil_);
    // The face lies over the tile and receives the mouse events, so the tile handles them through
    // this filter.
    face_->installEventFilter(this);
    face_->setMinimumHeight(64);
    longPressTimer_->setSingleShot(true);
    longPressTimer_->setInterval(500);  // the platform's long-press feel, not a specified delay
    connect(longPressTimer_, &QTimer::timeout, this, [this] {
        longPressed_ = true;
        _setPressed(false);
        _onLongPress();
    });
    connect(&CommandsInFlight::I(), &CommandsInFlight::changed, face_, [this] { face_->update(); });
    if (!_locked()) {
        setCursor(Qt::PointingHandCursor);
        enableKeyActivation(this, [this] { _onTap(); }, 18);
    }
    refreshAccessibility();
}

void RedesignedOutputTile::setOutput(const ModuleVM& module, const ModuleDOut& output) {
    // Stored before the equality test, so that later taps send the newest module even when the
    // output itself is unchanged.
    module_ = module;
    if (output == output_) return;
    output_ = output;
    veil_->setUnknown(output_.stateUnknown);
    refreshAccessibility();
    followLook();
    // Needed besides followLook(), which returns early when only something like the name or the
    // icon has changed.
    face_->update();
}

QString RedesignedOutputTile::_displayLabel() const {
    // A missing name and an empty one both fall back to the numbered label.
    if (output_.name && !output_.name->isEmpty()) return *output_.name;
    return tr("Output") + QLatin1Char(' ') + localOneBased(output_.id);
}

QString RedesignedOutputTile::stateText() const {
    if (_locked()) return QStringLiteral("Locked");
    return _on() ? tr("On") : tr("Off");
}

void RedesignedOutputTile::refreshAccessibility() {
    setAccessibleName(_displayLabel() + QStringLiteral(", ") + stateText());
    // Says on or off even for a locked output, whose name text above says only that it is locked.
    setAccessibleDescription(_on() ? tr("On") : tr("Off"));
}

void RedesignedOutputTile::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshAccessibility();
        face_->update();
    }
}

void RedesignedOutputTile::_setPressed(bool pressed) {
    if (_locked() || pressed_ == pressed) return;
    pressed_ = pressed;
    pressScale_.moveTo(pressed ? kPressedScale : 1.0);
}

// Looked up by module and output id, so a command for this output sent from elsewhere in the app
// shows here as well.
bool RedesignedOutputTile::isBusy() const { return CommandsInFlight::busy({module_.mid, CommandsInFlight::Kind::output, output_.id}); }

void RedesignedOutputTile::_onTap() {
    // The lock is tested on every tap, as it can change after construction. A tap during a running
    // command is dropped, not queued.
    if (_locked() || isBusy()) return;
    // The handler marks the output busy as it sends the switch and frees it at the reply or after
    // 10 s; the ring follows the registry's signal.
    detach(Handlers::onSwitchTap(module_, output_.id), "RedesignedOutputTile tap");
}

void RedesignedOutputTile::_onLongPress() {
    // Unlike a tap, a long press is not held back by a running command.
    if (_locked()) return;
    detach(Handlers::onSwitchLongTap(module_, output_.id), "RedesignedOutputTile long press");
}

bool RedesignedOutputTile::eventFilter(QObject* watched, QEvent* event) {
    if (watched != face_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !_locked()) {
            longPressed_ = false;
            _setPressed(true);
            longPressTimer_->start();
        }
        return true;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        longPressTimer_->stop();
        // Read before _setPressed(false) clears it. A release after 300 ms stops the timer and
        // counts as a tap; after 700 ms the timer has already fired at 500 and ended the press, so
        // no tap follows. A release outside the face does nothing either.
        const bool wasPressed = pressed_;
        _setPressed(false);
        if (mouse->button() == Qt::LeftButton && wasPressed && !longPressed_ && face_->rect().contains(mouse->position().toPoint())) _onTap();
        return true;
    }
    case QEvent::ContextMenu:
        // The context menu request, such as from a right click, leads to the long-press action
        // without the wait; the timer is armed by the left button only.
        _onLongPress();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
