/*
 * Keeps two process-wide histories in memory, received packets and sent commands, and bounds both.
 * add() redacts a packet before storing it. startCommand() appends a pending record, and
 * finishCommand() later finds it by cid and completes it in place. The commandCids counts mirror
 * the command list, so code that adds or removes a command record has to update both. Nothing here
 * takes a lock, so calls must not run at the same time on several threads.
 */
#include "utils/packet_logger.h"

#include "platform/clock.h"
#include "utils/redaction.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <unordered_map>

namespace detail_packet_logger {

// The counts in commandCids add up to commands.size(). A cid missing there must have no record,
// because both command methods then skip the search.
struct Logs {
    QList<std::shared_ptr<PacketM>> packets;
    QList<std::shared_ptr<PacketM>> commands;
    // How many command records hold each cid, so a request whose cid is new (nearly every one)
    // skips the scan of the whole command log.
    std::unordered_map<std::string, int> commandCids;
};

Logs& logs() {
    static Logs instance;
    return instance;
}

// Exactly 16 characters, each of A-Z, a-z, 0-9, "_" and "-": a trailing line feed makes it no cid.
bool isCid(const QString& text) {
    return text.size() == 16 && std::all_of(text.begin(), text.end(), [](QChar unit) {
               const char16_t c = unit.unicode();
               return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
           });
}

// Instant::toIsoUtc, with the text up to the whole second kept from the previous call: a command
// record takes two times per request, and those mostly fall within the same second.
QString isoUtc(Instant at) {
    static qint64 cachedSecond = 0;
    static QString cachedPrefix;  // "yyyy-MM-ddTHH:mm:ss"
    const qint64 second = at.secs();
    // The empty prefix marks an unused cache; the second alone could not, since 0 is also a real
    // second.
    if (cachedPrefix.isEmpty() || cachedSecond != second) {
        const QString whole = Instant::fromMicros(second * 1000000).toIsoUtc();  // ends in ".000Z"
        cachedPrefix = whole.left(whole.size() - 5);
        cachedSecond = second;
    }
    // 42007 microseconds into the second give millis 42 and extra 7, written ".042007Z"; 42000
    // give ".042Z".
    const qint64 withinSecond = at.micros() - second * 1000000;
    const qint64 millis = withinSecond / 1000;
    const qint64 extra = withinSecond % 1000;
    QString text;
    text.reserve(cachedPrefix.size() + 9);
    text += cachedPrefix;
    text += QLatin1Char('.');
    const auto threeDigits = [&text](qint64 n) {
        text += QLatin1Char(char('0' + n / 100));
        text += QLatin1Char(char('0' + n / 10 % 10));
        text += QLatin1Char(char('0' + n % 10));
    };
    threeDigits(millis);
    if (extra != 0) threeDigits(extra);
    text += QLatin1Char('Z');
    return text;
}

// Whole milliseconds from `from` to `to` (the fraction dropped), within 0 .. 7 days.
qint64 durationMs(Instant from, Instant to) {
    const qint64 ms = (to - from).count() / 1000;
    // A clock set back between the two readings gives a negative span, which becomes 0.
    return std::clamp<qint64>(ms, 0, PacketLogger::kMaxDurationMs);
}

// Whether a command record is the one of `cid` (compared in place: this runs over the whole log for
// every request sent).
bool hasCid(const PacketM& entry, const std::string& cid) {
    const auto it = entry.data.find("cid");
    return it != entry.data.end() && it->is_string() && it->get_ref<const std::string&>() == cid;
}

// For command records only: at() throws without a "cid", which startCommand sets as a text in each
// record. The reference points into the entry's data.
const std::string& cidOf(const PacketM& entry) { return entry.data.at("cid").get_ref<const std::string&>(); }

// Drops one record of `cid` from the count.
void uncount(std::unordered_map<std::string, int>& counts, const std::string& cid) {
    const auto it = counts.find(cid);
    // Erasing at zero lets contains() and erase() serve as the test for an existing record.
    if (it != counts.end() && --it->second <= 0) counts.erase(it);
}

// Copies pointers, not records, and makes them pointers to const, so a reader sees later changes
// but cannot make them through the list.
template <typename List>
QList<PacketLogger::Entry> copyOf(const List& list) {
    QList<PacketLogger::Entry> copy;
    copy.reserve(list.size());
    for (const auto& entry : list) copy.append(entry);
    return copy;
}

}  // namespace detail_packet_logger

Json PacketM::toMap() const {
    Json map = Json::object();
    map["data"] = data;
    map["src"] = src;
    map["ts"] = ts.toIsoUtc();
    return map;
}

Json PacketLogger::scrub(const Json& packet, bool codesEverywhere) {
    Redaction::SanitizeOptions options;
    // The redacting walk passes this flag down to each deeper level. In the log style a code
    // member keeps its key and only its value is replaced.
    options.omitSecurityCode = codesEverywhere;
    return Redaction::redactValue(packet, Redaction::logStyle(), options);
}

void PacketLogger::add(const Json& packet, const QString& src) {
    auto& packets = detail_packet_logger::logs().packets;
    packets.append(std::make_shared<PacketM>(PacketM{scrub(packet), Clock::I().now(), src}));
    // Packet 1001 drops the oldest 50 and leaves 951, so the next trim comes 50 appends later
    // instead of at each one.
    if (packets.size() > kMaxPackets) packets.remove(0, kTrimPacketsBy);
}

void PacketLogger::startCommand(const Json& envelope) {
    if (!envelope.is_object()) return;
    const auto header = envelope.find("header");
    const auto payload = envelope.find("payload");
    if (header == envelope.end() || payload == envelope.end() || !header->is_object() || !payload->is_object()) return;
    const auto cidValue = header->find("cid");
    const QString cid = cidValue != header->end() && cidValue->is_string()
                            ? QString::fromStdString(cidValue->get_ref<const std::string&>())
                            : QString();
    if (!detail_packet_logger::isCid(cid)) return;

    auto& commands = detail_packet_logger::logs().commands;
    auto& counts = detail_packet_logger::logs().commandCids;
    const std::string cidKey = cid.toStdString();
    // The count and the records of the cid go together, which keeps both in step. For a new cid
    // erase() returns 0 and the list is not scanned.
    if (counts.erase(cidKey) > 0)
        commands.removeIf([&cidKey](const auto& entry) { return detail_packet_logger::hasCid(*entry, cidKey); });

    // Absent and null fields both give none, so they are recorded as null and not cleaned as if
    // they were text.
    const auto field = [](const Json& map, const char* key) -> std::optional<Json> {
        const auto it = map.find(key);
        if (it == map.end() || it->is_null()) return std::nullopt;
        return *it;
    };
    // One reading serves startedAt and the entry's ts, from which finishCommand measures the
    // duration.
    const Instant now = Clock::I().now();
    Json record = Json::object();
    // Nine are set here; finishCommand adds durationMs, completedAt and, when there is one,
    // errorCode.
    record.get_ref<Json::object_t&>().reserve(12);  // the fields of a finished record
    record["kind"] = "command";
    record["cid"] = cid;
    const std::optional<QString> method = _bounded(field(*payload, "method"), 100);
    record["method"] = method ? Json(*method) : Json(nullptr);
    const std::optional<QString> mid = _bounded(field(*header, "dst"), 128);
    record["mid"] = mid ? Json(*mid) : Json(nullptr);
    record["seq"] = header->value("seq", Json(nullptr));
    record["transport"] = "remote_ws";
    record["stage"] = "sent";
    record["outcome"] = "pending";
    record["startedAt"] = detail_packet_logger::isoUtc(now);
    commands.append(std::make_shared<PacketM>(PacketM{std::move(record), now, QStringLiteral("remote")}));
    ++counts[cidKey];
    while (commands.size() > kMaxCommands) {
        // Uncount first: cidOf returns a reference into the first record, which removeFirst may
        // destroy.
        detail_packet_logger::uncount(counts, detail_packet_logger::cidOf(*commands.first()));
        commands.removeFirst();
    }
}

void PacketLogger::finishCommand(const QString& cid, const QString& outcome, const std::optional<Json>& errorCode) {
    auto& commands = detail_packet_logger::logs().commands;
    const std::string cidKey = cid.toStdString();
    // Unknown cids, among them those of records already pushed out of the log, end here without a
    // scan.
    if (!detail_packet_logger::logs().commandCids.contains(cidKey)) return;
    const auto newest = std::find_if(commands.rbegin(), commands.rend(),
                                     [&cidKey](const auto& entry) { return detail_packet_logger::hasCid(*entry, cidKey); });
    if (newest == commands.rend()) return;
    PacketM& entry = **newest;
    const Instant now = Clock::I().now();
    entry.data["stage"] = "completed";
    entry.data["outcome"] = _bounded(Json(outcome), 40).value_or(QString());
    entry.data["durationMs"] = detail_packet_logger::durationMs(entry.ts, now);
    entry.data["completedAt"] = detail_packet_logger::isoUtc(now);
    if (errorCode && (errorCode->is_string() || errorCode->is_number())) {
        // An "rf." command's error code cannot be told from a raw RF code the module names in it.
        const auto method = entry.data.find("method");
        // rfind with position 0 tests only the start: "rf.x" matches, "surf.x" does not. The
        // method was stored through _bounded, which leaves letters and dots alone.
        const bool rf = method != entry.data.end() && method->is_string() && method->get_ref<const std::string&>().rfind("rf.", 0) == 0;
        entry.data["errorCode"] = rf ? Json(Redaction::kLogRfCode) : Json(*_bounded(errorCode, 50));
    }
}

QList<PacketLogger::Entry> PacketLogger::getLogs() { return detail_packet_logger::copyOf(detail_packet_logger::logs().packets); }

QList<PacketLogger::Entry> PacketLogger::getCommandLogs() {
    return detail_packet_logger::copyOf(detail_packet_logger::logs().commands);
}

// Characters are replaced one for one before the cut: the text "a/b c" with maxLength 3 gives
// "a_b". Only an absent value gives none, which finishCommand relies on when it dereferences the
// result.
std::optional<QString> PacketLogger::_bounded(const std::optional<Json>& value, qsizetype maxLength) {
    if (!value) return std::nullopt;
    return Redaction::cleanName(*value, maxLength);
}
