/*
 * Hands out preference containers by name, each backed by its own file in one private folder. The
 * first open of a name checks it, prepares the folder and loads the container; later opens return
 * the same object, so its users share one state in memory. The process-wide store is made on first
 * use unless one was installed before.
 */
#include "platform/preference_store.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace detail_preference_store {

constexpr auto kFolderMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;  // 0700

// The name becomes part of a file name: up to 64 characters, no slash and no leading dot, so "a.b"
// passes while ".a" and "a/b" do not. The pattern ends in \z because $ would also accept a
// trailing newline. Empty stands for the default container.
bool validName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9_.-]{0,63}\\z"));
    return name.isEmpty() || pattern.match(name).hasMatch();
}

std::unique_ptr<PreferenceStore>& installed() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace detail_preference_store

PreferenceStore::PreferenceStore(QString folder) : folder_(std::move(folder)) {}

// The two forms cannot collide: a container named "preferences" gets preferences.prefs.json.
QString PreferenceStore::fileOf(const QString& name) const {
    return QDir(folder_).filePath(name.isEmpty() ? QStringLiteral("preferences.json")
                                                 : name + QStringLiteral(".prefs.json"));
}

PreferenceContainer* PreferenceStore::opened(const QString& name) const {
    const auto it = open_.find(name);
    return it == open_.end() ? nullptr : it->second.get();
}

Task<PreferenceContainer*> PreferenceStore::open(QString name) {
    if (auto* container = opened(name)) co_return container;
    if (!detail_preference_store::validName(name))
        throw AppError("invalid preference container name \"" + name.toStdString() + "\"");
    prepareFolder();
    // When loading throws, nothing has been entered yet, so a later open tries again.
    auto container = std::make_unique<PreferenceContainer>(name, fileOf(name));
    // Taken before the move empties `container`; the store keeps the ownership.
    auto* raw = container.get();
    open_.emplace(name, std::move(container));
    co_return raw;
}

void PreferenceStore::prepareFolder() {
    // Also succeeds when the folder already exists.
    if (!QDir().mkpath(folder_)) throw StorageError("cannot create the folder " + folder_.toStdString());
    // The folder holds only this app's data: nobody else reads it.
    if (!QFile::setPermissions(folder_, detail_preference_store::kFolderMode))
        throw StorageError("cannot restrict the folder " + folder_.toStdString());
}

PreferenceStore& PreferenceStore::I() {
    auto& store = detail_preference_store::installed();
    if (!store)
        store = std::make_unique<PreferenceStore>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return *store;
}

void PreferenceStore::install(std::unique_ptr<PreferenceStore> store) {
    // The store replaced here is destroyed with its containers, so pointers obtained from its open
    // must no longer be used.
    detail_preference_store::installed() = std::move(store);
}
