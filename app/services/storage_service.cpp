/*
 * Maps container names to opened containers and passes reads, writes and removals to them. box()
 * fills that map and init() sets the fallback, which target() picks for a name not in the map. The
 * JSON readers build on read() and accept structured values as well as JSON text, while their
 * writers store the structured form.
 */
#include "services/storage_service.h"

#include "platform/errors.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_storage_service {

std::optional<Json> decoded(const Json& stored) {
    // A value that is not text has nothing to parse. Text that is not valid JSON ends the same
    // way, as no value.
    if (!stored.is_string()) return std::nullopt;
    try {
        return parseJson(QByteArray::fromStdString(stored.get_ref<const std::string&>()));
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

bool allObjects(const Json& list) {
    // An empty list passes, so it counts as a valid list of objects.
    return std::all_of(list.begin(), list.end(), [](const Json& item) { return item.is_object(); });
}

}  // namespace detail_storage_service

StorageService& StorageService::I() { return Registry::find<StorageService>(); }

Task<StorageService*> StorageService::init() {
    default_ = co_await box(kDefaultBox);
    co_return this;
}

Task<PreferenceContainer*> StorageService::box(QString name) {
    if (const auto it = boxes_.find(name); it != boxes_.end()) co_return it->second;
    PreferenceContainer* container = co_await store_.open(name);
    // Another call may have opened the same name during the wait; emplace then leaves the existing
    // entry alone.
    boxes_.emplace(name, container);
    co_return container;
}

PreferenceContainer& StorageService::target(const QString& box) const {
    if (const auto it = boxes_.find(box); it != boxes_.end()) return *it->second;
    // Reached just for a name that is not open here, so a container opened through box() works
    // even before init().
    if (!default_) throw AppError("StorageService used before init");
    return *default_;
}

std::optional<Json> StorageService::read(const QString& box, const QString& key) const {
    return target(box).read(key);
}

Json StorageService::readOr(const QString& box, const QString& key, Json fallback) const {
    // The fallback covers an empty optional; a JSON null inside the optional is returned as it is.
    return read(box, key).value_or(std::move(fallback));
}

Task<> StorageService::write(QString box, QString key, Json value) {
    co_await target(box).write(std::move(key), std::move(value));
}

Task<> StorageService::remove(QString box, QString key) { co_await target(box).remove(std::move(key)); }

Task<> StorageService::clear(QString box) { co_await target(box).erase(); }

QStringList StorageService::keysOf(const QString& box) const {
    // Looks in the map directly instead of through target(), so an unopened name neither lists the
    // default container's keys nor throws before init().
    const auto it = boxes_.find(box);
    return it == boxes_.end() ? QStringList() : it->second->keys();
}

std::optional<Json> StorageService::readJson(const QString& box, const QString& key) const {
    std::optional<Json> stored = read(box, key);
    if (!stored) return std::nullopt;
    if (stored->is_object()) return stored;
    // Handles an object kept as text: the text {"a":1} is returned as an object, while the text
    // [1] gives none.
    std::optional<Json> decoded = detail_storage_service::decoded(*stored);
    if (decoded && decoded->is_object()) return decoded;
    return std::nullopt;
}

Task<> StorageService::writeJson(QString box, QString key, Json map) {
    co_await write(std::move(box), std::move(key), std::move(map));
}

std::optional<Json> StorageService::readJsonList(const QString& box, const QString& key) const {
    std::optional<Json> stored = read(box, key);
    if (!stored) return std::nullopt;
    if (stored->is_array()) {
        // The error carries the key, which tells the caller which entry holds the bad list.
        if (!detail_storage_service::allObjects(*stored)) throw FormatError(key.toStdString());
        return stored;
    }
    std::optional<Json> decoded = detail_storage_service::decoded(*stored);
    if (decoded && decoded->is_array() && detail_storage_service::allObjects(*decoded)) return decoded;
    return std::nullopt;
}

Task<> StorageService::writeList(QString box, QString key, Json list) {
    co_await write(std::move(box), std::move(key), std::move(list));
}
