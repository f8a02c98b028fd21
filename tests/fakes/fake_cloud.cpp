/*
 * Assembles one fake server from separate parts that share an HTTP front and an RPC endpoint. The
 * constructor wires the parts together, useStatefulSharing adds sharing on request, and start
 * begins listening.
 */
#include "fake_cloud.h"

#include <QHostAddress>
#include <QHttpServerResponse>

#include <nlohmann/json.hpp>

FakeCloud::FakeCloud(QObject* parent) : QObject(parent) {
    rpc_.install(front_, QStringLiteral("/api/v1/rpc"));
    userSocket_.install(front_, QStringLiteral("/api/v1"));
    auth_.install(front_);
    rpcMethods_.install(rpc_);
    tasks_.install(rpc_);
    // The paged history answers "module.get_events", unless a test set an error reply for it.
    rpc_.on(QStringLiteral("module.get_events"), [this](const Json& params) {
        const Json set = rpcMethods_.answer(QStringLiteral("module.get_events"), params);
        // Without an error reply the events answer, and whatever else was set for this method is
        // ignored.
        return set.contains("error") ? set : events_.answer(params);
    });
    accountServices_.install(front_);
    firmware_.install(front_);
    support_.install(front_, rpc_, [this](const QString& method, const Json& params) { return rpcMethods_.answer(method, params); });
    irCatalog_.install(front_);
    rpc_.setDecorator([this](const ReceivedRequest& request, QHttpServerResponse& response) {
        auth_.decorate(request.headers, response);
        try {
            const Json body = parseJson(request.body);
            // value() throws on anything but an object, so is_object comes first. A body that is
            // not JSON lands in the empty catch and keeps its response without the retry header.
            if (body.is_object() && body.value("method", Json()).is_string()) {
                const auto retryAfter = rpcMethods_.retryAfterFor(QString::fromStdString(body["method"].get<std::string>()));
                if (retryAfter) response.setHeader(QByteArrayLiteral("retry-after"), *retryAfter);
            }
        } catch (const std::exception&) {
        }
    });
}

void FakeCloud::useStatefulSharing() {
    // The request being answered is the newest one the endpoint received.
    sharing_.install(rpc_, rpcMethods_, [this]() -> std::optional<QString> {
        // With no request received there is no caller to name.
        if (rpc_.received().isEmpty()) return std::nullopt;
        return auth_.uidOf(rpc_.received().last().headers);
    });
}

// QHostAddress parses a literal IP address and does not look up host names.
void FakeCloud::start(const QString& address, quint16 port) { front_.start(QHostAddress(address), port); }
