/*
 * Looks up records by multicast DNS over one UDP socket. lookup answers from known_ when it can;
 * otherwise it registers a Pending, sends a query and waits on its completion. Incoming responses
 * go from readDatagrams to take, which updates known_ and hands matching records to the waiting
 * lookups. finish ends a wait with the answers gathered so far, whether through a first match, the
 * time limit or stop. start must have succeeded before a lookup can find anything.
 */
#include "platform/mdns/mdns_client.h"

#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

#include <algorithm>

// One waiting lookup. The completion is shared separately so the waiting coroutine can hold it
// without holding this object or its timer.
struct MdnsClient::Pending {
    QString name;
    quint16 type = 0;
    bool firstOnly = false;
    QList<dns::Record> answers;
    std::shared_ptr<Completion<QList<dns::Record>>> done = std::make_shared<Completion<QList<dns::Record>>>();
    ClockTimer timer;
};

QHostAddress MdnsClient::group() { return QHostAddress(QStringLiteral("224.0.0.251")); }

MdnsClient::MdnsClient(DatagramSocketFactory factory, QObject* parent) : QObject(parent), factory_(std::move(factory)) {}

MdnsClient::~MdnsClient() { stop(); }

void MdnsClient::start() {
    if (socket_) return;
    std::unique_ptr<QUdpSocket> socket = factory_(DatagramBinding{QHostAddress(), kPort, kTtl});
    if (!socket) throw AppError("no datagram socket");
    if (!socket->joinMulticastGroup(group()))
        throw AppError("cannot join the multicast DNS group: " + socket->errorString().toStdString());
    connect(socket.get(), &QUdpSocket::readyRead, this, &MdnsClient::readDatagrams);
    // Stored only after every step has succeeded, so a start that throws leaves the client stopped
    // and can be tried again.
    socket_ = std::move(socket);
}

void MdnsClient::stop() {
    if (socket_) {
        // Cut off first, so closing cannot call back into readDatagrams.
        socket_->disconnect(this);
        socket_->close();
        socket_.reset();
    }
    // Walks a copy because finish erases from pending_.
    for (const std::shared_ptr<Pending>& pending : std::vector(pending_)) finish(pending);
    known_.clear();
}

void MdnsClient::finish(const std::shared_ptr<Pending>& pending) {
    pending->timer.cancel();
    // Removed before succeeding, so code that runs on completion no longer finds this wait. The
    // argument must not refer to an element of pending_ itself: the erase would invalidate it
    // before the last line uses it.
    std::erase(pending_, pending);
    pending->done->succeed(pending->answers);
}

namespace detail_mdns_client {

bool answers(const dns::Record& record, const QString& name, quint16 type) {
    return record.type == type && dns::sameName(record.name, name);
}

// The same record again (a responder repeats itself): equal but for its time-to-live.
bool sameRecord(dns::Record a, const dns::Record& b) {
    // Changes only the by-value copy, so the stored record keeps its time-to-live.
    a.ttl = b.ttl;
    return a == b;
}

}  // namespace detail_mdns_client

using namespace detail_mdns_client;

Task<QList<dns::Record>> MdnsClient::lookup(QString name, quint16 type, std::chrono::milliseconds limit, bool firstOnly) {
    if (!socket_) co_return QList<dns::Record>();
    QList<dns::Record> already;
    for (const dns::Record& record : known_) {
        if (!answers(record, name, type)) continue;
        already.append(record);
        if (firstOnly) break;
    }
    // Any known match ends the lookup without a query, even when firstOnly is false.
    if (!already.isEmpty()) co_return already;

    // Encoding throws for a name DNS cannot carry, so it comes before anything is registered that
    // would need undoing.
    const QByteArray query = dns::encodeQuery(name, type);
    auto pending = std::make_shared<Pending>();
    pending->name = name;
    pending->type = type;
    pending->firstOnly = firstOnly;
    pending_.push_back(pending);
    std::weak_ptr<Pending> weak = pending;
    // The timer lives inside the Pending, so capturing a shared pointer here would make the two
    // keep each other alive.
    pending->timer = Clock::I().after(limit, this, [this, weak] {
        if (auto alive = weak.lock()) finish(alive);
    });
    if (socket_->writeDatagram(query, group(), kPort) != query.size()) {
        const std::string error = socket_->errorString().toStdString();
        // The failed wait is withdrawn by hand, as nobody will await its completion.
        pending->timer.cancel();
        std::erase(pending_, pending);
        throw AppError("cannot send the multicast DNS query: " + error);
    }
    // Only the completion is touched after the wait: the client may be gone by then.
    auto done = pending->done;
    // The coroutine must not hold the Pending while it waits; from here pending_ owns it, and
    // finish lets it go.
    pending.reset();
    co_return co_await Completion<QList<dns::Record>>::wait(done);
}

void MdnsClient::readDatagrams() {
    // socket_ is tested again each round because stop resets it.
    while (socket_ && socket_->hasPendingDatagrams()) {
        // The extra byte lets an oversized datagram show itself: it arrives longer than the limit
        // and decode refuses it, rather than being cut to a size that passes.
        const QNetworkDatagram datagram = socket_->receiveDatagram(dns::kMaxMessageSize + 1);
        // Responders answer from port 5353; anything else is not multicast DNS (a legacy unicast
        // resolver's reply, or someone playing one).
        if (datagram.senderPort() != kPort) continue;
        const std::optional<dns::Message> message = dns::decode(datagram.data());
        // Queries are multicast to the same group and are dropped here.
        if (!message || !message->isResponse()) continue;
        for (const dns::Record& record : message->records) take(record);
        for (const dns::Record& record : message->additional) take(record);
    }
}

void MdnsClient::take(const dns::Record& record) {
    // A time-to-live of 0 says the record is gone: it answers nothing, and is forgotten.
    if (record.ttl == 0) {
        // The time-to-live is left out of the comparison, so the notice with 0 matches the record
        // stored with another value.
        known_.removeIf([&](const dns::Record& k) { return sameRecord(k, record); });
        return;
    }
    // When known_ is full the record is not stored, but the lookups below still receive it.
    if (known_.size() < kMaxKnown && std::none_of(known_.begin(), known_.end(), [&](const dns::Record& k) { return sameRecord(k, record); }))
        known_.append(record);
    // A copy again, since finish may erase during the loop. One record can serve several lookups.
    for (const std::shared_ptr<Pending>& pending : std::vector(pending_)) {
        if (!answers(record, pending->name, pending->type) || pending->answers.size() >= kMaxAnswers) continue;
        pending->answers.append(record);
        if (pending->firstOnly) finish(pending);
    }
}
