#pragma once

#include "engine/method_channel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

#include <map>
#include <optional>
#include <vector>

class PluginRegistrar;

// DNS-SD browsing through the Avahi daemon on the system bus: services of one type are found, resolved
// to IPv4 addresses and collected until the browse is stopped. Without an Avahi daemon that answers,
// a browse fails; nothing else is sent on the network.
// Channel "ivra/dns_sd":
//   "startBrowse" {"type": "_name._tcp"}  → {"handle": n}
//   "stopBrowse"  {"handle": n}           → {"services": [{"name", "type", "domain", "host", "port",
//                                            "addresses": [IPv4 texts]}]}, in the order first found;
//                                            a lost service is left out; host "" and no addresses while
//                                            unresolved.
// Errors: "bad_args"; "unavailable" (no Avahi daemon answers); "busy" (too many browses at once);
// "unknown_handle"; "failed" (the daemon reported that the browse failed; stopped all the same).
class DnsSdPlugin : public QObject {
    Q_OBJECT
public:
    static constexpr char kRegistrationName[] = "DnsSdPlugin";
    static constexpr char kChannel[] = "ivra/dns_sd";
    static constexpr int kMaxBrowses = 8;
    static constexpr int kMaxServices = 256;  // per browse; further sightings are ignored

    static void registerWithRegistrar(PluginRegistrar& registrar);

    // `bus`: where the Avahi daemon is asked; none: the system bus, reached at the first browse.
    explicit DnsSdPlugin(BinaryMessenger& messenger, std::optional<QDBusConnection> bus = std::nullopt);
    ~DnsSdPlugin() override;  // frees the daemon's browsers that are still running

private slots:
    void onItemNew(const QDBusMessage& message);
    void onItemRemove(const QDBusMessage& message);
    void onFailure(const QDBusMessage& message);

private:
    struct Sighting {
        int interface;
        int protocol;
        bool operator==(const Sighting&) const = default;
    };
    struct Service {
        QString name;
        QString type;
        QString domain;
        QString host;
        int port = 0;
        QStringList addresses;
        std::vector<Sighting> sightings;
    };
    struct Browse {
        qint64 handle = 0;
        QString path;  // the daemon's browser object
        std::vector<Service> services;
        QString failure;
    };

    void handle(const MethodCall& call, MethodResult result);
    void start(const QString& type, MethodResult result);
    void stop(qint64 handle, MethodResult result);
    Browse* browseAt(const QString& path);
    void dispatch(const QDBusMessage& message);
    void resolve(qint64 handle, const QDBusMessage& itemNew);
    void freeBrowser(const QString& path);
    QDBusConnection& bus();

    MethodChannel channel_;
    // Reached at the first browse rather than at start: a program that ends at once (an app that does
    // not start) then leaves no connection half made behind.
    std::optional<QDBusConnection> bus_;
    bool subscribed_ = false;
    std::map<qint64, Browse> browses_;
    qint64 nextHandle_ = 1;
    int creating_ = 0;
    // The daemon may announce a browser's first services before its path reaches us: signals of
    // unknown browsers are kept while a browser is being created.
    std::vector<QDBusMessage> early_;
};
