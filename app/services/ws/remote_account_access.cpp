/*
 * Sorts a refused module into "in the account" or "not in it" and keeps a second dialog for the
 * same module from opening. Ids are normalised before each comparison, so different spellings of
 * one module meet under one key.
 */
#include "services/ws/remote_account_access.h"

#include "services/ws/local_actor_access_policy.h"

QString remoteAccountAccessStateText(RemoteAccountAccessState state) {
    switch (state) {
    case RemoteAccountAccessState::notInCurrentAccount: return QStringLiteral("RemoteAccountAccessState.notInCurrentAccount");
    case RemoteAccountAccessState::sessionRefreshing: return QStringLiteral("RemoteAccountAccessState.sessionRefreshing");
    case RemoteAccountAccessState::unavailable: break;
    }
    return QStringLiteral("RemoteAccountAccessState.unavailable");
}

// Never returns unavailable: an empty list gives notInCurrentAccount, so a caller that failed to
// obtain the list has to choose unavailable itself.
RemoteAccountAccessState classifyRemoteAccountAccess(const QString& mid, const QStringList& accountModuleIds) {
    const QString key = normalizeAccountModuleId(mid);
    for (const QString& id : accountModuleIds)
        if (normalizeAccountModuleId(id) == key) return RemoteAccountAccessState::sessionRefreshing;
    return RemoteAccountAccessState::notInCurrentAccount;
}

bool RemoteAccountAccessDialogGate::tryEnter(const QString& mid) {
    const QString key = normalizeAccountModuleId(mid);
    // A successful entry blocks the module until leave() is called for it.
    if (openModules_.contains(key)) return false;
    openModules_.insert(key);
    return true;
}

void RemoteAccountAccessDialogGate::leave(const QString& mid) { openModules_.remove(normalizeAccountModuleId(mid)); }
