/*
 * Keeps one small JSON file for each recorded step of a module's account setup and reads back
 * those of one user on one cloud. record checks the ids, builds the JSON at once and queues the
 * write; write names the file after the time, the scope digest and a random part, then prunes the
 * folder. snapshot picks files by the digest in their names and validates each record again before
 * returning it. Both paths share the journal's storage-failed flag, which a bad record sets and
 * which makes a history unavailable. The names that write builds must keep matching
 * fileNamePattern, because pruning and listing go by it.
 */
#include "services/account_setup_diagnostics.h"

#include "globals.h"
#include "platform/clock.h"
#include "platform/instant.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>

using namespace std::chrono_literals;

namespace detail_account_setup_diagnostics {

const QRegularExpression& fileNamePattern() {
    // The parts are the time, the 64 digits of the scope digest and the 8 digits of randomHex(4).
    // \z is used because $ would also accept a name that ends in a line break.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)-[a-f0-9]{64}-[a-f0-9]{8}\\.(json|tmp)\\z"));
    return pattern;
}

const QRegularExpression& moduleIdPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}\\z"));
    return pattern;
}

const QRegularExpression& appBuildPattern() {
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,10}\\z"));
    return pattern;
}

// The keys that snapshot copies out of a file. A new field in buildRecord stays out of snapshots
// until it is listed here.
const char* const kRecordKeys[] = {"at", "mid", "phase", "outcome", "code", "failure", "appBuild"};

bool isText(const Json& value) { return value.is_string(); }
// Call only after isText: get<std::string>() throws on any other JSON type.
QString text(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

// Tries the enumerators from 0 up to last, so the enum must have no gaps and last must be its
// final member. An enumerator added behind it would be refused until the calls in _valid name it.
template <typename Enum>
bool isOneOf(const QString& value, Enum last, QString (*textOf)(Enum)) {
    for (int i = 0; i <= static_cast<int>(last); ++i)
        if (textOf(static_cast<Enum>(i)) == value) return true;
    return false;
}

}  // namespace detail_account_setup_diagnostics

const AccountSetupHistory& AccountSetupHistory::unavailable() {
    static const AccountSetupHistory history;
    return history;
}

AccountSetupDiagnostics::AccountSetupDiagnostics(std::function<QString()> directory)
    : journal_(kFolderName, detail_account_setup_diagnostics::fileNamePattern(), std::move(directory)) {}

AccountSetupDiagnostics& AccountSetupDiagnostics::shared() {
    static AccountSetupDiagnostics instance;
    return instance;
}

QString AccountSetupDiagnostics::_scope(const QString& userId, const QString& cloudBaseUrl) {
    // The digest covers the address exactly as given, so a base URL that gains a trailing slash
    // starts a new scope and no longer finds the earlier records.
    return DiagnosticJournal::sha256Hex(cloudBaseUrl + QLatin1Char('|') + userId);
}

Json AccountSetupDiagnostics::buildRecord(Instant at, const QString& moduleId, const std::optional<QString>& appBuild,
                                          const AccountSetupObservation& observation) {
    using namespace detail_account_setup_diagnostics;
    Json record = Json::object();
    record["at"] = at.toIsoUtc();
    record["mid"] = moduleId;
    record["phase"] = wireName(observation.phase);
    record["outcome"] = name(observation.outcome);
    // Clamped to the range that _valid accepts: -1 is stored as 0 and 70000 as 65535.
    if (observation.code) record["code"] = std::clamp(*observation.code, 0, 65535);
    if (observation.failure) record["failure"] = wireName(*observation.failure);
    // An unusable build does not cost the record; the key is kept with null, whereas code and
    // failure are left out when absent.
    if (appBuild && appBuildPattern().match(*appBuild).hasMatch())
        record["appBuild"] = *appBuild;
    else
        record["appBuild"] = nullptr;
    return record;
}

Task<> AccountSetupDiagnostics::record(QString userId, std::optional<QString> appBuild, QString cloudBaseUrl,
                                       QString moduleId, AccountSetupObservation observation) {
    using namespace detail_account_setup_diagnostics;
    // The module id is held to the same pattern as in _valid; otherwise a file could be written
    // that every later snapshot of its scope rejects.
    if (userId.isEmpty() || !moduleIdPattern().match(moduleId).hasMatch()) co_return;
    // Built now, so the record shows the moment of the observation rather than of its write.
    const Instant at = Clock::I().now();
    Json entry = buildRecord(at, moduleId, appBuild, observation);
    QString scope = _scope(userId, cloudBaseUrl);
    // The queued lambda gets copies and calls a static function, so the write depends on neither
    // this object nor this frame.
    QString directory = journal_.directory();
    // Built outside the co_await expression: g++ 12 mishandles temporaries in it.
    std::function<Task<>()> writeIt = [directory, scope, at, entry] { return write(directory, scope, at, entry); };
    Task<> queued = journal_.enqueue(std::move(writeIt));
    co_await std::move(queued);
}

Task<> AccountSetupDiagnostics::write(QString directory, QString scope, Instant at, Json record) {
    // The dashes around the scope are what snapshot searches for. The random part keeps two
    // records of one scope apart when they fall in the same microsecond.
    const QString name = QString::number(at.micros()) + QLatin1Char('-') + scope + QLatin1Char('-') +
                         DiagnosticJournal::randomHex(4);
    DiagnosticJournal::writeRecord(directory, name, record);
    co_await _files(directory);
}

Task<QStringList> AccountSetupDiagnostics::_files(QString directory) {
    co_return DiagnosticJournal::prune(directory, detail_account_setup_diagnostics::fileNamePattern(), Clock::I().now());
}

Task<QString> AccountSetupDiagnostics::_defaultDirectory() {
    const QString base = appSupportFolder();
    // An empty base stays empty; joining it would give a folder directly under the file-system
    // root.
    co_return base.isEmpty() ? QString() : base + QLatin1Char('/') + kFolderName;
}

Task<> AccountSetupDiagnostics::_delete(QString file) {
    DiagnosticJournal::deleteFile(file);
    co_return;
}

// A missing key reads as null here. That fails the text check for at, mid, phase and outcome, but
// is accepted for failure, code and appBuild.
bool AccountSetupDiagnostics::_valid(const Json& record) {
    using namespace detail_account_setup_diagnostics;
    if (!record.is_object()) return false;
    const Json at = record.value("at", Json());
    if (!isText(at) || !Instant::parseIso(text(at))) return false;
    const Json mid = record.value("mid", Json());
    if (!isText(mid) || !moduleIdPattern().match(text(mid)).hasMatch()) return false;
    const Json phase = record.value("phase", Json());
    // Phases are compared by wireName and outcomes by name, as buildRecord writes them:
    // "local_identity" passes and "localIdentity" does not.
    if (!isText(phase) || !isOneOf<SetupPhase>(text(phase), SetupPhase::viewState, &wireName)) return false;
    const Json outcome = record.value("outcome", Json());
    if (!isText(outcome) || !isOneOf<SetupOutcome>(text(outcome), SetupOutcome::pending, &name)) return false;
    const Json failure = record.value("failure", Json());
    if (!failure.is_null() && (!isText(failure) || !isOneOf<SetupFailure>(text(failure), SetupFailure::unknown, &wireName)))
        return false;
    const Json code = record.value("code", Json());
    if (!code.is_null()) {
        // The parser stores a non-negative number such as 404 as unsigned, so it is tested here.
        // The other branch refuses negative numbers, reals such as 404.0 and texts.
        if (code.is_number_unsigned()) {
            if (code.get<std::uint64_t>() > 65535) return false;
        } else if (!code.is_number_integer() || code.get<std::int64_t>() < 0 || code.get<std::int64_t>() > 65535) {
            return false;
        }
    }
    const Json appBuild = record.value("appBuild", Json());
    if (!appBuild.is_null() && (!isText(appBuild) || !appBuildPattern().match(text(appBuild)).hasMatch())) return false;
    return true;
}

Task<AccountSetupHistory> AccountSetupDiagnostics::snapshot(QString userId, QString cloudBaseUrl) {
    using namespace detail_account_setup_diagnostics;
    try {
        // Queued writes come first, so that records made just before the snapshot can be listed.
        co_await journal_.waitForWrites(2s);
        const QString directory = journal_.directory();
        if (directory.isEmpty()) co_return AccountSetupHistory::unavailable();
        // No folder means that nothing has been stored yet: an empty but complete history, unless
        // storage has failed before.
        if (!QFileInfo(directory).isDir()) co_return AccountSetupHistory{{}, !journal_.storageFailed()};
        const QString marker = QLatin1Char('-') + _scope(userId, cloudBaseUrl) + QLatin1Char('-');
        const QStringList files = co_await _files(directory);
        QStringList ours;  // newest first
        for (const QString& file : files) {
            if (QFileInfo(file).fileName().contains(marker)) ours.append(file);
            // The list runs from newest to oldest, so stopping at the limit drops the oldest
            // records.
            if (ours.size() == DiagnosticJournal::kMaxFiles) break;
        }
        AccountSetupHistory history;
        for (auto file = ours.crbegin(); file != ours.crend(); ++file) {
            std::optional<Json> decoded;
            if (const std::optional<QByteArray> bytes = DiagnosticJournal::readSmallFile(*file, kMaxFileBytes)) {
                try {
                    decoded = parseJson(*bytes);
                } catch (const std::exception&) {
                }
            }
            // A file that could not be read, parsed or validated is skipped and the others are
            // still returned, but the flag makes the history unavailable.
            if (!decoded || !_valid(*decoded)) {
                journal_.markStorageFailed();
                continue;
            }
            Json copy = Json::object();
            for (const char* key : kRecordKeys)
                if (decoded->contains(key)) copy[key] = (*decoded)[key];
            history.records.append(std::move(copy));
        }
        // Read after the loop, because the loop itself may have set the flag.
        history.available = !journal_.storageFailed();
        co_return history;
    } catch (const std::exception&) {
        co_return AccountSetupHistory::unavailable();
    }
}
