/*
 * Assembles a module from one HTTP server, one RPC endpoint and a set of feature parts, which the
 * constructor installs on those shared objects or hands to one another. start() opens the server,
 * announce() then takes its address from the server, and credentialsReceived() is computed
 * afterwards from the upgrades and requests that were recorded.
 */
#include "fake_module.h"

#include <QHostAddress>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

// The responder name reads id_, not the moved-from parameter; id_ is declared before mdns_, so it
// is already set.
FakeModule::FakeModule(QString id, QObject* parent)
    : QObject(parent), id_(std::move(id)), mdns_(QStringLiteral("ivra-") + id_) {
    local_.install(front_, QStringLiteral("/api/rpc"), rpc_);
    firmware_.install(front_, local_);
    socket_.install(front_, QStringLiteral("/ws"), id_, rpc_, local_);
    acs_.install(rpc_, id_);
    ifts_.install(rpc_, id_);
    rfCodes_.install(rpc_);
    irCodes_.install(rpc_);
    config_.install(rpc_, socket_, id_);
    network_.install(rpc_);
    stream_.install(socket_);
    sensors_.install(rpc_, id_);
    security_.install(rpc_, config_);
    lora_.install(rpc_, config_, security_);
}

void FakeModule::start(const QString& address, quint16 port) { front_.start(QHostAddress(address), port); }

void FakeModule::announce() { mdns_.start(front_.baseUrl().host(), quint16(front_.baseUrl().port(80))); }

QStringList FakeModule::credentialsReceived() const {
    QStringList seen;
    for (const UpgradeRequest& upgrade : socket_.upgrades()) {
        const QString query = upgrade.query.queryItemValue(QStringLiteral("lt"), QUrl::FullyDecoded);
        if (!query.isEmpty()) seen << query;
        const QByteArray header = upgrade.headers.value("x-vxn-local-token");
        if (!header.isEmpty()) seen << QString::fromUtf8(header);
    }
    for (const ReceivedRequest& request : rpc_.received()) {
        const QByteArray header = request.headers.value("x-vxn-local-token");
        if (!header.isEmpty()) seen << QString::fromUtf8(header);
        Json body;
        try {
            body = parseJson(request.body);
        } catch (const std::exception&) {
            // A body that does not parse has no password to collect, and its header token was
            // taken above.
            continue;
        }
        // value() throws on anything but an object, so an array or scalar body must be sorted out
        // first.
        const Json params = body.is_object() ? body.value("params", Json()) : Json();
        const std::string method = body.is_object() && body.value("method", Json()).is_string() ? body["method"].get<std::string>() : "";
        if ((method == "local_auth.login" || method == "local_auth.set_password") && params.is_object() &&
            params.value("password", Json()).is_string())
            seen << QString::fromStdString(params["password"].get<std::string>());
    }
    return seen;
}
