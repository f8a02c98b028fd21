#pragma once

#include "models/bstat.h"
#include "models/module_config.h"
#include "models/module_state.h"
#include "platform/instant.h"
#include "platform/json.h"
#include "platform/task.h"
#include "services/collection_sync_policy.h"
#include "services/ws/local_actor_access_policy.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class WsDataStream;

// Turns every text packet that arrives on the cloud socket or a module's local socket into writes of
// the local store, and publishes it for open screens. It also keeps a module's stored state from
// going backwards, and protects an output just switched on this device for 2 s against a push that
// has not seen the switch yet. A state push whose counters say the stored configuration or a stored
// list is out of date makes it fetch them again (packet_router_sync.cpp). What it remembers between
// packets lives in PacketRouterMemory, which forgets it when the account changes.
class PacketRouter {
public:
    using AfterPacket = std::function<Task<>()>;
    using DeviceListChanged = std::function<Task<>(AccountDeviceListChange)>;

    // One received message. `source` is the link's address without any token; `onAccountDeviceListChanged`
    // is given only for the cloud socket. The hub hands its messages to receive() instead, which
    // queues them and ends in the same handling.
    // Packets from a local link store data only for the module verified on that link.
    static Task<> handle(QString packet, bool isLocal, AfterPacket afterPacket, QString source, WsDataStream* stream,
                         DeviceListChanged onAccountDeviceListChanged = {});
    // The same for a message its socket has read as JSON already: it is not read again. A value that
    // is no object is logged and dropped, as its text would be.
    static Task<> handleDecoded(Json json, bool isLocal, AfterPacket afterPacket, QString source, WsDataStream* stream,
                                DeviceListChanged onAccountDeviceListChanged = {});

    // One message as a socket hands it over: its text, or the JSON its socket has read already.
    struct Inbound {
        QString text;
        std::shared_ptr<Json> decoded;  // a JSON object, moved out when it is read
        bool isLocal = false;
        QString source;
        QPointer<WsDataStream> stream;
        AfterPacket afterPacket;
        DeviceListChanged onAccountDeviceListChanged;
    };
    // Queues a received message and returns at once. The queue is worked off on later turns in
    // slices of about 20 ms: every message is logged and published in the order it came, while of a
    // module's state pushes waiting on the same link only the newest is stored (an older one is
    // dropped as the state rule would drop it after the newer). A message queued for the account
    // that was signed in before a change stores nothing.
    static void receive(Inbound message);
    // Nothing queued and no queued message still being handled.
    static bool inboundIdle();
    // How long one slice may run before the rest waits for the next turn (0: one step a turn).
    static void setSliceBudget(std::chrono::nanoseconds budget);

    // The state rule: stores the state when it is newer than the stored one (and not held back by the
    // optimistic window); gives the stored state, or none when it was dropped or had no module id.
    static Task<std::optional<StateM>> storeIncomingStateMap(Json state, bool isLocal, QString mid);

    // Records `time` as the time of the module's last output switch made on this device.
    static void markOptimisticOutputState(const QString& mid, Instant time);
    // The module's mark when it is later than `now` or at most 2 s old; an older one is forgotten.
    static std::optional<Instant> _optimisticOutputUpdatedAt(const QString& mid, Instant now);

    // The legacy collection documents {"t", "mid", "_c", "items"}: items from "items", else from
    // "iftts" (rules) or "scheds" (schedules); only map entries; "_c" as given, else the item count.
    static Json normalize_iftts_payload_v0(const Json& params, const QString& mid);
    static Json _normalize_scheds_payload_v0(const Json& params, const QString& mid);

    // A copy of a cloud status with "_backendReceivedAt" = now (ISO-8601 UTC).
    static Json _backendBStatWithReceiptTime(Json status);

    // Stores a state push of the header-and-payload form, then fetches what its counters say is
    // out of date. `viaCloud` is true when it came over the cloud; `host` is the local link's IP.
    static Task<> _onStateV2(Json params, bool viaCloud, std::optional<QString> host, QString mid);

    // One list the resync keeps current.
    struct SyncedList {
        const char* kind;         // "t" of its stored document
        const char* counterKey;   // its counter in the state
        std::function<Json()> request;
        CollectionCapability capability = CollectionCapability::required;
        qint64 flagBit = 0;       // the "cf" bit of an optional list
    };
    // The lists in the order they are checked.
    static const QList<SyncedList>& syncedLists();

    // `moduleDocs`, when given, is the module's documents as the caller last read them: the stored
    // counter is taken from it, and it is read again after a request went out.
    static Task<> _syncDataCollection(std::optional<ConfigM> config, bool remoteAllowed, std::optional<QString> host,
                                      bool localAllowed, QString mid, SyncedList list, std::optional<qint64> counter,
                                      CollectionCapability capability = CollectionCapability::required,
                                      QList<Json>* moduleDocs = nullptr);
    // Sends one automatic request unless the back-off holds it; gives the reply when it carries a
    // "params" map, none otherwise. Shows nothing to the user.
    static Task<std::optional<Json>> _sendAutomaticSyncRequest(Json request, bool remoteAllowed, std::optional<QString> host,
                                                               bool localAllowed, QString mid, QString revision,
                                                               bool canBeDisabled = false);

    // The resync's back-off of the signed-in account (PacketRouterMemory).
    static AutomaticSyncBackoff& automaticSyncBackoff();

private:
    friend struct PacketInboundQueue;
    // The text of a message as JSON; none (logged) for a ping, a module's log line or a garbled text.
    static std::optional<Json> _decodeText(const QString& packet, const QString& source);
    // Checks a message's shape, logs it and publishes it; false (logged) when it is dropped.
    static bool _admit(const Json& json, bool isLocal, const QString& source, WsDataStream* stream);
    // Stores what an admitted message carries, then runs the after-packet step.
    static Task<> _dispatch(Json json, bool isLocal, QString source, AfterPacket afterPacket,
                            DeviceListChanged onAccountDeviceListChanged);

    // How a packet reached the router: which link, and for a local one its IP.
    struct _Route {
        bool isLocal = false;
        QString host;
        QString source;
    };

    static Task<> dispatchV1(const Json& packet, _Route route, DeviceListChanged onAccountDeviceListChanged);
    static Task<> dispatchV2(const Json& packet, _Route route);
    static Task<> _handleNotifyDatasItem(Json item, const Json& packet, _Route route);
    static Task<> _handle_notify_sched_v0(Json packet, _Route route);
    static Task<> _handle_notifydatas_scheds_v0(Json params, QString mid, _Route route);
    static Task<> _handle_notifydatas_iftts_v0(Json params, QString mid, _Route route);
    static Task<> _handle_notifydata_iftts_v0(Json packet, _Route route);
    // False (with a warning) when a local link's packet names a module other than the one verified
    // on that link; always true for the cloud.
    static bool _mayStoreFor(const _Route& route, const QString& mid, const char* what);
    // The same rule for a resync reply: one that came over local HTTP from `host` is stored only for
    // the module verified at that address.
    static bool _mayStoreReply(const Json& reply, const Json& document, const std::optional<QString>& host,
                               const char* what);

    // The text form of a module id or kind: a text as it is, a number as its decimal text, else empty.
    static QString _textOf(const Json& map, const char* key);
};

// The pure decision of the state rule (first rule that decides wins): no stored state or stored
// "uat", or no incoming "uat": apply; an incoming "uat" not strictly later: drop; own "uat" or no
// mark: apply; either "douts" absent or equal, or "dou"/"diu" changed: apply; within 2 s of the
// mark: drop.
bool shouldApplyIncomingStatePacket(const StateM& incoming, const std::optional<StateM>& stored, bool hasOwnUat,
                                    Instant now, std::optional<Instant> optimisticMark);

// A switch made on this device applied to `state` in memory: false when the output's state is
// unknown ("dou" bit set); else sets (value 1) or clears its "douts" bit and marks the module.
bool applyOptimisticOutputState(StateM& state, qint64 outputId, qint64 value);

// The cloud road may carry an automatic request: a state that came over the cloud, or the cloud
// reports the module online with a fresh time stamp.
bool hasUsableRemoteConnectionForState(const QList<BStatM>& statuses, bool viaCloud);
