#pragma once

// Screens by name. A screen that is not built yet opens as its least page: the frame with its title
// and a short note, so the shell and the navigation around it already work.

#include <QString>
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

// The screen's own factory replaces its least page.
void registerScreen(const QString& name, Factory factory);
// A new page of the screen `name`; its object name is `name`.
QWidget* build(const QString& name);

// Screens that take arguments. A name registered here opens with the arguments given; any other
// name opens as build(name) does.
using ArgsFactory = std::function<QWidget*(const RouteArgs& args)>;
void registerScreen(const QString& name, ArgsFactory factory);
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace ScreenRoutes
