#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

// A column of cards the user puts in order: a card follows the pointer while its handle is dragged
// and drops where it is let go; Ctrl+Up and Ctrl+Down move the focused card by one place (and it keeps
// the focus, as does any focused card, when the screen fills the column again). The column only reports the move; the screen
// changes its list and fills the column again.
class ReorderableColumn : public QWidget {
    Q_OBJECT
public:
    explicit ReorderableColumn(int spacing, QWidget* parent = nullptr);

    // `newIndex` counts the moved card in its old place, as a drop position does: moving the first of
    // three cards to the end reports (0, 3).
    std::function<void(int oldIndex, int newIndex)> onReorder;

    // `handle` (inside `card`) starts a drag.
    void addItem(QWidget* card, QWidget* handle);
    void clear();
    QList<QWidget*> items() const;

    // The drag handle a card shows at its start ("dragHandle").
    static QLabel* dragHandle();

    // The place a card reported at (oldIndex, newIndex) ends up at.
    static int placeAfterMove(int oldIndex, int newIndex) { return oldIndex < newIndex ? newIndex - 1 : newIndex; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int indexOfCard(QObject* object) const;
    int indexOfHandle(QObject* object) const;
    void finishDrag();

    QVBoxLayout* layout_;
    QList<QPointer<QWidget>> cards_;
    QList<QPointer<QWidget>> handles_;
    int dragged_ = -1;
    int pressY_ = 0;
    int startY_ = 0;
    QString focusKey_;  // the object name of the card to focus in the next fill
};
