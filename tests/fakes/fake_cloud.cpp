#include "fake_cloud.h"

#include <QHostAddress>

FakeCloud::FakeCloud(QObject* parent) : QObject(parent) {
    rpc_.install(front_, QStringLiteral("/api/v1/rpc"));
    userSocket_.install(front_, QStringLiteral("/api/v1"));
}

void FakeCloud::start(const QString& address, quint16 port) { front_.start(QHostAddress(address), port); }
