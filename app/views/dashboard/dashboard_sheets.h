#pragma once

// The sheets and the dialog the dashboard opens: the sections manager, the add-item list, the item
// menu, the room picker and the room-name dialog. Sheets rise from the bottom edge, take their share
// of the window's height as the window changes, and close on Escape.

#include "dialogs/dialog_card.h"
#include "models/dashboard_prefs.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class HomeDashboardV;
class QCheckBox;
class QLineEdit;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

// A bottom sheet whose height is a share of its window's (0: as high as its content wants).
class _DashboardSheet : public DialogCard {
    Q_OBJECT
public:
    explicit _DashboardSheet(double heightShare, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return content_; }
    QSize sizeHint() const override;

private:
    double share_;
    QVBoxLayout* content_;
};

// One row of the sections sheet: the tick, the label, "Move up" and "Move down".
class _SectionManagerTile : public QWidget {
    Q_OBJECT
public:
    _SectionManagerTile(const QString& key, const QString& label, bool visible, bool canMoveUp, bool canMoveDown,
                        std::function<void(bool visible)> onVisible, std::function<void(int delta)> onMove, QWidget* parent = nullptr);
    QString key() const { return key_; }
    QCheckBox* tick() const { return tick_; }
    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

private:
    QString key_;
    QCheckBox* tick_;
    QToolButton* up_;
    QToolButton* down_;
};

// The sections sheet's content: one tile per key of the shown record's order; it follows the
// record the dashboard shows after each save, keeping the keyboard focus on the control it was on.
class _SectionsSheet : public _DashboardSheet {
    Q_OBJECT
public:
    explicit _SectionsSheet(HomeDashboardV* dashboard, QWidget* parent = nullptr);
    QList<_SectionManagerTile*> tiles() const { return tiles_; }
    _SectionManagerTile* tile(const QString& key) const;

private:
    void reload();
    QPointer<HomeDashboardV> dashboard_;
    DashboardPrefs working_;
    QVBoxLayout* rows_;
    QList<_SectionManagerTile*> tiles_;
};

// The add-item sheet: "Add room", then one row per offered reference, built as they scroll into view.
class _AddItemSheet : public _DashboardSheet {
    Q_OBJECT
public:
    _AddItemSheet(HomeDashboardV* dashboard, QList<DashboardItemRef> refs, QWidget* parent = nullptr);
    // The rows built so far (a reference that does not resolve builds an empty row).
    int builtRows() const { return built_; }
    QWidget* row(int index) const;
    QWidget* addRoomRow() const { return addRoom_; }
    // Builds rows up to `count` (the rows scrolled into view).
    void buildUpTo(int count);

private:
    QPointer<HomeDashboardV> dashboard_;
    QList<DashboardItemRef> refs_;
    QScrollArea* area_;
    QVBoxLayout* list_;
    QWidget* addRoom_;
    int built_ = 0;
};

// A bottom sheet of choices (the item menu and the room picker): each row closes the sheet with its
// value.
class _ChoiceSheet : public _DashboardSheet {
    Q_OBJECT
public:
    _ChoiceSheet();
    // A header row without action.
    void addHeader(const QString& icon, const QString& title, const QString& subtitle);
    QWidget* addChoice(const QString& icon, const QString& text, const QString& value);
    QStringList values() const { return values_; }
    // The row of `value`, or null.
    QWidget* choice(const QString& value) const;

private:
    QStringList values_;
};

// The room-name dialog: "Add room" or "Rename room", one field "Room name", "Cancel" and "Save".
class _RoomNameDialog : public DialogCard {
    Q_OBJECT
public:
    explicit _RoomNameDialog(std::optional<QString> initialValue, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    QString title() const { return title_; }
    void submit();

private:
    QString title_;
    QLineEdit* field_;
};
