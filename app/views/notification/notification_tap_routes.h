#pragma once

// The screens a notification tap opens inside the app, each with its own typed arguments: a ticket's
// conversation, a module's event history and the device invites. Installed with the shell.

namespace NotificationTapRoutes {

void install();

}  // namespace NotificationTapRoutes
