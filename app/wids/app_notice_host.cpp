/*
 * Shows one notice at a time as a card near the bottom of the host's parent, until it times out,
 * is closed, swiped down or replaced. replaceWith builds the card, place gives it its geometry,
 * and dismiss removes it. The host stays hidden: it watches the parent through an event filter, to
 * place the card again on a resize and to run the callbacks of afterNextFrame once the parent has
 * painted.
 */
#include "wids/app_notice_host.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "wids/value_text.h"

#include <QAccessible>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace detail_app_notice_host {

constexpr int kWideCardWidth = 420;
constexpr int kMargin = 12;

// Indexed by the notice's kind, clamped to 0 to 3, so a kind of 7 would show the last icon.
const char* const kIcons[] = {"info", "check_circle", "priority_high", "error"};

}  // namespace detail_app_notice_host

// A kind that matches none of the cases gets the primary colour.
QColor AppNoticeCard::accent(int kind) {
    const ColorScheme& s = AppTheme::current();
    const bool dark = s.isDark();
    switch (static_cast<AppNoticeType>(kind)) {
    case AppNoticeType::info: return dark ? QColor::fromRgba(0xFF6DD7DE) : s[ColorRole::primary];
    case AppNoticeType::success: return QColor::fromRgba(dark ? 0xFF6FD5AD : 0xFF188661);
    case AppNoticeType::warning: return QColor::fromRgba(dark ? 0xFFF3C36F : 0xFFA9640A);
    case AppNoticeType::error: return dark ? QColor::fromRgba(0xFFFF8F91) : s[ColorRole::error];
    }
    return s[ColorRole::primary];
}

AppNoticeCard::AppNoticeCard(const NoticeRequest& request, QWidget* parent)
    : QWidget(parent), kind_(request.kind), duration_(request.duration), text_(new QLabel(this)) {
    setObjectName(QStringLiteral("appNoticeCard"));
    setMinimumHeight(60);
    const QColor accent = AppNoticeCard::accent(kind_);
    const ColorScheme& s = AppTheme::current();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 10, 8, 10);
    row->setSpacing(12);
    auto* badge = new QLabel(this);
    badge->setFixedSize(32, 32);
    badge->setAlignment(Qt::AlignCenter);
    const QColor badgeFill = withOpacity(accent, 0.16);
    // A radius of 16, half the badge's side of 32, makes it a circle.
    badge->setStyleSheet(QStringLiteral("background: rgba(%1,%2,%3,%4); border-radius: 16px;")
                             .arg(badgeFill.red()).arg(badgeFill.green()).arg(badgeFill.blue()).arg(badgeFill.alpha()));
    badge->setPixmap(AppIcons::pixmap(QString::fromLatin1(detail_app_notice_host::kIcons[std::clamp(kind_, 0, 3)]), accent, 20, 2.0));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    text_->setObjectName(QStringLiteral("appNoticeText"));
    // Markup in a message is shown as it is written, not interpreted.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setText(request.text);
    QFont font = text_->font();
    font.setPixelSize(TextStyles::bodyMedium);
    font.setWeight(QFont::DemiBold);
    text_->setFont(font);
    text_->setMaximumHeight(text_->fontMetrics().lineSpacing() * 4 + 2);  // at most 4 lines
    alignToStart(text_);
    QPalette p = text_->palette();
    p.setColor(QPalette::WindowText, s[ColorRole::onSurface]);
    text_->setPalette(p);
    row->addWidget(text_, 1);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("appNoticeClose"));
    close->setIcon(AppIcons::icon(QStringLiteral("close"), s[ColorRole::onSurfaceVariant], 18));
    close->setIconSize({18, 18});
    close->setFixedSize(32, 32);
    close->setToolTip(tr("Close"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &AppNoticeCard::closeRequested);
    row->addWidget(close, 0, Qt::AlignVCenter);
    // The accessibility alert in replaceWith is raised for the card, not for its label, so the
    // card itself carries the text.
    setAccessibleName(request.text);
    setAccessibleDescription(request.text);
}

QString AppNoticeCard::text() const { return text_->text(); }

void AppNoticeCard::paintEvent(QPaintEvent*) {
    const ColorScheme& s = AppTheme::current();
    const QColor accent = AppNoticeCard::accent(kind_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 3 left free at the bottom hold the shadow: in a card 60 high the box ends at 57, and its
    // lowest copy, shifted by 3, ends at 60.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
    // A soft shadow under the card.
    for (int i = 1; i <= 3; ++i) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, i), 14, 14);
        painter.fillPath(shadow, QColor(0, 0, 0, s.isDark() ? 40 : 14));
    }
    QPainterPath path;
    path.addRoundedRect(box, 14, 14);
    painter.fillPath(path, s[ColorRole::surfaceContainerLow]);
    painter.fillPath(path, withOpacity(accent, s.isDark() ? 0.14 : 0.08));
    painter.setPen(QPen(withOpacity(accent, 0.35), 1));
    painter.drawPath(path);
    // The short accent bar at the start edge.
    const qreal barX = layoutDirection() == Qt::RightToLeft ? box.right() - 10 : box.left() + 6;
    // The bar stands 6 in from the start edge in both directions: the 10 taken off on the right is
    // that 6 plus the bar's width of 4.
    const QRectF bar(barX, box.center().y() - 14, 4, 28);
    QPainterPath barPath;
    barPath.addRoundedRect(bar, 2, 2);
    painter.fillPath(barPath, accent);
}

// Not passed on to QWidget, which would ignore the press and let it reach the parent. Accepted
// here, it also brings the matching release to this card, even from outside its edge.
void AppNoticeCard::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    pressedAt_ = event->globalPosition();
}

// Global y grows downwards: a press at 700 released at 725 dismisses, at 724 it does not. Sideways
// movement does not count.
void AppNoticeCard::mouseReleaseEvent(QMouseEvent* event) {
    // A downward swipe dismisses the notice.
    if (pressed_ && event->globalPosition().y() - pressedAt_.y() > 24) emit closeRequested();
    pressed_ = false;
}

AppNoticeHost::AppNoticeHost(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("appNoticeHost"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    // The parent must not be null: its events and size are used from here on.
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    // The layer draws nothing (the card is the window root's child): shown, it would be painted over
    // every frame of an animation anywhere in the window and walked at every repaint for nothing.
    hide();
}

AppNoticeHost::~AppNoticeHost() {
    // Only a messenger that is still this host is cleared, so another host installed since then
    // keeps its place.
    if (AppNotice::messengerKey().messenger() == this) AppNotice::messengerKey().install(nullptr);
    timer_.cancel();
}

bool AppNoticeHost::canShowNow() const { return window() && window()->isVisible(); }

double AppNoticeHost::windowWidth() const { return window() ? window()->width() : width(); }

// dismiss removes whichever card is current, so the old notice's timer is stopped before the new
// card takes its place.
void AppNoticeHost::replaceWith(const NoticeRequest& request) {
    // The visible notice goes at once, without an exit animation.
    timer_.cancel();
    delete card_;
    // The card is a child of the window's root, above every page, not of this pass-through layer.
    card_ = new AppNoticeCard(request, parentWidget());
    connect(card_, &AppNoticeCard::closeRequested, this, &AppNoticeHost::dismiss);
    // Placed before it is shown, so that the card first appears at its final size and position.
    place();
    card_->show();
    card_->raise();
    // Showing the card does not move the focus, so assistive tools are told of it by an alert.
    QAccessibleEvent alert(card_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    timer_ = Clock::I().after(request.duration, card_, [this] { dismiss(); });
}

void AppNoticeHost::dismiss() {
    timer_.cancel();
    // The call may come from the card's own signal while its handler still runs: mouseReleaseEvent
    // writes pressed_ after emitting. Deleting later keeps the card alive until that handler has
    // returned.
    if (card_) card_->deleteLater();
    card_ = nullptr;
}

void AppNoticeHost::withdrawCurrent() { dismiss(); }

void AppNoticeHost::place() {
    if (!card_ || !parentWidget()) return;
    const QWidget* area = parentWidget();
    const bool wide = windowWidth() >= AppNotice::kWideWindow;
    const int width = wide ? detail_app_notice_host::kWideCardWidth : area->width() - 2 * detail_app_notice_host::kMargin;
    // The text wraps, so the height follows from the width. heightForWidth gives -1 when the
    // layout has no such link, and the size hint serves instead.
    const int height = std::max(60, card_->heightForWidth(width) > 0 ? card_->heightForWidth(width) : card_->sizeHint().height());
    const int x = wide ? (area->width() - width) / 2 : detail_app_notice_host::kMargin;
    // In an area of 1000 by 700, a wide layout puts a card 60 high at x 290, y 616. A narrow one
    // in 360 by 640 makes it 336 wide at x 12, y 568.
    const int y = area->height() - height - detail_app_notice_host::kMargin - (wide ? 12 : 0);
    card_->setGeometry(x, y, width, height);
}

void AppNoticeHost::afterNextFrame(std::function<void()> fn) { afterFrame_.push_back(std::move(fn)); }

void AppNoticeHost::runAfterFrame() {
    frameQueued_ = false;
    // The list is taken out before the loop, so a callback that calls afterNextFrame adds to a
    // fresh list and waits for a later paint.
    for (auto& fn : std::exchange(afterFrame_, {})) fn();
}

bool AppNoticeHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        } else if (event->type() == QEvent::Paint && !afterFrame_.empty() && !frameQueued_) {
            // Runs once the frame being painted is done.
            frameQueued_ = true;
            // The filter sees the paint event before the parent handles it, hence the queued call.
            // frameQueued_ keeps further paints from posting a second one before it runs.
            QMetaObject::invokeMethod(this, &AppNoticeHost::runAfterFrame, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}
