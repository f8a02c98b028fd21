#pragma once

// The push journal: what happened to notifications on this installation, for support snapshots.
// A record keeps no title, body, notification id or sender: only lengths, flags, truncated SHA-256
// digests, bounded times, identifiers of a fixed form and values from fixed lists. On this platform
// the one event recorded is a tap on a local notification; cloud push messages are not received.

#include "platform/instant.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/diagnostic_journal.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

enum class PushPhase { foreground, background, initialOpen, openedApp, localTap };
enum class PushDecision { dataOnly, emptyContent, localAccepted, displayFailed, systemManaged, opened };

QString name(PushPhase phase);
QString name(PushDecision decision);

// A received cloud push message, as far as the journal looks at it.
struct PushMessage {
    struct Notification {
        std::optional<QString> title;
        std::optional<QString> body;
    };
    Json data = Json::object();
    std::optional<QString> senderId;
    std::optional<QString> messageId;
    std::optional<Notification> notification;
    std::optional<Instant> sentAt;
    std::optional<qint64> ttlSeconds;
};

class PushDiagnostics {
public:
    static inline const QString kFolderName = QStringLiteral("push-diagnostics-v1");
    static constexpr qint64 kMaxFileBytes = 4096;

    // `directory` replaces the default folder (tests give a temporary one).
    explicit PushDiagnostics(std::function<QString()> directory = {});

    // The one instance of the process, created on first use.
    static PushDiagnostics& shared();

    // Writes one record; ends when the write has ended or was given up (2 s after it was queued) and
    // never fails. `data` is used when no message with data is given.
    Task<> record(PushDecision decision, PushPhase phase, std::optional<PushMessage> message = std::nullopt,
                  std::optional<Json> data = std::nullopt);
    // The valid records, oldest first, each with exactly the 22 record keys; never fails.
    Task<QList<Json>> snapshot();

    bool storageFailed() const { return journal_.storageFailed(); }

    // Prunes `directory` as of `now` and lists the kept record files, newest first.
    static Task<QStringList> _files(QString directory, Instant now);
    // Deletes one file, ignoring file-system errors.
    static Task<> _delete(QString file);
    static bool _validRecord(const Json& record);

    // The record as written; public for the tests of its fields.
    static Json buildRecord(Instant at, PushDecision decision, PushPhase phase, const std::optional<PushMessage>& message,
                            const std::optional<Json>& data);

private:
    static Task<> write(QString directory, Instant at, Json record);

    DiagnosticJournal journal_;
};

// Push hooks. On this platform no push token is registered with the cloud and no push message
// arrives in the background: both complete at once.
Task<> updateUserToken();
Task<> pushBackgroundHandler(PushMessage message);
