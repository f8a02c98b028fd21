#include "fake_module.h"

#include <QHostAddress>

#include <nlohmann/json.hpp>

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
