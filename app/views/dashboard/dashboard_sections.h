#pragma once

// The eight sections of the dashboard, each one widget built once per dashboard and handed the
// dashboard's current modules and record on every redraw. A section keeps its tiles, cards and
// room panels by key, so a redraw reaches only those whose data changed.

#include "models/dashboard_prefs.h"

#include <QWidget>

class HomeDashboardV;
class _DashboardItemTile;
class _ResponsiveGrid;

class DashboardSectionBox : public QWidget {
    Q_OBJECT
public:
    // Takes the dashboard's data again; true when the section is empty (never shown then).
    virtual bool refresh() = 0;

protected:
    DashboardSectionBox(HomeDashboardV* dashboard, QWidget* parent) : QWidget(parent), dashboard_(dashboard) {}
    // Puts the section's own texts in the new language in the widgets it has.
    virtual void retranslate() {}
    void changeEvent(QEvent* event) override;
    HomeDashboardV* dashboard_;
};

namespace DashboardSections {
// The section of one of the eight keys, built hidden in its place on the page.
DashboardSectionBox* create(const QString& key, HomeDashboardV* dashboard, QWidget* page);
}

// One room on the page: its name with a menu (rename, delete) and its items, or a hint when none
// resolves. A long press on a tile opens the item menu inside this room.
class _RoomPanel : public QWidget {
    Q_OBJECT
public:
    _RoomPanel(HomeDashboardV* dashboard, QWidget* parent = nullptr);
    void setRoom(const DashboardRoom& room);
    const DashboardRoom& room() const { return room_; }
    _ResponsiveGrid* grid() const { return grid_; }
    QWidget* emptyHint() const { return hint_; }
    class QToolButton* menuButton() const { return menu_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    HomeDashboardV* dashboard_;
    DashboardRoom room_;
    class ElidedLabel* name_;
    QToolButton* menu_;
    _ResponsiveGrid* grid_;
    QWidget* hint_;
};
