/*
 * Paints the rounded card and the round badge that dialogs are built from, and makes their title
 * label and close cross. The card looks up its fill colour at each paint, so a repaint picks up
 * the current theme, while the badge keeps the accent it was given.
 */
#include "dialogs/dialog_card.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "wids/plain_label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

DialogCard::DialogCard(int radius, bool topCornersOnly, QWidget* parent, ColorRole fill)
    : QWidget(parent), radius_(radius), topOnly_(topCornersOnly), fill_(fill) {
    setObjectName(QStringLiteral("dialogCard"));
}

void DialogCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const QRectF r = rect();
    if (topOnly_) {
        // The rounded shape is made one radius too tall and then cut at the card's edge, which
        // removes the lower curves. With radius 20 and height 300 the shape reaches 320; its
        // bottom corners lie between 300 and 320 and fall away.
        path.addRoundedRect(r.adjusted(0, 0, 0, radius_), radius_, radius_);
        path = path.intersected([&r] {
            QPainterPath box;
            box.addRect(r);
            return box;
        }());
    } else {
        path.addRoundedRect(r, radius_, radius_);
    }
    painter.fillPath(path, AppTheme::current()[fill_]);
}

DialogBadge::DialogBadge(const QString& icon, const QColor& accent, int diameter, int iconSize, QWidget* parent)
    : QWidget(parent), icon_(icon), accent_(accent), diameter_(diameter), iconSize_(iconSize) {
    setObjectName(QStringLiteral("dialogBadge"));
    setFixedSize(diameter, diameter);
}

void DialogBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(accent_, 0.12));
    painter.drawEllipse(rect());
    const QPixmap symbol = AppIcons::pixmap(icon_, accent_, iconSize_, devicePixelRatioF());
    // Centres the symbol: a 64 px badge with a 32 px icon draws it at (64 - 32) / 2 = 16 from the
    // left and the top.
    painter.drawPixmap((width() - iconSize_) / 2, (height() - iconSize_) / 2, symbol);
}

QLabel* dialogTitleLabel(const QString& text, int pixelSize) {
    QLabel* label = plainLabel(text, pixelSize, QFont::Bold);
    label->setObjectName(QStringLiteral("dialogTitle"));
    return label;
}

QWidget* dialogCloseButton() {
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("dialogClose"));
    close->setIcon(AppIcons::icon(QStringLiteral("close"), AppTheme::current()[ColorRole::onSurfaceVariant], 20));
    close->setIconSize({20, 20});
    close->setCursor(Qt::PointingHandCursor);
    // An empty value reads as "closed without a choice" in ModalFrame::result(). finishFrom() does
    // not ask whether the frame is dismissible, so the cross closes it even while Escape is
    // blocked.
    QObject::connect(close, &QToolButton::clicked, close, [close] { ModalFrame::finishFrom(close, {}); });
    return close;
}
