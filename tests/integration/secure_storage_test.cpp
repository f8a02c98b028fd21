// Secure storage through its channel, against the real keyring of the test's own D-Bus session.

#include "channel_call.h"
#include "fake_secret_service.h"
#include "private_bus.h"
#include "runner/plugins/secure_storage_plugin.h"
#include "test_world.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace detail_secure_storage_test {

// Exercises the secure storage plugin by sending it channel calls and checking the replies.
// Storage pairs a messenger with a plugin for one profile folder, and its call and read helpers
// send requests through that messenger. The first tests use the session bus, where entries,
// profile separation, argument checks and a locked keyring are tried. The later ones pass a
// connection to a private bus instead, so the plugin meets a fake secret service or none at all.
// The last test also runs a separate probe process and searches the files left behind for the
// secret.
struct Storage {
    BinaryMessenger messenger;
    SecureStoragePlugin plugin;

    explicit Storage(const QString& profile, QDBusConnection bus = QDBusConnection::sessionBus())
        : plugin(messenger, testFolder(profile), std::move(bus)) {}

    MethodReply call(const char* method, ChannelValue arguments) {
        return callChannel(messenger, QString::fromLatin1(SecureStoragePlugin::kChannel), QString::fromLatin1(method),
                           std::move(arguments));
    }
    MethodReply read(const char* key) { return call("read", {{"key", key}}); }
};

TEST(SecureStorage, WriteReadDeleteAndThenNotFound) {
    Storage storage(QStringLiteral("profile"));
    // Quotes, braces and a non-ASCII letter show that the value comes back as the same string,
    // neither parsed as JSON nor re-encoded.
    const char* value = R"({"id":"u1","name":"Zoë"})";
    EXPECT_TRUE(storage.call("write", {{"key", "user"}, {"value", "first"}}).isSuccess());
    // A second write to the same key replaces "first"; the read below must see only the new value.
    EXPECT_TRUE(storage.call("write", {{"key", "user"}, {"value", value}}).isSuccess());
    EXPECT_EQ(storage.read("user").value(), value);

    EXPECT_TRUE(storage.call("delete", {{"key", "user"}}).isSuccess());
    // A missing key is a successful reply holding null, not an error, so callers can tell "no
    // entry" from "could not look".
    const MethodReply gone = storage.read("user");
    ASSERT_TRUE(gone.isSuccess()) << gone.errorMessage().toStdString();
    EXPECT_TRUE(gone.value().is_null());
    EXPECT_TRUE(storage.call("delete", {{"key", "user"}}).isSuccess());  // nothing left to delete is fine
}

TEST(SecureStorage, TwoProfilesNeverShareEntries) {
    // Both instances use the same session bus, so only the service name derived from each profile
    // folder keeps their entries apart.
    Storage first(QStringLiteral("first"));
    Storage second(QStringLiteral("second"));
    ASSERT_TRUE(first.call("write", {{"key", "appLock.pinHash"}, {"value", "a1"}}).isSuccess());
    EXPECT_TRUE(second.read("appLock.pinHash").value().is_null());
    EXPECT_EQ(first.read("appLock.pinHash").value(), "a1");
    EXPECT_NE(SecureStoragePlugin::serviceName(testFolder(QStringLiteral("first"))),
              SecureStoragePlugin::serviceName(testFolder(QStringLiteral("second"))));
}

TEST(SecureStorage, RefusesBadArguments) {
    Storage storage(QStringLiteral("profile"));
    EXPECT_EQ(storage.call("read", nullptr).errorCode(), QStringLiteral("bad_args"));
    EXPECT_EQ(storage.call("read", {{"key", ""}}).errorCode(), QStringLiteral("bad_args"));
    // One character past the limit, the shortest key that is too long.
    EXPECT_EQ(storage.call("read", {{"key", std::string(SecureStoragePlugin::kMaxKeyLength + 1, 'k')}}).errorCode(),
              QStringLiteral("bad_args"));
    // The value must be a string; the number 3 is refused, not converted.
    EXPECT_EQ(storage.call("write", {{"key", "k"}, {"value", 3}}).errorCode(), QStringLiteral("bad_args"));
    // An unknown method is answered as not implemented, even with null arguments that would make a
    // read fail with bad_args.
    EXPECT_EQ(storage.call("readAll", nullptr).kind(), MethodReply::Kind::NotImplemented);
}

// Locks the session's default keyring, as a screen lock or the user would.
void lockDefaultKeyring() {
    // The shared session connection is the one Storage uses by default, so the lock hits the
    // keyring the plugin talks to. The function returns void because gtest's ASSERT macros require
    // it.
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage alias = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                                        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    // The "default" alias is resolved to the collection's real object path first, since Lock takes
    // object paths, not alias names.
    alias << QStringLiteral("default");
    const QDBusMessage collection = bus.call(alias);
    ASSERT_EQ(collection.type(), QDBusMessage::ReplyMessage) << collection.errorMessage().toStdString();
    QDBusMessage lock = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                                                       QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("Lock"));
    // Lock expects an array of object paths, so the single path is wrapped in a list.
    lock << QVariant::fromValue(QList<QDBusObjectPath>{collection.arguments().constFirst().value<QDBusObjectPath>()});
    const QDBusMessage locked = bus.call(lock);
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();
}

TEST(SecureStorage, ALockedKeyringIsAnErrorNeverNotFound) {
    Storage storage(QStringLiteral("profile"));
    // Written while the keyring is still open, so that "user" exists and the errors below can come
    // only from the lock.
    ASSERT_TRUE(storage.call("write", {{"key", "user"}, {"value", "kept"}}).isSuccess());
    lockDefaultKeyring();

    // The never-written key matters most: a null reply would claim the entry is absent, although a
    // locked keyring cannot tell.
    for (const auto& [method, arguments] : {std::pair{"read", ChannelValue{{"key", "user"}}},
                                            std::pair{"read", ChannelValue{{"key", "never-written"}}},
                                            std::pair{"write", ChannelValue{{"key", "user"}, {"value", "new"}}},
                                            std::pair{"delete", ChannelValue{{"key", "user"}}}}) {
        const MethodReply reply = storage.call(method, arguments);
        EXPECT_EQ(reply.errorCode(), QStringLiteral("locked")) << method << " " << arguments.dump();
    }
}

// A service that answers only by the collection's own path is asked by name: its default keyring's
// state is read all the same, locked or open.
TEST(SecureStorage, AServiceWithoutAliasPathsIsAskedByName) {
    PrivateBus bus;
    FakeSecretService secrets;
    // The fake service and the plugin get separate named connections to one private bus, so their
    // calls cross that bus as between two programs.
    ASSERT_TRUE(secrets.serveOn(QDBusConnection::connectToBus(bus.address(), QStringLiteral("secrets"))));
    {
        // The inner block destroys the plugin, and with it its hold on the connection, before
        // "asker" is disconnected by name.
        Storage storage(QStringLiteral("profile"), QDBusConnection::connectToBus(bus.address(), QStringLiteral("asker")));
        EXPECT_EQ(storage.read("user").errorCode(), QStringLiteral("locked"));
        EXPECT_EQ(storage.call("write", {{"key", "user"}, {"value", "new"}}).errorCode(), QStringLiteral("locked"));

        secrets.collection.isLocked = false;  // the entries themselves are in the session's keyring
        const MethodReply open = storage.read("never-written");
        ASSERT_TRUE(open.isSuccess()) << open.errorMessage().toStdString();
        EXPECT_TRUE(open.value().is_null());
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("asker"));
    QDBusConnection::disconnectFromBus(QStringLiteral("secrets"));
}

// True when some file under `folder` holds `bytes`.
bool anyFileHolds(const QString& folder, const QByteArray& bytes) {
    // Hidden is needed because applications often keep data in dot-files and dot-folders, which
    // the iterator would otherwise pass over.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened is skipped and counts as not holding the bytes.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(bytes)) return true;
    }
    return false;
}

TEST(SecureStorage, WithoutASecretServiceEveryCallIsUnavailableAndNothingIsWrittenInPlainText) {
    // No service is registered on this bus, so every lookup of a secret service comes back
    // empty-handed.
    PrivateBus bus;
    {
        Storage storage(QStringLiteral("profile"), QDBusConnection::connectToBus(bus.address(), QStringLiteral("bare")));
        EXPECT_EQ(storage.call("write", {{"key", "user"}, {"value", "s3cr3t-value"}}).errorCode(), QStringLiteral("unavailable"));
        EXPECT_EQ(storage.read("user").errorCode(), QStringLiteral("unavailable"));
        EXPECT_EQ(storage.call("delete", {{"key", "user"}}).errorCode(), QStringLiteral("unavailable"));
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("bare"));

    // The keyring library itself, set up as the plugin sets it up, refuses rather than falling back to
    // a plain-text file.
    const QString home = testFolder(QStringLiteral("probe-home"));
    // Starts from the test's own environment so the probe can still run normally, then overrides
    // only the bus address and the folders. The changes apply to the child process alone.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("HOME"), home);
    // Each folder goes under the probe's home, for example home + "/XDG_DATA_HOME", so a fallback
    // file placed by these variables would fall inside the tree searched below.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.insert(QString::fromLatin1(name), home + QLatin1Char('/') + QString::fromLatin1(name));
    QProcess probe;
    probe.setProcessEnvironment(environment);
    // The arguments are the service name, the key and the value; the service name is derived from
    // the same profile folder the plugin was given above.
    probe.start(QStringLiteral(IVRA_KEYCHAIN_PROBE),
                {SecureStoragePlugin::serviceName(testFolder(QStringLiteral("profile"))), QStringLiteral("user"),
                 QStringLiteral("s3cr3t-value")});
    // Waits up to 60 seconds; a probe that failed to start also ends the test here.
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QByteArray said = probe.readAllStandardOutput();
    // Standard output carries the verdict, while standard error is printed only to explain a
    // failure.
    EXPECT_TRUE(said.startsWith("error ")) << said.toStdString() << probe.readAllStandardError().toStdString();
    EXPECT_FALSE(anyFileHolds(home, "s3cr3t-value"));
    // The plugin's own profile folder is searched too, as its refused write must not have left the
    // value there either.
    EXPECT_FALSE(anyFileHolds(testFolder(QStringLiteral("profile")), "s3cr3t-value"));
}

}  // namespace detail_secure_storage_test
