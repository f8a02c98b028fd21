#pragma once

// The read-only view of one module through which screens, command handlers and services look at it:
// its stored configuration, last state, cloud status and collections and the status of its local
// link, joined at one moment. A view model is a snapshot, replaced by a new list when data changes;
// the one change made in place is the remote-enabled bit of `status` (StatusFlags::set/clear).

#include "models/automatic_control.h"
#include "models/bstat.h"
#include "models/collection.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/iftt_rule.h"
#include "models/module_config.h"
#include "models/module_flags.h"
#include "models/module_state.h"
#include "models/module_type.h"
#include "models/module_vm_items.h"
#include "models/network_connection.h"
#include "models/raw_map.h"
#include "models/rf_code.h"
#include "models/schedule.h"
#include "models/scene.h"
#include "models/security_sensor.h"
#include "models/security_states.h"
#include "models/security_system_config.h"
#include "models/sensor_config.h"
#include "models/ws_reconnect_status.h"
#include "platform/instant.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The cloud's view of a module, believed only while its observation time is fresh.
enum class CloudPresence { connected, disconnected, unknown };
// By which roads the app reaches a module now.
enum class DeviceReachability { local, localAndRemote, remote, unreachable };
// The module's own road to the cloud.
enum class CloudLink { wifi, lan, sim };

// The empty base of what a module sends and the app shows.
struct IRecPacket {};

struct ModuleVM : IRecPacket {
    Q_DECLARE_TR_FUNCTIONS(ModuleVM)

public:
    // The fields, in their order; all optional unless noted.
    QString mid;                                // required
    std::optional<QString> name;                // configuration "nodeName"
    ModuleType type = ModuleType::END;          // required
    std::optional<QString> part_number;         // "pn"
    StatusFlags status;                         // state "s" (the word may be absent)
    ConfigFlags config_flags;                   // configuration "cf" (the word may be absent)
    std::optional<SimStatusFlags> sim_status;   // absent when the state has none
    std::optional<QList<ModuleDOut>> douts;     // legacy modules: absent without outputs
    QList<ModuleDIn> dins;
    std::optional<QList<ModuleSensorV0>> sensors;  // the legacy level sensor, when the state has one
    std::optional<QList<SensorVM1>> sensors_v1;    // current modules
    std::optional<QList<SceneM>> scenes;
    std::optional<QList<GroupM>> groups;
    std::optional<QList<AutomaticControlM>> acs;  // automatic controllers; stored order, unreadable ones left out
    std::optional<qint64> rssi;
    std::optional<double> tmpr;
    std::optional<double> hmdt;
    std::optional<Instant> uat;
    std::optional<bool> timedOut;
    std::optional<QString> localIp;             // the address a local link uses
    std::optional<QString> ip;
    std::optional<QString> eip;
    std::optional<QString> mac;
    std::optional<qint64> uptime;
    std::optional<qint64> relayCount;
    std::optional<bool> offline;
    CloudPresence presence = CloudPresence::unknown;  // required; as stored, see cloudPresence()
    std::optional<Instant> observedAt;
    std::optional<Instant> receivedAt;
    WSReconnectStatus localStatus = WSReconnectStatus::disconnected;  // required
    std::optional<QString> v;                   // firmware version, "4.105+483"
    std::optional<qint64> hv;
    std::optional<NetworkConnection_t> network;
    std::optional<QList<ScheduleM>> scheds;     // stored order; a stored item that cannot be read is left out
    std::optional<QList<IFTTM>> iftts;          // the same
    // The ids of stored schedules and rules that could not be read: still in use on the module.
    QList<qint64> unreadable_sched_ids;
    QList<qint64> unreadable_iftt_ids;
    QList<qint64> unreadable_acs_ids;
    // The stored rules that could not be read, as stored: they still take room in the module's store.
    QList<RawMap> unreadable_iftt_maps;
    std::optional<qint64> sched_enabled;
    std::optional<qint64> modbus_slave_enabled;
    std::optional<qint64> security_system_enabled;
    std::optional<qint64> mqtt_enabled;
    std::optional<qint64> remote_transport;
    std::optional<qint64> dashboard_purpose;    // bit set: 1 security, 2 water, 4 watering, 8 home control
    std::optional<qint64> ir_blasters;          // bit set
    std::optional<qint64> timezoneOffsetSeconds;
    std::optional<QList<SSSensor>> sssensors;
    std::optional<QList<RFCodeM>> rfcodes;
    std::optional<SecuritySystemConfig> ssc;
    std::optional<SSState> ssState;
    std::optional<SSRuntimeState> ssRuntimeState;
    std::optional<qint64> time;                 // the module's clock, seconds since 1970
    int schema = 0;                             // required: 0 legacy, 1 current

    // A legacy module, whose configuration lives in the legacy configuration store. Fails with
    // FormatError when the configuration has no module id or no model.
    static ModuleVM from_config_state_v0(ConfigM config, StateM state, WSReconnectStatus localStatus,
                                         std::optional<BStatM> bstat, std::optional<Collection<RawMap>> iftts,
                                         std::optional<Collection<RawMap>> scheds);
    // A current module, whose lists are stored as collections. The same failures; a stored sensor
    // without an id is left out and logged.
    static ModuleVM from_config_state_v1(ConfigM config, StateM state, WSReconnectStatus localStatus,
                                         std::optional<Collection<RawMap>> acs, std::optional<BStatM> bstat,
                                         Collection<DinM1> dins, Collection<DoutM1> douts,
                                         std::optional<Collection<GroupM>> groups,
                                         std::optional<Collection<RawMap>> iftts,
                                         std::optional<Collection<SceneM>> scenes,
                                         std::optional<Collection<RawMap>> scheds,
                                         std::optional<Collection<SensorCM1>> sensors);
    // The same module after a write of its state alone: built from the new state and the records it
    // depends on, with this view model's scenes, groups, controllers, schedules and rules as they are.
    ModuleVM withState_v1(ConfigM config, StateM state, WSReconnectStatus localStatus, std::optional<BStatM> bstat,
                          Collection<DinM1> dins, Collection<DoutM1> douts,
                          std::optional<Collection<SensorCM1>> sensors) const;

    // How many times a module's rules, schedules or controllers were read from their stored list. A
    // list is read again only when its revision or items change; otherwise the records read last
    // time are taken, so a packet that changes a module's state leaves them as they were.
    static quint64 derivedListReads();

    // The outputs of a legacy module: absent when its relay count is absent or 0.
    static std::optional<QList<ModuleDOut>> get_douts(const ConfigM& config, const StateM& state);

    // The cloud presence a status gives now: (observedAt, presence, receivedAt).
    struct ResolvedPresence {
        std::optional<Instant> observedAt;
        CloudPresence presence = CloudPresence::unknown;
        std::optional<Instant> receivedAt;
    };
    static ResolvedPresence resolveCloudPresence(const std::optional<BStatM>& bstat);

    // The ids a new schedule, rule or controller must not take: those of the stored ones, readable or not.
    QList<qint64> sched_ids_in_use() const;
    QList<qint64> iftt_ids_in_use() const;
    QList<qint64> acs_ids_in_use() const;

    // Lookups.
    std::optional<ModuleDOut> getSwichById(qint64 id) const;
    std::optional<ModuleDIn> getDinById(qint64 id) const;
    std::optional<SensorValueVM> getSensorById(qint64 id, qint64 index) const;

    // Derived lists, computed on each call.
    QList<SensorValueVM> sensors_value_vms() const;
    QList<ModuleDOut> visible_douts() const;
    QList<ModuleDOut> douts_ungrouped() const;
    QList<SensorValueVM> sensors_ungrouped() const;

    // "ModuleSchema(mid: …, name: …, type: …, douts: …, timedOut: …, scenes: …)", for logs.
    QString toString() const;

    // ---- Capability questions and firmware gates (module_capabilities.cpp) ----

    // Negative, 0 or positive as `a` is older than, the same as or newer than `b`.
    static int compareFirmwareVersions(const std::optional<QString>& a, const std::optional<QString>& b);
    // A module without a firmware version fails every gate.
    bool firmwareAtLeast(const QString& minimum) const;

    bool supportsIoUpsert() const;
    bool supportsWifiNetworkScan() const;
    bool supportsLocalEnrollment() const;
    bool supportsIfttTimeRange() const;
    bool supportsIfttSmsCall() const;
    bool supportsIfttAutoMessage() const;
    bool limitsIfttStorage() const;
    bool supportsIfttRepeatPeriod() const;
    bool supportsIfttSecurityState() const;
    bool supportsIfttDelay() const;
    bool supportsLocalAuth() const;
    bool hasLegacyWifiStaTelemetry() const;
    bool supportsGprsDataHealth() const;
    bool supportsSchedulePowerLossRecovery() const;
    bool supportsIfttCloudSms() const;
    bool canUseIfttCloudSms() const;
    bool supportsRfCodeSend() const;
    bool supportsFlowMeter() const;
    bool supportsIrSendRepeats() const;
    bool supportsSceneIrSend() const;
    bool supportsSceneRfSend() const;
    bool supportsIrPresets() const;
    bool supportsIrRoles() const;
    bool supportsIrBlasters() const;
    QList<int> irBlasterChoices() const;
    bool supportsLoRaTools() const;
    bool supportsLoRaPairing() const;
    bool supportsLoRaRange() const;
    bool supportsAcFailsafe() const;
    bool supportsIfttMargin() const;
    bool needs_update() const;

    bool hasSimHardware() const;
    bool hasRfReceiveTriggerCapability() const;
    bool hasSchedCapability() const;
    bool hasMqttCapability() const;
    bool hasModbusSlaveCapability() const;
    bool hasSecuritySystemCapability() const;
    bool hasScenesCapability() const;  // also true when the module reports no capability word
    bool hasIfttCapability() const;    // the same
    bool hasAcsCapability() const;     // the same
    bool hasEthernetCapability() const;
    bool hasIrCapability() const;
    bool hasIrReceiveCapability() const;
    bool hasIrTransmitCapability() const;
    bool hasRfCodeLibraryCapability() const;
    bool supportsRemoteDirectNotifications() const;
    bool hasLoRa() const;
    bool isLoRaBase() const;
    bool isLoRaNode() const;
    bool hasRfTransmitCapability() const;
    bool supportsCustomerFirmwareUpdate() const;

    // The stored presence while its observation time is fresh (30 s ahead to 180 s back); unknown
    // otherwise.
    CloudPresence cloudPresence() const;
    bool isCloudConnected() const { return cloudPresence() == CloudPresence::connected; }
    // The presence as far as the app's own cloud socket can vouch for it; a module the rule below
    // names keeps the presence stored with it.
    CloudPresence effectiveCloudPresence(bool cloudSocketConnected, std::optional<Instant> cloudConnectedAt) const;
    // Which modules keep their stored presence whatever the cloud socket says: the simulated modules
    // of demo mode, which have no cloud behind them. The demo mode installs it; none: no module.
    static void setKeepsStoredPresence(std::function<bool(const QString& mid)> rule);
    DeviceReachability resolveReachability(bool cloudSocketConnected, std::optional<Instant> cloudConnectedAt,
                                           bool directLocalConnected) const;
    bool isCloudAccessEnabled() const;
    bool isCloudAccessConfigured() const;
    bool hasLocalIp() const;
    std::optional<CloudLink> cloudLink() const;
    bool hasLegacyWifiStaTelemetryConflict(bool directLocalConnected) const;

    bool dashboardPurposeHas(qint64 bit) const;
    bool hasDashboardSecurityPurpose() const;
    bool hasDashboardWaterPurpose() const;
    bool hasDashboardWateringPurpose() const;
    bool hasDashboardHomeControlPurpose() const;

    std::optional<ModuleDOut> securitySirenOutput() const;
    bool isSecurityActiveOrPending() const;
    // "Alarm", "Trouble", "Ready", "Off", "Away", "Stay", "Night" or "Unknown"; English in every language.
    QString securityStatusLabel() const;

    // The module's clock in local time, when it reports one.
    std::optional<QDateTime> moduleTime() const;

    // Which fields take part is chosen so that a rebuilt list compares equal to the previous one when
    // nothing a screen shows has changed.
    bool operator==(const ModuleVM& other) const;

private:
    // What a current module's view model takes from its state and the records that go with it: all
    // but its scenes, groups, controllers, schedules and rules. `groups` name the outputs' groups.
    static ModuleVM stateParts_v1(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                  const std::optional<BStatM>& bstat, const Collection<DinM1>& dins,
                                  const Collection<DoutM1>& douts, const std::optional<QList<GroupM>>& groups,
                                  const std::optional<Collection<SensorCM1>>& sensors);
    static std::optional<QString> _usableIp(const std::optional<QString>& address);
    static std::optional<QString> _effectiveLocalIp(const StateM& state);
    bool _reportsRemoteEnabledFlag() const;
};

size_t qHash(const ModuleVM& module, size_t seed = 0);
