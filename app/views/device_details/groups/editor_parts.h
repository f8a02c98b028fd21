#pragma once

// What the group and scene screens share: the id a new group or scene takes, the tappable rows of
// their lists and editors, the small icon buttons, the name dialog, and the Save action that stays
// disabled (with a spinner) while its save runs.

#include "models/module_vm.h"
#include "platform/task.h"
#include "theme/color_scheme.h"
#include "wids/in_place_setters.h"
#include "wids/page_frame.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class CScaffold;
class ElidedLabel;
class QLineEdit;
class QToolButton;
class QVBoxLayout;

namespace GroupsScenes {

// The smallest id from 1 to 100 that `used` does not hold; none when all 100 are taken (the add is
// then refused rather than overwriting the item with id 100).
std::optional<qint64> firstFreeId(const QList<qint64>& used);

// The same for a list of groups or scenes, whose items without an id take none.
template <typename Item>
std::optional<qint64> firstFreeId(const std::optional<QList<Item>>& items) {
    QList<qint64> used;
    for (const Item& item : items.value_or(QList<Item>()))
        if (item.i) used.append(*item.i);
    return firstFreeId(used);
}

// A round icon button of `size` in `colour` with `tooltip`; a stop of the Tab chain.
QToolButton* iconButton(const QString& symbol, ColorRole colour, const QString& tooltip, std::function<void()> onClick, int size = 36);

// The frame of every group and scene screen: the kit's page frame titled `title` with `action` at the
// app bar's end, and a scrolling column for the cards in the adaptive widths.
PageFrame::Built pageFrame(QWidget* page, const QString& title, QWidget* action);

// The dialog's text on "Save" (exactly as typed, empty allowed), none on "Cancel" or a dismissal.
Task<std::optional<QString>> dEditItemName(QString title, QString initial, QString hint = {});

// The body of a list the app has not read from the module yet: "Loading…" while it is read; after a
// failed read `failedText` (why adding waits) and a "Retry" button that runs `retry`. Its status
// label is named "listStatus", the button "listRetry".
// Its texts go into `texts`, which sets them again on a language switch.
QWidget* unreadListBox(bool failed, std::function<QString()> failedText, std::function<void()> retry, InPlaceSetters& texts);

}  // namespace GroupsScenes

// One row of a list or a card: an optional leading symbol, a title (cut with an ellipsis) with an
// optional subtitle, and an optional control at the end. With `onTap` the row is tappable, reachable
// with Tab and runs with Space or Enter.
class EditorRow : public QWidget {
    Q_OBJECT
public:
    EditorRow(const QString& icon, const QString& title, std::function<void()> onTap = {}, QWidget* trailing = nullptr,
              QWidget* parent = nullptr);
    void setSubtitle(const QString& text, ColorRole colour, bool bold = false);
    void setTitle(const QString& title);
    QString title() const;
    QString subtitle() const;
    QWidget* trailing() const { return trailing_; }
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::function<void()> onTap_;
    ElidedLabel* title_;
    ElidedLabel* subtitle_;
    QVBoxLayout* texts_;
    QWidget* trailing_;
    bool hovered_ = false;
};

// The app bar's "Save": disabled with a small spinner in place of its icon while busy.
class SaveAction : public QWidget {
    Q_OBJECT
public:
    explicit SaveAction(std::function<void()> onSave, QWidget* parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return busy_; }
    AppButton* button() const { return button_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    AppButton* button_;
    QWidget* spinner_;
    bool busy_ = false;
};

// The name dialog's card: the title, a one-line field, "Cancel" and "Save" (Enter saves).
class ItemNameDialog : public QWidget {
    Q_OBJECT
public:
    ItemNameDialog(const QString& title, const QString& initial, const QString& hint, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    AppButton* saveButton() const { return save_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* field_;
    AppButton* save_;
};
