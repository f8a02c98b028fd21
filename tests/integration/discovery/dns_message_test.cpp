// The DNS message codec: what it reads from hand-made datagrams (compression, each record type), the
// malformed datagrams it refuses, and a seeded run of random and mutated input that must never crash.

#include "platform/mdns/dns_message.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <stdexcept>

namespace detail_dns_message_test {

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

// A response header with the given section counts.
QByteArray header(int questions, int answers) { return bytes({0, 0, 0x84, 0, 0, questions, 0, answers, 0, 0, 0, 0}); }

TEST(DnsMessage, EncodedRecordsOfEveryTypeReadBack) {
    dns::Message message;
    message.flags = dns::kFlagResponse | dns::kFlagAuthoritative;
    message.questions.append({QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn});
    dns::Record pointer{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn, 120};
    pointer.target = QStringLiteral("ivra-AB12._arduino._tcp.local");
    dns::Record service{QStringLiteral("ivra-AB12._arduino._tcp.local"), dns::SRV, 0x8001, 120};
    service.priority = 1;
    service.weight = 2;
    service.port = 80;
    service.target = QStringLiteral("ivra-AB12.local");
    dns::Record text{QStringLiteral("ivra-AB12._arduino._tcp.local"), dns::TXT, dns::kClassIn, 120};
    text.texts = {QByteArrayLiteral("a=1"), QByteArray()};
    dns::Record host{QStringLiteral("ivra-AB12.local"), dns::A, dns::kClassIn, 120};
    host.ipv4 = 0x7f00000b;
    dns::Record other{QStringLiteral("x.local"), 28, dns::kClassIn, 5};
    other.data = QByteArray(16, '\1');
    message.records = {pointer, other};
    message.additional = {service, text, host};  // as a responder adds them to its PTR answer

    const std::optional<dns::Message> read = dns::decode(dns::encode(message));
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, message);
    EXPECT_TRUE(read->isResponse());
    EXPECT_EQ(dns::ipv4Text(read->additional[2].ipv4), QStringLiteral("127.0.0.11"));
}

TEST(DnsMessage, CompressedNamesFollowBackwardPointers) {
    // Question "ab.local" at offset 12; the answer's name points to it, its PTR target is "x" + pointer.
    QByteArray datagram = header(1, 1);
    datagram += bytes({2, 'a', 'b', 5, 'l', 'o', 'c', 'a', 'l', 0, 0, 12, 0, 1});
    datagram += bytes({0xc0, 12, 0, 12, 0, 1, 0, 0, 0, 10, 0, 4, 1, 'x', 0xc0, 12});
    const std::optional<dns::Message> read = dns::decode(datagram);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->records.size(), 1);
    EXPECT_EQ(read->records[0].name, QStringLiteral("ab.local"));
    EXPECT_EQ(read->records[0].target, QStringLiteral("x.ab.local"));
}

TEST(DnsMessage, MalformedDatagramsReadAsNone) {
    const QByteArray question = bytes({2, 'a', 'b', 0, 0, 1, 0, 1});
    const struct {
        const char* what;
        QByteArray datagram;
    } cases[] = {
        {"empty", QByteArray()},
        {"short header", header(0, 0).left(11)},
        {"more questions than bytes", header(2, 0) + question},
        {"label past the end", header(1, 0) + bytes({9, 'a', 'b'})},
        {"name without its end", header(1, 0) + bytes({2, 'a', 'b'})},
        {"pointer to itself", header(1, 0) + bytes({0xc0, 12, 0, 1, 0, 1})},
        {"pointer forwards", header(1, 0) + bytes({0xc0, 14, 1, 'a', 0, 0, 1, 0, 1})},
        {"pointer loop", header(1, 0) + bytes({1, 'a', 0xc0, 12, 0, 1, 0, 1})},
        {"reserved label type", header(1, 0) + bytes({0x40, 'a', 0, 0, 1, 0, 1})},
        {"record data past the end", header(0, 1) + bytes({0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 200, 1, 2, 3, 4})},
        {"A record of 3 bytes", header(0, 1) + bytes({0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 3, 1, 2, 3})},
        {"PTR name running past its data", header(0, 1) + bytes({0, 0, 12, 0, 1, 0, 0, 0, 1, 0, 2, 3, 'a', 'b', 'c', 0})},
        {"TXT string past its data", header(0, 1) + bytes({0, 0, 16, 0, 1, 0, 0, 0, 1, 0, 2, 5, 'a'})},
        {"name over 255 bytes", [] {
             QByteArray d = header(1, 0);
             for (int i = 0; i < 5; ++i) d += char(60) + QByteArray(60, 'x');
             return d + bytes({0, 0, 1, 0, 1});
         }()},
        {"too large", header(0, 0) + QByteArray(dns::kMaxMessageSize, '\0')},
    };
    for (const auto& c : cases) EXPECT_FALSE(dns::decode(c.datagram)) << c.what;
}

TEST(DnsMessage, NamesDnsCannotCarryAreRefusedWhenEncoding) {
    EXPECT_THROW(dns::encodeQuery(QStringLiteral("a..local"), dns::A), std::invalid_argument);
    EXPECT_THROW(dns::encodeQuery(QString(64, QLatin1Char('x')) + QStringLiteral(".local"), dns::A), std::invalid_argument);
    QString tooLong;
    for (int i = 0; i < 5; ++i) tooLong += QString(60, QLatin1Char('y')) + QLatin1Char('.');
    EXPECT_THROW(dns::encodeQuery(tooLong + QStringLiteral("local"), dns::A), std::invalid_argument);
    EXPECT_NO_THROW(dns::encodeQuery(QStringLiteral("_arduino._tcp.local."), dns::PTR));
    EXPECT_TRUE(dns::sameName(QStringLiteral("IVRA-x.Local."), QStringLiteral("ivra-X.local")));
}

// A "." or "\" inside a label is escaped in the text form of a name: such a label goes on the wire
// whole and reads back escaped.
TEST(DnsMessage, DotsAndBackslashesInsideALabelAreEscaped) {
    const struct {
        QString name;
        QStringList labels;
    } cases[] = {
        {QStringLiteral("ivra-GARDEN\\.v2._arduino._tcp.local"), {"ivra-GARDEN.v2", "_arduino", "_tcp", "local"}},
        {QStringLiteral("a\\\\b.local."), {"a\\b", "local"}},
        {QStringLiteral("end\\..local"), {"end.", "local"}},
        {QStringLiteral("plain.local"), {"plain", "local"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(dns::labelsOf(c.name), c.labels);
        const QByteArray wire = dns::encodeQuery(c.name, dns::TXT);
        QByteArray expected;
        for (const QString& label : c.labels) expected += char(label.toUtf8().size()) + label.toUtf8();
        EXPECT_TRUE(wire.contains(expected + '\0'));
        const std::optional<dns::Message> read = dns::decode(wire);
        ASSERT_TRUE(read);
        EXPECT_TRUE(dns::sameName(read->questions[0].name, c.name));
        EXPECT_EQ(dns::labelsOf(read->questions[0].name), c.labels);
    }
    EXPECT_EQ(dns::escapeLabel(QStringLiteral("ivra-GARDEN.v2")), QStringLiteral("ivra-GARDEN\\.v2"));
    // An escaped dot is not a label boundary: these name different things.
    EXPECT_FALSE(dns::sameName(QStringLiteral("a\\.b.local"), QStringLiteral("a.b.local")));
}

// Random bytes, and valid messages with bytes flipped, cut short or spliced: reading any of them ends
// with a message or none, never a crash (the sanitizers watch every read).
TEST(DnsMessage, RandomAndMutatedInputNeverCrashes) {
    QRandomGenerator random(20261214);
    dns::Message valid;
    valid.flags = dns::kFlagResponse;
    dns::Record pointer{QStringLiteral("_arduino._tcp.local"), dns::PTR, dns::kClassIn, 120};
    pointer.target = QStringLiteral("ivra-AB12._arduino._tcp.local");
    dns::Record service{QStringLiteral("ivra-AB12._arduino._tcp.local"), dns::SRV, dns::kClassIn, 120};
    service.target = QStringLiteral("ivra-AB12.local");
    valid.records = {pointer, service};
    const QByteArray base = dns::encode(valid);
    // With compression pointers sprinkled in.
    const QByteArray compressed = header(1, 1) + bytes({2, 'a', 'b', 0, 0, 12, 0, 1, 0xc0, 12, 0, 12, 0, 1, 0, 0, 0, 1, 0, 2, 0xc0, 12});

    int decoded = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray input;
        switch (round % 4) {
        case 0:
            input.resize(int(random.bounded(64)));
            for (char& c : input) c = char(random.bounded(256));
            break;
        case 1:
        case 2:
            input = round % 4 == 1 ? base : compressed;
            for (int flips = int(random.bounded(1, 6)); flips > 0; --flips)
                input[int(random.bounded(int(input.size())))] = char(random.bounded(256));
            break;
        default:
            input = base.left(int(random.bounded(int(base.size()) + 1))) + compressed.mid(int(random.bounded(int(compressed.size()))));
        }
        if (const std::optional<dns::Message> message = dns::decode(input)) {
            ++decoded;
            EXPECT_LE(message->questions.size() + message->records.size() + message->additional.size(), 512);
        }
    }
    EXPECT_GT(decoded, 0);  // the run reached the readers' inner paths, not only the header check
}

}  // namespace detail_dns_message_test
