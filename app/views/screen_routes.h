#pragma once

// Screens by name. Every screen exists: a name that is not registered, or a screen opened without
// what it needs, is a programming error. It is logged as an error, the user keeps the page they were
// on and sees "This page could not be opened", and the failure hook hears it (the test tree fails
// the running test there).

#include <QString>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>

struct RouteArgs;

namespace ScreenRoutes {

inline const QString kLoginGetPhoneV = QStringLiteral("LoginGetPhoneV");
inline const QString kDeviceWorkspaceV = QStringLiteral("DeviceWorkspaceV");
inline const QString kHomeView = QStringLiteral("HomeView");
inline const QString kLanguageInitV = QStringLiteral("LanguageInitV");
// The side drawer's screens: its own two, and those of other areas it opens by name.
inline const QString kHomeLocationsV = QStringLiteral("HomeLocationsV");
inline const QString kHomeLocationManualOrderV = QStringLiteral("HomeLocationManualOrderV");
inline const QString kNotificationsV = QStringLiteral("NotificationsV");
inline const QString kDeviceInvitesV = QStringLiteral("DeviceInvitesV");
inline const QString kDevicesV = QStringLiteral("DevicesV");
inline const QString kSettingsV = QStringLiteral("SettingsV");
inline const QString kAccountSettingsV = QStringLiteral("AccountSettingsV");
inline const QString kSupportHubV = QStringLiteral("SupportHubV");

using Factory = std::function<QWidget*()>;

void registerScreen(const QString& name, Factory factory);
// A new page of the screen `name`, its object name `name`; null (reported) when there is none.
QWidget* build(const QString& name);

// Screens that take arguments. A name registered here opens with the arguments given; any other
// name opens as build(name) does. A factory answers null when the arguments lack what its screen
// needs; build then reports it and answers null.
using ArgsFactory = std::function<QWidget*(const RouteArgs& args)>;
void registerScreen(const QString& name, ArgsFactory factory);
QWidget* build(const QString& name, const RouteArgs& args);

// Every name registered now, in no particular order.
QStringList registeredNames();

// A screen opened without a name: a page a screen makes and pushes itself (Navigator::pushPage or
// replaceTop), or a sheet or dialog opened in a ModalFrame. `name` is what its widget carries: its
// object name, or its class where the object name is empty; `openedIn` is the file (under app/)
// that opens it, once for each place it is opened there.
struct UnroutedScreen {
    QString name;
    QString kind;  // "page", "sheet" or "dialog"
    QString openedIn;
};
// Every such screen of the app. A test holds the list against every opening in the sources and
// against the screen walks, so a screen added without its entry, or an entry no walk opens, fails.
QList<UnroutedScreen> unroutedScreens();
// The name an opened page, sheet or dialog card carries in that list (and in the routes).
QString screenName(const QWidget* widget);

// Hears every screen that could not be opened, after the error is logged; returns the hook it
// replaces (null: none).
using FailureHook = std::function<void(const QString& message)>;
FailureHook installFailureHook(FailureHook hook);

}  // namespace ScreenRoutes
