/*
 * Reads and writes a connection status and judges whether it is recent enough to rely on. Both
 * judgements, isUsableAt and isOnlineFreshAt, pick one reference time by a fixed order of
 * preference and hand it to isConnectionTimestampFresh. Only the first time present counts: an
 * outdated observedAt fails the status even when uat is recent.
 */
#include "models/bstat.h"

#include "models/record_fields.h"
#include "platform/clock.h"
#include "platform/json_read.h"

#include <chrono>

namespace detail_bstat {

constexpr auto kFreshPast = std::chrono::seconds(180);
constexpr auto kFreshFuture = std::chrono::seconds(30);

std::optional<Instant> readTime(const Json& map, std::string_view key) {
    const Json& value = jsonField(map, key);
    // A time that is not a string counts as absent and does not fail the read.
    if (!value.is_string()) return std::nullopt;
    return Instant::parseIso(QString::fromStdString(value.get_ref<const std::string&>()));
}

Json timeJson(const std::optional<Instant>& time) { return time ? Json(time->toIsoUtc()) : Json(); }

}  // namespace detail_bstat

BStatM BStatM::fromMap(const Json& map) {
    using namespace detail_bstat;
    jsonMap(map, "bstat");
    BStatM status;
    status.t = readText(map, "t");
    status.mid = readText(map, "mid");
    status.online = readBool(map, "online");
    status.stale = readBool(map, "stale");
    status.staleReason = readText(map, "staleReason");
    status.lastOnline = readTime(map, "lastOnline");
    status.cat = readTime(map, "cat");
    status.uat = readTime(map, "uat");
    status.observedAt = readTime(map, "observedAt");
    status.cnt = readInt(map, "_cnt", ReadRule{.realAsInt = true});
    status.backendReceivedAt = readTime(map, "_backendReceivedAt");
    return status;
}

Json BStatM::toMap() const {
    using detail_bstat::timeJson;
    using record_fields::orNull;
    // Every key is written, with null for an absent value.
    Json map = Json::object();
    map["t"] = orNull(t);
    map["mid"] = orNull(mid);
    map["online"] = orNull(online);
    map["stale"] = orNull(stale);
    map["staleReason"] = orNull(staleReason);
    map["lastOnline"] = timeJson(lastOnline);
    map["cat"] = timeJson(cat);
    map["uat"] = timeJson(uat);
    map["observedAt"] = timeJson(observedAt);
    map["_cnt"] = orNull(cnt);
    map["_backendReceivedAt"] = timeJson(backendReceivedAt);
    return map;
}

bool BStatM::isConnectionTimestampFresh(std::optional<Instant> time, std::optional<Instant> now) {
    if (!time) return false;
    const Instant at = now.value_or(Clock::I().now());
    // Compared as bounds around `at` rather than as a difference, which a far-off time would overflow.
    return *time >= at - detail_bstat::kFreshPast && *time <= at + detail_bstat::kFreshFuture;
}

bool BStatM::isUsableAt(Instant now) const {
    if (!online) return false;
    // The stale flag rules out only an online status; an offline one marked stale is still judged
    // by its time.
    if (*online && stale == true) return false;
    std::optional<Instant> reference = observedAt;
    // Offline with nothing but lastOnline therefore has no reference and is not usable.
    if (!reference && *online) reference = lastOnline;  // an offline status never goes by lastOnline
    if (!reference) reference = uat;
    if (!reference) reference = cat;
    return isConnectionTimestampFresh(reference, now);
}

bool BStatM::isOnlineFreshAt(Instant now) const {
    // An absent flag fails here just like false. Unlike isUsableAt, this check does not look at
    // stale.
    if (online != true) return false;
    std::optional<Instant> reference = observedAt;
    if (!reference) reference = lastOnline;
    if (!reference) reference = uat;
    if (!reference) reference = cat;
    return isConnectionTimestampFresh(reference, now);
}
