/*
 * Asks a yes/no question on a card over a window and lets the caller await the answer. confirm()
 * builds the card, lays a dimming overlay over the host window and suspends until the overlay
 * emits `finished`. The buttons, Escape and a click beside the card end in done(), with 1 for
 * confirm, 2 for Cancel and 0 for dismissal, which the caller receives as true, false and no
 * value.
 */
#include "dialogs/app_dialog.h"
#include "wids/key_activation.h"
#include "dialogs/default_button.h"

#include "platform/awaitables.h"
#include "platform/errors.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "wids/rounded_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

DialogOverlay::DialogOverlay(QWidget* host, QWidget* card) : QWidget(host), card_(card) {
    setObjectName(QStringLiteral("dialogOverlay"));
    card->setParent(this);
    setGeometry(host->rect());
    host->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    drawsOwnFocus(this);  // it holds the focus for Escape; its card's controls show theirs
}

void DialogOverlay::done(int result) {
    if (done_) return;
    // Set before the signal goes out, so a second click or key cannot answer again. Deletion is
    // deferred because done() runs inside event handlers of the overlay or its buttons.
    done_ = true;
    hide();
    emit finished(result);
    deleteLater();
}

void DialogOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x66));
}

void DialogOverlay::resizeEvent(QResizeEvent*) {
    // Keeps at least 24 px free on each side: an 800 px overlay gives a 400 px card at x = 200, a
    // 360 px one a 312 px card at x = 24. The wrapped labels make the height depend on this width.
    const int width = std::min(400, this->width() - 48);
    const int height = card_->heightForWidth(width) > 0 ? card_->heightForWidth(width) : card_->sizeHint().height();
    card_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
}

// Accepting the press keeps it from passing on to the host window beneath.
void DialogOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void DialogOverlay::mouseReleaseEvent(QMouseEvent* event) {
    if (!card_->geometry().contains(event->position().toPoint())) done(0);
}

void DialogOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) return done(0);
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && clickDefaultButton(card_)) return;
    QWidget::keyPressEvent(event);
}

bool DialogOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // The overlay is in no layout, so it follows the host's size here; its own resizeEvent
        // then centres the card again.
        setGeometry(parentWidget()->rect());
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// The strings are taken by value so that they live in the coroutine while it is suspended.
// `context` and `host` are not used after the wait, as they may be gone by then.
Task<std::optional<bool>> AppDialog::confirm(QWidget* context, QString title, QString message, QString confirmLabel) {
    if (!context) co_return co_await Navigator::confirm({title, message, confirmLabel});
    QWidget* host = context->window();
    auto* card = new RoundedBox(12, RoundedBox::role(ColorRole::surfaceContainerHigh));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 22, 24, 16);
    column->setSpacing(12);
    auto* titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("dialogTitle"));
    // Plain text, so that a title containing tags is shown literally; QLabel would otherwise
    // detect and render rich text.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    QFont font = titleLabel->font();
    font.setPixelSize(TextStyles::titleMedium + 2);
    font.setWeight(QFont::DemiBold);
    titleLabel->setFont(font);
    auto* messageLabel = new QLabel(message);
    messageLabel->setObjectName(QStringLiteral("dialogMessage"));
    messageLabel->setTextFormat(Qt::PlainText);
    messageLabel->setWordWrap(true);
    column->addWidget(titleLabel);
    column->addWidget(messageLabel);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    auto* cancel = new AppButton(QCoreApplication::translate("AppDialog", "Cancel"), {}, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("dialogCancel"));
    auto* ok = new AppButton(confirmLabel, {});
    ok->setObjectName(QStringLiteral("dialogConfirm"));
    ok->setDefault(true);  // Enter confirms
    actions->addWidget(cancel);
    actions->addWidget(ok);
    column->addLayout(actions);
    QPointer<DialogOverlay> overlay = new DialogOverlay(host, card);
    cancel->setOnPressed([overlay] {
        if (overlay) overlay->done(2);
    });
    ok->setOnPressed([overlay] {
        if (overlay) overlay->done(1);
    });
    overlay->show();
    overlay->raise();
    // With the focus on the overlay, Escape and Enter reach its keyPressEvent.
    overlay->setFocus();
    try {
        const int result = co_await nextSignal(overlay.data(), &DialogOverlay::finished);
        if (result == 1) co_return true;
        if (result == 2) co_return false;
    } catch (const Cancelled&) {
        // The window went away with the dialog.
    }
    // Reached for result 0 and for a cancelled wait, so callers can tell both from an explicit
    // Cancel.
    co_return std::nullopt;
}
