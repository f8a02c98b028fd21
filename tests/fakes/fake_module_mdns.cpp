/*
 * Answers multicast DNS queries for one service instance the way a device on the network would.
 * start() opens two sockets: a listener joined to the group, whose readyRead drives readQueries(),
 * and a sender bound to the device's own address. For a query, readQueries() builds fresh records
 * from the current name, address and port, drops those the querier already knows, and multicasts
 * what is left. Changes made through the setters therefore show in the next answer.
 */
#include "fake_module_mdns.h"

#include "platform/mdns/dns_message.h"
#include "platform/mdns/mdns_client.h"
#include "services/mdns_service.h"

#include <QNetworkDatagram>
#include <QVariant>
#include <QUdpSocket>

#include <algorithm>
#include <stdexcept>

namespace detail_fake_module_mdns {

const QString kServiceName = QStringLiteral("_arduino._tcp.local");
constexpr quint32 kTtl = 120;
// The top bit of the class field, which in multicast DNS marks a record with a single owner. The
// PTR record goes without it, because several devices may answer for the same service name.
constexpr quint16 kCacheFlush = 0x8000;

// The share flags let other sockets on this host use port 5353 at the same time; an exclusive bind
// would clash with the client under test.
std::unique_ptr<QUdpSocket> bound(const QHostAddress& host) {
    auto socket = std::make_unique<QUdpSocket>();
    if (!socket->bind(host, MdnsClient::kPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        throw std::runtime_error("FakeModuleMdns: cannot bind " + host.toString().toStdString() + ": " +
                                 socket->errorString().toStdString());
    return socket;
}

}  // namespace detail_fake_module_mdns

using namespace detail_fake_module_mdns;

FakeModuleMdns::FakeModuleMdns(QString instanceName, QObject* parent) : QObject(parent), instanceName_(std::move(instanceName)) {}

FakeModuleMdns::~FakeModuleMdns() = default;

// Escaping keeps a dot inside the instance name from being read as the start of another label.
QString FakeModuleMdns::fullName() const { return dns::escapeLabel(instanceName_) + QLatin1Char('.') + kServiceName; }
QString FakeModuleMdns::hostName() const { return dns::escapeLabel(instanceName_) + QStringLiteral(".local"); }

void FakeModuleMdns::start(const QString& address, quint16 servicePort) {
    address_ = QHostAddress(address);
    servicePort_ = servicePort;
    // Bound to any address because queries are sent to the group address, which a socket bound to
    // the module's own address would not receive on Linux.
    listener_ = bound(QHostAddress(QHostAddress::AnyIPv4));
    if (!listener_->joinMulticastGroup(MdnsClient::group()))
        throw std::runtime_error("FakeModuleMdns: cannot join the group: " + listener_->errorString().toStdString());
    sender_ = MDNS_Service::makeDatagramSocket(DatagramBinding{address_, MdnsClient::kPort, MdnsClient::kTtl});
    // Connected last, so readQueries() has a sender by the time it first runs.
    connect(listener_.get(), &QUdpSocket::readyRead, this, &FakeModuleMdns::readQueries);
}

void FakeModuleMdns::stop() {
    listener_.reset();
    sender_.reset();
}

void FakeModuleMdns::sendRaw(const QByteArray& datagram) {
    if (sender_) sender_->writeDatagram(datagram, MdnsClient::group(), MdnsClient::kPort);
}

dns::Record FakeModuleMdns::pointerRecord() const {
    dns::Record pointer{kServiceName, dns::PTR, dns::kClassIn, kTtl};
    pointer.target = fullName();
    return pointer;
}

dns::Record FakeModuleMdns::serviceRecord() const {
    dns::Record service{fullName(), dns::SRV, dns::kClassIn | kCacheFlush, kTtl};
    service.port = servicePort_;
    service.target = hostName();
    return service;
}

dns::Record FakeModuleMdns::textRecord() const {
    dns::Record text{fullName(), dns::TXT, dns::kClassIn | kCacheFlush, kTtl};
    text.texts = {QByteArrayLiteral("ota_upload=yes")};
    return text;
}

// With no record here, A questions go unanswered and the PTR and SRV answers carry no address.
std::optional<dns::Record> FakeModuleMdns::addressRecord() const {
    if (!answersAddress_) return std::nullopt;
    dns::Record host{hostName(), dns::A, dns::kClassIn | kCacheFlush, kTtl};
    host.ipv4 = address_.toIPv4Address();
    return host;
}

void FakeModuleMdns::readQueries() {
    while (listener_ && listener_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = listener_->receiveDatagram();
        const std::optional<dns::Message> query = dns::decode(datagram.data());
        // The listener is in the group it answers to, so responses, its own included, can arrive
        // here and must be passed over.
        if (!query || query->isResponse()) continue;
        // A record the querier already holds with at least half its time-to-live left is not sent.
        auto known = [&](const dns::Record& record) {
            // Works on a copy, so the time-to-live and class can be levelled before comparing.
            // With 120 s, a record listed at 60 s is left out, one listed at 59 s is sent again.
            return std::any_of(query->records.begin(), query->records.end(), [&](dns::Record listed) {
                const bool fresh = listed.ttl >= record.ttl / 2;
                listed.ttl = record.ttl;
                listed.klass = record.klass;  // the cache-flush bit is not part of the record
                return fresh && listed == record;
            });
        };
        dns::Message response;
        response.flags = dns::kFlagResponse | dns::kFlagAuthoritative;
        auto answer = [&](const dns::Record& record) {
            if (!known(record) && !response.records.contains(record)) response.records.append(record);
        };
        // Additions skip what either section already holds, so two questions that both bring the
        // address add it once.
        auto add = [&](const std::optional<dns::Record>& record) {
            if (record && !known(*record) && !response.records.contains(*record) && !response.additional.contains(*record))
                response.additional.append(*record);
        };
        for (const dns::Question& question : query->questions) {
            // ANY still has to match a name: for the instance it gives SRV and TXT as answers and
            // the address as an addition.
            const bool any = question.type == dns::ANY;
            if ((any || question.type == dns::PTR) && dns::sameName(question.name, kServiceName)) {
                answer(pointerRecord());
                add(serviceRecord());
                add(textRecord());
                add(addressRecord());
            }
            if ((any || question.type == dns::SRV) && dns::sameName(question.name, fullName())) {
                answer(serviceRecord());
                add(addressRecord());
            }
            if ((any || question.type == dns::TXT) && dns::sameName(question.name, fullName())) answer(textRecord());
            const std::optional<dns::Record> host = addressRecord();
            if ((any || question.type == dns::A) && host && dns::sameName(question.name, hostName())) answer(*host);
        }
        // Only additions left: every answer was known, so there is nothing to say.
        if (response.records.isEmpty()) continue;
        // Counts responses sent, so unmatched queries and those answered by known records leave it
        // unchanged.
        ++answered_;
        sender_->writeDatagram(dns::encode(response), MdnsClient::group(), MdnsClient::kPort);
    }
}
