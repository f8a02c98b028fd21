#pragma once

// Registers a module's notification settings screens under their names: the current screen, the
// legacy one and a member's paid alerts.
namespace NotificationSettingsRoutes {
void registerScreens();
}
