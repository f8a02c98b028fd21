#pragma once

// The one file pattern of the app's small diagnostic journals. A journal is a folder directly under
// the application-support folder; each record is one JSON file named
// "<record time in microseconds>-<key>.json", written first under ".tmp" and then renamed, so a
// reader never sees half a record. Every write prunes the folder: records older than 7 days,
// ".tmp" files older than 60 s, and all but the newest 100 records go. Writes of one journal run one
// after another in call order; a failed write sets the journal's storage-failure flag and never
// reaches its caller nor blocks the writes after it.

#include "platform/completion.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QFileDevice>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DiagnosticJournal {
public:
    static constexpr std::chrono::seconds kMaxAge{604800};
    static constexpr std::chrono::seconds kMaxTmpAge{60};
    static constexpr qsizetype kMaxFiles = 100;
    // Journals are readable by their owner only: files 0600 in a folder 0700.
    static constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions kOwnerOnlyFolder = kOwnerOnlyFile | QFileDevice::ExeOwner;

    // `folderName`: the journal's folder under the application-support folder; `pattern`: the full
    // file-name pattern, whose first group is the record time. `directory`, when given, replaces the
    // default folder (tests give a temporary one); an empty text means there is no folder.
    DiagnosticJournal(QString folderName, QRegularExpression pattern, std::function<QString()> directory = {});

    // The folder of the journal (not created here).
    QString directory() const;
    const QRegularExpression& pattern() const { return pattern_; }

    // Queues `write` behind the writes queued before; the returned task ends when this write has
    // ended (or, with a limit, has been given up `limit` after it was queued). It never fails: a
    // failure sets the storage-failure flag and calls `onFailure` when one is set.
    Task<> enqueue(std::function<Task<>()> write, std::optional<std::chrono::milliseconds> limit = std::nullopt);
    // Ends when every write queued so far has ended; with a limit, fails with TimeoutError after it.
    Task<> waitForWrites();
    Task<> waitForWrites(std::chrono::milliseconds limit);

    bool storageFailed() const { return state_->failed; }
    void markStorageFailed();
    // Called on each failure (after the flag is set): the push journal warns once from here.
    void setOnFailure(std::function<void()> onFailure) { state_->onFailure = std::move(onFailure); }

    // Writes one record atomically: creates the folder with its parents, writes the JSON text to
    // "<name>.tmp", flushes it and renames it to "<name>.json"; the folder is made 0700 and the file
    // 0600. Throws StorageError.
    static void writeRecord(const QString& directory, const QString& name, const Json& record);
    // Prunes the folder as the pattern says and returns the kept ".json" files, newest first (by
    // full path, descending). A file that cannot be deleted is skipped; a folder that cannot be
    // listed throws StorageError.
    static QStringList prune(const QString& directory, const QRegularExpression& pattern, Instant now);
    // Deletes one file; a file-system error (gone, not allowed) is ignored.
    static void deleteFile(const QString& path);
    // Creates `directory` (with its parents) as 0700, or makes an existing one so; throws StorageError
    // when it cannot, or when it is a symbolic link.
    static void ownerOnlyFolder(const QString& directory);
    // Reads one file of at most `maxBytes` bytes; none when it is larger or cannot be read.
    static std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes);

    // The lower-case hexadecimal SHA-256 digest of the UTF-8 bytes of `text`.
    static QString sha256Hex(const QString& text);
    // `bytes` random bytes from the system's secure source, as lower-case hexadecimal digits.
    static QString randomHex(int bytes);

private:
    struct State {
        std::shared_ptr<Completion<>> chain;
        bool failed = false;
        std::function<void()> onFailure;
    };
    static Task<> runStep(std::shared_ptr<Completion<>> previous, std::function<Task<>()> write,
                          std::optional<std::chrono::milliseconds> limit, std::shared_ptr<Completion<>> done,
                          std::shared_ptr<State> state);
    static Task<> waitFor(std::shared_ptr<Completion<>> completion);
    static Task<> afterPrevious(std::shared_ptr<Completion<>> previous, std::function<Task<>()> write);
    static void fail(State& state);

    QString folderName_;
    QRegularExpression pattern_;
    std::function<QString()> directory_;
    std::shared_ptr<State> state_;
};
