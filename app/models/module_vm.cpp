/*
 * Builds the view model of one module from its configuration, live state, cloud status and stored
 * collections, and answers lookups on the result. One construction takes output and input settings
 * by position, the other by stored id; both start from the same common fields and cloud presence
 * rule. Rules, schedules and controllers are parsed from raw maps through a cache that threads
 * share under one mutex, and the ids of unreadable items are carried along so that they count as
 * taken. When only the state or the settings around it change, a model can be rebuilt with the
 * parsed lists of the previous one.
 */
#include "models/module_vm.h"
#include "l10n/local_number.h"
#include "models/module_presence_rule.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/json_read.h"
#include "utils/log_a.h"

#include <QHash>
#include <QHashFunctions>
#include <QMutex>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>

namespace detail_module_vm {

ModuleVM::ResolvedPresence resolvePresence(const std::optional<BStatM>& bstat, bool held);

// The placeholder a module may carry in place of an address. It is compared as a whole text, so
// _usableIp treats only this exact spelling as no address.
const QString kIpUnset = QStringLiteral("(IP unset)");

// Bit n of a word that may be absent; an index of 63 or more reads the sign bit.
int bitOf(std::optional<qint64> word, qint64 n) { return FlagWord(word).bit(static_cast<int>(std::clamp<qint64>(n, 0, 63))); }

template <typename Item>
std::optional<QList<Item>> itemsOf(const std::optional<Collection<Item>>& collection) {
    // Keeps "no collection" apart from "a collection without items"; sameList later treats the two
    // as different.
    if (!collection) return std::nullopt;
    return collection->items;
}

// The fields both constructions fill the same way.
ModuleVM common(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                const ModuleVM::ResolvedPresence& presence) {
    // Both are needed before anything is built, since the model holds id and type as plain values.
    // An empty id is refused like an absent one.
    if (!config.mid || config.mid->isEmpty()) throw FormatError("mid");
    if (!config.type) throw FormatError("type");
    ModuleVM vm;
    vm.mid = *config.mid;
    vm.name = config.nodeName;
    vm.type = *config.type;
    vm.part_number = config.part_number;
    vm.status = StatusFlags(state.s);
    vm.config_flags = ConfigFlags(config.config_flags);
    // Set only when the state has the word, so a module that reports no modem stays distinct from
    // one whose modem word is 0.
    if (state.sim_status) vm.sim_status = SimStatusFlags(state.sim_status);
    vm.rssi = state.rssi;
    vm.tmpr = state.tmpr;
    vm.hmdt = state.hmdt;
    vm.uat = state.uat;
    vm.timedOut = state.timedOut;
    vm.mac = config.mac;
    vm.uptime = state.uptime;
    // The count as it is stored, not bounded; the loops that build outputs use relayCountOrZero()
    // instead.
    vm.relayCount = config.relayCount;
    vm.presence = presence.presence;
    vm.observedAt = presence.observedAt;
    vm.receivedAt = presence.receivedAt;
    vm.localStatus = localStatus;
    vm.v = config.v;
    vm.hv = config.hv;
    vm.network = config.network;
    vm.sched_enabled = config.sched_enabled;
    vm.modbus_slave_enabled = config.modbus_slave_enabled;
    vm.security_system_enabled = config.security_system_enabled;
    vm.mqtt_enabled = config.mqtt_enabled;
    vm.remote_transport = config.remote_transport;
    vm.dashboard_purpose = config.dashboard_purpose;
    vm.ir_blasters = config.ir_blasters;
    vm.timezoneOffsetSeconds = config.timezoneOffsetSeconds;
    vm.sssensors = config.sssensors;
    vm.rfcodes = config.rfcodes;
    vm.ssc = config.ssc;
    vm.ssState = state.sss;
    vm.ssRuntimeState = state.ssr;
    vm.time = state.time;
    return vm;
}

// Gives a list of one sensor, or none at all without a distance reading. The tank settings come
// from the configuration and stay absent where it has none; the whole numbers become doubles to
// match the reading.
std::optional<QList<ModuleSensorV0>> legacyLevelSensor(const ConfigM& config, const StateM& state) {
    if (!state.sensor0) return std::nullopt;
    const auto real = [](std::optional<qint64> n) { return n ? std::optional<double>(static_cast<double>(*n)) : std::nullopt; };
    ModuleSensorV0 sensor;
    sensor.value = state.sensor0;
    sensor.min = real(config.qelvo_min);
    sensor.max = real(config.qelvo_max);
    sensor.volume = real(config.qelvo_vol);
    sensor.shape = config.qelvo_type;
    sensor.flag = state.sensor0_flag;
    return QList<ModuleSensorV0>{sensor};
}

// The ids of a collection's items that have one, in stored order; 0 .. count-1 when it has no items.
template <typename Item>
QList<qint64> idsOf(const Collection<Item>& collection, qint64 count) {
    QList<qint64> ids;
    // With no stored items, the count decides: 3 gives 0, 1, 2. As soon as there is one item the
    // count is ignored, so items with ids 2 and 5 give just 2 and 5, and a list whose items all
    // lack ids gives nothing.
    if (collection.items.isEmpty()) {
        for (qint64 n = 0; n < count; ++n) ids.append(n);
        return ids;
    }
    for (const Item& item : collection.items) {
        if (item.i) ids.append(*item.i);
    }
    return ids;
}

template <typename Item>
const Item* firstWithId(const QList<Item>& items, qint64 id) {
    // An item without an id matches no id. With duplicate ids the first wins. The pointer leads
    // into the given list, so it is good only while that list lives unchanged.
    for (const Item& item : items) {
        if (item.i == id) return &item;
    }
    return nullptr;
}

bool groupLists(const GroupM& group, qint64 kind, qint64 id, std::optional<qint64> index = std::nullopt) {
    for (const GroupItemM& item : group.items) {
        // The kind must match as well as the id, because outputs and sensors are numbered
        // separately. Without an index any i2 will do; with one, an item that has no i2 does not
        // match.
        if (item.t == kind && item.i == id && (!index || item.i2 == index)) return true;
    }
    return false;
}

// The stored sensors decide what is listed and in which order; a live reading without a stored
// sensor is not shown. A stored sensor without a live reading is still listed, but with no values.
QList<SensorVM1> currentSensors(const std::optional<Collection<SensorCM1>>& sensors, const StateM& state) {
    QList<SensorVM1> result;
    if (!sensors) return result;
    for (const SensorCM1& config : sensors->items) {
        if (!config.i) {
            LogA::w(QStringLiteral("[ModuleVM] left out a stored sensor without an id of module %1")
                        .arg(state.mid));
            continue;
        }
        const SensorSM1* live = nullptr;
        if (state.sensors) {
            for (const SensorSM1& candidate : *state.sensors) {
                // The first reading with this id is used.
                if (candidate.i == *config.i) {
                    live = &candidate;
                    break;
                }
            }
        }
        SensorVM1 sensor;
        sensor.id = *config.i;
        sensor.name = config.n;
        sensor.p = config.p;
        if (live) {
            // Type and other settings of a value come from the configuration and only the number
            // from the reading.
            const QList<SensorValue> configured = config.values.value_or(QList<SensorValue>());
            // Values are paired by position up to the shorter list: three live values with two
            // configured ones give two, and a sensor without configured values gives none.
            for (qsizetype k = 0; k < live->values.size() && k < configured.size(); ++k) {
                SensorValue value = configured.at(k);
                value.v = live->values.at(k);
                sensor.values.append(value);
            }
            sensor.state = live->s;
            sensor.qr = live->qr;
        }
        result.append(sensor);
    }
    return result;
}

template <typename T>
bool sameList(const std::optional<QList<T>>& a, const std::optional<QList<T>>& b) {
    // An absent list equals only another absent one, not an empty one.
    if (!a || !b) return !a && !b;
    return *a == *b;
}

// Counts how often a list really had to be parsed, cache hits excluded. It is atomic because
// ModuleVM::derivedListReads reads it without taking the lock.
std::atomic<quint64>& derivedListReads() {
    static std::atomic<quint64> count = 0;
    return count;
}

// The lists kept below are shared by the builds on the event loop's thread and the whole list's build
// on a worker thread.
QMutex& keptListsLock() {
    static QMutex lock;
    return lock;
}

// The records last read from one stored list of one module, with the list they came from: a packet
// that leaves a list as it was (the module's state, most often) takes them again instead of reading
// every rule and schedule anew.
template <typename Record>
struct KeptList {
    std::optional<qint64> revision;
    QList<RawMap> raw;
    QList<Record> records;
    QList<qint64> unreadable;
    QList<RawMap> unreadableMaps;  // the items behind `unreadable`, kept whole for the rule store's size
};

template <typename Record>
QHash<QString, KeptList<Record>>& keptLists() {
    // One table for each record type, living as long as the program. Callers must hold
    // keptListsLock() while they use the reference.
    static QHash<QString, KeptList<Record>> lists;
    return lists;
}

// The stored items that read as records, in order. One that does not is left out and logged, and
// its id (when it has one) is kept in `unreadableIds`, so that nothing new takes it. The records are
// read again only when the list's revision or items differ from the last read of the same list.
template <typename Record>
std::optional<QList<Record>> readableItems(const std::optional<Collection<RawMap>>& collection, const QString& mid,
                                           const char* kind, QList<qint64>& unreadableIds, QList<RawMap>* unreadableMaps = nullptr) {
    // Held until the return, because the table and the entry found in it are used throughout.
    // Parsing happens under the lock too, so a record's fromMap must not come back here: the mutex
    // is not recursive and would block for good.
    const QMutexLocker locked(&keptListsLock());
    QHash<QString, KeptList<Record>>& kept = keptLists<Record>();
    // The line break separates module id from kind, so that two different pairs do not run
    // together into the same key.
    const QString key = mid + QLatin1Char('\n') + QLatin1StringView(kind);
    if (!collection) {
        // A list that is gone drops its entry, so nothing stale is compared with when it returns.
        kept.remove(key);
        return std::nullopt;
    }
    // Revision and items must both match. Items that differ under an unchanged revision are
    // therefore still read anew, and so is a list that has no revision but new items.
    if (const auto found = kept.constFind(key);
        found != kept.cend() && found->revision == collection->_c && found->raw == collection->items) {
        // A hit must also hand over the unreadable ids, or they would look free after the second
        // build. They are appended, so the caller passes a list that is still empty.
        unreadableIds.append(found->unreadable);
        if (unreadableMaps) unreadableMaps->append(found->unreadableMaps);
        return found->records;
    }
    ++derivedListReads();
    KeptList<Record> fresh{collection->_c, collection->items, {}, {}, {}};
    for (const RawMap& item : collection->items) {
        const Json map = item.toMap();
        // Caught for each item, so one unreadable rule costs only itself and not the module's
        // whole list.
        try {
            fresh.records.append(Record::fromMap(map));
        } catch (const std::exception& e) {
            // Taken from the raw map, since there is no record to ask. An item without a usable id
            // reserves none, but its map is still kept below.
            const std::optional<qint64> id = IfBase::_to_int_v0(map.is_object() ? jsonField(map, "i", "id") : Json());
            if (id) fresh.unreadable.append(*id);
            fresh.unreadableMaps.append(item);
            LogA::w(QStringLiteral("[ModuleVM] left out a stored %1 item of module %2 (id %3): %4")
                        .arg(QLatin1StringView(kind), mid, id ? QString::number(*id) : QStringLiteral("none"),
                             QString::fromUtf8(e.what())));
        }
    }
    unreadableIds.append(fresh.unreadable);
    if (unreadableMaps) unreadableMaps->append(fresh.unreadableMaps);
    // Copied before the move below, which leaves the original empty or unspecified.
    std::optional<QList<Record>> records = fresh.records;
    kept.insert(key, std::move(fresh));
    return records;
}

template <typename Record>
QList<qint64> idsInUse(const std::optional<QList<Record>>& records, const QList<qint64>& unreadable,
                       std::optional<qint64> Record::*id) {
    // Starts with the unreadable ids and adds each record id not yet listed. With 4 unreadable and
    // records 1, 4 and 2 the result is 4, 1, 2; a record without an id adds nothing.
    QList<qint64> ids = unreadable;
    if (records) {
        for (const Record& record : *records)
            if ((record.*id) && !ids.contains(*(record.*id))) ids.append(*(record.*id));
    }
    return ids;
}

}  // namespace detail_module_vm

QList<qint64> ModuleVM::sched_ids_in_use() const {
    // Schedules keep their id in a member of another name than rules and controllers do, which is
    // why the member is passed in.
    return detail_module_vm::idsInUse(scheds, unreadable_sched_ids, &ScheduleM::id);
}

QList<qint64> ModuleVM::iftt_ids_in_use() const {
    return detail_module_vm::idsInUse<IFTTM>(iftts, unreadable_iftt_ids, &IFTTM::i);
}

QList<qint64> ModuleVM::acs_ids_in_use() const {
    return detail_module_vm::idsInUse<AutomaticControlM>(acs, unreadable_acs_ids, &AutomaticControlM::i);
}

std::optional<QString> ModuleVM::_usableIp(const std::optional<QString>& address) {
    // Absent, empty and placeholder addresses all come out as absent, so callers need a single
    // test.
    if (!address || address->isEmpty() || *address == detail_module_vm::kIpUnset) return std::nullopt;
    return address;
}

std::optional<QString> ModuleVM::_effectiveLocalIp(const StateM& state) {
    const std::optional<QString> ip = _usableIp(state.ip);
    const std::optional<QString> eip = _usableIp(state.eip);
    // On a wired uplink "eip" is the local address and goes first. Otherwise "ip" is preferred and
    // "eip" only steps in when "ip" is unusable.
    if (StatusFlags(state.s).has(StatusFlags::WIRED) && eip) return eip;
    if (ip) return ip;
    if (eip) return eip;
    // Neither address is usable here, so the raw text is handed on: an unset address stays "(IP
    // unset)" in localIp, while ip is absent in the model.
    return state.ip;
}

ModuleVM::ResolvedPresence ModuleVM::resolveCloudPresence(const std::optional<BStatM>& bstat) {
    // Without a module id the stored-presence rule cannot be asked, so the normal age checks
    // apply.
    return detail_module_vm::resolvePresence(bstat, false);
}

// The presence a status gives now; `held`: the module keeps its stored presence, whatever its age.
ModuleVM::ResolvedPresence detail_module_vm::resolvePresence(const std::optional<BStatM>& bstat, bool held) {
    if (!bstat) return {};
    // An absent flag counts as offline, except for a held module, where the next line gives the
    // default result instead.
    const bool online = bstat->online.value_or(false);
    if (held && !bstat->online) return {};
    // Only a stale "online" is dropped; a stale "offline" still counts as disconnected.
    if (!held && online && bstat->stale.value_or(false)) return {};
    // The age is checked against the clock only when the backend gave no receive time. The result
    // can thus change with time alone, without new data.
    if (!held && !bstat->backendReceivedAt && !bstat->isUsableAt(Clock::I().now())) return {};
    ModuleVM::ResolvedPresence resolved;
    resolved.presence = online ? CloudPresence::connected : CloudPresence::disconnected;
    // The best known time of the observation, in falling order. lastOnline is used only for an
    // online module, because for an offline one it tells when it was last seen and not when it was
    // found offline.
    if (bstat->observedAt) {
        resolved.observedAt = bstat->observedAt;
    } else if (online && bstat->lastOnline) {
        resolved.observedAt = bstat->lastOnline;
    } else if (bstat->uat) {
        resolved.observedAt = bstat->uat;
    } else {
        resolved.observedAt = bstat->cat;
    }
    resolved.receivedAt = bstat->backendReceivedAt;
    return resolved;
}

std::optional<QList<ModuleDOut>> ModuleVM::get_douts(const ConfigM& config, const StateM& state) {
    const qint64 count = config.relayCountOrZero();
    // A module without outputs gets an absent list here, whereas stateParts_v1 gives an empty one.
    if (count <= 0) return std::nullopt;
    QList<ModuleDOut> outputs;
    for (qint64 n = 0; n < count; ++n) {
        ModuleDOut output;
        output.id = n;
        output.state = detail_module_vm::bitOf(state.douts, n);
        // Settings belong to outputs by position and may be fewer than the outputs. With a count
        // of 4 and two settings, outputs 2 and 3 carry only their id and state.
        if (config.relays && n < config.relays->size()) {
            const RelayM& relay = config.relays->at(n);
            output.name = relay.n;
            output.icon = relay.ic;
            output.inverted = relay.inv;
        }
        outputs.append(output);
    }
    return outputs;
}

quint64 ModuleVM::derivedListReads() { return detail_module_vm::derivedListReads().load(); }

ModuleVM ModuleVM::from_config_state_v0(ConfigM config, StateM state, WSReconnectStatus localStatus,
                                        std::optional<BStatM> bstat, std::optional<Collection<RawMap>> iftts,
                                        std::optional<Collection<RawMap>> scheds) {
    using namespace detail_module_vm;
    // The rule is asked before common has checked the id, so an absent id goes in as an empty
    // text; common then throws for it.
    ModuleVM vm = common(config, state, localStatus, resolvePresence(bstat, moduleKeepsStoredPresence(config.mid.value_or(QString()))));
    vm.localIp = _effectiveLocalIp(state);
    vm.ip = _usableIp(state.ip);
    vm.eip = _usableIp(state.eip);
    // The count sets the number of inputs, at most 64, which is the width of the state word.
    // Settings beyond the count are ignored.
    for (qint64 n = 0; n < config.inputCountOrZero(); ++n) {
        ModuleDIn input;
        input.id = n;
        input.state = bitOf(state.dins, n);
        if (config.inputs && n < config.inputs->size()) {
            const InputM& settings = config.inputs->at(n);
            input.name = settings.n;
            input.icon = settings.ic;
            input.type = settings.t;
            input.output = settings.o;
            input.inverted = settings.inv;
            input.inchingTime = settings.it;
        } else {
            // No settings stored for this input: the same kind of name an unnamed output shows.
            input.name = tr("Input %1").arg(localOneBased(n));
            input.icon = CIcon::input();
        }
        vm.dins.append(input);
    }
    vm.douts = get_douts(config, state);
    vm.sensors = legacyLevelSensor(config, state);
    // The kind text is part of the cache key. from_config_state_v1 uses the same texts, so both
    // constructions share the kept records of a module.
    vm.scheds = readableItems<ScheduleM>(scheds, vm.mid, "scheds", vm.unreadable_sched_ids);
    vm.iftts = readableItems<IFTTM>(iftts, vm.mid, "ifts", vm.unreadable_iftt_ids, &vm.unreadable_iftt_maps);
    // Taken from the state as reported, unlike stateParts_v1, which derives it from the cloud
    // presence.
    vm.offline = state.offline;
    vm.schema = 0;
    return vm;
}

// The part that depends on state and settings, shared by the full build and the state-only
// rebuild. The groups serve only to label outputs here: the caller must still set groups, scenes
// and the parsed lists on the result.
ModuleVM ModuleVM::stateParts_v1(const ConfigM& config, const StateM& state, WSReconnectStatus localStatus,
                                 const std::optional<BStatM>& bstat, const Collection<DinM1>& dins,
                                 const Collection<DoutM1>& douts, const std::optional<QList<GroupM>>& groups,
                                 const std::optional<Collection<SensorCM1>>& sensors) {
    using namespace detail_module_vm;
    ModuleVM vm = common(config, state, localStatus, resolvePresence(bstat, moduleKeepsStoredPresence(config.mid.value_or(QString()))));
    vm.sensors_v1 = currentSensors(sensors, state);
    vm.localIp = _effectiveLocalIp(state);
    vm.ip = _usableIp(state.ip);
    vm.eip = _usableIp(state.eip);

    // The ids double as bit numbers in the state words, so input 5 reads bit 5 even when it is the
    // first item stored.
    for (const qint64 n : idsOf(dins, config.inputCountOrZero())) {
        // Null when the ids were made up from the count; the input then keeps its default icon and
        // has no settings.
        const DinM1* d = firstWithId(dins.items, n);
        ModuleDIn input;
        input.id = n;
        input.state = bitOf(state.dins, n);
        input.icon = CIcon::input();
        if (d) {
            input.name = d->n;
            // A stored icon replaces the default only when there is one.
            if (d->ic) input.icon = d->ic;
            input.type = d->t;
            input.output = d->o;
            input.inverted = d->inv;
            input.inchingTime = d->it;
        }
        // A separate word tells whether the state is known. The state bit is copied either way, so
        // readers have to look at both.
        input.stateUnknown = bitOf(state.diu, n) == 1;
        vm.dins.append(input);
    }

    QList<ModuleDOut> outputs;
    for (const qint64 n : idsOf(douts, config.relayCountOrZero())) {
        const DoutM1* d = firstWithId(douts.items, n);
        ModuleDOut output;
        output.id = n;
        output.state = bitOf(state.douts, n);
        if (d) {
            output.name = d->n;
            output.icon = d->ic;
            output.inverted = d->inv;
            output.startupState = d->ss;
            output.hidden = d->hd;
            output.locked = d->ul;
        }
        output.stateUnknown = bitOf(state.dou, n) == 1;
        // The first group that lists the output wins, so an output in two groups is labelled with
        // the earlier one.
        if (groups) {
            for (const GroupM& group : *groups) {
                // Only an output member names this output; an input or sensor with the same number does not.
                if (detail_module_vm::groupLists(group, GroupItemM::output, n)) {
                    output.group = group;
                    break;
                }
            }
        }
        outputs.append(output);
    }
    vm.douts = outputs;

    vm.sensors = legacyLevelSensor(config, state);
    // Anything but a confirmed connection counts as offline, including a presence that could not
    // be determined.
    vm.offline = vm.presence != CloudPresence::connected;
    vm.schema = 1;
    return vm;
}

ModuleVM ModuleVM::from_config_state_v1(ConfigM config, StateM state, WSReconnectStatus localStatus,
                                        std::optional<Collection<RawMap>> acs, std::optional<BStatM> bstat,
                                        Collection<DinM1> dins, Collection<DoutM1> douts,
                                        std::optional<Collection<GroupM>> groups,
                                        std::optional<Collection<RawMap>> iftts,
                                        std::optional<Collection<SceneM>> scenes,
                                        std::optional<Collection<RawMap>> scheds,
                                        std::optional<Collection<SensorCM1>> sensors) {
    using namespace detail_module_vm;
    // Groups go in early because the outputs are labelled with them; the same items are set on the
    // model below.
    ModuleVM vm = stateParts_v1(config, state, localStatus, bstat, dins, douts, itemsOf(groups), sensors);
    vm.scenes = itemsOf(scenes);
    vm.groups = itemsOf(groups);
    // Each call adds the ids it could not read to the matching list of this model, from which
    // acs_ids_in_use and its siblings start.
    vm.acs = readableItems<AutomaticControlM>(acs, vm.mid, "acs", vm.unreadable_acs_ids);
    vm.scheds = readableItems<ScheduleM>(scheds, vm.mid, "scheds", vm.unreadable_sched_ids);
    vm.iftts = readableItems<IFTTM>(iftts, vm.mid, "ifts", vm.unreadable_iftt_ids, &vm.unreadable_iftt_maps);
    return vm;
}

// Rebuilds for new state and settings while scenes, groups, rules, schedules and controllers come
// from this model. It neither parses nor takes the cache lock. It is right only for the same
// module and only while those collections are unchanged; otherwise from_config_state_v1 is needed.
ModuleVM ModuleVM::withState_v1(ConfigM config, StateM state, WSReconnectStatus localStatus, std::optional<BStatM> bstat,
                                Collection<DinM1> dins, Collection<DoutM1> douts,
                                std::optional<Collection<SensorCM1>> sensors) const {
    ModuleVM vm = stateParts_v1(config, state, localStatus, bstat, dins, douts, groups, sensors);
    vm.scenes = scenes;
    vm.groups = groups;
    vm.acs = acs;
    vm.scheds = scheds;
    vm.iftts = iftts;
    // The unreadable ids travel with the records, or a rebuilt model would offer them as free for
    // new items.
    vm.unreadable_acs_ids = unreadable_acs_ids;
    vm.unreadable_sched_ids = unreadable_sched_ids;
    vm.unreadable_iftt_ids = unreadable_iftt_ids;
    vm.unreadable_iftt_maps = unreadable_iftt_maps;
    return vm;
}

// Returns a copy, so changing it does not change the model. An unknown id and a module without
// outputs both give none.
std::optional<ModuleDOut> ModuleVM::getSwichById(qint64 id) const {
    if (!douts) return std::nullopt;
    for (const ModuleDOut& output : *douts) {
        if (output.id == id) return output;
    }
    return std::nullopt;
}

std::optional<ModuleDIn> ModuleVM::getDinById(qint64 id) const {
    for (const ModuleDIn& input : dins) {
        if (input.id == id) return input;
    }
    return std::nullopt;
}

std::optional<SensorValueVM> ModuleVM::getSensorById(qint64 id, qint64 index) const {
    // Both parts are needed: the id names the sensor and the index the position of the value
    // within it.
    for (const SensorValueVM& value : sensors_value_vms()) {
        if (value.id == id && value.index == index) return value;
    }
    return std::nullopt;
}

QList<SensorValueVM> ModuleVM::sensors_value_vms() const {
    QList<SensorValueVM> values;
    if (!sensors_v1) return values;
    for (const SensorVM1& sensor : *sensors_v1) {
        // One entry for each value: sensor 3 with two values gives (3, 0) and (3, 1), which share
        // name and state. A sensor without a live reading has no values and so does not appear.
        for (qsizetype k = 0; k < sensor.values.size(); ++k) {
            SensorValueVM value;
            value.id = sensor.id;
            value.index = k;
            value.value = sensor.values.at(k).v;
            value.type = sensor.values.at(k).t;
            value.name = sensor.name;
            value.state = sensor.state;
            values.append(value);
        }
    }
    return values;
}

QList<ModuleDOut> ModuleVM::visible_douts() const {
    QList<ModuleDOut> visible;
    if (!douts) return visible;
    for (const ModuleDOut& output : *douts) {
        // Only 1 hides an output; any other value leaves it visible.
        if (output.hidden != 1) visible.append(output);
    }
    return visible;
}

QList<ModuleDOut> ModuleVM::douts_ungrouped() const {
    QList<ModuleDOut> ungrouped;
    // Starts from the visible outputs, so a hidden output is missing here even when no group lists
    // it.
    for (const ModuleDOut& output : visible_douts()) {
        const bool grouped = groups && std::any_of(groups->cbegin(), groups->cend(), [&output](const GroupM& group) {
                                 return detail_module_vm::groupLists(group, GroupItemM::output, output.id);
                             });
        if (!grouped) ungrouped.append(output);
    }
    return ungrouped;
}

QList<SensorValueVM> ModuleVM::sensors_ungrouped() const {
    QList<SensorValueVM> ungrouped;
    for (const SensorValueVM& value : sensors_value_vms()) {
        // Matched by value and not by sensor: a group that lists value 0 of sensor 3 leaves value
        // 1 ungrouped.
        const bool grouped = groups && std::any_of(groups->cbegin(), groups->cend(), [&value](const GroupM& group) {
                                 return detail_module_vm::groupLists(group, GroupItemM::sensorValue, value.id, value.index);
                             });
        if (!grouped) ungrouped.append(value);
    }
    return ungrouped;
}

QString ModuleVM::toString() const {
    QStringList outputs;
    if (douts) {
        for (const ModuleDOut& output : *douts) outputs.append(output.toString());
    }
    QStringList sceneTexts;
    if (scenes) {
        for (const SceneM& scene : *scenes) sceneTexts.append(scene.toString());
    }
    // All texts go into one arg call, which fills the places in a single pass. A "%1" inside a
    // module name is therefore printed as it stands and not replaced.
    return QStringLiteral("ModuleSchema(mid: %1, name: %2, type: %3, douts: [%4], timedOut: %5, scenes: [%6])")
        .arg(mid, name.value_or(QStringLiteral("null")), type.code(), outputs.join(QStringLiteral(", ")),
             timedOut ? (*timedOut ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"),
             sceneTexts.join(QStringLiteral(", ")));
}

bool ModuleVM::operator==(const ModuleVM& other) const {
    using detail_module_vm::sameList;
    // Spares the long list comparisons when a model is compared with itself.
    if (this == &other) return true;
    // The cheaper single values come first, so most differences are found before lists are walked.
    // Not every field takes part: rssi, for one, is left out, so a change in signal strength alone
    // leaves two models equal.
    return mid == other.mid && name == other.name && tmpr == other.tmpr && hmdt == other.hmdt && type == other.type &&
           status == other.status && config_flags == other.config_flags && sim_status == other.sim_status &&
           timedOut == other.timedOut && uat == other.uat && localIp == other.localIp && ip == other.ip &&
           eip == other.eip && mac == other.mac && offline == other.offline && presence == other.presence &&
           observedAt == other.observedAt && receivedAt == other.receivedAt && network == other.network &&
           v == other.v && hv == other.hv && localStatus == other.localStatus && uptime == other.uptime &&
           time == other.time && sameList(iftts, other.iftts) && sameList(scheds, other.scheds) &&
           unreadable_iftt_ids == other.unreadable_iftt_ids && unreadable_sched_ids == other.unreadable_sched_ids &&
           unreadable_iftt_maps == other.unreadable_iftt_maps &&
           sameList(acs, other.acs) && unreadable_acs_ids == other.unreadable_acs_ids &&
           modbus_slave_enabled == other.modbus_slave_enabled &&
           security_system_enabled == other.security_system_enabled && mqtt_enabled == other.mqtt_enabled &&
           remote_transport == other.remote_transport && dashboard_purpose == other.dashboard_purpose &&
           ir_blasters == other.ir_blasters && timezoneOffsetSeconds == other.timezoneOffsetSeconds &&
           ssState == other.ssState && ssRuntimeState == other.ssRuntimeState && sameList(douts, other.douts) &&
           dins == other.dins && sameList(sensors, other.sensors) && sameList(sensors_v1, other.sensors_v1) &&
           sameList(scenes, other.scenes) && sameList(sssensors, other.sssensors) && sameList(rfcodes, other.rfcodes);
}

// Uses only fields that equality compares too, so equal models get equal hashes. An absent name
// hashes like an empty one though the two are unequal, which a hash may do. An absent output list
// counts as -1 and an empty one as 0.
size_t qHash(const ModuleVM& module, size_t seed) {
    // The scalar fields that equality compares by value; lists only by their length.
    return qHashMulti(seed, module.mid, module.name.value_or(QString()), module.type, module.status,
                      module.config_flags, module.localIp.value_or(QString()), module.ip.value_or(QString()),
                      module.v.value_or(QString()), static_cast<int>(module.presence),
                      static_cast<int>(module.localStatus), module.offline.value_or(false),
                      module.uptime.value_or(-1), module.time.value_or(-1),
                      module.douts ? module.douts->size() : -1, module.dins.size());
}
