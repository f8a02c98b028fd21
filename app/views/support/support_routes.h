#pragma once

// The support screens by name: the hub (ScreenRoutes::kSupportHubV), a ticket's conversation (RouteArgs::id = the ticket id,
// extra "justCreated"), and the new-request form (extra "configuration" = the cloud's configuration
// map, "initialCategoryKey", "initialSubject", "levelInstallReport"; the module id comes from
// RouteArgs::module or extra "initialMid").

#include <QString>

class QWidget;
struct RouteArgs;

namespace SupportRoutes {

inline const QString kSupportTicketV = QStringLiteral("SupportTicketV");
inline const QString kNewSupportTicketV = QStringLiteral("NewSupportTicketV");

// The screen `name` with its arguments; null when they lack what it needs (no ticket id).
QWidget* build(const QString& name, const RouteArgs& args);

}  // namespace SupportRoutes
