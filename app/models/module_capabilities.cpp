// What a module can do and how it can be reached: the capability bits, the firmware gates, cloud
// presence and reachability, the uplink and the dashboard purposes, all asked of its view model.

#include "models/firmware_version.h"
#include "models/ir_blaster_ids.h"
#include "models/module_vm.h"
#include "models/module_presence_rule.h"
#include "platform/clock.h"

#include <nlohmann/json.hpp>

#include <QMutex>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <chrono>
#include <initializer_list>
#include <memory>

namespace detail_module_capabilities {

// A cloud time is believed from 30 s ahead to 180 s back, both ends included.
bool fresh(std::optional<Instant> time) { return BStatM::isConnectionTimestampFresh(time, Clock::I().now()); }

// The module's name, part number and the given extra names, lower case, joined with blanks.
QString words(const ModuleVM& vm, const QStringList& extra) {
    // Unset names are skipped, so the text may be empty; it then matches none of the words
    // searched for.
    QStringList parts;
    if (vm.name) parts.append(*vm.name);
    if (vm.part_number) parts.append(*vm.part_number);
    parts.append(extra);
    return parts.join(u' ').toLower();
}

// Matches anywhere in the text, not on whole words: "pump" is found in "pumps", and "pir" in
// "spiral". The needles must be lower case, because words() lowers the text and the search
// respects case.
bool containsAny(const QString& text, std::initializer_list<const char*> needles) {
    return std::any_of(needles.begin(), needles.end(), [&text](const char* needle) { return text.contains(QLatin1String(needle)); });
}

// A module without an output list and one whose outputs have no names both give an empty list, so
// callers can join the result without a check.
QStringList outputNames(const ModuleVM& vm) {
    QStringList names;
    if (!vm.douts) return names;
    for (const ModuleDOut& output : *vm.douts) {
        if (output.name) names.append(*output.name);
    }
    return names;
}

QStringList inputNames(const ModuleVM& vm) {
    QStringList names;
    for (const ModuleDIn& input : vm.dins) {
        if (input.name) names.append(*input.name);
    }
    return names;
}

QStringList scheduleNames(const ModuleVM& vm) {
    QStringList names;
    if (!vm.scheds) return names;
    for (const ScheduleM& schedule : *vm.scheds) {
        if (schedule.name) names.append(*schedule.name);
    }
    return names;
}

}  // namespace detail_module_capabilities

int ModuleVM::compareFirmwareVersions(const std::optional<QString>& a, const std::optional<QString>& b) {
    return FirmwareVersion::compare(a, b);
}

// An unset version is passed on as it is, so FirmwareVersion::compare alone decides how an unknown
// version fares at the gates built on this.
bool ModuleVM::firmwareAtLeast(const QString& minimum) const { return compareFirmwareVersions(v, minimum) >= 0; }

// ---- Firmware gates ----

bool ModuleVM::supportsIoUpsert() const { return firmwareAtLeast(QStringLiteral("4.00+32")); }
bool ModuleVM::supportsWifiNetworkScan() const { return firmwareAtLeast(QStringLiteral("4.00+63")); }
// Asks for a status word and a known version as well as the firmware gate. Without them a clear
// REMOTE_ENABLED bit could not be told from a bit that was not reported, and the cloud access
// methods below go by the network setting instead.
bool ModuleVM::_reportsRemoteEnabledFlag() const {
    return status._word && v && firmwareAtLeast(QStringLiteral("4.03+100"));
}
bool ModuleVM::supportsLocalEnrollment() const { return schema == 1 && firmwareAtLeast(QStringLiteral("4.03+101")); }
bool ModuleVM::supportsIfttTimeRange() const { return firmwareAtLeast(QStringLiteral("4.10+107")); }
bool ModuleVM::supportsIfttSmsCall() const { return firmwareAtLeast(QStringLiteral("4.12+109")); }
bool ModuleVM::supportsIfttAutoMessage() const { return firmwareAtLeast(QStringLiteral("4.13+110")); }
// Tests for older firmware, unlike the gates that ask for a minimum: 4.20+111 itself is no longer
// limited, and a schema other than 1 is not limited at any version.
bool ModuleVM::limitsIfttStorage() const {
    return schema == 1 && compareFirmwareVersions(v, QStringLiteral("4.20+111")) < 0;
}
bool ModuleVM::supportsIfttRepeatPeriod() const { return firmwareAtLeast(QStringLiteral("4.34+118")); }
bool ModuleVM::supportsIfttSecurityState() const { return firmwareAtLeast(QStringLiteral("4.35+119")); }
bool ModuleVM::supportsIfttDelay() const { return firmwareAtLeast(QStringLiteral("4.39+123")); }
bool ModuleVM::supportsLocalAuth() const { return firmwareAtLeast(QStringLiteral("4.41+124")); }
// A blank or missing version is ruled out first, since this gate looks for old firmware and an
// unknown version must not pass as old.
bool ModuleVM::hasLegacyWifiStaTelemetry() const {
    return v && !v->trimmed().isEmpty() && compareFirmwareVersions(v, QStringLiteral("4.46+129")) < 0;
}
bool ModuleVM::supportsGprsDataHealth() const { return firmwareAtLeast(QStringLiteral("4.67+153")); }
bool ModuleVM::supportsSchedulePowerLossRecovery() const {
    return schema == 1 && firmwareAtLeast(QStringLiteral("4.87+181"));
}
bool ModuleVM::supportsIfttCloudSms() const { return firmwareAtLeast(QStringLiteral("4.98+192")); }
// Firmware support alone is not enough: the module must also report remote transport 2.
bool ModuleVM::canUseIfttCloudSms() const { return supportsIfttCloudSms() && remote_transport == 2; }
bool ModuleVM::supportsRfCodeSend() const {
    return firmwareAtLeast(QStringLiteral("4.105+457")) && config_flags.has(ConfigFlags::RF_TRANSMIT);
}
bool ModuleVM::supportsFlowMeter() const { return firmwareAtLeast(QStringLiteral("4.105+466")); }
bool ModuleVM::supportsIrSendRepeats() const {
    return firmwareAtLeast(QStringLiteral("4.105+483")) && config_flags.has(ConfigFlags::IR_TRANSMIT);
}
// Scenes follow the same firmware and IR_TRANSMIT conditions as direct sending, so a change to
// supportsIrSendRepeats changes scenes too.
bool ModuleVM::supportsSceneIrSend() const { return supportsIrSendRepeats(); }
bool ModuleVM::supportsSceneRfSend() const {
    return firmwareAtLeast(QStringLiteral("4.105+483")) && config_flags.has(ConfigFlags::RF_TRANSMIT);
}
bool ModuleVM::supportsIrPresets() const {
    return firmwareAtLeast(QStringLiteral("4.105+484")) && config_flags.has(ConfigFlags::IR_TRANSMIT);
}
bool ModuleVM::supportsIrRoles() const { return firmwareAtLeast(QStringLiteral("4.105+492")); }
bool ModuleVM::supportsIrBlasters() const { return firmwareAtLeast(QStringLiteral("4.105+495")); }
// Firmware below the gate gives an empty list even when ir_blasters holds a value.
QList<int> ModuleVM::irBlasterChoices() const {
    return supportsIrBlasters() ? irBlasterIds(ir_blasters) : QList<int>();
}
bool ModuleVM::supportsLoRaTools() const {
    return firmwareAtLeast(QStringLiteral("4.105+504")) && config_flags.has(ConfigFlags::LORA);
}
// Asks only that the module is not a node, so one with neither role bit set may still pair.
// supportsLoRaRange is stricter and needs the LORA_BASE bit itself.
bool ModuleVM::supportsLoRaPairing() const { return supportsLoRaTools() && !config_flags.has(ConfigFlags::LORA_NODE); }
bool ModuleVM::supportsLoRaRange() const { return supportsLoRaTools() && config_flags.has(ConfigFlags::LORA_BASE); }
bool ModuleVM::supportsAcFailsafe() const { return firmwareAtLeast(QStringLiteral("4.105+522")); }
bool ModuleVM::supportsIfttMargin() const { return firmwareAtLeast(QStringLiteral("4.105+523")); }
// A missing version is compared as "0", so here an unknown version is judged as a very low one
// instead of being left to the comparison's handling of an unset value.
bool ModuleVM::needs_update() const {
    return supportsCustomerFirmwareUpdate() &&
           compareFirmwareVersions(v.value_or(QStringLiteral("0")), QStringLiteral("3.12+00")) < 0;
}

// ---- Capabilities without a firmware condition ----

bool ModuleVM::hasSimHardware() const {
    // Either source is enough: the configured capability, or a SIM that the status reports as
    // present.
    return config_flags.has(ConfigFlags::SIM) || status.has(StatusFlags::SIM_PRESENT);
}
bool ModuleVM::hasRfReceiveTriggerCapability() const {
    return config_flags.has(ConfigFlags::RF_LIBRARY) && config_flags.has(ConfigFlags::RF_TRIGGER);
}
// The capability bit or an enabled value of exactly 1 will do; an unset value or any other number
// does not count. The MQTT, Modbus slave and security system checks follow the same pattern.
bool ModuleVM::hasSchedCapability() const { return config_flags.has(ConfigFlags::SCHED) || sched_enabled == 1; }
bool ModuleVM::hasMqttCapability() const { return config_flags.has(ConfigFlags::MQTT) || mqtt_enabled == 1; }
bool ModuleVM::hasModbusSlaveCapability() const {
    return config_flags.has(ConfigFlags::MODBUS_SLAVE) || modbus_slave_enabled == 1;
}
bool ModuleVM::hasSecuritySystemCapability() const {
    return config_flags.has(ConfigFlags::SECURITY_SYSTEM) || security_system_enabled == 1;
}
// Modules older than the capability word had scenes, rules and controllers.
bool ModuleVM::hasScenesCapability() const { return !config_flags._word || config_flags.has(ConfigFlags::SCENES); }
bool ModuleVM::hasIfttCapability() const { return !config_flags._word || config_flags.has(ConfigFlags::IFTT); }
bool ModuleVM::hasAcsCapability() const { return !config_flags._word || config_flags.has(ConfigFlags::ACS); }
bool ModuleVM::hasEthernetCapability() const { return config_flags.has(ConfigFlags::ETHERNET); }
bool ModuleVM::hasIrCapability() const { return config_flags.has(ConfigFlags::IR); }
// The general IR bit counts as receiving only while IR_TRANSMIT is clear. IR alone gives true; IR
// with IR_TRANSMIT gives false unless IR_RECEIVE is set as well.
bool ModuleVM::hasIrReceiveCapability() const {
    return config_flags.has(ConfigFlags::IR_RECEIVE) ||
           (config_flags.has(ConfigFlags::IR) && !config_flags.has(ConfigFlags::IR_TRANSMIT));
}
bool ModuleVM::hasIrTransmitCapability() const { return config_flags.has(ConfigFlags::IR_TRANSMIT); }
bool ModuleVM::hasRfCodeLibraryCapability() const { return config_flags.has(ConfigFlags::RF_LIBRARY); }
bool ModuleVM::supportsRemoteDirectNotifications() const {
    return config_flags.has(ConfigFlags::REMOTE_DIRECT_NOTIFICATIONS);
}
bool ModuleVM::hasLoRa() const { return config_flags.has(ConfigFlags::LORA); }
bool ModuleVM::isLoRaBase() const { return config_flags.has(ConfigFlags::LORA_BASE); }
bool ModuleVM::isLoRaNode() const { return config_flags.has(ConfigFlags::LORA_NODE); }
bool ModuleVM::hasRfTransmitCapability() const { return config_flags.has(ConfigFlags::RF_TRANSMIT); }
bool ModuleVM::supportsCustomerFirmwareUpdate() const { return type == ModuleType::TZ5 && schema == 1; }

// ---- Cloud presence, reachability and access ----

namespace detail_module_capabilities {
// The rule, asked on the event loop's thread and on the worker that builds a large module list: each
// asker holds the rule it found for the length of its call, while another may be installed.
using PresenceRule = std::shared_ptr<const std::function<bool(const QString&)>>;
// The lock guards the pointer to the rule, not the running of the rule, which may happen on
// several threads at once.
struct KeptPresence {
    QMutex lock;
    PresenceRule rule;
};
// A function-local static is built on first use, and the language makes that safe across threads,
// so the setter and the readers share one instance whichever comes first.
KeptPresence& keepsStoredPresence() {
    static KeptPresence kept;
    return kept;
}
}  // namespace detail_module_capabilities

// Installs the rule for all modules at once; an empty function removes it. The new holder is built
// before the lock is taken, which keeps the locked part down to a pointer swap.
void ModuleVM::setKeepsStoredPresence(std::function<bool(const QString& mid)> rule) {
    auto& kept = detail_module_capabilities::keepsStoredPresence();
    detail_module_capabilities::PresenceRule fresh;
    if (rule) fresh = std::make_shared<const std::function<bool(const QString&)>>(std::move(rule));
    const QMutexLocker locked(&kept.lock);
    // After the swap fresh holds the previous rule. It was declared before the locker and so is
    // destroyed after it, which means the old function, if this was its last holder, is released
    // with the mutex already free.
    kept.rule.swap(fresh);
}

// Without an installed rule the answer is false, and presence is then judged by its age or by the
// socket.
bool moduleKeepsStoredPresence(const QString& mid) {
    auto& kept = detail_module_capabilities::keepsStoredPresence();
    detail_module_capabilities::PresenceRule rule;
    {
        const QMutexLocker locked(&kept.lock);
        // The copy keeps the function alive if another thread replaces it during the call. Calling
        // it outside the lock also lets a rule install another one without waiting on a mutex its
        // own thread holds.
        rule = kept.rule;
    }
    return rule && (*rule)(mid);
}

// The presence to believe without knowing the state of the app's own cloud socket: a stored value
// counts only while observedAt is fresh, unless the installed rule keeps it for this module.
CloudPresence ModuleVM::cloudPresence() const {
    if (presence == CloudPresence::unknown) return CloudPresence::unknown;
    if (moduleKeepsStoredPresence(mid)) return presence;
    if (!detail_module_capabilities::fresh(observedAt)) return CloudPresence::unknown;
    return presence;
}

// Judges presence against the current socket session instead of by age alone. Without a socket
// nothing is known; with one, a status must have arrived during this session to count.
CloudPresence ModuleVM::effectiveCloudPresence(bool cloudSocketConnected, std::optional<Instant> cloudConnectedAt) const {
    // A sample module of demo mode has no cloud behind it and the socket never connects there: the
    // status written with it stands for the cloud's word for as long as demo mode lasts.
    if (moduleKeepsStoredPresence(mid)) return presence;
    if (!cloudSocketConnected) return CloudPresence::unknown;
    // With no connection time there is nothing to compare receivedAt with, so the age of the
    // observation decides instead.
    if (!cloudConnectedAt) return cloudPresence();
    // A status received since our socket connected is current without the freshness test.
    if (receivedAt && *receivedAt >= *cloudConnectedAt) return presence;
    // A status from before the connection does not count, however recent: with a connection at
    // 12:00:10, one received at 12:00:05 gives unknown until the next arrives.
    return CloudPresence::unknown;
}

// Combines two independent paths. Only a presence of connected counts as remote, so an unknown
// presence with a direct connection gives local, and without one gives unreachable.
DeviceReachability ModuleVM::resolveReachability(bool cloudSocketConnected, std::optional<Instant> cloudConnectedAt,
                                                 bool directLocalConnected) const {
    const bool cloud = effectiveCloudPresence(cloudSocketConnected, cloudConnectedAt) == CloudPresence::connected;
    if (directLocalConnected) return cloud ? DeviceReachability::localAndRemote : DeviceReachability::local;
    return cloud ? DeviceReachability::remote : DeviceReachability::unreachable;
}

// A believed connection is taken as proof and outranks a clear REMOTE_ENABLED bit. Only without it
// do the reported flag and then the network setting decide.
bool ModuleVM::isCloudAccessEnabled() const {
    if (cloudPresence() == CloudPresence::connected) return true;
    if (_reportsRemoteEnabledFlag()) return status.has(StatusFlags::REMOTE_ENABLED);
    return network == NetworkConnection_t::Local_Remote;
}

// Asks for the setting rather than the live state, so the flag comes first here. A module seen
// connected while its REMOTE_ENABLED bit is clear is enabled by the method above but not
// configured by this one.
bool ModuleVM::isCloudAccessConfigured() const {
    if (_reportsRemoteEnabledFlag()) return status.has(StatusFlags::REMOTE_ENABLED);
    if (network == NetworkConnection_t::Local_Remote) return true;
    // Where no flag is reported, a setting of Local settles the matter even against a connected
    // presence; otherwise the connection stands as evidence of the setup.
    return network != NetworkConnection_t::Local && cloudPresence() == CloudPresence::connected;
}

// The module may send the text "(IP unset)" in place of an address, so a non-empty string alone
// proves nothing.
bool ModuleVM::hasLocalIp() const { return localIp && !localIp->isEmpty() && *localIp != QStringLiteral("(IP unset)"); }

std::optional<CloudLink> ModuleVM::cloudLink() const {
    // Until UPLINK_KIND is set the uplink is unknown, and falling through to the last line would
    // wrongly name it Wi-Fi.
    if (!firmwareAtLeast(QStringLiteral("4.105+412")) || !status.has(StatusFlags::UPLINK_KIND)) return std::nullopt;
    // The order matters: the SIM bit wins when WIRED is set too, and Wi-Fi is what remains when
    // neither is.
    if (status.has(StatusFlags::UPLINK_SIM)) return CloudLink::sim;
    if (status.has(StatusFlags::WIRED)) return CloudLink::lan;
    return CloudLink::wifi;
}

// True when the app is directly connected to a module with old firmware whose status shows neither
// a joined Wi-Fi network nor its own access point, though a network is configured: the status then
// does not account for the connection in use.
bool ModuleVM::hasLegacyWifiStaTelemetryConflict(bool directLocalConnected) const {
    return directLocalConnected && hasLegacyWifiStaTelemetry() && status.has(StatusFlags::WIFI_STA_CONFIGURED) &&
           !status.has(StatusFlags::WIFI_STA_CONNECTED) && !status.has(StatusFlags::AP_ON);
}

// ---- Dashboard purposes ----

bool ModuleVM::dashboardPurposeHas(qint64 bit) const { return (dashboard_purpose.value_or(0) & bit) != 0; }

bool ModuleVM::hasDashboardSecurityPurpose() const {
    using namespace detail_module_capabilities;
    // A stated purpose or the capability settles it; names are searched only as a last resort.
    if (dashboardPurposeHas(1) || hasSecuritySystemCapability()) return true;
    return containsAny(words(*this, outputNames(*this) + inputNames(*this)), {"alarm", "siren", "security", "zone", "pir"});
}

bool ModuleVM::hasDashboardWaterPurpose() const {
    if (dashboardPurposeHas(2) || type == ModuleType::QELVO || type == ModuleType::QELVOPRO) return true;
    if (sensors && !sensors->isEmpty()) return true;
    const QList<SensorValueVM> values = sensors_value_vms();
    return std::any_of(values.cbegin(), values.cend(), [](const SensorValueVM& value) {
        // Relies on the water-level types being numbered without a gap from WaterLevel_raw to
        // WaterLevel_power, both included. A type numbered in between would count as water.
        return value.type && value.type->value() >= SensorType_t::WaterLevel_raw &&
               value.type->value() <= SensorType_t::WaterLevel_power;
    });
}

bool ModuleVM::hasDashboardWateringPurpose() const {
    using namespace detail_module_capabilities;
    if (dashboardPurposeHas(4) || type == ModuleType::RN3 || type == ModuleType::TZ5) return true;
    // Names count only for a module that can run schedules and has at least one, so an output
    // called "pump" is not enough by itself.
    if (!hasSchedCapability() || !scheds || scheds->isEmpty()) return false;
    // "zone" is a security word as well, so an output named "Zone 1" can give one module both
    // purposes.
    return containsAny(words(*this, outputNames(*this) + scheduleNames(*this)),
                       {"water", "irrigation", "pump", "valve", "zone"});
}

bool ModuleVM::hasDashboardHomeControlPurpose() const {
    if (dashboardPurposeHas(8)) return true;
    // Home control is the remainder: without its own bit it applies only when no other purpose
    // does. With bit 8 set it can stand beside the others.
    if (hasDashboardSecurityPurpose() || hasDashboardWaterPurpose() || hasDashboardWateringPurpose()) return false;
    return hasIrCapability() || !visible_douts().isEmpty() || (scenes && !scenes->isEmpty()) ||
           (groups && !groups->isEmpty());
}

// ---- Security system ----

std::optional<ModuleDOut> ModuleVM::securitySirenOutput() const {
    if (!ssc || ssc->alarm_pin_ind == 255) return std::nullopt;  // 255: no siren output
    return getSwichById(ssc->alarm_pin_ind);
}

// A running alarm counts whatever the armed state is; trouble alone does not.
bool ModuleVM::isSecurityActiveOrPending() const {
    if (ssRuntimeState == SSRuntimeState::alarm) return true;
    return ssState == SSState::away || ssState == SSState::stay || ssState == SSState::night;
}

// Runtime trouble hides the armed state: a module armed away that reports trouble is labelled
// "Trouble", and an alarm comes before both.
QString ModuleVM::securityStatusLabel() const {
    if (ssRuntimeState == SSRuntimeState::alarm) return QStringLiteral("Alarm");
    if (ssRuntimeState == SSRuntimeState::trouble) return QStringLiteral("Trouble");
    if (!ssState) return QStringLiteral("Ready");
    switch (ssState->value()) {
    case SSState::undefined: return QStringLiteral("Ready");
    case SSState::off: return QStringLiteral("Off");
    case SSState::away: return QStringLiteral("Away");
    case SSState::stay: return QStringLiteral("Stay");
    case SSState::night: return QStringLiteral("Night");
    }
    // Reached by a state value that has no case above, so an unfamiliar number still gets a label.
    return QStringLiteral("Unknown");
}

std::optional<QDateTime> ModuleVM::moduleTime() const {
    // Zero and negative values stand for a clock that has not been set and give none, not a date
    // around 1970.
    if (!time || *time <= 0) return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*time, QTimeZone::utc()).toLocalTime();
}
