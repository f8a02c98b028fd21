#include "services/diagnostic_journal.h"

#include "globals.h"
#include "platform/errors.h"
#include "platform/with_timeout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <vector>

namespace detail_diagnostic_journal {

// Sets the owner-only mode bits. On Windows the per-user application-data folder's access list
// already keeps others out, and mode bits mean little there.
bool restrictTo(const QString& path, QFileDevice::Permissions permissions) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    Q_UNUSED(permissions);
    return true;
#else
    return QFile::setPermissions(path, permissions);
#endif
}

}  // namespace detail_diagnostic_journal

using namespace detail_diagnostic_journal;

DiagnosticJournal::DiagnosticJournal(QString folderName, QRegularExpression pattern, std::function<QString()> directory)
    : folderName_(std::move(folderName)), pattern_(std::move(pattern)), directory_(std::move(directory)),
      state_(std::make_shared<State>()) {
    state_->chain = std::make_shared<Completion<>>();
    state_->chain->succeed();
}

QString DiagnosticJournal::directory() const {
    if (directory_) return directory_();
    const QString base = appSupportFolder();
    if (base.isEmpty()) return {};
    return base + QLatin1Char('/') + folderName_;
}

Task<> DiagnosticJournal::enqueue(std::function<Task<>()> write, std::optional<std::chrono::milliseconds> limit) {
    // Taken and replaced before the first wait, so writes keep the order of the calls.
    std::shared_ptr<Completion<>> previous = state_->chain;
    auto done = std::make_shared<Completion<>>();
    state_->chain = done;
    detach(runStep(std::move(previous), std::move(write), limit, done, state_), "DiagnosticJournal::enqueue");
    co_await waitFor(std::move(done));
}

Task<> DiagnosticJournal::waitForWrites() { return waitFor(state_->chain); }

Task<> DiagnosticJournal::waitForWrites(std::chrono::milliseconds limit) {
    Task<> limited = withTimeout(waitFor(state_->chain), limit, QStringLiteral("the journal's pending writes"),
                                 GiveUp::endsByItself("the writes are the journal's own, bounded by each write's limit"));
    co_await std::move(limited);
}

Task<> DiagnosticJournal::waitFor(std::shared_ptr<Completion<>> completion) {
    co_await Completion<>::wait(std::move(completion));
}

Task<> DiagnosticJournal::runStep(std::shared_ptr<Completion<>> previous, std::function<Task<>()> write,
                                  std::optional<std::chrono::milliseconds> limit, std::shared_ptr<Completion<>> done,
                                  std::shared_ptr<State> state) {
    try {
        Task<> step = afterPrevious(std::move(previous), std::move(write));
        if (limit) {
            // The limit counts from the moment of queueing: a slow write before this one uses it up too.
            Task<> limited = withTimeout(std::move(step), *limit, QStringLiteral("the journal write"),
                                         GiveUp::endsByItself("a local file write"));
            co_await std::move(limited);
        } else {
            co_await std::move(step);
        }
    } catch (...) {
        fail(*state);
    }
    // Also after a failure or a time-out: the next write never waits for a lost one.
    done->succeed();
}

Task<> DiagnosticJournal::afterPrevious(std::shared_ptr<Completion<>> previous, std::function<Task<>()> write) {
    co_await waitFor(std::move(previous));  // never fails: every step succeeds its completion
    co_await write();
}

void DiagnosticJournal::markStorageFailed() { fail(*state_); }

void DiagnosticJournal::fail(State& state) {
    if (state.failed) return;
    state.failed = true;
    if (state.onFailure) state.onFailure();
}

void DiagnosticJournal::writeRecord(const QString& directory, const QString& name, const Json& record) {
    ownerOnlyFolder(directory);
    const QString tmpPath = directory + QLatin1Char('/') + name + QStringLiteral(".tmp");
    const QByteArray bytes = printJson(record);
    QFile file(tmpPath);
    // Created owner-only, and made so should a file of that name already be there: a record tells
    // what this installation did and is nobody else's to read.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, kOwnerOnlyFile) || !restrictTo(tmpPath, kOwnerOnlyFile)) {
        file.close();
        QFile::remove(tmpPath);
        throw StorageError("the journal file cannot be created");
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(tmpPath);
        throw StorageError("the journal file cannot be written");
    }
    if (!QFile::rename(tmpPath, directory + QLatin1Char('/') + name + QStringLiteral(".json"))) {
        QFile::remove(tmpPath);
        throw StorageError("the journal file cannot be renamed");
    }
}

QStringList DiagnosticJournal::prune(const QString& directory, const QRegularExpression& pattern, Instant now) {
    const QFileInfo folderInfo(directory);
    if (directory.isEmpty() || !folderInfo.isDir() || !folderInfo.isReadable())
        throw StorageError("the journal folder cannot be listed");
    const qint64 maxAge = std::chrono::microseconds(kMaxAge).count();
    const qint64 maxTmpAge = std::chrono::microseconds(kMaxTmpAge).count();
    std::vector<QString> records;
    const QFileInfoList entries = QDir(directory).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.isFile() || entry.isSymLink()) continue;
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (!match.hasMatch()) continue;
        bool isNumber = false;
        const qint64 time = match.captured(1).toLongLong(&isNumber);
        if (!isNumber) continue;  // beyond any time we could have written: not ours to judge
        const qint64 age = now.micros() - time;
        const bool tmp = match.captured(2) == QLatin1String("tmp");
        if (age > maxAge || (tmp && age > maxTmpAge)) {
            deleteFile(entry.filePath());
        } else if (!tmp) {
            records.push_back(entry.filePath());
        }
    }
    // Names start with the time, so the descending text order puts the newest first.
    std::sort(records.begin(), records.end(), std::greater<>());
    QStringList kept;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (qsizetype(i) < kMaxFiles)
            kept.append(records[i]);
        else
            deleteFile(records[i]);
    }
    return kept;
}

void DiagnosticJournal::ownerOnlyFolder(const QString& directory) {
    if (directory.isEmpty()) throw StorageError("no application-support folder");
    const QFileInfo info(directory);
    if (info.isSymLink()) throw StorageError("the journal folder is a link");
    if (!info.exists()) {
        // Made owner-only at once, never widened for a moment; a folder made meanwhile by another
        // writer is as good.
        if (!QDir().mkpath(info.absolutePath())) throw StorageError("the journal folder cannot be created");
        if (!QDir().mkdir(directory, kOwnerOnlyFolder) && !QFileInfo(directory).isDir())
            throw StorageError("the journal folder cannot be created");
    }
    // A folder left by an older build may be open to others.
    if (!QFileInfo(directory).isDir() || !restrictTo(directory, kOwnerOnlyFolder))
        throw StorageError("the journal folder cannot be made private");
}

void DiagnosticJournal::deleteFile(const QString& path) {
    QFile::remove(path);  // a file that is gone or cannot be deleted is left to the next pruning
}

std::optional<QByteArray> DiagnosticJournal::readSmallFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > maxBytes) return std::nullopt;
    QByteArray bytes = file.read(maxBytes + 1);  // the file may have grown since its size was read
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) return std::nullopt;
    return bytes;
}

QString DiagnosticJournal::sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString DiagnosticJournal::randomHex(int bytes) {
    QByteArray random(bytes, Qt::Uninitialized);
    for (int i = 0; i < bytes; ++i) random[i] = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(random.toHex());
}
