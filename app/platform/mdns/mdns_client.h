#pragma once

// A multicast DNS querier: one datagram socket on port 5353 joined to 224.0.0.251, queries sent to
// that group only with IP time-to-live 255, and the responses that arrive collected per lookup for a
// time limit on the app's Clock. Only responses from port 5353 count; queries of other hosts and
// malformed datagrams are ignored. Every record a response carries, asked for or not (responders add
// the SRV, TXT and A records behind a PTR answer), is kept while the client runs, and a lookup that
// those records already answer needs no query.

#include "platform/mdns/dns_message.h"
#include "platform/task.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QUdpSocket;

// How the client wants its socket bound; the factory that makes it decides the socket options.
struct DatagramBinding {
    QHostAddress host;       // null: the factory's choice
    quint16 port = 0;
    std::optional<int> ttl;  // IP time-to-live of what it sends, multicast and unicast; none: the factory's choice
};
// Makes a bound socket, or throws.
using DatagramSocketFactory = std::function<std::unique_ptr<QUdpSocket>(const DatagramBinding&)>;

class MdnsClient : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 5353;
    // Multicast DNS is sent with IP time-to-live 255, which older queriers check for.
    static constexpr int kTtl = 255;
    static QHostAddress group();  // 224.0.0.251
    // Answers kept per lookup; a flood beyond that is dropped.
    static constexpr int kMaxAnswers = 256;
    // Records kept unasked while the client runs; a flood beyond that is dropped.
    static constexpr int kMaxKnown = 1024;

    explicit MdnsClient(DatagramSocketFactory factory, QObject* parent = nullptr);
    ~MdnsClient() override;

    // Makes the socket and joins the group; throws AppError when either fails.
    void start();
    // Closes the socket and forgets the records it kept; lookups still running end with what they
    // have collected.
    void stop();
    bool isRunning() const { return socket_ != nullptr; }

    // The records of `name` and `type` (only the first one when `firstOnly`): those already received
    // when any were, else those that arrive within `limit` after one query for them sent to the group.
    // Not started or stopped: none. Fails with AppError when the query cannot be sent.
    Task<QList<dns::Record>> lookup(QString name, quint16 type, std::chrono::milliseconds limit, bool firstOnly = false);

private:
    struct Pending;
    void readDatagrams();
    void take(const dns::Record& record);
    void finish(const std::shared_ptr<Pending>& pending);

    DatagramSocketFactory factory_;
    std::unique_ptr<QUdpSocket> socket_;
    std::vector<std::shared_ptr<Pending>> pending_;
    QList<dns::Record> known_;
};
