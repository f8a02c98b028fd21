/*
 * Keeps a JSON object in memory and mirrors it to two files. Construction loads the main file or,
 * failing that, the backup; after that the files are only written. Each change edits the object
 * and then writes all of it to both files, so the cost of a change grows with the whole container
 * and not with the value.
 */
#include "platform/preference_container.h"

#include "platform/errors.h"
#include "utils/log_a.h"

#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace detail_preference_container {

constexpr auto kFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;  // 0600

// Missing and damaged are kept apart because only damage is worth a warning: a first start has no
// file.
enum class Outcome { missing, damaged, read };

// Reads one stored copy into `values`.
Outcome readCopy(const QString& path, Json* values) {
    QFile file(path);
    if (!file.exists()) return Outcome::missing;
    // Not treated as missing: the container would then start empty, and its next change would
    // replace contents that are still there.
    if (!file.open(QIODevice::ReadOnly))
        throw StorageError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    try {
        Json parsed = parseJson(file.readAll());
        // Valid JSON of another kind, such as [1], counts as damaged, and `values` is left
        // untouched.
        if (!parsed.is_object()) return Outcome::damaged;
        *values = std::move(parsed);
        return Outcome::read;
    } catch (const FormatError&) {
        return Outcome::damaged;
    }
}

void writeCopy(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // The mode is set before the bytes are written, so they are never in a file with wider access.
    // Any step that fails stops the chain before commit, and the previous file stays in place.
    const bool written = file.open(QIODevice::WriteOnly) && file.setPermissions(kFileMode) &&
                         file.write(bytes) == bytes.size() && file.commit();
    if (!written) throw StorageError("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

}  // namespace detail_preference_container

PreferenceContainer::PreferenceContainer(QString name, QString file)
    : name_(std::move(name)), file_(std::move(file)), values_(std::make_unique<Json>(Json::object())) {
    load();
}

PreferenceContainer::~PreferenceContainer() = default;

void PreferenceContainer::load() {
    using namespace detail_preference_container;
    const Outcome main = readCopy(file_, values_.get());
    if (main == Outcome::read) return;
    const Outcome backup = readCopy(file_ + QStringLiteral(".bak"), values_.get());
    if (main == Outcome::damaged)
        LogA::w(QStringLiteral("Preferences \"%1\": the file is damaged; %2")
                    .arg(name_, backup == Outcome::read ? QStringLiteral("read the backup")
                                                        : QStringLiteral("starting empty")));
}

std::optional<Json> PreferenceContainer::read(const QString& key) const {
    const auto it = values_->find(key.toStdString());
    if (it == values_->end()) return std::nullopt;
    // A key stored with JSON null gives a value holding null, which differs from none for an
    // absent key.
    return *it;
}

QStringList PreferenceContainer::keys() const {
    QStringList all;
    for (auto it = values_->begin(); it != values_->end(); ++it) all.append(QString::fromStdString(it.key()));
    return all;
}

bool PreferenceContainer::contains(const QString& key) const { return values_->contains(key.toStdString()); }

// The coroutines below change memory and write before they first suspend, so a change is on disk
// even when nobody awaits its task.
Task<> PreferenceContainer::write(QString key, Json value) {
    (*values_)[key.toStdString()] = std::move(value);
    persist();
    co_return;
}

Task<> PreferenceContainer::remove(QString key) {
    // Erasing an absent key does nothing, but both files are still written.
    values_->erase(key.toStdString());
    persist();
    co_return;
}

Task<> PreferenceContainer::erase() {
    *values_ = Json::object();
    persist();
    co_return;
}

void PreferenceContainer::persist() {
    const QByteArray bytes = printJson(*values_);
    // The file first: a process killed in between leaves the new file and the old backup, both whole.
    detail_preference_container::writeCopy(file_, bytes);
    // Reached only when the main file was written; if that threw, the backup keeps its former
    // contents.
    detail_preference_container::writeCopy(file_ + QStringLiteral(".bak"), bytes);
}
