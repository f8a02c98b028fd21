#pragma once

#include "platform/preference_container.h"
#include "platform/task.h"

#include <QString>

#include <map>
#include <memory>

// The preference containers of one folder (the app-data folder in the app; a test's own folder in
// tests). A container is opened once; every later open() gives the same one, so all holders of a
// name see the same data. Containers are never closed.
class PreferenceStore {
public:
    // The default container's name.
    static inline const QString kDefault = QString();

    // `folder` is created (mode 0700) on the first open.
    explicit PreferenceStore(QString folder);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // Opens (loads) the named container, or gives the one already open. Names are letters, digits,
    // "_", "-" and "." (not first), at most 64; any other name is an error (AppError).
    Task<PreferenceContainer*> open(QString name);
    // The named container when it is open, else null.
    PreferenceContainer* opened(const QString& name) const;

    const QString& folder() const { return folder_; }
    // The file that holds a container: "preferences.json" for the default one, "<name>.prefs.json"
    // for the others.
    QString fileOf(const QString& name) const;

    // The process's store, over the app-data folder unless one is installed.
    static PreferenceStore& I();
    // Makes `store` the process's store (null goes back to the app-data folder).
    static void install(std::unique_ptr<PreferenceStore> store);

private:
    void prepareFolder();

    QString folder_;
    std::map<QString, std::unique_ptr<PreferenceContainer>> open_;
};
