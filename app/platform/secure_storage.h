#pragma once

#include "platform/task.h"

#include <QString>

#include <optional>

// The app's secrets in the platform's secure storage, through the secure-storage plugin. Values never
// pass through logs. A locked or missing keyring is an error (ChannelError), never "no entry".
class SecureStorage {
public:
    static inline const QString kChannel = QStringLiteral("ivra/secure_storage");

    // The stored text, or none when there is no entry.
    static Task<std::optional<QString>> read(QString key);
    static Task<> write(QString key, QString value);
    // Succeeds also when there was no entry.
    static Task<> remove(QString key);
};
