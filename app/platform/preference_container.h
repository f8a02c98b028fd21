#pragma once

#include "platform/json.h"
#include "platform/task.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// One named key-value preference container, kept in memory and persisted as one JSON object in its
// own file (and a backup copy), written atomically with QSaveFile at mode 0600. Reads come from
// memory; every change is written before its task ends, in the order the changes were made.
class PreferenceContainer {
public:
    // `file` is the container's file; the backup is `file` + ".bak". Reads the stored contents: the
    // file, else the backup when the file is missing or damaged, else nothing. Throws StorageError
    // when a file exists but cannot be read.
    PreferenceContainer(QString name, QString file);
    ~PreferenceContainer();

    const QString& name() const { return name_; }

    std::optional<Json> read(const QString& key) const;
    QStringList keys() const;
    bool contains(const QString& key) const;

    // Changed in memory at once (a read right after sees the change), then persisted. A failed
    // write throws StorageError; the memory keeps the change.
    Task<> write(QString key, Json value);
    Task<> remove(QString key);
    Task<> erase();

private:
    void load();
    void persist();

    QString name_;
    QString file_;
    std::unique_ptr<Json> values_;  // always an object
};
