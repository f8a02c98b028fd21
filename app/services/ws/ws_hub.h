#pragma once

#include "models/ws_reconnect_status.h"
#include "platform/async_lock.h"
#include "platform/clock.h"
#include "platform/completion.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/single_flight.h"
#include "platform/task.h"
#include "services/packet_router.h"
#include "services/ws/local_actor_access_policy.h"
#include "services/ws/local_link_records.h"
#include "services/ws/local_peer_answer.h"
#include "services/ws/remote_account_access.h"
#include "services/ws/websocket_auto.h"
#include "services/ws/ws_data.h"
#include "services/ws/ws_list_entry.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct MDNSClient;
class MdnsScanStop;

// The connection hub: the one long-lived owner of every link to the modules. It holds the cloud
// socket of the signed-in user, one local socket per module on the LAN (with the address evidence,
// route suppressions and preparations behind them), the device list of modules seen on the LAN or
// added by address, the LAN scan, and the stream of every packet received on any socket. Screens and
// services ask it whether a module has a verified local address and in which state its links are.
//
// Module ids inside the hub are always in the form _normalizeMid gives (the first "ivra-" removed);
// comparisons with the account's module list use normalizeAccountModuleId.
//
// Everything runs on the one event loop. Every change of local-link state runs as one step of the
// local mutation chain (_serializeLocalMutation).
class StorageService;

class WsHub : public QObject {
    Q_OBJECT
    Q_PROPERTY(WSReconnectStatus status READ status NOTIFY statusChanged)

public:
    using TopologyProvider = std::function<Task<LocalNetworkTopology>()>;
    using OnPacket = PacketRouter::AfterPacket;

    // A module's last published direct-link state.
    struct LocalConnectivitySnapshot {
        PhoneDirectConnectionState directState = PhoneDirectConnectionState::unavailable;
        std::optional<WSReconnectStatus> socketStatus;
        bool operator==(const LocalConnectivitySnapshot&) const = default;
    };

    explicit WsHub(QObject* parent = nullptr);
    ~WsHub() override;

    static WsHub& I();

    // The module id with its first "ivra-" (exactly that letter case) removed.
    static QString _normalizeMid(const QString& mid);

    // ---- life cycle ----------------------------------------------------------------------------
    // Starts the hub, or, when it runs already, makes sure its links are up. `onPacket` runs after
    // every routed packet and replaces an earlier one. A call while the first start is still running
    // joins that start.
    Task<> init(OnPacket onPacket = {});
    // init in two halves, for a home that draws the stored modules before the hub goes to the
    // network: setOnPacket replaces the after-packet callback at once (a packet routed before the
    // start reaches it as well), and start() is init leaving the callback as it is.
    void setOnPacket(OnPacket onPacket);
    // What the router runs after each packet: the after-packet callback, shared by the packets of a
    // burst. A packet after a quiet spell runs it on the next turn of the event loop; while a run goes
    // on, the packets routed meanwhile wait for one more run after it (each waits for a run that
    // began after its writes). None without a callback.
    OnPacket _packetHook();
    Task<> start();
    // The stored device list and local-actor assertions read, which is all the home needs to list the
    // stored modules; joins a read that runs, and does nothing once read. init() begins with it and
    // only then goes to the network (cloud socket, first scan).
    Task<> loadStored();
    // The app came back to the foreground: reconnect and rescan at once. Nothing before init.
    Task<> handleAppResumed();
    // Every local socket closed, LAN scanning stopped, local links switched off until the next init.
    Task<> closeLocal();
    // The device list, address evidence, discovery back-offs and the access policy forgotten, and the
    // "ws_hub" container erased.
    Task<> clearDatabase();
    // Sign-out: every socket, timer, stored device and local-actor assertion goes; so do the stored
    // module records.
    Task<> reset();

    // ---- queries -------------------------------------------------------------------------------
    // The module's local client in whatever state; null when there is none.
    std::shared_ptr<_LocalClient> _localClientFor(const QString& mid) const;
    // That client when its identity is verified and its socket connected; else null.
    std::shared_ptr<_LocalClient> _verifiedLocalClientFor(const QString& mid) const;
    // The trimmed IP of the verified client; none when there is none or it is empty.
    std::optional<QString> verifiedLocalIpFor(const QString& mid) const;
    // The same; throws StateError "No MID-verified local route is available for <mid>" instead of none.
    QString requireVerifiedLocalIp(const QString& mid) const;
    WebsocketAuto* verifiedLocalWebSocketFor(const QString& mid) const;
    // The local socket's status (connected but not yet verified reads as connecting); none without a client.
    std::optional<WSReconnectStatus> localConnectionStatusFor(const QString& mid) const;
    bool isLocalConnected(const QString& mid) const;
    bool isBackendConnected() const { return status_ == WSReconnectStatus::connected; }
    // In the device list with its decision still open.
    bool isDevicePending(const QString& mid) const;
    // The module's revision counter (0 when new); records its current direct-link state when none is
    // recorded, so that the next real change is published.
    qint64 localConnectivityRevisionFor(const QString& mid);
    qint64 localConnectivityRevision() const { return localConnectivityRevision_; }
    // Every JSON packet received on the cloud socket or any local socket, delivered queued.
    WsDataStream* wsStream() { return &wsController; }

    WSReconnectStatus status() const { return status_; }
    // When the cloud socket last became connected; none while it is not.
    std::optional<Instant> backendSessionStartedAt() const { return backendSessionStartedAt_; }
    const WsDeviceList& devices() const { return devices_; }
    QList<std::shared_ptr<_LocalClient>> localClients() const { return localClients_; }
    bool initialized() const { return _initialized; }

    // ---- cloud link (ws_hub_cloud.cpp) ---------------------------------------------------------
    // The platform name the cloud and the modules are told: "windows" or "linux".
    static QString cloudPlatform();
    // The cloud socket's address for a base URL and token (ws for http, wss for https).
    static QUrl backendSocketUrl(const QString& baseUrl, const QString& token);
    // The URL with its whole query replaced by "redacted=1"; other texts unchanged.
    static QString _redactUrl(const QString& url);

    Task<> ensureBackendConnected();
    Task<> _connectBackend();
    Task<> closeBackend();
    // One request envelope to the module over the cloud socket; the reply, or none without a socket.
    // Errors of the send (not connected, time-out, refused) reach the caller. A zero time-out waits
    // for the reply as long as the socket stays up.
    Task<std::optional<Json>> sendRpcToBackend(Json packet, QString mid, std::chrono::milliseconds timeout,
                                               bool journal = true);
    // One text frame on the cloud socket; nothing without a socket.
    void sendToBackend(const QString& text);
    void sendToBackend(const Json& map);
    Task<RemoteAccountAccessState> reconcileRemotePermissionDenied(QString mid);
    Task<> _handleAccountDeviceListChanged(AccountDeviceListChange change);
    Task<> _refreshAccountModuleAccess();
    Task<> _applyAccountModuleAccess(QStringList ids);
    Task<> _removeStoredLocalActorTokensOutsideAccount();
    Task<> _removeLocalActorToken(QString mid);

    // ---- local-actor assertions (ws_hub_local_actor.cpp) ---------------------------------------
    // {"a": "app", "p": the platform}, with "ar", "exp" and "sig" while a usable assertion is stored.
    Json localActorContext(const QString& mid) const;
    // Obtains or renews the module's assertion when allowed; failures become back-off or refusal.
    Task<> refreshLocalActorToken(QString mid);
    // "local_actor:<user id>:<module id>"; none without a signed-in user.
    std::optional<QString> _localActorStorageKey(const QString& mid) const;
    const LocalActorAccessPolicy& accessPolicy() const { return localActorAccessPolicy; }
    // An account module list fetch of the connect path is running.
    bool isAccountModuleAccessRefreshing() const { return accountModuleAccessRefreshing; }

    // ---- LAN discovery and device-list operations (ws_hub_scan.cpp, ws_hub_device_ops.cpp) ------
    Task<bool> isMdnsEnabled();
    Task<> setMdnsEnabled(bool enabled);
    // Starts periodic scanning when switched on and not running.
    Task<> ensureLocalScanning();
    // One immediate scan when switched on and running.
    Task<> triggerMdnsScan();
    // One scan; joins the one running.
    Task<> _scanMdnsOnce();
    // One shared refresh of the local network topology.
    Task<> _refreshLocalNetworkTopology();
    void _enableMdnsScanning();
    void _invalidateMdnsScan();
    // Writes the device list under "ws_devices_v1" (ws_hub.cpp).
    Task<> _saveDevicesToStorage();
    // One scan of generation `generation`: nothing happens once that generation is over.
    Task<> _runMdnsScan(qint64 generation);
    Task<> _applyMdnsClients(qint64 generation, QList<MDNSClient> clients);
    bool _mdnsScanCurrent(qint64 generation) const;
    Task<> _resetLocalRetryBackoffsLocked(QStringList mids);
    void _restartMdnsTimer();
    // A sighting: an address lease, a new pending entry or the entry's new address, and a probe
    // when the module's configuration is unknown. Only an IPv4 literal is taken as the address.
    void _upsertFromMdns(const QString& ip, const QString& mid);
    Task<> _recordMdnsLease(QString ip, QString mid, Instant observedAt);
    Task<> _recordMdnsLeaseLocked(QString ip, QString mid, Instant observedAt);
    // Reads the module's configuration when none is known, under the back-off per address.
    Task<> _maybeFetchConfig(QString mid, QString ip);
    // "config.get" over local HTTP to an IPv4 address, without prompts; none on any failure.
    Task<std::optional<ConfigM>> _probeConfigByIp(QString ip);
    Task<> _fetchLocalNetworkTopology();
    // Puts the entry into the device list in place of the one with its id, and publishes the list.
    void _putEntry(const WsListEntry& entry);
    // The entry with a configuration just read from the module, stamped now.
    static WsListEntry _withReadConfig(const WsListEntry& entry, const ConfigM& config);

    // The device list's operations (ws_hub_device_ops.cpp). Ids may be given with or without "ivra-".
    // Sets the entry's decision: true accepts, false hides or refuses, none makes it pending again.
    Task<> setShow(QString mid, std::optional<bool> show);
    // The same; accepting also switches local links on.
    Task<> setShowAndReconcile(QString mid, std::optional<bool> show);
    // Adds or updates the module that answers at a typed address; true once it is in the list.
    Task<bool> addManualByIp(QString ip);
    // Moves a known module to a typed address once the address answers for that module.
    Task<bool> validateAndSetManualIp(QString mid, QString ip);
    // Re-reads the module's configuration over its verified local link.
    Task<> refreshConfigFor(QString mid);
    // The user's explicit retry: back-offs reset, a password prompt window armed, a scan at once.
    Task<> retryLocalConnection(QString mid);
    bool _setShowOf(const QString& mid, std::optional<bool> show);
    void _armExplicitRetryLocked(const QString& mid);
    Task<> _armExplicitRetryStep(QString mid);
    Task<> _explicitRetryScan();

    // ---- local links (ws_hub_local*.cpp) -------------------------------------------------------
    // Runs `step` strictly after every earlier step of the local mutation chain, whatever it awaits.
    // A step that throws fails only its own caller; the chain goes on.
    Task<> _serializeLocalMutation(std::function<Task<>()> step);
    // Plans on the chain and runs the planned preparations, at most 2 at a time. With
    // `expectedMdnsGeneration`, plans only while that LAN scan generation is still the current one.
    Task<> _reconcile(std::optional<qint64> expectedMdnsGeneration = std::nullopt);
    // The module stays known but is not connected again; a verified, connected link stays until it drops.
    Task<> hideDevice(QString mid, std::optional<ConfigM> config = std::nullopt, std::optional<QString> ip = std::nullopt);
    Task<> removeDevice(QString mid);

    // Address evidence and route choice (ws_hub_local_leases.cpp).
    bool _isFreshEvidence(Instant time, std::optional<Instant> now = std::nullopt) const;
    bool _isLeaseActionableLocked(const _LocalIpLease& lease, std::optional<Instant> now = std::nullopt) const;
    std::optional<_LocalIpLease> _actionableLeaseForIpLocked(const QString& ip) const;
    std::optional<_LocalIpLease> _freshestLeaseForMidLocked(const QString& mid, _LocalIpLeaseSource source, Instant now) const;
    void _recordLocalIpLeaseLocked(const QString& ip, const QString& mid, _LocalIpLeaseSource source,
                                   std::optional<Instant> observedAt = std::nullopt);
    void _scheduleLocalLeaseExpiryLocked();
    void _pruneExpiredLocalIpLeasesLocked();
    Task<> _expireLocalLeasesAndReconcile();
    void _markIdentityLeaseDisconnectedLocked(const _LocalClient& client);
    std::optional<_LocalRouteCandidate> _resolveLocalRouteLocked(const WsListEntry& entry,
                                                                 std::optional<Instant> now = std::nullopt) const;
    bool _shouldConnect(const WsListEntry& entry, std::optional<_LocalRouteCandidate> candidate = std::nullopt) const;
    bool _hasFreshMdnsEvidence(const WsListEntry& entry) const;
    std::optional<_LocalIpLease> _conflictingRouteOwnerLocked(const QString& mid, const _LocalRouteCandidate& candidate) const;
    void _setLocalRouteSuppressionLocked(const QString& mid, const _LocalRouteCandidate& candidate, const _LocalIpLease& owner);
    void _clearLocalRouteSuppressionLocked(const QString& mid);
    // One diagnostics map per device-list entry, for support snapshots.
    QList<Json> supportDeviceObservations() const;

    // The planner (ws_hub_local_reconcile.cpp).
    QList<_LocalConnectPreparation> _planReconcileLocked();
    Task<> _runLocalPreparations(QList<_LocalConnectPreparation> plan);
    bool _shouldKeepLocalClient(const WsListEntry& entry, const _LocalClient& client) const;
    int _localConnectionPriority(const WsListEntry& entry) const;
    void _cancelLocalPreparationLocked(const QString& mid, bool publish = true);

    // Where a module's credentials may go (ws_hub_local_credentials.cpp). The one decision, for the
    // local HTTP road and the local socket road: may `credential` of `mid` go to `ip` now? Yes while
    // the module's link at `ip` is up and has named the module on this connection; otherwise only on
    // `asked`, the answer the device at `ip` has just given (askLocalPeer): it named the module, or it
    // asked for credentials where the hub would link the module now and the device there has been
    // named the module since the module's link last dropped (_namedSinceDropLocked). Asking for
    // credentials proves nothing by itself. Never where another module is proved. Called with nothing
    // awaited between it and the send; a refusal is logged.
    bool localCredentialMayGo(LocalCredential credential, const QString& ip, const QString& mid,
                              const LocalPeerAnswer* asked) const;
    // The identity question: "config.get" over local HTTP with no credential at all, within
    // localPeerQuestionTimeout, asked once more at once when the answer is late; not asked (notAsked)
    // while the module's live link proves the address.
    Task<LocalPeerAnswer> askLocalPeer(QString ip, QString mid);
    // The connector of every local socket attempt: the device is asked who it is first; an upgrade
    // carries the module's token only where localCredentialMayGo then allows it; a device that names
    // another module gets no upgrade and is handled as an identity mismatch.
    void _connectLocalAttempt(std::weak_ptr<_LocalClient> weak, const QUrl& url,
                              const std::optional<WebsocketAuto::Headers>& headers, QObject* attempt,
                              WebsocketAuto::OpenCallback onOpen, WebsocketAuto::FailCallback onFail);

    // Preparation, installation and the direct-link state (ws_hub_local_prepare.cpp).
    Task<> _prepareAndInstallLocal(_LocalConnectPreparation preparation);
    Task<> _scheduleLocalPreparationRetry(_LocalConnectPreparation preparation);
    void _installPreparedLocalLocked(const QHash<QByteArray, QByteArray>& headers, const QString& ip, const QString& mid,
                                     const QString& url);
    void _removeLocalClientLocked(std::shared_ptr<_LocalClient> client);
    void _publishLocalConnectivityIfChanged(const QString& mid);
    void _notifyDeviceTasks(const QString& mid);
    LocalConnectivitySnapshot _localConnectivitySnapshot(const QString& mid) const;
    PhoneDirectConnectionState phoneDirectConnectionStateFor(const QString& mid) const;
    // The most preparations that ran at the same time since the hub was made.
    int localPreparationsPeak() const { return localPreparationsPeak_; }

    // Authentication recovery of a refused local socket (ws_hub_local_auth.cpp).
    Task<> _handleLocalWebSocketError(std::exception_ptr error, qint64 generation, QString ip, QString mid);
    bool _isCurrentLocalGeneration(const QString& mid, qint64 generation, const QString& ip) const;
    _LocalAuthDecision _localAuthDecisionLocked(const QString& mid, const QString& ip) const;
    std::optional<QString> _localAuthDeviceName(const QString& mid) const;
    LocalAuthService* _availableLocalAuthService() const;

    // Identity verification of a fresh local socket (ws_hub_local_identity.cpp).
    struct LocalPacketIdentity {
        bool accepted = false;
        std::optional<QString> packet;  // what goes to the packet router
    };
    void _requestLocalIdentityLocked(const std::shared_ptr<_LocalClient>& client);
    void _scheduleIdentityVerificationExpiryLocked(const std::shared_ptr<_LocalClient>& client);
    void _cancelIdentityVerificationExpiryLocked(_LocalClient& client);
    Task<> _expireUnverifiedLocalClient(std::shared_ptr<_LocalClient> client);
    void _scheduleIdentityVerificationRetryLocked(const QString& mid);
    LocalPacketIdentity _processLocalPacketIdentity(const std::shared_ptr<_LocalClient>& client, const QString& packet);
    Task<> _handleLocalIdentityMismatch(QString actualMid, std::shared_ptr<_LocalClient> client, QString expectedMid);

private:
    bool _isLiveIdentityLeaseLocked(const _LocalIpLease& lease) const;
    void _dropLocalPlanStateLocked(const QString& mid, const std::shared_ptr<_LocalClient>& client);
    Task<> _localPreparationWorker(std::shared_ptr<std::deque<_LocalConnectPreparation>> queue,
                                   std::shared_ptr<Completion<>> finished);
    bool _routeStillFitsLocked(const _LocalConnectPreparation& preparation, std::optional<_LocalRouteCandidate>* route) const;
    void _installPreparedStepLocked(const _LocalConnectPreparation& preparation, const LocalWebSocketAuth& prepared);
    // A retry timer is told from a later one of the same module by its serial.
    bool _takeRetryTimerLocked(const QString& mid, quint64 serial);
    Task<> _retryLocalPreparation(_LocalConnectPreparation preparation, quint64 timerSerial);
    Task<> _retryAfterIdentityVerificationTimeout(QString mid, quint64 timerSerial);
    std::shared_ptr<_LocalClient> _currentClientLocked(const std::weak_ptr<_LocalClient>& weak) const;
    void _onLocalStatus(const std::weak_ptr<_LocalClient>& weak, WSReconnectStatus status);
    void _onLocalError(const std::weak_ptr<_LocalClient>& weak, const QString& logUrl, std::exception_ptr error);
    void _onLocalData(const std::weak_ptr<_LocalClient>& weak, const WebsocketAuto::Message& message);
    Task<bool> _recoverLocalAuth(QString mid, QString ip, _LocalAuthDecision decision);
    bool _hasIdentityLeaseLocked(const QString& mid, const QString& ip) const;
    bool _explicitLocalAuthWindowOpen(const QString& mid, const QString& ip) const;
    bool _localLinkProvesLocked(const QString& mid, const QString& ip) const;
    std::optional<QString> _otherModuleProvedAtLocked(const QString& mid, const QString& ip) const;
    bool _isModuleRouteLocked(const QString& mid, const QString& ip) const;
    // Whether the device at `ip` has been named `mid` since the module's link last dropped (or since
    // the hub was made or cleared): by the module's own announcement on the LAN at that address with
    // no later evidence of another module there, or by the user, who typed that address for it.
    bool _namedSinceDropLocked(const QString& mid, const QString& ip) const;
    // A verified link of the module went down: its identity lease starts to count down, and what
    // named the device at its address before now names it no more.
    void _noteVerifiedLinkDroppedLocked(const _LocalClient& client);
    Task<> _askThenConnectLocal(std::weak_ptr<_LocalClient> weak, QUrl url, std::optional<WebsocketAuto::Headers> headers,
                                QPointer<QObject> attempt, WebsocketAuto::OpenCallback onOpen,
                                WebsocketAuto::FailCallback onFail);

    QHash<QString, quint64> localRetryTimerSerials_;
    quint64 localRetryTimerSerial_ = 0;
    int localPreparationsRunning_ = 0;
    int localPreparationsPeak_ = 0;

public:

    // ---- test seams ----------------------------------------------------------------------------
    // Until tests drive real local links: a client without a socket, in a fixed status.
    void testing_putLocalClient(const QString& id, const QString& ip, WSReconnectStatus status, bool verified);
    void testing_removeLocalClient(const QString& mid);
    // A device-list entry as discovery or the user would have made it.
    void testing_putDevice(const WsListEntry& entry);
    // TEMPORARY, until the local-link tests run against FakeCloud's user socket (the router's and the
    // hub's own tests do): a cloud played by the test, the status it reports, and the count of
    // reconnects asked for.
    using TestingRemoteSender = std::function<Task<std::optional<Json>>(Json request, QString mid)>;
    void testing_setRemoteSender(TestingRemoteSender sender) { testingRemoteSender_ = std::move(sender); }
    void testing_setTextSender(std::function<void(const QString&)> sender) { testingTextSender_ = std::move(sender); }
    void testing_setStatus(WSReconnectStatus status) { _setStatus(status); }
    void testing_setBackendSessionStartedAt(std::optional<Instant> at) { backendSessionStartedAt_ = at; }
    int testing_backendConnectAsks() const { return testingBackendConnectAsks_; }
    // The after-packet callback the hub was started with, for a packet the test hands the router.
    const OnPacket& testing_onPacket() const { return onPacket; }

signals:
    void statusChanged(WSReconnectStatus status);
    void devicesChanged();
    void localClientsChanged();
    void localConnectivityRevisionChanged(qint64 revision);
    void moduleConnectivityRevisionChanged(const QString& mid, qint64 revision);

private:
    Task<> _fullInit();
    // The preference road, none where it is not registered (some test worlds): the hub then keeps
    // nothing across restarts.
    static StorageService* _storage();
    void _enableLocalConnections();
    Task<> _loadStored();
    Task<> _loadDevicesFromStorage();
    Task<> _resetLocalRetryBackoffs(QStringList mids);
    void _setStatus(WSReconnectStatus status);
    void _setDevices(WsDeviceList devices);
    void _setLocalClients(QList<std::shared_ptr<_LocalClient>> clients);
    void _releaseBackendSocket();
    WebsocketAuto* _createBackendSocket(const QUrl& url, const QString& redacted);
    Task<> _retireBackendSocket(QPointer<WebsocketAuto> socket);
    Task<QStringList> _fetchAccountModuleIds();
    // Local-actor assertions in secure storage: what the hub holds in memory, and the index of keys.
    Task<> _loadLocalActorAssertions();
    Task<> _storeLocalActorAssertion(QString key, Json value);
    Task<> _eraseLocalActorAssertion(QString key);
    Task<> _eraseAllLocalActorAssertions();
    Task<> _writeLocalActorIndex();

    static inline const QString kBox = QStringLiteral("ws_hub");
    static inline const QString kDevicesKey = QStringLiteral("ws_devices_v1");
    static inline const QString kMdnsEnabledKey = QStringLiteral("mdns_enabled");

    // The fields, in the order of their roles: topology, local-link limits, cloud, local links,
    // revisions, packets, scanning, device list, discovery probes, local auth and assertions.
    TopologyProvider topologyProvider;
    std::chrono::milliseconds localPreparationTimeout{std::chrono::seconds(5)};
    std::chrono::milliseconds identityRetryDelay{std::chrono::seconds(5)};
    // Inside the socket's 5 s connect limit, which the question is part of. A late answer is asked for
    // once more; when that one is late too, the connect limit ends the attempt without an upgrade.
    std::chrono::milliseconds localPeerQuestionTimeout{std::chrono::seconds(3)};
    std::chrono::milliseconds evidenceWindow{std::chrono::seconds(20)};
    int maxConcurrentPreparations = 2;
    QPointer<WebsocketAuto> backendSocket;  // a child of the hub; let go with deleteLater
    LocalActorAccessPolicy localActorAccessPolicy;
    bool accountModuleAccessRefreshing = false;
    WSReconnectStatus status_ = WSReconnectStatus::disconnected;
    std::optional<Instant> backendSessionStartedAt_;
    QList<std::shared_ptr<_LocalClient>> localClients_;
    QHash<QString, std::shared_ptr<_LocalClient>> localClientsByMid;
    std::shared_ptr<Completion<>> localMutationTail;  // none: nothing waiting
    QSet<QString> localCredentialChangedMids;
    QHash<QString, _LocalConnectPreparation> localPreparations;
    QHash<QString, ClockTimer> localRetryTimers;
    QHash<QString, _LocalPreparationBackoff> localPreparationBackoffs;
    QHash<QString, _LocalIpLease> localIpLeases;
    QHash<QString, _SuppressedLocalRoute> localRouteSuppressions;
    QHash<QString, _ExplicitLocalAuthPrompt> explicitLocalAuthPrompts;
    std::optional<ClockTimer> localLeaseExpiryTimer;
    LocalNetworkTopology localNetworkTopology;
    SingleFlight<> topologyRefresh;
    qint64 localClientCounter = 0;
    qint64 localGeneration = 0;
    bool localLinksEnabled = true;
    qint64 localConnectivityRevision_ = 0;
    QHash<QString, qint64> localConnectivityRevisions;
    QHash<QString, LocalConnectivitySnapshot> localConnectivitySnapshots;
    WsDataStream wsController;
    std::optional<ClockTimer> mdnsTimer;
    SingleFlight<> mdnsScanInFlight;
    // Ends the scan in flight when scanning is switched off or restarted, or the hub goes: none of
    // its waits outlives the hub's interest in it.
    std::shared_ptr<MdnsScanStop> mdnsScanStop;
    qint64 mdnsGeneration = 0;
    bool mdnsScanningEnabled = false;
    OnPacket onPacket;
    static Task<> _afterPacketsOfFrame(QPointer<WsHub> hub);
    static void _startAfterPackets(QPointer<WsHub> hub);
    static Task<> _runAfterPackets(QPointer<WsHub> hub, OnPacket callback, std::shared_ptr<Completion<>> run);
    std::shared_ptr<Completion<>> pendingRun_;  // the run the packets routed since the last began wait for
    bool afterPacketsRunning_ = false;
    WsDeviceList devices_;
    std::chrono::milliseconds mdnsScanInterval{std::chrono::seconds(10)};
    bool reportNextScanError = true;
    QSet<QString> scanErrorsLogged;  // the scan failures logged since start-up or sign-in
    bool _initialized = false;
    QSet<QString> configFetchesInFlight;
    ConfigFetchBackoff configFetchBackoff;
    QSet<QString> localAuthRecoveryInFlight;
    QSet<QString> localActorRefreshInFlight;
    QHash<QString, Instant> localAuthCooldownUntil;
    // When each module's verified link last dropped; a module without one counts from
    // localNamingFloor_ (the hub's making or its last clearing): sightings before then name nothing.
    QHash<QString, Instant> localLinkDroppedAt_;
    Instant localNamingFloor_ = Clock::I().now();

    // Beyond the table: the start in flight (a second init joins it), and the local-actor assertions
    // read from secure storage, by storage key.
    SingleFlight<> initRun_;
    SingleFlight<> storedRun_;
    bool storedLoaded_ = false;
    qint64 backendGeneration_ = 0;  // callbacks of a replaced cloud socket are ignored
    QHash<QString, Json> localActorAssertions_;
    bool localActorAssertionsLoaded_ = false;
    AsyncLock localActorStorageChain_;
    TestingRemoteSender testingRemoteSender_;
    std::function<void(const QString&)> testingTextSender_;
    int testingBackendConnectAsks_ = 0;  // secure-storage writes in the order they were asked for
};
