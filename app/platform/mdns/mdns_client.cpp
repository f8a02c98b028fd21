#include "platform/mdns/mdns_client.h"

#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

struct MdnsClient::Pending {
    QString name;
    quint16 type = 0;
    bool firstOnly = false;
    QList<MdnsAnswer> answers;
    std::shared_ptr<Completion<QList<MdnsAnswer>>> done = std::make_shared<Completion<QList<MdnsAnswer>>>();
    ClockTimer timer;
};

QHostAddress MdnsClient::group() { return QHostAddress(QStringLiteral("224.0.0.251")); }

MdnsClient::MdnsClient(DatagramSocketFactory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

MdnsClient::~MdnsClient() { stop(); }

void MdnsClient::start() {
    if (socket_) return;
    std::unique_ptr<QUdpSocket> socket = factory_(DatagramBinding{QHostAddress(), kPort, std::nullopt});
    if (!socket) throw AppError("no datagram socket");
    if (!socket->joinMulticastGroup(group()))
        throw AppError("cannot join the multicast DNS group: " + socket->errorString().toStdString());
    connect(socket.get(), &QUdpSocket::readyRead, this, &MdnsClient::readDatagrams);
    socket_ = std::move(socket);
}

void MdnsClient::stop() {
    if (socket_) {
        socket_->disconnect(this);
        socket_->close();
        socket_.reset();
    }
    for (const std::shared_ptr<Pending>& pending : std::vector(pending_)) finish(pending);
}

void MdnsClient::finish(const std::shared_ptr<Pending>& pending) {
    pending->timer.cancel();
    std::erase(pending_, pending);
    pending->done->succeed(pending->answers);
}

Task<QList<MdnsAnswer>> MdnsClient::lookup(QString name, quint16 type, std::chrono::milliseconds limit, bool firstOnly) {
    if (!socket_) co_return QList<MdnsAnswer>();
    const QByteArray query = dns::encodeQuery(name, type);
    auto pending = std::make_shared<Pending>();
    pending->name = name;
    pending->type = type;
    pending->firstOnly = firstOnly;
    pending_.push_back(pending);
    std::weak_ptr<Pending> weak = pending;
    pending->timer = Clock::I().after(limit, this, [this, weak] {
        if (auto alive = weak.lock()) finish(alive);
    });
    if (socket_->writeDatagram(query, group(), kPort) != query.size()) {
        const std::string error = socket_->errorString().toStdString();
        pending->timer.cancel();
        std::erase(pending_, pending);
        throw AppError("cannot send the multicast DNS query: " + error);
    }
    // Only the completion is touched after the wait: the client may be gone by then.
    auto done = pending->done;
    pending.reset();
    co_return co_await Completion<QList<MdnsAnswer>>::wait(done);
}

void MdnsClient::readDatagrams() {
    while (socket_ && socket_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_->receiveDatagram(dns::kMaxMessageSize + 1);
        const std::optional<dns::Message> message = dns::decode(datagram.data());
        if (!message || !message->isResponse()) continue;
        for (const dns::Record& record : message->records) {
            for (const std::shared_ptr<Pending>& pending : std::vector(pending_)) {
                if (record.type != pending->type || !dns::sameName(record.name, pending->name)) continue;
                if (pending->answers.size() >= kMaxAnswers) continue;
                pending->answers.append(MdnsAnswer{record, datagram.senderAddress()});
                if (pending->firstOnly) finish(pending);
            }
        }
    }
}
