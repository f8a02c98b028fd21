#include "services/stand_ins/routing_stand_ins.h"

std::optional<Json> WebsocketAuto::rpcError(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto error = reply.find("error");
    if (error != reply.end() && error->is_object()) return *error;
    const auto payload = reply.find("payload");
    if (payload != reply.end() && payload->is_object()) {
        const auto inner = payload->find("error");
        if (inner != payload->end() && inner->is_object()) return *inner;
    }
    return std::nullopt;
}

QString normalizeAccountModuleId(const QString& id) {
    QString text = id.trimmed();
    if (text.startsWith(QLatin1String("ivra-"), Qt::CaseInsensitive)) text.remove(0, 5);
    return text.toUpper();
}
