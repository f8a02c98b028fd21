#include "views/support/support_routes.h"

#include "utils/log_a.h"
#include "views/route_args.h"
#include "views/screen_routes.h"
#include "views/support/new_support_ticket_v.h"
#include "views/support/support_hub_v.h"
#include "views/support/support_ticket_v.h"

#include <nlohmann/json.hpp>

namespace detail_support_routes {

std::optional<QString> text(const Json& extra, const char* key) {
    if (!extra.is_object() || !extra.value(key, Json()).is_string()) return std::nullopt;
    return QString::fromStdString(extra[key].get<std::string>());
}

}  // namespace detail_support_routes

QWidget* SupportRoutes::build(const QString& name, const RouteArgs& args) {
    using namespace detail_support_routes;
    const Json& extra = args.extra;
    if (name == ScreenRoutes::kSupportHubV) return new SupportHubV;
    if (name == kSupportTicketV) {
        if (args.id.trimmed().isEmpty()) {
            LogA::w(QStringLiteral("SupportTicketV opened without a ticket id"));
            return nullptr;
        }
        const bool justCreated = extra.is_object() && extra.value("justCreated", Json()) == Json(true);
        return new SupportTicketV(args.id, justCreated);
    }
    if (name == kNewSupportTicketV) {
        std::optional<SupportConfiguration> configuration;
        if (extra.is_object() && extra.value("configuration", Json()).is_object()) configuration = SupportConfiguration::fromJson(extra["configuration"]);
        std::optional<QString> mid = text(extra, "initialMid");
        if (!mid && args.module) mid = args.module->mid;
        std::optional<Json> report;
        if (extra.is_object() && extra.value("levelInstallReport", Json()).is_object()) report = extra["levelInstallReport"];
        return new NewSupportTicketV(std::move(configuration), std::move(mid), text(extra, "initialCategoryKey"), text(extra, "initialSubject"),
                                     std::move(report));
    }
    return nullptr;
}
