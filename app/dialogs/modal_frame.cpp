/*
 * Lays a dimmed barrier over a host window with one card on it, centred or as a bottom sheet, and
 * reports how it ended. Opening attaches the card to a new frame, and every way of closing ends in
 * finish(), which emits the value once; result() turns that signal into an awaitable. Event
 * filters on the host and the card keep the geometry up to date and follow the downward swipe on a
 * sheet. Static helpers find the frame by walking up from a widget inside it, so a card need not
 * know its frame.
 */
#include "dialogs/modal_frame.h"
#include "wids/key_activation.h"
#include "dialogs/modal_frame_top.h"

#include "dialogs/app_dialog.h"
#include "dialogs/default_button.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "platform/navigator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace detail_modal_frame {

constexpr int kEdge = 24;          // a centred card keeps this clear of the window's edges
constexpr int kSwipeToClose = 64;  // a sheet pulled down this far closes

// The dialog or sheet shown on top of `host` (a raised frame moves to the end of its children).
QWidget* topModal(QWidget* host);

}  // namespace detail_modal_frame

// The frame becomes the card's parent and so deletes it along with itself. The filter on the host
// lets the barrier follow the window's size; the one on the card catches size requests and swipes.
ModalFrame::ModalFrame(QWidget* host, QWidget* card, Options options) : QWidget(host), card_(card), options_(options) {
    setObjectName(QStringLiteral("modalFrame"));
    card->setParent(this);
    card->installEventFilter(this);
    setGeometry(host->rect());
    host->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    drawsOwnFocus(this);  // it holds the focus for Escape; its card's controls show theirs
}

// Only the first call counts, so a double tap cannot emit two results. Hiding comes before the
// signal, so listeners that look for the top modal no longer find this one. Deletion is deferred
// because the call often comes from a button inside the frame, whose handler is still running.
void ModalFrame::finish(QVariant value) {
    if (finished_) return;
    finished_ = true;
    hide();
    emit finished(value);
    deleteLater();
}

void ModalFrame::dismiss() {
    if (dismissible_) finish({});
}

// Starts at `inside` itself and finishes the nearest frame only; outside a frame it does nothing.
// Unlike dismiss(), it ignores the dismissible flag.
void ModalFrame::finishFrom(QWidget* inside, QVariant value) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<ModalFrame*>(w)) return frame->finish(std::move(value));
    }
}

void ModalFrame::setDismissibleFrom(QWidget* inside, bool dismissible) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<ModalFrame*>(w)) {
            frame->dismissible_ = dismissible;
            return;
        }
    }
}

QWidget* ModalFrame::rootHost() {
    if (!Navigator::hasContext()) return nullptr;
    // The shell's navigator is a widget; a navigator without one (a test's stand-in) has no window to
    // open a dialog on.
    auto* navigator = dynamic_cast<QWidget*>(Navigator::hooks());
    return navigator ? navigator->window() : nullptr;
}

// Takes over the card in either case: without a host the card is deleted, so callers must not use
// it after a null return.
ModalFrame* ModalFrame::openOnRoot(QWidget* card, Options options) {
    QWidget* host = rootHost();
    if (!host) {
        delete card;
        return nullptr;
    }
    auto* frame = new ModalFrame(host, card, options);
    frame->show();
    frame->raise();
    frame->place();
    frame->setFocus();
    return frame;
}

Task<std::optional<QVariant>> ModalFrame::result(QPointer<ModalFrame> frame) {
    if (!frame) co_return std::nullopt;
    try {
        QVariant value = co_await nextSignal(frame.data(), &ModalFrame::finished);
        // Only a valid value counts as an answer. finish(false) yields a QVariant holding false,
        // whereas finish({}) from dismiss() yields none.
        if (value.isValid()) co_return value;
    } catch (const Cancelled&) {
        // The window went away with the dialog open.
    }
    co_return std::nullopt;
}

Task<std::optional<QVariant>> ModalFrame::open(QWidget* card, Options options) {
    return result(openOnRoot(card, options));
}

namespace detail_modal_frame {

QWidget* topModal(QWidget* host) {
    if (!host) return nullptr;
    // Qt keeps child widgets in stacking order with the topmost last, hence the walk from the end.
    // Hidden ones are skipped, among them finished frames awaiting deletion.
    const QObjectList children = host->children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        auto* widget = qobject_cast<QWidget*>(*it);
        if (!widget || !widget->isVisible()) continue;
        if (qobject_cast<ModalFrame*>(widget) || qobject_cast<DialogOverlay*>(widget)) return widget;
    }
    return nullptr;
}

}  // namespace detail_modal_frame

// True means a modal was on top, not that it closed: a frame that is not dismissible stays, yet
// the request still counts as handled.
bool ModalFrame::dismissTop(QWidget* host) {
    QWidget* top = detail_modal_frame::topModal(host);
    if (auto* frame = qobject_cast<ModalFrame*>(top)) {
        frame->dismiss();
        return true;
    }
    if (auto* overlay = qobject_cast<DialogOverlay*>(top)) {
        overlay->done(0);
        return true;
    }
    return false;
}

bool modalFrameIsTop(QWidget* inside) {
    for (QWidget* w = inside; w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<ModalFrame*>(w)) return detail_modal_frame::topModal(frame->parentWidget()) == frame;
    }
    return false;
}

// Example for a centred card in a 400 x 700 frame with maxWidth 420: the width is min(420, 400 -
// 48) = 352 and the room is 700 - 48 = 652. A card asking for 800 gets 652 and sits at y = 24. A
// sheet uses the full width and keeps clear of the top edge only.
void ModalFrame::place() {
    using namespace detail_modal_frame;
    const bool sheet = options_.placement == Placement::bottomSheet;
    const int width = std::max(0, std::min(options_.maxWidth, this->width() - (sheet ? 0 : 2 * kEdge)));
    int height = card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
    const int room = this->height() - (sheet ? kEdge : 2 * kEdge);
    height = std::min(height, room);
    if (options_.maxHeight > 0) height = std::min(height, options_.maxHeight);
    // The card's minimum height overrides `maxHeight`, but never the room in the window.
    height = std::max(height, std::min(card_->minimumSizeHint().height(), room));
    const int x = (this->width() - width) / 2;
    const int y = sheet ? this->height() - height + dragOffset_ : (this->height() - height) / 2;
    card_->setGeometry(x, y, width, height);
}

bool ModalFrame::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) place();  // the card asks for another size
    return QWidget::event(event);
}

void ModalFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0, 0, 0, 0x66));
}

void ModalFrame::resizeEvent(QResizeEvent*) { place(); }

// Accepting the press keeps it from the page beneath and makes this frame receive the matching
// release.
void ModalFrame::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ModalFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (options_.barrierDismissible && !card_->geometry().contains(event->position().toPoint())) dismiss();
}

bool ModalFrame::focusNextPrevChild(bool next) {
    // Tab and Backtab go round the dialog's own controls, never to the page beneath the barrier.
    QWidget* start = QApplication::focusWidget();
    // With the focus outside the dialog, the search starts from the frame itself.
    if (!start || !isAncestorOf(start)) start = this;
    QWidget* w = start;
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w != this && isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (w && w != start);
    // True even when no control was found: false would let Qt look for the next widget outside the
    // frame.
    return true;
}

bool clickDefaultButton(QWidget* card) {
    for (QPushButton* button : card->findChildren<QPushButton*>()) {
        // Visibility is judged relative to the card, so a button counts unless it or a parent
        // within the card is hidden.
        if (button->isDefault() && button->isVisibleTo(card) && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

void ModalFrame::keyPressEvent(QKeyEvent* event) {
    // The key ends here even when dismiss() declines, so Escape does not reach the page beneath.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back) return dismiss();
    // Enter confirms: the card's default button runs, as a focused button does on Enter.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && clickDefaultButton(card_)) return;
    QWidget::keyPressEvent(event);
}

bool ModalFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
        // Only watches: the host still handles its own resize.
        return false;
    }
    if (watched == card_) {
        switch (event->type()) {
        case QEvent::LayoutRequest: place(); break;
        case QEvent::MouseButtonPress:
            // A press on the sheet itself (its handle or background, not a control) may swipe it down.
            if (options_.placement == Placement::bottomSheet)
                dragStartY_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y();
            return true;
        case QEvent::MouseMove:
            if (dragStartY_) {
                // Clamped at 0, so the sheet cannot be pulled above its resting place. A press at
                // y = 500 moved to 540 gives 40, under the limit of 64, and the sheet springs back
                // on release; moved to 570 it gives 70, and the release calls dismiss().
                dragOffset_ = std::max(0, static_cast<QMouseEvent*>(event)->globalPosition().toPoint().y() - *dragStartY_);
                place();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (dragStartY_) {
                dragStartY_.reset();
                if (dragOffset_ >= detail_modal_frame::kSwipeToClose) {
                    dismiss();
                } else {
                    dragOffset_ = 0;
                    place();
                }
            }
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
