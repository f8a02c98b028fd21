#pragma once

#include "platform/json.h"
#include "platform/preference_store.h"
#include "platform/task.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>

// The hub's road to its preference container. Every operation names a container; when that one is
// not open here, reads and writes go to the default container "app_storage" instead (keysOf alone
// gives an empty list then).
class StorageService {
public:
    explicit StorageService(PreferenceStore& store = PreferenceStore::I()) : store_(store) {}

    static inline const QString kDefaultBox = QStringLiteral("app_storage");

    // Opens "app_storage" and makes it the default container.
    Task<StorageService*> init();
    // The named container, opened (once) when it is not open yet.
    Task<PreferenceContainer*> box(QString name);

    std::optional<Json> read(const QString& box, const QString& key) const;
    Json readOr(const QString& box, const QString& key, Json fallback) const;
    Task<> write(QString box, QString key, Json value);
    Task<> remove(QString box, QString key);
    Task<> clear(QString box);
    QStringList keysOf(const QString& box) const;

    // A stored object, or a stored text that decodes to an object; anything else gives none.
    std::optional<Json> readJson(const QString& box, const QString& key) const;
    Task<> writeJson(QString box, QString key, Json map);
    // A list of objects: from a stored text (none when it does not decode, is not a list, or holds
    // an element that is not an object) or from a stored list (an element that is not an object is
    // then a FormatError); any other stored value gives none.
    std::optional<Json> readJsonList(const QString& box, const QString& key) const;
    Task<> writeList(QString box, QString key, Json list);

    static StorageService& I();

private:
    PreferenceContainer& target(const QString& box) const;

    PreferenceStore& store_;
    PreferenceContainer* default_ = nullptr;
    std::map<QString, PreferenceContainer*> boxes_;
};
