#pragma once

// The drawer's location block: "Locations" with the sort menu and the way into the manager, then one
// row per scope ("All", each location in order, "Unassigned") with the current one highlighted.

#include "models/home_locations_prefs.h"
#include "platform/task.h"
#include "wids/in_place_setters.h"

#include <QWidget>

#include <functional>

class QToolButton;

class LocationDrawerSection : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(QString scope)> chooseScope;
        std::function<void(QString scope, HomeLocationSortMode mode)> setSortMode;
        std::function<void(QString scope)> openManualOrder;
        std::function<void()> openLocationsManager;
    };

    LocationDrawerSection(HomeLocationsPrefs preferences, Actions actions, QWidget* parent = nullptr);
    QToolButton* sortButton() const { return sort_; }
    // Chooses an entry of the sort menu as the menu does ("manual" ... "status", "manualOrder").
    void chooseSortItem(const QString& value);

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> openSortMenu();

    HomeLocationsPrefs preferences_;
    Actions actions_;
    QToolButton* sort_;
    InPlaceSetters texts_;
};
