/*
 * Reduces a notification event to a small JSON record, stores it as one file in the journal folder
 * and reads the folder back as a list. buildRecord turns the message into lengths, flags, digests
 * and checked values, record hands the result to the journal's queue, and write stores the file
 * and then prunes the folder. snapshot waits for the queued writes and passes each decoded file
 * through _validRecord. The builder and the validator share the key list, limits and patterns, so
 * a change to one side usually needs the same change on the other.
 */
#include "services/push_diagnostics.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "utils/log_a.h"

#include <QFileInfo>
#include <QLatin1String>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <iterator>

using namespace std::chrono_literals;

namespace detail_push_diagnostics {

// One name per PushPhase value, in the enum's order, because name() uses the enum's integer value
// as the index. Inserting a phase in only one of the two places shifts the names after it or reads
// past the end. _validRecord accepts exactly these names, so renaming one makes records already on
// disk invalid.
const char* const kPushPhases[] = {"foreground", "background", "initialOpen", "openedApp", "localTap"};
// Tied to PushDecision in the same way: same order, same count.
const char* const kDecisions[] = {"dataOnly", "emptyContent", "localAccepted", "displayFailed", "systemManaged", "opened"};

// The record's keys, in the order they are written and copied.
const char* const kRecordKeys[] = {"at", "phase", "decision", "hasNotification", "titleLength", "bodyLength",
                                   "hasVisibleTitle", "hasVisibleBody", "dataKeyCount", "hasNid", "nidHash",
                                   "messageIdHash", "senderHash", "sentAt", "ttlSeconds", "traceId",
                                   "senderInstance", "origin", "senderEnvironment", "senderVersion", "sourceKind",
                                   "appEnvironment"};

// buildRecord caps its values at these limits and _validRecord rejects anything above them.
// Lowering a limit therefore drops stored records that were written under the higher one.
constexpr qint64 kMaxTextLength = 10000;
constexpr qint64 kMaxDataKeys = 100;
constexpr qint64 kMaxTtlSeconds = 2419200;  // 28 days

const QRegularExpression& fileNamePattern() {
    // Matches names such as "1700000000000000-" followed by 24 lowercase hexadecimal digits and
    // ".json"; write builds the part before the extension. The patterns here end in \z because $
    // would also accept a line break at the end of the text.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)-[0-9a-f]{24}\\.(json|tmp)\\z"));
    return pattern;
}
const QRegularExpression& hashPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{24}\\z"));
    return pattern;
}
const QRegularExpression& uuidPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9a-f]{8}-(?:[0-9a-f]{4}-){3}[0-9a-f]{12}\\z"));
    return pattern;
}
const QRegularExpression& versionPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,5}\\.[0-9]{1,5}\\.[0-9]{1,5}\\z"));
    return pattern;
}

// The value has to be a string, since get throws for any other type; the callers test is_string
// first.
QString text(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

bool textMatches(const Json& value, const QRegularExpression& pattern) {
    return value.is_string() && pattern.match(text(value)).hasMatch();
}

// The first 24 hexadecimal digits of the SHA-256 digest; null for no text or the empty text.
Json hash(const std::optional<QString>& value) {
    // The empty text gets null instead of a digest, so that a missing id and an empty one look the
    // same in the record.
    if (!value || value->isEmpty()) return nullptr;
    return DiagnosticJournal::sha256Hex(*value).left(24);
}

// Only the lowercase form with dashes passes. An identifier with capital letters, a value of
// another type or a missing one becomes null.
Json uuid(const Json& value) { return textMatches(value, uuidPattern()) ? value : Json(nullptr); }

bool isAmong(const Json& value, std::initializer_list<const char*> allowed) {
    if (!value.is_string()) return false;
    const std::string& given = value.get_ref<const std::string&>();
    return std::any_of(allowed.begin(), allowed.end(), [&](const char* one) { return given == one; });
}

// A missing key arrives here as null and becomes "unknown" like any unlisted value, so these
// fields are never null in a record.
Json allowed(const Json& value, std::initializer_list<const char*> set) {
    return isAmong(value, set) ? value : Json("unknown");
}

// These lists hold what a sender may give. _validRecord repeats them with "unknown" added, and a
// value added only here would be written but then left out of every snapshot.
const std::initializer_list<const char*> kOrigins = {"inbox", "admin_diagnostic", "legacy"};
const std::initializer_list<const char*> kEnvironments = {"production", "development", "test"};
const std::initializer_list<const char*> kSourceKinds = {"device_event", "support", "ifttt", "admin", "marketing"};

bool intIn(const Json& value, qint64 low, qint64 high) {
    // The JSON library keeps unsigned and signed integers apart, and a parsed non-negative number
    // is unsigned. Comparing as 64-bit unsigned keeps a huge value from turning negative and
    // passing. This branch accepts only ranges whose lower bound is zero or less; the calls here
    // all pass 0.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::uint64_t(high) && low <= 0;
    if (!value.is_number_integer()) return false;
    const auto number = value.get<std::int64_t>();
    return number >= low && number <= high;
}

bool isDateTime(const Json& value) { return value.is_string() && Instant::parseIso(text(value)).has_value(); }

bool nameAmong(const Json& value, const char* const* names, std::size_t count) {
    if (!value.is_string()) return false;
    const std::string& given = value.get_ref<const std::string&>();
    return std::any_of(names, names + count, [&](const char* one) { return given == one; });
}

}  // namespace detail_push_diagnostics

// The enum value is a direct index into the name table, without a range check.
QString name(PushPhase phase) { return QLatin1String(detail_push_diagnostics::kPushPhases[static_cast<int>(phase)]); }
QString name(PushDecision decision) {
    return QLatin1String(detail_push_diagnostics::kDecisions[static_cast<int>(decision)]); }

PushDiagnostics::PushDiagnostics(std::function<QString()> directory)
    : journal_(kFolderName, detail_push_diagnostics::fileNamePattern(), std::move(directory)) {
    // Once per process: the flag is never cleared, so later failures stay quiet.
    journal_.setOnFailure([] { LogA::w(QStringLiteral("[PushDiagnostics] Local history storage unavailable")); });
}

PushDiagnostics& PushDiagnostics::shared() {
    static PushDiagnostics instance;
    return instance;
}

// Pure function of its arguments: the time comes in as a parameter, and nothing is read from the
// clock or the disk.
Json PushDiagnostics::buildRecord(Instant at, PushDecision decision, PushPhase phase,
                                  const std::optional<PushMessage>& message, const std::optional<Json>& data) {
    using namespace detail_push_diagnostics;
    Json map = Json::object();
    // The message's own data wins when it is a non-empty object; otherwise `data` is used if it is
    // an object. With neither, the map stays empty and the lookups below fall back to null.
    if (message && message->data.is_object() && !message->data.empty())
        map = message->data;
    else if (data && data->is_object())
        map = *data;
    const std::optional<PushMessage::Notification> notification = message ? message->notification : std::nullopt;
    const std::optional<QString> title = notification ? notification->title : std::nullopt;
    const std::optional<QString> body = notification ? notification->body : std::nullopt;
    const Json nid = map.value("nid", Json());

    Json record = Json::object();
    record["at"] = at.toIsoUtc();
    record["phase"] = name(phase);
    record["decision"] = name(decision);
    record["hasNotification"] = notification.has_value();
    // Lengths count UTF-16 units before trimming, while the visible flags look at the trimmed
    // text. A title of three spaces gives titleLength 3 and hasVisibleTitle false.
    record["titleLength"] = std::min<qint64>(title ? title->size() : 0, kMaxTextLength);
    record["bodyLength"] = std::min<qint64>(body ? body->size() : 0, kMaxTextLength);
    record["hasVisibleTitle"] = title && !title->trimmed().isEmpty();
    record["hasVisibleBody"] = body && !body->trimmed().isEmpty();
    record["dataKeyCount"] = std::min<qint64>(qint64(map.size()), kMaxDataKeys);
    // An empty nid gives hasNid false and a null nidHash; so does a nid that is not a string, such
    // as a number.
    record["hasNid"] = nid.is_string() && !nid.get_ref<const std::string&>().empty();
    record["nidHash"] = nid.is_string() ? hash(text(nid)) : Json(nullptr);
    record["messageIdHash"] = message ? hash(message->messageId) : Json(nullptr);
    record["senderHash"] = message ? hash(message->senderId) : Json(nullptr);
    record["sentAt"] = message && message->sentAt ? Json(message->sentAt->toIsoUtc()) : Json(nullptr);
    // Clamped on both sides to stay inside the range _validRecord checks: -5 is stored as 0 and
    // 3000000 as 2419200. An absent value stays null, distinct from 0.
    record["ttlSeconds"] =
        message && message->ttlSeconds ? Json(std::clamp<qint64>(*message->ttlSeconds, 0, kMaxTtlSeconds)) : Json(nullptr);
    record["traceId"] = uuid(map.value("vxnPushTrace", Json()));
    record["senderInstance"] = uuid(map.value("vxnPushInstance", Json()));
    record["origin"] = allowed(map.value("vxnPushOrigin", Json()), kOrigins);
    record["senderEnvironment"] = allowed(map.value("vxnPushEnvironment", Json()), kEnvironments);
    const Json version = map.value("vxnPushVersion", Json());
    // "1.20.3" is kept; "1.20" and "1.20.3-beta" become null.
    record["senderVersion"] = textMatches(version, versionPattern()) ? version : Json(nullptr);
    record["sourceKind"] = allowed(map.value("sourceKind", Json()), kSourceKinds);
    record["appEnvironment"] = "production";
    return record;
}

Task<> PushDiagnostics::record(PushDecision decision, PushPhase phase, std::optional<PushMessage> message,
                               std::optional<Json> data) {
    // Built before any waiting: the record shows the moment of the event.
    const Instant at = Clock::I().now();
    Json entry = buildRecord(at, decision, phase, message, data);
    QString directory = journal_.directory();
    // Built outside the co_await expression: g++ 12 mishandles temporaries in it.
    std::function<Task<>()> writeIt = [directory, at, entry] { return write(directory, at, entry); };
    // The queued function owns copies of the folder, time and record, and write takes them by
    // value into its own coroutine frame. References to this call's locals could dangle if the
    // write outlived the wait.
    Task<> queued = journal_.enqueue(std::move(writeIt), 2s);
    co_await std::move(queued);
}

Task<> PushDiagnostics::write(QString directory, Instant at, Json record) {
    // The microseconds of the event lead the file name, and the random part keeps two records of
    // the same microsecond apart. The name has to keep matching fileNamePattern, which the pruning
    // uses to recognise record files.
    DiagnosticJournal::writeRecord(directory, QString::number(at.micros()) + QLatin1Char('-') + DiagnosticJournal::randomHex(12),
                                   record);
    // Pruning after each write uses the event's time as "now"; the returned list is not needed
    // here.
    co_await _files(directory, at);
}

Task<QStringList> PushDiagnostics::_files(QString directory, Instant now) {
    co_return DiagnosticJournal::prune(directory, detail_push_diagnostics::fileNamePattern(), now);
}

Task<> PushDiagnostics::_delete(QString file) {
    DiagnosticJournal::deleteFile(file);
    co_return;
}

bool PushDiagnostics::_validRecord(const Json& record) {
    using namespace detail_push_diagnostics;
    if (!record.is_object()) return false;
    // All keys have to be present, even those whose value may be null. This check comes first
    // because reading a missing key with [] on a const object is undefined behaviour.
    for (const char* key : kRecordKeys)
        if (!record.contains(key)) return false;
    for (const char* key : {"hasNotification", "hasVisibleTitle", "hasVisibleBody", "hasNid"})
        if (!record[key].is_boolean()) return false;
    if (!intIn(record["titleLength"], 0, kMaxTextLength) || !intIn(record["bodyLength"], 0, kMaxTextLength)) return false;
    if (!intIn(record["dataKeyCount"], 0, kMaxDataKeys)) return false;
    if (!record["ttlSeconds"].is_null() && !intIn(record["ttlSeconds"], 0, kMaxTtlSeconds)) return false;
    if (!isDateTime(record["at"])) return false;
    if (!record["sentAt"].is_null() && !isDateTime(record["sentAt"])) return false;
    for (const char* key : {"nidHash", "messageIdHash", "senderHash"})
        if (!record[key].is_null() && !textMatches(record[key], hashPattern())) return false;
    for (const char* key : {"traceId", "senderInstance"})
        if (!record[key].is_null() && !textMatches(record[key], uuidPattern())) return false;
    if (!record["senderVersion"].is_null() && !textMatches(record["senderVersion"], versionPattern())) return false;
    if (!nameAmong(record["phase"], kPushPhases, std::size(kPushPhases))) return false;
    if (!nameAmong(record["decision"], kDecisions, std::size(kDecisions))) return false;
    // The lists for origin, senderEnvironment and sourceKind include "unknown", the value
    // allowed() stores for anything it does not recognise.
    if (!isAmong(record["origin"], {"inbox", "admin_diagnostic", "legacy", "unknown"})) return false;
    if (!isAmong(record["senderEnvironment"], {"production", "development", "test", "unknown"})) return false;
    if (!isAmong(record["sourceKind"], {"device_event", "support", "ifttt", "admin", "marketing", "unknown"})) return false;
    return isAmong(record["appEnvironment"], {"production", "development"});
}

Task<QList<Json>> PushDiagnostics::snapshot() {
    using namespace detail_push_diagnostics;
    try {
        // Every write gives up 2 s after it was queued, so the chain always comes to an end.
        co_await journal_.waitForWrites();
        const QString directory = journal_.directory();
        // An unknown folder counts as a storage failure and ends in the outer catch, whereas a
        // folder that does not exist yet only means an empty history.
        if (directory.isEmpty()) throw StorageError("no application-support folder");
        if (!QFileInfo(directory).isDir()) co_return QList<Json>();
        const QStringList files = co_await _files(directory, Clock::I().now());
        QList<Json> records;
        // _files lists the newest first, so walking it backwards gives the oldest first.
        for (auto file = files.crbegin(); file != files.crend(); ++file) {
            const std::optional<QByteArray> bytes = DiagnosticJournal::readSmallFile(*file, kMaxFileBytes);
            if (!bytes) continue;
            Json decoded;
            try {
                decoded = parseJson(*bytes);
            } catch (const std::exception&) {
                // One unreadable file costs only its own record; without this inner catch it would
                // end the whole snapshot and mark storage as failed.
                continue;
            }
            if (!_validRecord(decoded)) continue;
            Json copy = Json::object();
            // Copies the known keys only, so extra keys in a file never reach the snapshot. Each
            // key exists, as _validRecord has just checked.
            for (const char* key : kRecordKeys) copy[key] = decoded[key];
            records.append(std::move(copy));
        }
        co_return records;
    } catch (const std::exception&) {
        journal_.markStorageFailed();
        co_return QList<Json>();
    }
}

Task<> updateUserToken() { co_return; }

Task<> pushBackgroundHandler(PushMessage) { co_return; }
