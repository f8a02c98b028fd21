/*
 * Lets the user move the cards of a vertical layout and reports the wish through a callback,
 * without changing its own lists. addItem() makes this object the event filter of card and handle,
 * so eventFilter() sees presses on handles and keys on cards. A press sets dragged_, moves shift
 * the card past the layout, and the release runs finishDrag(). cards_ and handles_ are filled and
 * emptied together, so one index serves both.
 */
#include "views/locations/reorderable_column.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

ReorderableColumn::ReorderableColumn(int spacing, QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(spacing);
}

void ReorderableColumn::addItem(QWidget* card, QWidget* handle) {
    layout_->addWidget(card);
    card->installEventFilter(this);
    handle->installEventFilter(this);
    handle->setCursor(Qt::OpenHandCursor);
    cards_.append(card);
    handles_.append(handle);
    if (!focusKey_.isEmpty() && card->objectName() == focusKey_) {
        // Once the filled column shows again; a later fill before that turn queues its own card.
        QPointer<QWidget> target(card);
        // focusKey_ is emptied only when the focus was really set; if the card is gone or hidden
        // by then, the key stays for the next fill.
        QMetaObject::invokeMethod(this, [this, target] {
            if (!target || !target->isVisible()) return;
            target->setFocus(Qt::TabFocusReason);
            focusKey_.clear();
        }, Qt::QueuedConnection);
    }
}

void ReorderableColumn::clear() {
    dragged_ = -1;
    // The card that has the focus keeps it in the new fill (cards are known by their object names).
    for (const QPointer<QWidget>& card : cards_)
        if (card && card->hasFocus()) focusKey_ = card->objectName();
    // A second pass, because hiding a card takes its focus away and the pass above has to read it
    // first. Hiding is immediate, while the deletion waits for the event loop.
    for (const QPointer<QWidget>& card : cards_) {
        if (!card) continue;
        card->removeEventFilter(this);
        card->hide();
        card->deleteLater();  // it may be the one whose event asked for the change
    }
    cards_.clear();
    handles_.clear();
}

QList<QWidget*> ReorderableColumn::items() const {
    QList<QWidget*> all;
    for (const QPointer<QWidget>& card : cards_)
        if (card) all.append(card);
    return all;
}

int ReorderableColumn::indexOfCard(QObject* object) const {
    for (int i = 0; i < cards_.size(); ++i)
        if (cards_[i] == object) return i;
    return -1;
}

int ReorderableColumn::indexOfHandle(QObject* object) const {
    for (int i = 0; i < handles_.size(); ++i)
        if (handles_[i] == object) return i;
    return -1;
}

void ReorderableColumn::finishDrag() {
    const int from = dragged_;
    // Reset before the callback runs, since the owner may clear and fill the column from inside
    // it.
    dragged_ = -1;
    QWidget* card = cards_.value(from);
    if (!card) return;
    // The drop place: how many other cards have their middle above the dragged card's middle.
    const int middle = card->geometry().center().y();
    // With middles at 30, 90 and 150, the first card dropped with its middle at 160 has two others
    // above it, so place is 2.
    int place = 0;
    for (int i = 0; i < cards_.size(); ++i) {
        if (i != from && cards_[i] && cards_[i]->geometry().center().y() < middle) ++place;
    }
    layout_->invalidate();  // the cards go back to their places until the screen fills the column again
    layout_->activate();
    if (place == from || !onReorder) return;
    // A move down adds one because the old place still counts: place 2 from 0 is reported as (0,
    // 3), while the last of three cards dropped on top is (2, 0).
    onReorder(from, place > from ? place + 1 : place);
}

bool ReorderableColumn::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int i = indexOfHandle(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (i < 0 || mouse->button() != Qt::LeftButton) break;
        dragged_ = i;
        // Global coordinates, because the handle travels with its card and a position relative to
        // it would shift during the drag.
        pressY_ = qRound(mouse->globalPosition().y());
        startY_ = cards_[i]->y();
        cards_[i]->raise();
        return true;
    }
    case QEvent::MouseMove: {
        if (dragged_ < 0 || indexOfHandle(watched) != dragged_) break;
        const int dy = qRound(static_cast<QMouseEvent*>(event)->globalPosition().y()) - pressY_;
        QWidget* card = cards_[dragged_];
        // Half of the card may pass either edge: in a column 300 high, a card 60 high stays
        // between -30 and 270.
        card->move(card->x(), std::clamp(startY_ + dy, -card->height() / 2, height() - card->height() / 2));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (dragged_ < 0 || indexOfHandle(watched) != dragged_) break;
        finishDrag();
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        const int i = indexOfCard(watched);
        if (i < 0 || !(key->modifiers() & Qt::ControlModifier)) break;
        if (key->key() == Qt::Key_Up && i > 0) {
            if (onReorder) onReorder(i, i - 1);
            return true;
        }
        if (key->key() == Qt::Key_Down && i < cards_.size() - 1) {
            // Counts the old place, as a drop does: card 0 going down by one is reported as (0,
            // 2), which placeAfterMove() turns into 1.
            if (onReorder) onReorder(i, i + 2);
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

namespace detail_reorderable_column {

// The grip of a row: its tip follows the language.
class DragHandle : public QLabel {
public:
    DragHandle() {
        setObjectName(QStringLiteral("dragHandle"));
        setPixmap(AppIcons::pixmap(QStringLiteral("drag_indicator"), AppTheme::current()[ColorRole::onSurfaceVariant], 24, devicePixelRatioF()));
        setToolTip(ReorderableColumn::tr("Drag to reorder"));
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) setToolTip(ReorderableColumn::tr("Drag to reorder"));
        QLabel::changeEvent(event);
    }
};

}  // namespace detail_reorderable_column

QLabel* ReorderableColumn::dragHandle() { return new detail_reorderable_column::DragHandle; }
