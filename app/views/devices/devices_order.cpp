/*
 * Supplies the comparisons behind the device list's order, the stored names of the sorts, and the
 * start times that the recent sort uses. The comparisons return a negative number, zero or a
 * positive one, and zero passes the decision on to the next key in orderDevices. Arithmetic on
 * times is checked, so an overflow ends in no value or in "moved" instead of a wrapped number.
 */
#include "views/devices/devices_order.h"

#include "platform/checked_number.h"

#include <QRegularExpression>

#include <cstdlib>

QString deviceSortName(DeviceSort sort) {
    switch (sort) {
    case DeviceSort::name: return QStringLiteral("name");
    case DeviceSort::address: return QStringLiteral("address");
    case DeviceSort::recent: break;
    }
    return QStringLiteral("recent");
}

DeviceSort deviceSortFromName(const std::optional<QString>& name) {
    if (!name) return DeviceSort::recent;
    // Searches through deviceSortName itself, so reading and writing cannot drift apart. A new
    // sort must be added to this list, or its stored name reads back as recent.
    for (const DeviceSort sort : {DeviceSort::recent, DeviceSort::name, DeviceSort::address})
        if (deviceSortName(sort) == *name) return sort;
    return DeviceSort::recent;
}

std::optional<quint32> _ipv4(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    quint32 value = 0;
    for (const QString& part : parts) {
        // Plain decimal digits only: no sign, no spaces, no hexadecimal form. Any number of leading
        // zeros is fine, so the length is not limited; the running value stops past 255.
        if (part.isEmpty()) return std::nullopt;
        uint n = 0;
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
            n = n * 10 + uint(c.unicode() - '0');
            // Stopping here keeps n at 2559 or less, so a long run of digits cannot overflow it.
            if (n > 255) return std::nullopt;
        }
        value = value * 256 + n;
    }
    return value;
}

int compareDeviceAddress(const QString& a, const QString& b) {
    const std::optional<quint32> va = _ipv4(a), vb = _ipv4(b);
    if (va && vb) return *va < *vb ? -1 : (*va > *vb ? 1 : 0);
    if (va) return -1;
    if (vb) return 1;
    return QString::compare(a, b, Qt::CaseSensitive);
}

namespace detail_devices_order {

const QRegularExpression& nameChunk() {
    static const QRegularExpression pattern(QStringLiteral("[0-9]+|[^0-9]+"));
    return pattern;
}

QStringList chunks(const QString& text) {
    QStringList out;
    auto it = nameChunk().globalMatch(text.toLower());
    while (it.hasNext()) out << it.next().captured(0);
    return out;
}

// A run of ASCII digits as a 64-bit number; none when it is not one or does not fit.
std::optional<qint64> number(const QString& chunk) {
    bool ok = false;
    const qint64 n = chunk.toLongLong(&ok, 10);
    if (!ok) return std::nullopt;
    // toLongLong also takes a sign and surrounding spaces, so the digits are checked separately.
    for (const QChar c : chunk)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    return n;
}

}  // namespace detail_devices_order

int compareDeviceName(const QString& a, const QString& b) {
    using namespace detail_devices_order;
    const QStringList ca = chunks(a), cb = chunks(b);
    const qsizetype n = std::min(ca.size(), cb.size());
    for (qsizetype i = 0; i < n; ++i) {
        // "Node 10" splits into "node " and "10", so it comes after "node 9". If either run is no
        // number or exceeds 64 bits, both compare as text.
        const std::optional<qint64> na = number(ca[i]), nb = number(cb[i]);
        int c = 0;
        if (na && nb)
            c = *na < *nb ? -1 : (*na > *nb ? 1 : 0);
        else
            c = QString::compare(ca[i], cb[i], Qt::CaseSensitive);
        if (c != 0) return c < 0 ? -1 : 1;
    }
    // With equal shared runs the shorter name comes first: "node" before "node2". "a01" and "a1"
    // give 0.
    return ca.size() < cb.size() ? -1 : (ca.size() > cb.size() ? 1 : 0);
}

std::optional<Instant> moduleStartTime(const StateM& state) {
    if (!state.uat || !state.uptime || *state.uptime < 0) return std::nullopt;
    // Works in microseconds: an update at 10,000,000,000 with an uptime of 3600 s gives a start of
    // 6,400,000,000.
    const std::optional<qint64> uptimeMicros = checkedMul(*state.uptime, 1'000'000);
    const std::optional<qint64> start = uptimeMicros ? checkedSub(state.uat->micros(), *uptimeMicros) : std::nullopt;
    if (!start) return std::nullopt;
    return Instant::fromMicros(*start);
}

bool startTimesMoved(const StartTimes& previous, const StartTimes& next) {
    if (previous.size() != next.size()) return true;
    constexpr qint64 kMove = 30'000'000;  // microseconds
    // The sizes are equal by now, so finding each new key in the old map proves that both hold the
    // same modules.
    for (auto it = next.constBegin(); it != next.constEnd(); ++it) {
        const auto old = previous.constFind(it.key());
        if (old == previous.constEnd()) return true;
        // Two times far enough apart that their difference does not fit 64 bits have moved too.
        const std::optional<qint64> apart = checkedSub(it.value().micros(), old.value().micros());
        if (!apart || *apart > kMove || *apart < -kMove) return true;
    }
    return false;
}
