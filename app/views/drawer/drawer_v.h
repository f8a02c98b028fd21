#pragma once

// The side drawer of both homes: the product header, the theme switch, the location scope and sort
// order, the notifications (with the unread badge), the device list, settings, support, privacy,
// sign-out and the app version. It re-reads the location preferences on every refresh signal and
// when a screen it opened closes.

#include "models/home_locations_prefs.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"
#include "wids/in_place_setters.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;


class DrawerV : public QWidget {
    Q_OBJECT
public:
    explicit DrawerV(QWidget* parent = nullptr);

    const HomeLocationsPrefs& preferences() const { return preferences_; }

    void _loadLocations(bool onlyWhenChanged = false);
    void _setLocationScope(QString scope);
    void _setSortMode(QString scope, HomeLocationSortMode mode);
    void _openManualOrder(QString scope);
    void _openLocationsManager();
    void _openPrivacy();
    void _closeDrawer();
    void _logOut();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Task<> _storeChange(HomeLocationsPrefs before, std::function<HomeLocationsPrefs(const HomeLocationsPrefs&)> change, bool close);
    Task<> _runManualOrder(QString scope);
    Task<> _runPrivacy();
    Task<> _runLogOut();
    void open(const QString& route);
    void draw();
    QWidget* header();
    QWidget* themeRow();
    QWidget* footer();

    HomeLocationsPrefs preferences_;
    RefreshSubscription refresh_;
    // The drawn rows' texts, set again on a language switch.
    InPlaceSetters texts_;
    QVBoxLayout* column_;
    QVBoxLayout* listColumn_;
    qint64 unread_ = 0;
    bool followingPages_ = false;
    bool redrawQueued_ = false;
};
