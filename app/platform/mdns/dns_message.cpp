/*
 * Converts DNS messages between structs and wire bytes. encode writes the header counts, then the
 * questions and records through putName and putRecord, and throws when something does not fit.
 * decode walks the same layout with a Reader whose failure is lasting: later reads give zeros or
 * empty values, so several fields can be read in a row before ok is tested. In the structs names
 * are escaped text; escapeLabel produces it on reading, and labelsOf undoes it for writing and
 * comparing.
 */
#include "platform/mdns/dns_message.h"

#include <QStringList>

#include <stdexcept>

namespace dns {

namespace detail_dns_message {

constexpr int kMaxLabel = 63;
constexpr int kMaxName = 255;         // on the wire, length bytes and the final zero included
constexpr int kMaxPointerHops = 32;   // more than any real name needs
constexpr int kMaxEntries = 512;      // per message; a datagram of kMaxMessageSize cannot hold more

// Most significant byte first, the order DNS uses on the wire; put32 builds on it.
void put16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xff));
}
void put32(QByteArray& out, quint32 value) {
    put16(out, quint16(value >> 16));
    put16(out, quint16(value & 0xffff));
}

void putName(QByteArray& out, const QString& name) {
    // Starts at 1 for the final zero byte. "a.local" takes 1 + 2 + 6 = 9 bytes.
    int length = 1;
    // The root name is just the final zero. labelsOf would give one empty label for it, which the
    // loop refuses.
    if (!name.isEmpty() && name != QLatin1String(".")) {
        for (const QString& label : labelsOf(name)) {
            const QByteArray bytes = label.toUtf8();
            // The limit counts UTF-8 bytes, not characters. A longer length would also set the top
            // two bits, which mark pointers and reserved label types.
            if (bytes.isEmpty() || bytes.size() > kMaxLabel) throw std::invalid_argument("a DNS label must have 1 to 63 bytes");
            length += 1 + int(bytes.size());
            if (length > kMaxName) throw std::invalid_argument("a DNS name must have at most 255 bytes");
            out.append(char(bytes.size()));
            out.append(bytes);
        }
    }
    out.append('\0');
}

void putRecord(QByteArray& out, const Record& record) {
    putName(out, record.name);
    put16(out, record.type);
    put16(out, record.klass);
    put32(out, record.ttl);
    // Built apart from the output because the data's length must be written before it.
    QByteArray data;
    switch (record.type) {
    case PTR: putName(data, record.target); break;
    case SRV:
        put16(data, record.priority);
        put16(data, record.weight);
        put16(data, record.port);
        putName(data, record.target);
        break;
    case A: put32(data, record.ipv4); break;
    case TXT:
        for (const QByteArray& text : record.texts) {
            // Each string is preceded by a single length byte.
            if (text.size() > 255) throw std::invalid_argument("a TXT string must have at most 255 bytes");
            data.append(char(text.size()));
            data.append(text);
        }
        // Such a record therefore reads back with one empty text, not with none.
        if (record.texts.isEmpty()) data.append('\0');  // a TXT record holds at least one string
        break;
    default: data = record.data;
    }
    if (data.size() > 0xffff) throw std::invalid_argument("record data too long");
    put16(out, quint16(data.size()));
    out.append(data);
}

// A bounds-checked reader over one datagram; any fault makes it bad, and a bad reader reads nothing.
class Reader {
public:
    // Keeps a reference, so the datagram must outlive the reader.
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    int pos() const { return pos_; }
    void fail() { ok_ = false; }
    // Subtracting from the size avoids the overflow that adding count to the position could cause.
    // A count of 0 is fine at the very end.
    bool has(int count) const { return ok_ && count >= 0 && pos_ <= bytes_.size() - count; }

    quint8 u8() {
        if (!has(1)) return fail(), 0;
        return quint8(bytes_[pos_++]);
    }
    quint16 u16() {
        if (!has(2)) return fail(), 0;
        // The quint8 casts prevent sign extension where char is signed; a byte such as 0xff would
        // otherwise overwrite the high half.
        const quint16 value = quint16(quint8(bytes_[pos_]) << 8 | quint8(bytes_[pos_ + 1]));
        pos_ += 2;
        return value;
    }
    quint32 u32() {
        // Separate statements fix the order of the two reads; within one expression it would be
        // unspecified.
        const quint32 high = u16();
        const quint32 low = u16();
        return high << 16 | low;
    }
    QByteArray take(int count) {
        if (!has(count)) return fail(), QByteArray();
        QByteArray out = bytes_.mid(pos_, count);
        pos_ += count;
        return out;
    }

    // A name at the current position, following compression pointers. A pointer must lead to an
    // earlier offset than the label that holds it, so no chain of pointers can loop; the number of
    // hops and the length of the name are bounded all the same.
    QString name() {
        QStringList labels;
        int at = pos_;
        // Set once, at the first pointer or, without one, at the final zero. A pointer at offset
        // 40 sets it to 42, and later jumps leave it alone, so the next field is read from behind
        // the pointer.
        int resumeAt = -1;  // where reading goes on after the first pointer
        int hops = 0;
        int length = 1;
        while (ok_) {
            if (at < 0 || at >= bytes_.size()) return fail(), QString();
            const quint8 head = quint8(bytes_[at]);
            if (head == 0) {
                if (resumeAt < 0) resumeAt = at + 1;
                break;
            }
            if ((head & 0xc0) == 0xc0) {
                if (at + 1 >= bytes_.size()) return fail(), QString();
                // The low 14 bits of the two bytes are the offset from the start of the datagram:
                // C0 0C leads to 12.
                const int target = (head & 0x3f) << 8 | quint8(bytes_[at + 1]);
                if (target >= at || ++hops > kMaxPointerHops) return fail(), QString();
                if (resumeAt < 0) resumeAt = at + 2;
                at = target;
                continue;
            }
            if ((head & 0xc0) != 0) return fail(), QString();  // reserved label types
            if (at + 1 + head > bytes_.size()) return fail(), QString();
            length += 1 + head;
            if (length > kMaxName) return fail(), QString();
            // Escaping before the join keeps a dot inside a label distinct from the dots between
            // labels. Bytes that are not valid UTF-8 become U+FFFD, so such a label does not
            // encode back to the same bytes.
            labels.append(escapeLabel(QString::fromUtf8(bytes_.constData() + at + 1, head)));
            at += 1 + head;
        }
        if (!ok_) return QString();
        pos_ = resumeAt;
        return labels.join(QLatin1Char('.'));
    }

private:
    const QByteArray& bytes_;
    int pos_ = 0;
    bool ok_ = true;
};

Record readRecord(Reader& in) {
    Record record;
    record.name = in.name();
    record.type = in.u16();
    record.klass = in.u16();
    record.ttl = in.u32();
    const int length = in.u16();
    // The whole data must lie inside the datagram before its fields are read. Names are still read
    // against the whole datagram, since their pointers may lead to text before this record.
    if (!in.has(length)) {
        in.fail();
        return record;
    }
    const int end = in.pos() + length;
    switch (record.type) {
    case PTR: record.target = in.name(); break;
    case SRV:
        record.priority = in.u16();
        record.weight = in.u16();
        record.port = in.u16();
        record.target = in.name();
        break;
    case A:
        // After a failure the read below gives 0 and moves nothing.
        if (length != 4) in.fail();
        record.ipv4 = in.u32();
        break;
    case TXT:
        while (in.ok() && in.pos() < end) {
            const int size = in.u8();
            // A string must end within this record's data, even if the datagram goes on. The
            // position is already past the length byte here.
            if (in.pos() + size > end) in.fail();
            else record.texts.append(in.take(size));
        }
        break;
    default: record.data = in.take(length);
    }
    // The data must end exactly where its length says: a name that runs past it is malformed.
    if (in.ok() && in.pos() != end) in.fail();
    return record;
}

}  // namespace detail_dns_message

using namespace detail_dns_message;

QByteArray encode(const Message& message) {
    // The header holds each count in 16 bits.
    if (message.questions.size() > 0xffff || message.records.size() > 0xffff || message.additional.size() > 0xffff) throw std::invalid_argument("too many entries");
    QByteArray out;
    put16(out, message.id);
    put16(out, message.flags);
    put16(out, quint16(message.questions.size()));
    put16(out, quint16(message.records.size()));  // the answer section
    // The authority section is always written empty. Records that decode took from one sit in
    // records and are written back as answers.
    put16(out, 0);
    put16(out, quint16(message.additional.size()));
    for (const Question& question : message.questions) {
        putName(out, question.name);
        put16(out, question.type);
        put16(out, question.klass);
    }
    for (const Record& record : message.records) putRecord(out, record);
    for (const Record& record : message.additional) putRecord(out, record);
    // Checked once at the end, as the size is known only after every name and record is written.
    if (out.size() > kMaxMessageSize) throw std::invalid_argument("DNS message too long");
    return out;
}

QByteArray encodeQuery(const QString& name, quint16 type) {
    Message query;
    // The default id and flags of 0 mark a plain query.
    query.questions.append(Question{name, type, kClassIn});
    return encode(query);
}

std::optional<Message> decode(const QByteArray& datagram) {
    if (datagram.size() > kMaxMessageSize) return std::nullopt;
    Reader in(datagram);
    Message message;
    message.id = in.u16();
    message.flags = in.u16();
    const int questions = in.u16();
    // The two reads may happen in either order, as only their sum is used; it also tells where the
    // additional section starts.
    const int answers = in.u16() + in.u16();  // the answer and authority sections
    const int additional = in.u16();
    const int records = answers + additional;
    // The counts are only claims, up to 65535 each, so they are capped before any entry is read.
    if (!in.ok() || questions + records > kMaxEntries) return std::nullopt;
    for (int i = 0; i < questions && in.ok(); ++i) {
        Question question;
        question.name = in.name();
        question.type = in.u16();
        question.klass = in.u16();
        message.questions.append(question);
    }
    // The sections follow each other without a separator, so the index alone decides the list.
    // Bytes after the last record are not looked at.
    for (int i = 0; i < records && in.ok(); ++i) (i < answers ? message.records : message.additional).append(readRecord(in));
    if (!in.ok()) return std::nullopt;
    return message;
}

QString escapeLabel(const QString& label) {
    QString out;
    out.reserve(label.size());
    for (const QChar c : label) {
        // The label "v1.2" becomes "v1\.2", which labelsOf turns back into one label.
        if (c == QLatin1Char('.') || c == QLatin1Char('\\')) out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

// Splits at unescaped dots: "a\.b.local." gives "a.b" and "local". A backslash makes the next
// character literal, whichever it is. The empty name and "." both give one empty label.
QStringList labelsOf(const QString& name) {
    QStringList labels;
    QString label;
    bool escaped = false;
    for (const QChar c : name) {
        if (escaped) {
            label.append(c);
            escaped = false;
        } else if (c == QLatin1Char('\\')) {
            escaped = true;
        } else if (c == QLatin1Char('.')) {
            labels.append(label);
            label.clear();
        } else {
            label.append(c);
        }
    }
    // A final unescaped "." ends the name rather than starting an empty label.
    if (!label.isEmpty() || escaped || labels.isEmpty() || !name.endsWith(QLatin1Char('.'))) labels.append(label);
    return labels;
}

// Compares labels rather than whole texts, so a final dot or a needless escape makes no
// difference.
bool sameName(const QString& a, const QString& b) {
    const QStringList left = labelsOf(a);
    const QStringList right = labelsOf(b);
    if (left.size() != right.size()) return false;
    for (qsizetype i = 0; i < left.size(); ++i)
        if (left[i].compare(right[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

QString ipv4Text(quint32 address) {
    return QStringLiteral("%1.%2.%3.%4").arg(address >> 24).arg((address >> 16) & 0xff).arg((address >> 8) & 0xff).arg(address & 0xff);
}

}  // namespace dns
