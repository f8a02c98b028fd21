#pragma once

// The secure-storage keys under which local module tokens and passwords were written, kept in one
// entry of secure storage itself: the keyring cannot list its entries, and sign-out must remove every
// credential of the account, also those of modules that no list of the app names any more.
//
// The caller serialises the calls with its own storage operations (LocalAuthService's storage chain).

#include "platform/task.h"

#include <QSet>
#include <QString>

#include <optional>

class LocalCredentialIndex {
public:
    static inline const QString kKey = QStringLiteral("localAuthKeys");

    // Adds `key` to the stored index; writes only when the key is new there.
    Task<> note(QString key);
    // The keys noted (also by an earlier run of the app).
    Task<QSet<QString>> keys();
    // The index entry removed, once the keys it names are gone.
    Task<> clear();

private:
    std::optional<QSet<QString>> known_;  // the stored index, once read
};
