/*
 * Records status changes of sockets in memory and hands them out as one time-ordered list. An
 * event passes through the sanitising helpers first, then joins the list of its route and module,
 * where each entry carries a sequence number shared by all lists. Each append trims that list and
 * then the whole journal, so both limits hold whenever record returns. A snapshot merges the lists
 * into copies, and toJson gives an entry its wire form.
 */
#include "services/ws/connection_transition_journal.h"

#include "platform/clock.h"
#include "services/ws/connection_error.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace detail_connection_transition_journal {

constexpr qint64 kMaxCounter = qint64(1) << 31;  // 2147483648, as the journal's readers expect
constexpr qint64 kMaxAgeMs = 604800000;         // 7 days
constexpr qsizetype kMaxMidLength = 128;

// Trims and upper-cases the id, then swaps each character outside A-Z, 0-9 and "_.:-" for an
// underscore, so " ab/c 1 " becomes "AB_C_1". Characters are replaced, not dropped, so only a
// blank id ends up as none.
std::optional<QString> safeMid(const std::optional<QString>& mid) {
    if (!mid) return std::nullopt;
    QString text = mid->trimmed().toUpper();
    for (QChar& c : text) {
        const bool kept = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                          c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(':') || c == QLatin1Char('-');
        if (!kept) c = QLatin1Char('_');
    }
    if (text.isEmpty()) return std::nullopt;
    return text.left(kMaxMidLength);
}

// Negative input becomes 0 and anything above `high` becomes `high`, so an out-of-range number is
// still recorded, at the nearest bound.
qint64 clamp(qint64 value, qint64 high) { return std::clamp<qint64>(value, 0, high); }

std::optional<qint64> safeAge(const std::optional<qint64>& age) {
    if (!age) return std::nullopt;
    return clamp(*age, kMaxAgeMs);
}

QString safeStatus(const QString& name) {
    static const std::array<QLatin1String, 5> names = {QLatin1String("connected"), QLatin1String("disconnected"),
                                                       QLatin1String("connecting"), QLatin1String("closed"),
                                                       QLatin1String("disposed")};
    // The comparison is exact, letter case included: "Connected" is not a known name and turns
    // into "disconnected".
    for (const QLatin1String known : names)
        if (name == known) return name;
    return QStringLiteral("disconnected");
}

}  // namespace detail_connection_transition_journal

QString connectionRouteWireText(ConnectionRoute route) {
    return route == ConnectionRoute::localWs ? QStringLiteral("local_ws") : QStringLiteral("remote_ws");
}

QString connectionTransitionReasonWireText(ConnectionTransitionReason reason) {
    using R = ConnectionTransitionReason;
    switch (reason) {
    case R::connectStart: return QStringLiteral("connect_start");
    case R::connectSucceeded: return QStringLiteral("connect_succeeded");
    case R::connectTimeout: return QStringLiteral("connect_timeout");
    case R::connectError: return QStringLiteral("connect_error");
    case R::authenticationFailed: return QStringLiteral("authentication_failed");
    case R::connectionRefused: return QStringLiteral("connection_refused");
    case R::connectionReset: return QStringLiteral("connection_reset");
    case R::connectionAborted: return QStringLiteral("connection_aborted");
    case R::socketError: return QStringLiteral("socket_error");
    case R::sendError: return QStringLiteral("send_error");
    case R::pongTimeout: return QStringLiteral("pong_timeout");
    case R::normalClose: return QStringLiteral("normal_close");
    case R::peerGoingAway: return QStringLiteral("peer_going_away");
    case R::peerClosed: return QStringLiteral("peer_closed");
    case R::clientClose: return QStringLiteral("client_close");
    case R::disposed: return QStringLiteral("disposed");
    case R::staleConnectCompletion: return QStringLiteral("stale_connect_completion");
    }
    // Reached only by a value outside the enum, since each enumerator has its own case above. A
    // new reason needs a case too, or it would be reported as a connect error.
    return QStringLiteral("connect_error");
}

Json ConnectionTransition::toJson() const {
    Json json = Json::object();
    json["at"] = at.toIsoUtc().toStdString();
    if (mid) json["mid"] = mid->toStdString();
    json["route"] = connectionRouteWireText(route).toStdString();
    json["generation"] = generation;
    json["attempt"] = attempt;
    json["from"] = from.toStdString();
    json["to"] = to.toStdString();
    json["reason"] = connectionTransitionReasonWireText(reason).toStdString();
    if (closeCode) json["closeCode"] = *closeCode;
    if (errorClass) json["errorClass"] = errorClass->toStdString();
    if (attemptAgeMs) json["attemptAgeMs"] = *attemptAgeMs;
    if (socketAgeMs) json["socketAgeMs"] = *socketAgeMs;
    if (lastInboundAgeMs) json["lastInboundAgeMs"] = *lastInboundAgeMs;
    return json;
}

ConnectionTransitionJournal& ConnectionTransitionJournal::shared() {
    // Built on the first call and kept for the rest of the process, so each caller adds to the
    // same lists and the same sequence.
    static ConnectionTransitionJournal journal;
    return journal;
}

void ConnectionTransitionJournal::record(const ConnectionTransitionEvent& event) {
    using namespace detail_connection_transition_journal;
    ConnectionTransition entry;
    entry.at = Clock::I().now();
    entry.mid = safeMid(event.mid);
    entry.route = event.route;
    entry.generation = clamp(event.generation, kMaxCounter);
    entry.attempt = clamp(event.attempt, kMaxCounter);
    entry.from = safeStatus(event.from);
    entry.to = safeStatus(event.to);
    entry.reason = event.reason;
    // The bound also makes the narrowing to int lossless: 70000 is stored as 65535 and -1 as 0.
    if (event.closeCode) entry.closeCode = int(clamp(*event.closeCode, 65535));
    // Without an error the class stays absent, so the "unknown" that connectionErrorKind gives for
    // a null pointer is not recorded here.
    if (event.error) entry.errorClass = connectionErrorKind(event.error);
    entry.attemptAgeMs = safeAge(event.attemptAgeMs);
    entry.socketAgeMs = safeAge(event.socketAgeMs);
    entry.lastInboundAgeMs = safeAge(event.lastInboundAgeMs);

    // The key must be built before `entry` is moved from below. It leaves out the generation, so
    // successive sockets of one module on one route share the 32 places. Entries without a module
    // gather under "-", for example "remote_ws:-", while their own mid stays absent.
    const QString key = connectionRouteWireText(entry.route) + QLatin1Char(':') + entry.mid.value_or(QStringLiteral("-"));
    std::deque<_SequencedTransition>& list = byKey_[key];
    // The sequence number rises with each recording across all keys, which makes the age of
    // entries in different lists comparable even when their times are equal.
    list.push_back({nextSequence_++, std::move(entry)});
    while (qsizetype(list.size()) > kPerKeyLimit) list.pop_front();
    _enforceGlobalLimit();
}

// Brings the total down to 200 by taking single entries from the longest list, so a busy socket
// loses history before a quiet one. Six full lists hold 192 entries, so the limit can bite only
// from the seventh key on. With six lists of 32 and one of 8, the next entry for the seventh makes
// 201, and the full list with the lowest front sequence gives up its oldest entry.
void ConnectionTransitionJournal::_enforceGlobalLimit() {
    qsizetype total = 0;
    for (const auto& list : std::as_const(byKey_)) total += qsizetype(list.size());
    while (total > kGlobalLimit) {
        // The longest list gives up its oldest entry; of equally long lists, the one whose oldest
        // entry came first.
        auto victim = byKey_.end();
        for (auto it = byKey_.begin(); it != byKey_.end(); ++it) {
            if (it->empty()) continue;
            if (victim == byKey_.end() || it->size() > victim->size() ||
                (it->size() == victim->size() && it->front().sequence < victim->front().sequence))
                victim = it;
        }
        // Stops the loop before an end iterator could be used, should no list hold an entry.
        if (victim == byKey_.end()) break;
        victim->pop_front();
        --total;
    }
    // Drops keys whose list was emptied, so the map does not grow with each module ever seen. With
    // 201 keys of one entry each, the oldest entry goes and its key with it.
    for (auto it = byKey_.begin(); it != byKey_.end();) it = it->empty() ? byKey_.erase(it) : std::next(it);
}

QList<ConnectionTransition> ConnectionTransitionJournal::snapshot() const {
    // Collects pointers, so that sorting moves no whole entries. They point into byKey_ and hold
    // only while it is unchanged, which is why the result is copied out before returning.
    std::vector<const _SequencedTransition*> all;
    for (const auto& list : byKey_)
        for (const auto& entry : list) all.push_back(&entry);
    // The sequence settles equal times, since several changes can carry the same clock reading and
    // std::sort keeps no order among equals.
    std::sort(all.begin(), all.end(), [](const _SequencedTransition* a, const _SequencedTransition* b) {
        if (a->transition.at != b->transition.at) return a->transition.at < b->transition.at;
        return a->sequence < b->sequence;
    });
    QList<ConnectionTransition> out;
    out.reserve(qsizetype(all.size()));
    for (const auto* entry : all) out.append(entry->transition);
    return out;
}
