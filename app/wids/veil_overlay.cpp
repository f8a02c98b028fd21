/*
 * Lays a child widget over its parent and paints it in the background colour, more strongly the
 * lower the opacity. An event filter on the parent keeps the veil at the parent's size and on top
 * of its siblings, while a theme change only repaints it. At full opacity the veil is hidden.
 */
#include "wids/veil_overlay.h"

#include "theme/app_theme.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

#include <algorithm>

VeilOverlay::VeilOverlay(QWidget* over, double opacity, ColorRole behind)
    : QWidget(over), opacity_(std::clamp(opacity, 0.0, 1.0)), behind_(behind) {
    setObjectName(QStringLiteral("veilOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    over->installEventFilter(this);
    connect(&AppTheme::notifier(), &AppTheme::changed, this, qOverload<>(&QWidget::update));
    // The filter reports only later events, so the parent's present size is taken up here.
    follow();
}

void VeilOverlay::setOpacity(double opacity) {
    // Clamped before the comparison, so 1.5 on a veil already at 1.0 changes nothing.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    setVisible(opacity_ < 1.0);
    update();
}

void VeilOverlay::follow() {
    if (QWidget* over = parentWidget()) setGeometry(over->rect());
    setVisible(opacity_ < 1.0);
    raise();
}

bool VeilOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::Show:
            follow();
            break;
        case QEvent::ChildAdded:
            // A child added later would otherwise lie over the veil.
            if (static_cast<QChildEvent*>(event)->child() != this) raise();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void VeilOverlay::paintEvent(QPaintEvent*) {
    if (opacity_ >= 1.0) return;
    QPainter painter(this);
    // An opacity of 0.4 paints the colour at 0.6, which leaves 40% of the widget showing through.
    painter.fillRect(rect(), withOpacity(AppTheme::current()[behind_], 1.0 - opacity_));
}
