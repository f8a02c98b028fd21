#pragma once

// Local passwords and tokens of modules. A module with a local password answers its local endpoints
// only with a token, which "local_auth.login" gives for the password. The service keeps tokens and
// passwords per route in secure storage, under the module id once the module's identity is known
// (entries under a host, from older versions, are only read, moved or deleted), unlocks a route after
// HTTP 401 with the saved passwords or the password dialog, and sets or clears a module's password.
//
// Every credential of a module (its token, a saved password, a password the user typed for it) goes
// out only where WsHub::localCredentialMayGo allows it at that moment: over the module's live verified
// link, or to a device that, asked just before, answered as the module. A login that named no module
// never replaces what is stored for a module id the hub has not verified at that host.

#include "platform/async_lock.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/errors.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/account_generation.h"
#include "services/local_credential_index.h"
#include "services/ws/local_peer_answer.h"

#include <QCoreApplication>
#include <QObject>
#include <QSet>
#include <QHash>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

// A credential held back: the route it would go to is not one the hub vouches for at this moment.
// Nothing was sent; the caller asks the user instead.
class CredentialRouteError : public AppError {
public:
    using AppError::AppError;
};

// Where a credential may go, checked the moment it is sent (WsHub::localCredentialMayGo).
enum class CredentialRoute {
    verified,  // the module's live verified link only: a password change, the token of an HTTP call
    asked,     // that link, or the device at the address asked just before: a saved or typed password
    issued,    // back to the device that has just issued it: the token of a login's own check
};

// The local websocket's address (with the token as "lt" query value) and its headers.
struct LocalWebSocketAuth {
    QString url;
    QHash<QByteArray, QByteArray> headers;
};

class LocalAuthService {
    Q_DECLARE_TR_FUNCTIONS(LocalAuthService)

public:
    static inline const QByteArray kTokenHeader = QByteArrayLiteral("X-VXN-Local-Token");
    static constexpr int kMaxPasswordLength = 31;

    static LocalAuthService& I();

    // Exchanges the password the user typed for a token and proves it with "config.get". False for a
    // wrong password (401 or 403), a reply without token or module id, or a module that is not `mid`
    // (also when the device at `host`, asked just before, is not proved to be `mid`: nothing is sent);
    // connection errors and other statuses reach the caller.
    Task<bool> login(QString host, QString password, std::optional<QString> mid);
    // Whether `credential` may go to `host` for `mid` now, by `rule` (with `asked`, the device's
    // answer of just before); throws CredentialRouteError when not. Called with nothing awaited
    // between it and the send. Without a module id only a typed password or an issued token goes.
    static bool credentialRouteHolds(CredentialRoute rule, LocalCredential credential, const QString& host,
                                     const std::optional<QString>& mid, const LocalPeerAnswer* asked = nullptr);
    static void requireCredentialRoute(CredentialRoute rule, LocalCredential credential, const QString& host,
                                       const std::optional<QString>& mid, const LocalPeerAnswer* asked = nullptr);
    // The saved passwords first, then the password dialog.
    Task<bool> unlock(QString host, std::optional<QString> mid, std::optional<QString> label,
                      bool allowLegacyHostPassword = false);
    // A new token from the passwords saved for the module; false, sending nothing, where the device
    // at the host, asked just before each password would go, is not proved to be the module.
    Task<bool> refreshTokenFromSavedPassword(QString host, std::optional<QString> mid, bool allowLegacyHostPassword = false);
    Task<std::optional<QString>> tokenForHost(QString host, std::optional<QString> mid);
    // {"X-VXN-Local-Token": token} when a token is known, else empty.
    Task<QHash<QByteArray, QByteArray>> headersForHost(QString host, std::optional<QString> mid);
    // The socket's address and headers, with the module's token when one is known. Whether the token
    // then goes is decided at each attempt of the socket (WsHub::_connectLocalAttempt).
    Task<LocalWebSocketAuth> prepareWebSocketAuth(QString url, QString host, std::optional<QString> mid);
    // After the hub verified that the module at `host` is `mid`: the host-keyed entries that were
    // handed out for this route move to the module's keys.
    Task<> promoteLegacyCredentialsAfterIdentityVerification(QString host, QString mid);
    // Fails with InvalidArgumentError "Local password is too long" above 31 characters, AppError
    // "Local password update failed" when the module refuses; an empty password removes the
    // protection and the stored credentials of the route.
    Task<> setPassword(QString host, QString password, std::optional<QString> mid, std::optional<QString> label);
    Task<> clearCredentialsForHost(QString host, std::optional<QString> mid);
    // Sign-out: every stored token and password goes (each key ever written, and those of these
    // module ids and hosts, written perhaps by an older version), and so does all the service holds
    // in memory, so that the next account on this computer never sends one of them. A key the
    // keyring refuses to delete does not stop the others: it is kept in a purge list outside the
    // keyring (a preference), read as absent from then on (also after a restart) and deleted again,
    // with a growing pause, until the keyring lets it go or a new credential is stored under it.
    Task<> forgetAllCredentials(QStringList mids, QStringList hosts);
    // The keys still waiting for their deletion.
    QSet<QString> pendingPurge() const { return purge_; }
    static inline const QString kPurgePreference = QStringLiteral("local_auth.purge");
    static constexpr std::chrono::milliseconds kFirstPurgeRetry{5000};
    static constexpr std::chrono::milliseconds kLastPurgeRetry{300000};
    // The local password dialog: true only when a password was accepted.
    Task<bool> _passwordDialog(QString host, std::optional<QString> mid, std::optional<QString> label);

    // What the dialog shows: the label (with the id in parentheses unless it holds it), else
    // "Device " and the id, else the host; and "ID: <id> | IP: <host>".
    static QString dialogTargetLabel(const QString& host, const std::optional<QString>& mid,
                                     const std::optional<QString>& label);
    static QString dialogDetails(const QString& host, const std::optional<QString>& mid);
    // The dialog's primary button: none when the password was accepted, else the error text to show.
    Task<std::optional<QString>> _submitPassword(QString host, std::optional<QString> mid, QString label, QString password);

    // Trimmed, the first "ivra-" removed; none when empty.
    static std::optional<QString> normalizeMid(const std::optional<QString>& mid);
    static QString tokenKey(const QString& host, const std::optional<QString>& mid);
    static QString passwordKey(const QString& host, const std::optional<QString>& mid);

private:
    // Secure storage through one chain; reads of a key share one storage read; the cache follows
    // only writes and deletes that succeeded.
    Task<std::optional<QString>> read(QString key);
    Task<std::optional<QString>> readFromStorage(QString key);
    // Under an account generation other than `account` (a sign-out or another sign-in came first),
    // nothing is written and AccountGeneration::Changed is thrown.
    Task<> write(QString key, QString value, AccountGeneration::Mark account);
    Task<> remove(QString key);
    Task<std::optional<QString>> readNonEmpty(QString key);
    static bool routeVerified(const QString& host, const QString& mid);
    // Who the device at `host` says it is, asked without credentials (none without a module id or hub).
    static Task<std::optional<LocalPeerAnswer>> askPeer(QString host, std::optional<QString> mid);
    // What one request sends, and by which rule it may go.
    struct Outgoing {
        CredentialRoute rule = CredentialRoute::verified;
        LocalCredential credential = LocalCredential::token;
        std::optional<QString> mid;
        std::optional<LocalPeerAnswer> asked;
    };
    // Checks the rule at the moment the request goes.
    Task<Json> post(QString host, Json request, QHash<QByteArray, QByteArray> headers, const Outgoing& outgoing);
    // The reply, or none when the module refused the credentials (HTTP 401 or 403).
    Task<std::optional<Json>> postUnlessRefused(QString host, Json request, QHash<QByteArray, QByteArray> headers,
                                                Outgoing outgoing);
    Task<Json> send(QString host, Json request, QHash<QByteArray, QByteArray> headers);
    // `credential` says whose password it is (typed or saved) for the decision and its log.
    // `account`: the generation the login works for; under another one nothing more is sent or
    // stored (AccountGeneration::Changed).
    Task<bool> loginVia(QString host, QString password, std::optional<QString> mid, CredentialRoute rule,
                        LocalCredential credential, AccountGeneration::Mark account);

    struct HostToken {
        QString token;
        QString mid;  // the id the module reported at the login
    };

    // The purge list: loaded from the preference before the first storage read.
    Task<> loadPurgeLocked();
    Task<> savePurge();
    // Deletes what the purge list names; on the storage chain.
    Task<> purgeLocked();
    void schedulePurgeRetry();
    Task<> retryPurge();

    QSet<QString> purge_;
    bool purgeLoaded_ = false;
    std::chrono::milliseconds purgeDelay_ = kFirstPurgeRetry;
    std::unique_ptr<QObject> timerContext_ = std::make_unique<QObject>();  // the retry timer goes with the service
    ClockTimer purgeTimer_;

    QHash<QString, std::optional<QString>> cache_;
    QHash<QString, std::shared_ptr<Completion<std::optional<QString>>>> pending_;
    QHash<QString, QString> legacyMarkers_;  // mid "@" host → the host-keyed token handed out
    QHash<QString, HostToken> hostTokens_;
    AsyncLock storageChain_;
    LocalCredentialIndex written_;  // every key a credential was stored under
};
