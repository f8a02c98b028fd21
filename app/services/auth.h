#pragma once

#include "platform/json.h"
#include "platform/task.h"
#include "services/user_model.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The signed-in user of the app: restored from secure storage ("user") at start-up, set by the sign-in
// steps, offline and demo mode, changed in place by token renewal, name and language changes, and
// ended by sign-out. One UserModel object per login session: its identity is the session.
class CancelToken;
class Auth : public QObject {
    Q_OBJECT
public:
    explicit Auth(QObject* parent = nullptr);

    std::shared_ptr<const UserModel> currentUser() const { return user_; }
    // The current user's id, trimmed; none when signed out or blank.
    std::optional<QString> currentUserId() const;
    // The registered instance's currentUserId; none when none is registered. What the store's
    // per-user data-access objects are given as their user.
    static std::optional<QString> registeredUserId();

    // Restores the stored user. A failure to read secure storage reaches the caller.
    Task<> init();

    // The cloud's reply, or true for the demo number (nothing is sent then).
    Task<Json> reqSmsCode(QString phone, std::shared_ptr<CancelToken> abort = nullptr);
    Task<SmsSignInResult> signinWithSmsCode(QString phone, qint64 code);
    Task<std::shared_ptr<const UserModel>> finalizePasswordLogin(QString password, QString tempToken);
    Task<std::shared_ptr<const UserModel>> signinOfflineMode();

    // True exactly once after a name prompt was requested.
    bool takeNamePromptRequest();
    bool namePromptRequested() const { return namePromptRequest_; }
    Task<> updateDisplayName(QString name);
    Task<> dismissNamePrompt();

    // Ends the session: pending claims cleared, special mode left, the hub reset, and then in every
    // case the device tasks stopped, the packet router's memory of the account reset, the user's
    // stored entry (with the token) deleted and, once that has ended, the user forgotten. A failure of
    // any step reaches the caller after that.
    Task<> signOut();
    // A renewed token for the current session, written into the same user object and saved.
    Task<> updateToken(QString token);
    // Applies the language and, signed in and in normal mode, stores it in the cloud profile.
    Task<> updateLocale(Json language);

    static Auth& I();

signals:
    // The current user after each change or refresh; null when signed out.
    void userChanges(std::shared_ptr<const UserModel> user);

private:
    Task<> _load();
    Task<> _save();
    UserModel _requireLoginUser(const Json& reply, const QString& label);
    Task<std::shared_ptr<const UserModel>> _signinSpecialMode(QString phone);
    Task<> _applyUserLocale(std::shared_ptr<UserModel> user);
    Task<> _prepareNamePrompt(std::shared_ptr<UserModel> user, bool freshLogin);
    Task<bool> _refreshMissingDisplayName(std::shared_ptr<UserModel> user);
    Task<> _clearNamePromptDismissal(std::shared_ptr<const UserModel> user);
    // The steps after a sign-in that produced `user`.
    Task<std::shared_ptr<const UserModel>> _completeSignIn(UserModel user);

    void setCurrentUser(std::shared_ptr<UserModel> user);
    void refreshUser() { emit userChanges(user_); }

    std::shared_ptr<UserModel> user_;
    bool signingOut_ = false;  // the stored entry is being removed; user_ still names the session
    bool namePromptRequest_ = false;
};
