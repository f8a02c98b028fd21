#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What a cloud "permission denied" reply for a module means once the account's module list is
// known again.
enum class RemoteAccountAccessState : int {
    notInCurrentAccount,  // the module is not in the signed-in account
    sessionRefreshing,    // it is; the cloud session is renewed (the socket reconnects)
    unavailable,          // the account's list could not be obtained
};
// "RemoteAccountAccessState.sessionRefreshing" and so on.
QString remoteAccountAccessStateText(RemoteAccountAccessState state);

// sessionRefreshing when the module is among the account's ids (both in the account form).
RemoteAccountAccessState classifyRemoteAccountAccess(const QString& mid, const QStringList& accountModuleIds);

// The modules whose permission dialog is open, in the account form of their ids.
class RemoteAccountAccessDialogGate {
public:
    // Adds the module; false when it was there already.
    bool tryEnter(const QString& mid);
    void leave(const QString& mid);

private:
    QSet<QString> openModules_;
};
