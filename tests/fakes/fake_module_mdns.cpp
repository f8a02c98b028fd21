#include "fake_module_mdns.h"

#include "platform/mdns/dns_message.h"
#include "platform/mdns/mdns_client.h"

#include <QNetworkDatagram>
#include <QVariant>
#include <QUdpSocket>

#include <stdexcept>

namespace detail_fake_module_mdns {

const QString kServiceName = QStringLiteral("_arduino._tcp.local");
constexpr quint32 kTtl = 120;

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

QString FakeModuleMdns::fullName() const { return instanceName_ + QLatin1Char('.') + kServiceName; }
QString FakeModuleMdns::hostName() const { return instanceName_ + QStringLiteral(".local"); }

void FakeModuleMdns::start(const QString& address, quint16 servicePort) {
    address_ = QHostAddress(address);
    servicePort_ = servicePort;
    listener_ = bound(QHostAddress(QHostAddress::AnyIPv4));
    if (!listener_->joinMulticastGroup(MdnsClient::group()))
        throw std::runtime_error("FakeModuleMdns: cannot join the group: " + listener_->errorString().toStdString());
    sender_ = bound(address_);
    sender_->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);
    connect(listener_.get(), &QUdpSocket::readyRead, this, &FakeModuleMdns::readQueries);
}

void FakeModuleMdns::stop() {
    listener_.reset();
    sender_.reset();
}

void FakeModuleMdns::sendRaw(const QByteArray& datagram) {
    if (sender_) sender_->writeDatagram(datagram, MdnsClient::group(), MdnsClient::kPort);
}

void FakeModuleMdns::readQueries() {
    while (listener_ && listener_->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = listener_->receiveDatagram();
        const std::optional<dns::Message> query = dns::decode(datagram.data());
        if (!query || query->isResponse()) continue;
        dns::Message response;
        response.flags = dns::kFlagResponse | dns::kFlagAuthoritative;
        for (const dns::Question& question : query->questions) {
            const bool any = question.type == dns::ANY;
            if ((any || question.type == dns::PTR) && dns::sameName(question.name, kServiceName)) {
                dns::Record pointer{kServiceName, dns::PTR, dns::kClassIn, kTtl};
                pointer.target = fullName();
                response.records.append(pointer);
            }
            if ((any || question.type == dns::SRV) && dns::sameName(question.name, fullName())) {
                dns::Record service{fullName(), dns::SRV, dns::kClassIn | 0x8000, kTtl};
                service.port = servicePort_;
                service.target = hostName();
                response.records.append(service);
                dns::Record text{fullName(), dns::TXT, dns::kClassIn | 0x8000, kTtl};
                text.texts = {QByteArrayLiteral("ota_upload=yes")};
                response.records.append(text);
            }
            if ((any || question.type == dns::A) && answersAddress_ && dns::sameName(question.name, hostName())) {
                dns::Record host{hostName(), dns::A, dns::kClassIn | 0x8000, kTtl};
                host.ipv4 = address_.toIPv4Address();
                response.records.append(host);
            }
        }
        if (response.records.isEmpty()) continue;
        ++answered_;
        sender_->writeDatagram(dns::encode(response), MdnsClient::group(), MdnsClient::kPort);
    }
}
