/*
 * Serves read, write and delete calls for secrets through QtKeychain, after asking over D-Bus
 * whether the default keyring is locked. A call passes from handle, which checks its arguments, to
 * checkKeyring, then to run, which starts a keychain job, and finished turns the outcome of that
 * job into the channel's reply. The answers may come after the calling method has returned, so the
 * MethodResult travels inside the callbacks. A missing entry on read or delete goes through
 * checkKeyring a second time before the reply is sent.
 */
#include "runner/plugins/secure_storage_plugin.h"

#include "engine/plugin_registrar.h"
#include "runner/plugins/channel_arguments.h"
#include "runner/plugins/dbus_call.h"

#include <QCryptographicHash>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QStandardPaths>

#include <qt6keychain/keychain.h>

#include <nlohmann/json.hpp>

namespace detail_secure_storage_plugin {

const QString kSecrets = QStringLiteral("org.freedesktop.secrets");
const QString kSecretsPath = QStringLiteral("/org/freedesktop/secrets");
// The Secret Service also answers for a collection at the path of its alias.
const QString kDefaultAliasPath = QStringLiteral("/org/freedesktop/secrets/aliases/default");

// The question whether the collection at `path` is locked.
QDBusMessage lockedQuestion(const QString& path) {
    QDBusMessage locked = QDBusMessage::createMethodCall(kSecrets, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                         QStringLiteral("Get"));
    // Properties.Get takes the interface first and the property second, and answers with a single
    // variant. That is why the callers insist on a reply with exactly one argument.
    locked << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    return locked;
}

}  // namespace detail_secure_storage_plugin

void SecureStoragePlugin::registerWithRegistrar(PluginRegistrar& registrar) {
    registrar.addPlugin(std::make_unique<SecureStoragePlugin>(registrar.messenger()));
}

SecureStoragePlugin::SecureStoragePlugin(BinaryMessenger& messenger, QString appDataFolder, std::optional<QDBusConnection> bus)
    : channel_(messenger, QString::fromLatin1(kChannel)), appDataFolder_(std::move(appDataFolder)), bus_(std::move(bus)) {
    channel_.setMethodCallHandler([this](const MethodCall& call, MethodResult result) { handle(call, std::move(result)); });
}

QDBusConnection& SecureStoragePlugin::bus() {
    // A connection given to the constructor is used as it is; otherwise the session bus is fetched
    // once and kept for later calls.
    if (!bus_) bus_ = QDBusConnection::sessionBus();
    return *bus_;
}

QString SecureStoragePlugin::serviceName(const QString& appDataFolder) {
    // The path is made absolute and cleaned before hashing, so "/data/app/" and "/data/x/../app"
    // give the same service name. Any change to these steps or to the text below gives another
    // name, under which entries stored earlier are no longer found.
    const QByteArray folder = QDir::cleanPath(QDir(appDataFolder).absolutePath()).toUtf8();
    // The first 16 hex digits are kept, which is 64 bits of the 256-bit hash.
    const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("IVRA secure storage ") + QString::fromLatin1(hash);
}

void SecureStoragePlugin::prepareJob(QKeychain::Job& job, const QString& key) {
    job.setKey(key);
    job.setInsecureFallback(false);
}

QString SecureStoragePlugin::service() const {
    // Qt builds AppDataLocation from the organization and application names, so those must be set
    // before the first call. Changing them later leads to a different service name.
    return serviceName(appDataFolder_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                                : appDataFolder_);
}

void SecureStoragePlugin::handle(const MethodCall& call, MethodResult result) {
    const QString& method = call.method();
    const bool write = method == QLatin1String("write");
    // Unknown methods are turned away before the arguments are looked at, so they get "not
    // implemented" and not "bad_args".
    if (!write && method != QLatin1String("read") && method != QLatin1String("delete")) return result.notImplemented();
    const std::optional<QString> key = textArgument(call, "key");
    // The size counts UTF-16 units: a character outside the basic plane, such as an emoji, counts
    // as two, so 256 of them already reach the limit of 512.
    if (!key || key->isEmpty() || key->size() > kMaxKeyLength)
        return result.error(QStringLiteral("bad_args"), QStringLiteral("\"key\" must be a text of 1 to %1 characters").arg(kMaxKeyLength));
    // Read and delete get an empty text here, so the check below can fail for a write only.
    const std::optional<QString> value = write ? textArgument(call, "value") : QString();
    if (!value) return result.error(QStringLiteral("bad_args"), QStringLiteral("\"value\" must be a text"));

    // A locked keyring answers lookups as if nothing were stored and deletes nothing without saying so:
    // its state is checked first, so that "no entry" is only ever said of an open keyring.
    checkKeyring([this, method, key = *key, value = *value, result](Keyring state, QString detail) mutable {
        if (state == Keyring::Unavailable) return result.error(QStringLiteral("unavailable"), detail);
        if (state == Keyring::Locked) return result.error(QStringLiteral("locked"), detail);
        // The key, value and method name were copied into this callback because handle may have
        // returned, and its locals be gone, by the time the keyring's state is known.
        run(method, key, value, std::move(result));
    });
}

void SecureStoragePlugin::checkKeyring(KeyringCheck done) {
    using namespace detail_secure_storage_plugin;
    // This answer is given at once, so `done` can run before checkKeyring returns.
    if (!bus().isConnected()) return done(Keyring::Unavailable, QStringLiteral("no session bus"));
    // One question at the default alias's path answers for the default keyring: every read, write
    // and delete waits for this check, several of them during start-up. A service that gives no
    // answer there (no default keyring, or no alias paths) is asked by name.
    whenAnswered(bus(), lockedQuestion(kDefaultAliasPath), this, [this, done](const QDBusMessage& reply) {
        // An error here is not yet a verdict on the keyring: it only moves on to the lookup by
        // alias name, which has the last word.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return checkKeyringByAlias(done);
        tellLockedState(reply, done);
    });
}

void SecureStoragePlugin::checkKeyringByAlias(KeyringCheck done) {
    using namespace detail_secure_storage_plugin;
    QDBusMessage alias = QDBusMessage::createMethodCall(kSecrets, kSecretsPath, QStringLiteral("org.freedesktop.Secret.Service"),
                                                        QStringLiteral("ReadAlias"));
    alias << QStringLiteral("default");
    whenAnswered(bus(), alias, this, [this, done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
            return done(Keyring::Unavailable, QStringLiteral("no Secret Service answers: ") + reply.errorMessage());
        const QString collection = reply.arguments().constFirst().value<QDBusObjectPath>().path();
        // ReadAlias answers "/" when no collection carries the alias. An argument that is not an
        // object path converts to an empty path and ends here as well.
        if (collection.isEmpty() || collection == QLatin1String("/"))
            return done(Keyring::Unavailable, QStringLiteral("the Secret Service has no default keyring"));
        // On this fallback route the state takes three questions in all: the alias path, the alias
        // name, and now the collection itself.
        whenAnswered(bus(), lockedQuestion(collection), this, [done](const QDBusMessage& reply) {
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
                return done(Keyring::Unavailable, QStringLiteral("the keyring's state is unknown: ") + reply.errorMessage());
            tellLockedState(reply, done);
        });
    });
}

void SecureStoragePlugin::tellLockedState(const QDBusMessage& reply, const KeyringCheck& done) {
    // Anything but a plain "not locked" counts as locked.
    const QVariant value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    // A reply without a variant inside leaves an invalid value, whose type is not Bool, so it is
    // reported as locked too.
    if (value.typeId() != QMetaType::Bool || value.toBool()) return done(Keyring::Locked, QStringLiteral("the keyring is locked"));
    done(Keyring::Unlocked, QString());
}

void SecureStoragePlugin::run(const QString& method, const QString& key, const QString& value, MethodResult result) {
    QKeychain::Job* job = nullptr;
    if (method == QLatin1String("read")) {
        job = new QKeychain::ReadPasswordJob(service());
    } else if (method == QLatin1String("write")) {
        auto* writer = new QKeychain::WritePasswordJob(service());
        writer->setTextData(value);
        job = writer;
    } else {
        job = new QKeychain::DeletePasswordJob(service());
    }
    prepareJob(*job, key);
    // The job deletes itself when it has finished; it is not parented to the plugin, because the
    // keyring's callbacks still refer to it until then.
    job->setAutoDelete(true);
    // The connection is made before the job starts so that its end cannot be missed. With the
    // plugin as context object the connection disappears when the plugin is destroyed; the job
    // then still runs to its end without calling into a dead object.
    connect(job, &QKeychain::Job::finished, this,
            [this, method, result](QKeychain::Job* done) mutable { finished(done, method, std::move(result)); });
    job->start();
}

void SecureStoragePlugin::finished(QKeychain::Job* job, const QString& method, MethodResult result) {
    switch (job->error()) {
    case QKeychain::NoError:
        // The cast holds because run creates a ReadPasswordJob for exactly this method name. The
        // text is taken out now, since the job deletes itself after this signal.
        if (method == QLatin1String("read")) return result.success(static_cast<QKeychain::ReadPasswordJob*>(job)->textData().toStdString());
        return result.success(nullptr);
    case QKeychain::EntryNotFound:
        // A write does not expect to find an entry, so this error counts as an ordinary failure
        // for it.
        if (method == QLatin1String("write")) break;
        // The keyring may have been locked since the check: "no entry" only from an open keyring.
        return checkKeyring([result](Keyring state, QString detail) mutable {
            // This callback holds no pointer to the job, which may already be deleted when the
            // second check answers.
            if (state == Keyring::Unavailable) return result.error(QStringLiteral("unavailable"), detail);
            if (state == Keyring::Locked) return result.error(QStringLiteral("locked"), detail);
            result.success(nullptr);
        });
    // Refused access gets the same error code as a locked keyring, so the caller cannot mistake it
    // for a missing entry.
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return result.error(QStringLiteral("locked"), job->errorString());
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return result.error(QStringLiteral("unavailable"), job->errorString());
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    // Reached by the cases that break out of the switch, and by an error value that has no case
    // there.
    result.error(QStringLiteral("failed"), job->errorString());
}
