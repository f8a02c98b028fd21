#include "fake_module.h"

#include <QHostAddress>

FakeModule::FakeModule(QString id, QObject* parent) : QObject(parent), id_(std::move(id)) {
    rpc_.install(front_, QStringLiteral("/api/rpc"));
    socket_.install(front_, QStringLiteral("/ws"));
}

void FakeModule::start(const QString& address, quint16 port) { front_.start(QHostAddress(address), port); }
