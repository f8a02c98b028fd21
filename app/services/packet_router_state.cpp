// The state rule (a stored state never goes backwards) and the optimistic window of a switch made
// on this device.

#include "services/packet_router.h"

#include "daos/state_dao.h"
#include "platform/clock.h"
#include "services/packet_router_memory.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace detail_packet_router_state {

constexpr std::chrono::seconds kOptimisticWindow{2};

QString uatText(const std::optional<StateM>& state) {
    return state && state->uat ? state->uat->toIsoUtc() : QStringLiteral("null");
}
QString doutsText(const std::optional<StateM>& state) {
    return state && state->douts ? QString::number(*state->douts) : QStringLiteral("null");
}

}  // namespace detail_packet_router_state

// The checks run in order and the first that decides ends the test. Time comes first; the
// optimistic window is a later, narrower refusal that needs a mark and a push without a time of
// its own.
bool shouldApplyIncomingStatePacket(const StateM& incoming, const std::optional<StateM>& stored, bool hasOwnUat,
                                    Instant now, std::optional<Instant> optimisticMark) {
    using namespace detail_packet_router_state;
    if (!stored || !stored->uat) return true;
    if (!incoming.uat) return true;
    // Strictly later: a push with the very time already stored is refused, so a repeated one is
    // not written twice.
    if (!(*incoming.uat > *stored->uat)) return false;
    // A push without its own time was given the receipt time by storeIncomingStateMap, so the time
    // test hardly holds it back; the window has to.
    if (hasOwnUat || !optimisticMark) return true;
    if (!incoming.douts || !stored->douts) return true;
    if (*incoming.douts == *stored->douts) return true;
    // A difference in dou or diu lets the push through even inside the window; missing values
    // count as 0.
    if (incoming.dou.value_or(0) != stored->dou.value_or(0) || incoming.diu.value_or(0) != stored->diu.value_or(0)) return true;
    // With a mark at 12:00:00, differing douts are refused at 12:00:01.5 and at exactly 12:00:02,
    // and applied at 12:00:02.1. A mark later than now gives a negative span and blocks nothing.
    const auto sinceMark = now - *optimisticMark;
    if (sinceMark >= std::chrono::microseconds(0) && sinceMark <= kOptimisticWindow) return false;
    return true;
}

void PacketRouter::markOptimisticOutputState(const QString& mid, Instant time) {
    PacketRouterMemory::I().optimisticOutputUpdatedAtByMid().insert(mid, time);
}

std::optional<Instant> PacketRouter::_optimisticOutputUpdatedAt(const QString& mid, Instant now) {
    using namespace detail_packet_router_state;
    QHash<QString, Instant>& marks = PacketRouterMemory::I().optimisticOutputUpdatedAtByMid();
    const auto it = marks.constFind(mid);
    if (it == marks.constEnd()) return std::nullopt;
    const Instant mark = *it;
    // A mark ahead of now is kept and returned; an expired one is removed on this lookup.
    if (mark > now || now - mark <= kOptimisticWindow) return mark;
    marks.remove(mid);
    return std::nullopt;
}

bool applyOptimisticOutputState(StateM& state, qint64 outputId, qint64 value) {
    // Output ids are bit numbers of a 64-bit word; anything else names no output.
    if (outputId < 0 || outputId > 63) return false;
    // Shifted as unsigned, since output 63 lands on the sign bit.
    const qint64 bit = static_cast<qint64>(quint64(1) << outputId);
    if (state.dou.value_or(0) & bit) return false;
    const qint64 before = state.douts.value_or(0);
    // With douts 5, output 1 set to 1 gives 7 and output 0 set to 0 gives 4; a value other than 1
    // clears the bit.
    state.douts = value == 1 ? (before | bit) : (before & ~bit);
    PacketRouter::markOptimisticOutputState(state.mid, Clock::I().now());
    return true;
}

Task<std::optional<StateM>> PacketRouter::storeIncomingStateMap(Json state, bool isLocal, QString mid) {
    using namespace detail_packet_router_state;
    mid = mid.trimmed();
    if (mid.isEmpty() || !state.is_object()) {
        LogA::w(QStringLiteral("[PacketRouter] ignored state snapshot without a routed mid"));
        co_return std::nullopt;
    }
    // Written before parsing, so the routed mid replaces whatever the snapshot says.
    state["mid"] = mid;
    const auto time = state.find("time");
    const bool hasTime = time != state.end() && !time->is_null();
    StateM parsed = StateM::fromMap(state);

    // Must be read before uat is filled in below, or each push would seem to carry its own time
    // and the window would never apply.
    const bool hasOwnUat = parsed.uat.has_value();
    const Instant now = Clock::I().now();
    if (!parsed.uat) parsed.uat = now;
    if (!isLocal) parsed.offline = !BStatM::isConnectionTimestampFresh(parsed.uat, now);

    const std::optional<Instant> mark = _optimisticOutputUpdatedAt(mid, now);
    // Reading the stored state, deciding and writing are one step per module, so two pushes of the
    // same module cannot both pass the test against the same stored state.
    std::optional<StateM> seen;
    // Captures parsed and seen by reference; both live in this coroutine's frame, which stays
    // alive across the co_await below. The log line needs seen after a refusal.
    std::function<bool(const std::optional<StateM>&)> decide = [&parsed, &seen, hasOwnUat, now, mark](const std::optional<StateM>& stored) {
        seen = stored;
        return shouldApplyIncomingStatePacket(parsed, stored, hasOwnUat, now, mark);
    };
    const std::optional<QString> written = co_await StateDao::I().setSnapshotIf(parsed, isLocal, hasTime, std::move(decide));
    if (written) co_return parsed;
    LogA::w(QStringLiteral("outdated or stale state packet received, ignoring. mid=") + mid + QStringLiteral(", prev=") +
            uatText(seen) + QStringLiteral(", curr=") + uatText(parsed) + QStringLiteral(", hasUat=") +
            (hasOwnUat ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", prevDouts=") + doutsText(seen) +
            QStringLiteral(", currDouts=") + doutsText(parsed));
    co_return std::nullopt;
}
