#pragma once

// Screens by name. A screen that is not built yet opens as its least page: the frame with its title
// and a short note, so the shell and the navigation around it already work.

#include <QString>
#include <QWidget>

#include <functional>

namespace ScreenRoutes {

inline const QString kLoginGetPhoneV = QStringLiteral("LoginGetPhoneV");
inline const QString kDeviceWorkspaceV = QStringLiteral("DeviceWorkspaceV");
inline const QString kHomeView = QStringLiteral("HomeView");
inline const QString kLanguageInitV = QStringLiteral("LanguageInitV");

using Factory = std::function<QWidget*()>;

// The screen's own factory replaces its least page.
void registerScreen(const QString& name, Factory factory);
// A new page of the screen `name`; its object name is `name`.
QWidget* build(const QString& name);

}  // namespace ScreenRoutes
