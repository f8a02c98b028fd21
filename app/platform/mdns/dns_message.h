#pragma once

// The small part of the DNS message format that multicast DNS discovery speaks: queries for one
// name and record type, and answers of the types PTR, SRV, TXT and A. Reading never trusts a length
// or a pointer in the datagram: every read is bounds-checked, compression pointers may only point
// backwards and are followed a bounded number of times, and a malformed message reads as none.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace dns {

enum RecordType : quint16 { A = 1, PTR = 12, TXT = 16, SRV = 33, ANY = 255 };
constexpr quint16 kClassIn = 1;
constexpr quint16 kFlagResponse = 0x8000;
constexpr quint16 kFlagAuthoritative = 0x0400;

struct Question {
    QString name;
    quint16 type = 0;
    quint16 klass = kClassIn;  // the top bit asks for a unicast answer in multicast DNS
    bool operator==(const Question&) const = default;
};

// One resource record; the fields that its type gives meaning to are filled when read.
struct Record {
    QString name;
    quint16 type = 0;
    quint16 klass = kClassIn;  // the top bit is multicast DNS's cache-flush bit
    quint32 ttl = 0;
    QString target;        // PTR: the name pointed to; SRV: the host
    quint16 priority = 0;  // SRV
    quint16 weight = 0;    // SRV
    quint16 port = 0;      // SRV
    quint32 ipv4 = 0;      // A, most significant byte first
    QList<QByteArray> texts;  // TXT: its strings
    QByteArray data;       // the raw data of any other type
    bool operator==(const Record&) const = default;
};

struct Message {
    quint16 id = 0;
    quint16 flags = 0;
    QList<Question> questions;
    // The answer and authority sections, in that order (a query's answers are the ones it knows).
    QList<Record> records;
    // The additional section: what a responder adds unasked (the SRV, TXT and A records behind a PTR).
    QList<Record> additional;
    bool isResponse() const { return (flags & kFlagResponse) != 0; }
    bool operator==(const Message&) const = default;
};

// The largest datagram read or written.
constexpr int kMaxMessageSize = 9000;

// Names are texts in the usual presentation form: labels joined by ".", where a "." or "\" inside a
// label is written "\." or "\\" (an instance name such as "ivra-GARDEN.v2" is one label).
QString escapeLabel(const QString& label);
// The labels of a name, unescaped; a final "." is allowed. Empty labels are kept (encode refuses them).
QStringList labelsOf(const QString& name);

// Encodes without name compression. Throws std::invalid_argument for a name that DNS cannot carry
// (an empty label, a label over 63 bytes, a name over 255 bytes) or a message over kMaxMessageSize.
QByteArray encode(const Message& message);
// A multicast DNS query: id 0, one question.
QByteArray encodeQuery(const QString& name, quint16 type);

// None for anything that is not a well-formed message.
std::optional<Message> decode(const QByteArray& datagram);

// "a.b.c" and "a.b.c." name the same; labels are compared without regard to ASCII letter case, as
// DNS does.
bool sameName(const QString& a, const QString& b);

// Dotted text of an A record's address.
QString ipv4Text(quint32 address);

}  // namespace dns
