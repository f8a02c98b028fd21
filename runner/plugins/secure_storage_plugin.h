#pragma once

#include "engine/method_channel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <functional>
#include <optional>

class PluginRegistrar;
namespace QKeychain {
class Job;
}

// Secrets of the app in the desktop keyring (the Secret Service), through QtKeychain. Entries live
// under a service name that includes a hash of the app-data folder, so two profiles never share them.
// There is no plain-text fallback: without a usable keyring every call fails.
// Channel "ivra/secure_storage":
//   "read"   {"key"}           → the stored text, or null when there is no entry
//   "write"  {"key", "value"}  → null
//   "delete" {"key"}           → null, also when there was no entry
// Errors: "bad_args"; "unavailable" (no Secret Service answers, or it has no default keyring);
// "locked" (the keyring is locked: never read as "no entry"); "failed" (the keyring refused).
class SecureStoragePlugin : public QObject {
    Q_OBJECT
public:
    static constexpr char kRegistrationName[] = "SecureStoragePlugin";
    static constexpr char kChannel[] = "ivra/secure_storage";
    static constexpr int kMaxKeyLength = 512;

    static void registerWithRegistrar(PluginRegistrar& registrar);

    // `appDataFolder` empty: the application's data folder at the time of each call. `bus` is where
    // the keyring's state is checked (none: the session bus, reached at the first call); the keyring
    // itself is reached on the session bus.
    explicit SecureStoragePlugin(BinaryMessenger& messenger, QString appDataFolder = {},
                                 std::optional<QDBusConnection> bus = std::nullopt);

    static QString serviceName(const QString& appDataFolder);

    // Sets up a keychain job as this plugin runs every job: for `key`, never falling back to plain text.
    static void prepareJob(QKeychain::Job& job, const QString& key);

private:
    enum class Keyring { Unlocked, Locked, Unavailable };
    using KeyringCheck = std::function<void(Keyring state, QString detail)>;

    void handle(const MethodCall& call, MethodResult result);
    void checkKeyring(KeyringCheck done);
    void checkKeyringByAlias(KeyringCheck done);
    // The keyring's state from an answer to the question whether its collection is locked.
    static void tellLockedState(const QDBusMessage& reply, const KeyringCheck& done);
    void run(const QString& method, const QString& key, const QString& value, MethodResult result);
    void finished(QKeychain::Job* job, const QString& method, MethodResult result);
    QString service() const;
    QDBusConnection& bus();

    MethodChannel channel_;
    QString appDataFolder_;
    // Reached at the first call rather than at start: a program that ends at once (an app that does
    // not start) then leaves no connection half made behind.
    std::optional<QDBusConnection> bus_;
};
