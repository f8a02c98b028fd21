#include "services/ws/ws_data.h"

#include <nlohmann/json.hpp>

#include <QMetaObject>

namespace {

QString printed(const std::optional<Json>& value) {
    return value ? QString::fromUtf8(printJson(*value)) : QStringLiteral("null");
}

}  // namespace

QString WSData::toString() const {
    if (header && payload)
        return QStringLiteral("WSData(header: %1, payload: %2)").arg(printed(header), printed(payload));
    return QStringLiteral("WSData(params: %1, method: %2, srcIp: %3)")
        .arg(printed(params), method.value_or(QStringLiteral("null")), srcIp);
}

void WsDataStream::publish(const WSData& data) {
    QMetaObject::invokeMethod(this, [this, data] { emit received(data); }, Qt::QueuedConnection);
}
