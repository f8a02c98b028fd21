#pragma once

// A module's multicast DNS responder, played on loopback inside the test's network namespace: it
// listens on port 5353 joined to 224.0.0.251 and answers by multicast from its own 127.0.0.N address,
// port 5353, with IP time-to-live 255, as a module does: "_arduino._tcp.local" (PTR) with its SRV, TXT
// and A records added unasked, its instance (SRV, with the A record added; TXT) and its host (A).
// Records the query lists as already known (with at least half their time-to-live left) are left
// out, and a query they all answer gets no response.

#include "platform/mdns/dns_message.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QUdpSocket;

class FakeModuleMdns : public QObject {
    Q_OBJECT
public:
    // `instanceName`: "ivra-" + the module id for a module; anything else plays another device.
    explicit FakeModuleMdns(QString instanceName, QObject* parent = nullptr);
    ~FakeModuleMdns() override;

    // Starts answering as the host at `address`; throws when a socket cannot be made.
    void start(const QString& address, quint16 servicePort = 80);
    void stop();

    QString instanceName() const { return instanceName_; }
    void setInstanceName(QString name) { instanceName_ = std::move(name); }
    // Without its A record a querier learns no address.
    void setAnswersAddress(bool answers) { answersAddress_ = answers; }
    // Sends these bytes to the group from the module's address, as a broken responder would.
    void sendRaw(const QByteArray& datagram);

    int queriesAnswered() const { return answered_; }

    // "<instance>._arduino._tcp.local" and "<instance>.local", a "." inside the instance written "\.".
    QString fullName() const;
    QString hostName() const;

    // The records it answers with.
    dns::Record pointerRecord() const;
    dns::Record serviceRecord() const;
    dns::Record textRecord() const;
    std::optional<dns::Record> addressRecord() const;

private:
    void readQueries();

    QString instanceName_;
    QHostAddress address_;
    quint16 servicePort_ = 80;
    bool answersAddress_ = true;
    int answered_ = 0;
    std::unique_ptr<QUdpSocket> listener_;  // 0.0.0.0:5353, joined to the group
    std::unique_ptr<QUdpSocket> sender_;    // the module's own address, port 5353
};
