#pragma once

// A multicast DNS querier: one datagram socket on port 5353 joined to 224.0.0.251, queries sent to
// that group only, and the responses that arrive collected per lookup for a time limit on the app's
// Clock. Queries of other hosts and malformed datagrams are ignored.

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
    QHostAddress host;              // null: the factory's choice
    quint16 port = 0;
    std::optional<int> multicastTtl;  // none: the factory's choice
};
// Makes a bound socket, or throws.
using DatagramSocketFactory = std::function<std::unique_ptr<QUdpSocket>(const DatagramBinding&)>;

// One record of a response, with the address it came from.
struct MdnsAnswer {
    dns::Record record;
    QHostAddress sender;
};

class MdnsClient : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kPort = 5353;
    static QHostAddress group();  // 224.0.0.251
    // Answers kept per lookup; a flood beyond that is dropped.
    static constexpr int kMaxAnswers = 256;

    explicit MdnsClient(DatagramSocketFactory factory, QObject* parent = nullptr);
    ~MdnsClient() override;

    // Makes the socket and joins the group; throws AppError when either fails.
    void start();
    // Closes the socket; lookups still running end with what they have collected.
    void stop();
    bool isRunning() const { return socket_ != nullptr; }

    // Sends one query for `name` and `type` to the group and gives the records of that name and type
    // that arrive within `limit` (only the first one when `firstOnly`). Not started or stopped: no
    // answers. Fails with AppError when the query cannot be sent.
    Task<QList<MdnsAnswer>> lookup(QString name, quint16 type, std::chrono::milliseconds limit, bool firstOnly = false);

private:
    struct Pending;
    void readDatagrams();
    void finish(const std::shared_ptr<Pending>& pending);

    DatagramSocketFactory factory_;
    std::unique_ptr<QUdpSocket> socket_;
    std::vector<std::shared_ptr<Pending>> pending_;
};
