#pragma once

// The LoRa screens by name: the overview (extra "pollSeconds", "flag"), the link test (extra "node",
// "fastMs", "slowMs") and the range screen (extra "rg", the range map the overview read, "pollMs").

#include <QString>

class QWidget;
struct RouteArgs;

namespace LoRaRoutes {
// Null (the least page) without a module or without what the screen needs.
QWidget* build(const QString& name, const RouteArgs& args);
}  // namespace LoRaRoutes
