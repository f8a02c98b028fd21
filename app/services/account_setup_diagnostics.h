#pragma once

// The account-setup journal: every observation of the account-setup checks of a module, kept on this
// installation for support snapshots. Records are scoped to the account and cloud they happened in
// (a digest of both; the user id itself is never part of a file name) and hold only the phase,
// outcome, failure class, a bounded code, the module id and the app build.

#include "platform/json.h"
#include "platform/task.h"
#include "services/account_setup_types.h"
#include "services/diagnostic_journal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

struct AccountSetupHistory {
    QList<Json> records;     // oldest first
    bool available = false;  // false when the journal could not be read completely
    // The empty, unavailable history.
    static const AccountSetupHistory& unavailable();
};

class AccountSetupDiagnostics {
public:
    static inline const QString kFolderName = QStringLiteral("account-setup-diagnostics-v1");
    static constexpr qint64 kMaxFileBytes = 2048;

    // `directory` replaces the default folder (tests give a temporary one).
    explicit AccountSetupDiagnostics(std::function<QString()> directory = {});

    // The one instance of the process, created on first use.
    static AccountSetupDiagnostics& shared();

    // Writes one record of `observation`; ends when the write and its pruning have ended and never
    // fails. Nothing is written for an empty user id or a module id outside [A-Za-z0-9_-]{1,128}.
    Task<> record(QString userId, std::optional<QString> appBuild, QString cloudBaseUrl, QString moduleId,
                  AccountSetupObservation observation);
    // The records of this user on this cloud, oldest first; never fails.
    Task<AccountSetupHistory> snapshot(QString userId, QString cloudBaseUrl);

    bool storageFailed() const { return journal_.storageFailed(); }
    // Queues `write` as a record's write is queued: tests hold the journal busy with one that waits on
    // their clock.
    Task<> testing_enqueue(std::function<Task<>()> write) { return journal_.enqueue(std::move(write)); }

    // The SHA-256 digest, lower-case hexadecimal, of "<cloud base URL>|<user id>".
    static QString _scope(const QString& userId, const QString& cloudBaseUrl);
    // Prunes `directory` and lists the kept record files, newest first.
    static Task<QStringList> _files(QString directory);
    // The application-support folder plus "/account-setup-diagnostics-v1" (not created here).
    static Task<QString> _defaultDirectory();
    // Deletes one file, ignoring file-system errors.
    static Task<> _delete(QString file);
    // Whether a decoded record may be shown in a snapshot.
    static bool _valid(const Json& record);

    // The record as written; public for the tests of its fields.
    static Json buildRecord(Instant at, const QString& moduleId, const std::optional<QString>& appBuild,
                            const AccountSetupObservation& observation);

private:
    static Task<> write(QString directory, QString scope, Instant at, Json record);

    DiagnosticJournal journal_;
};
