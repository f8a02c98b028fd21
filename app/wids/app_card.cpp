#include "wids/app_card.h"

#include "theme/app_theme.h"
#include "wids/key_activation.h"

#include <QContextMenuEvent>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_app_card {

constexpr qint64 kLongPressMs = 500;  // the toolkit's long-press time

// Whether `inner` lies inside `outer` with its corners rounded by `radius`. The shape is convex, so it
// is enough that each corner of `inner` is within `radius` of the nearest point of `outer` shrunk by
// `radius`; cheaper than a path's test, and asked at each frame of a gauge on a card.
bool insideRounded(const QRectF& outer, double radius, const QRectF& inner) {
    if (!outer.contains(inner)) return false;
    const double r = std::min({radius, outer.width() / 2, outer.height() / 2});
    for (const QPointF& p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
        const double dx = p.x() - std::clamp(p.x(), outer.left() + r, outer.right() - r);
        const double dy = p.y() - std::clamp(p.y(), outer.top() + r, outer.bottom() - r);
        if (dx * dx + dy * dy > r * r) return false;
    }
    return true;
}

}  // namespace detail_app_card

AppCard::AppCard(QWidget* child, Handlers handlers, QMargins padding, QMargins margin, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)), margin_(margin) {
    setObjectName(QStringLiteral("appCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin + padding);
    if (child) layout->addWidget(child);
    followHandlers();
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
}

void AppCard::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
    followHandlers();
}

void AppCard::followHandlers() {
    if (handlers_.onTap || handlers_.onLongPress) setCursor(Qt::PointingHandCursor);
    else unsetCursor();
    // Space and Enter tap; a card that only knows a long press runs that, its one action.
    if (handlers_.onTap || handlers_.onLongPress) {
        enableKeyActivation(this, [this] {
            if (handlers_.onTap) handlers_.onTap();
            else if (handlers_.onLongPress) handlers_.onLongPress();
        }, 16);
    } else {
        disableKeyActivation(this);
    }
}

void AppCard::setFillColor(std::optional<QColor> color) {
    fill_ = color;
    update();
}

void AppCard::setBorder(std::optional<QPen> border) {
    border_ = border;
    update();
}

QRectF AppCard::cardRect() const { return QRectF(rect().marginsRemoved(margin_)).adjusted(0.5, 0.5, -0.5, -0.5); }

bool AppCard::veiled() const { return hovered_ && (handlers_.onTap || handlers_.onLongPress); }

QColor AppCard::faceColor() const {
    const ColorScheme& s = AppTheme::current();
    const QColor fill = fill_.value_or(AppSurfaces::card(s));
    return veiled() ? colorOver(withOpacity(s[ColorRole::onSurface], 0.04), fill) : fill;
}

std::optional<QColor> AppCard::faceBehind(const QWidget* widget) {
    for (const QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (const auto* card = qobject_cast<const AppCard*>(w)) {
            const QColor colour = card->faceColor();
            const QRectF area(QPointF(widget->mapTo(card, QPoint(0, 0))), QSizeF(widget->size()));
            if (colour.alpha() != 255 || !detail_app_card::insideRounded(card->cardRect(), 16, area))
                return std::nullopt;
            return colour;
        }
        if (w->autoFillBackground() || w->testAttribute(Qt::WA_StyledBackground) || w->graphicsEffect()) return std::nullopt;
    }
    return std::nullopt;
}

void AppCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& s = AppTheme::current();
    QPainterPath path;
    path.addRoundedRect(cardRect(), 16, 16);
    painter.fillPath(path, fill_.value_or(AppSurfaces::card(s)));
    if (veiled()) painter.fillPath(path, withOpacity(s[ColorRole::onSurface], 0.04));
    if (border_) {
        painter.setPen(*border_);
        painter.drawPath(path);
    }
}

void AppCard::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !cardRect().contains(event->position())) return QWidget::mousePressEvent(event);
    pressedAt_ = QDateTime::currentMSecsSinceEpoch();
    if (handlers_.onTapDown) handlers_.onTapDown();
}

void AppCard::mouseReleaseEvent(QMouseEvent* event) {
    if (pressedAt_ < 0) return QWidget::mouseReleaseEvent(event);
    const qint64 held = QDateTime::currentMSecsSinceEpoch() - pressedAt_;
    pressedAt_ = -1;
    if (!cardRect().contains(event->position())) return;
    if (held >= detail_app_card::kLongPressMs && handlers_.onLongPress) handlers_.onLongPress();
    else if (handlers_.onTap) handlers_.onTap();
}

void AppCard::contextMenuEvent(QContextMenuEvent* event) {
    // A right click on the card's face, or the menu key while it has the focus: its long press. A
    // card without one leaves the event to what holds it.
    const bool onFace = event->reason() != QContextMenuEvent::Mouse || cardRect().contains(event->pos());
    if (!handlers_.onLongPress || !onFace) return QWidget::contextMenuEvent(event);
    event->accept();
    pressedAt_ = -1;
    handlers_.onLongPress();
}

void AppCard::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void AppCard::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}
