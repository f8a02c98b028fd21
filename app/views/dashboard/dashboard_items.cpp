/*
 * Turns the parts of the modules into the items a dashboard shows, and changes the dashboard
 * preferences. The lists of refs (_availableRefs, _controlRefs) name parts by type, module and
 * ids; _resolveRef looks a ref up in the current modules and gives its title, status, icon and
 * tap, or nothing when the part is gone; runTap then starts the command that the resolved item
 * carries. _collectAlerts and the purpose helpers read the same modules directly. Reachability
 * comes from the hub in the registry, read anew at each resolve, so an item is a snapshot. The
 * functions of DashboardChanges take preferences and return changed ones, leaving their argument
 * as it was.
 */
#include "views/dashboard/dashboard_items.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "platform/task.h"
#include "platform/registry.h"
#include "services/handlers.h"
#include "services/ws/local_link_records.h"
#include "services/ws/ws_hub.h"

#include <QLocale>

#include <cmath>

namespace detail_dashboard_items {

// The symbol of a sensor value by its kind.
QString sensorIcon(const std::optional<SensorType_t>& type) {
    // A value without a kind gets the same general symbol as a kind the switch does not list.
    if (!type) return QStringLiteral("sensors");
    switch (type->value()) {
    case SensorType_t::Temperature: return QStringLiteral("device_thermostat");
    case SensorType_t::Humidity: return QStringLiteral("water");
    case SensorType_t::WaterLevel_raw:
    case SensorType_t::WaterLevel_percent:
    case SensorType_t::WaterLevel_liter:
    case SensorType_t::WaterLevel_power:
    case SensorType_t::FlowMeter:
    case SensorType_t::FlowVolume: return QStringLiteral("water_drop");
    case SensorType_t::FlowRate: return QStringLiteral("speed");
    default: return QStringLiteral("sensors");
    }
}

// An unknown kind is not a water level. The power kind counts only when the caller asks for it
// with withPower; waterLevelValue does not.
bool isWaterLevelKind(const std::optional<SensorType_t>& type, bool withPower) {
    if (!type) return false;
    const int v = type->value();
    return v == SensorType_t::WaterLevel_raw || v == SensorType_t::WaterLevel_percent || v == SensorType_t::WaterLevel_liter ||
           (withPower && v == SensorType_t::WaterLevel_power);
}

// Ids left out stay nullopt rather than 0, so a ref without an id differs from one to id 0. Module
// and security refs carry no id, sensor values carry both, the rest only the first.
DashboardItemRef makeRef(const QString& type, const QString& mid, std::optional<qint64> id = std::nullopt,
                         std::optional<qint64> id2 = std::nullopt) {
    return DashboardItemRef{type, mid, id, id2};
}

}  // namespace detail_dashboard_items

using namespace detail_dashboard_items;

// Updates a resolved item without looking its module up again. For an output or a sensor only the
// reachable flag changes, so its last state stays on show; a module item shows reachability
// itself, so its active flag and status must follow.
_ResolvedDashboardItem _ResolvedDashboardItem::copyWithReachable(bool r) const {
    if (r == reachable) return *this;
    _ResolvedDashboardItem copy = *this;
    copy.reachable = r;
    if (ref.type == QLatin1String("module")) {
        copy.active = r;
        // English in every language, as the module item's own status.
        copy.status = r ? QStringLiteral("Online") : QStringLiteral("Unreachable");
    }
    return copy;
}

// An empty name counts as none: the part number is used then, and the mid when there is no part
// number either.
QString DashboardItems::_moduleLabel(const ModuleVM& module) {
    if (module.name && !module.name->isEmpty()) return *module.name;
    if (module.part_number) return *module.part_number;
    return module.mid;
}

// The runtime state wins while it is anything but idle, so an alarm hides the plain state. An idle
// or missing runtime state falls back to ssState, and an undefined or missing ssState to "Ready".
QString DashboardItems::_dashboardSecurityStatus(const ModuleVM& module) {
    if (module.ssRuntimeState && module.ssRuntimeState->value() != SSRuntimeState::idle) return module.ssRuntimeState->localizedLabel();
    if (module.ssState && module.ssState->value() != SSState::undefined) return module.ssState->localizedLabel();
    return tr("Ready");
}

// Words for the error states only. OK and NA would also end in "Unknown", but _collectAlerts skips
// both before it asks for a text.
QString DashboardItems::_dashboardSensorStatus(SensorState_Status status) {
    switch (status.value()) {
    case SensorState_Status::sensorStateStatusError: return tr("Error");
    case SensorState_Status::sensorStateStatusNotConnected: return tr("Disconnected");
    case SensorState_Status::sensorStateStatusNotFound: return tr("Not Found");
    case SensorState_Status::sensorStateStatusBoardError: return tr("Board Error");
    default: return tr("Unknown");
    }
}

// Combines the direct link to this module with the hub's cloud connection and the start of its
// session; the module decides from the three. Each result other than unreachable counts as
// reachable. With no hub registered, every module is unreachable.
bool DashboardItems::_isReachable(const ModuleVM& module) {
    WsHub* hub = Registry::tryFind<WsHub>();
    if (!hub) return false;
    const bool direct = hub->phoneDirectConnectionStateFor(module.mid) == PhoneDirectConnectionState::connected;
    const bool cloud = hub->status() == WSReconnectStatus::connected;
    return module.resolveReachability(cloud, hub->backendSessionStartedAt(), direct) != DeviceReachability::unreachable;
}

QString DashboardItems::outputTitle(const ModuleDOut& output) {
    if (output.name && !output.name->isEmpty()) return *output.name;
    return tr("Output %1").arg(localOneBased(output.id));
}

QString DashboardItems::inputTitle(const ModuleDIn& input) {
    if (input.name && !input.name->isEmpty()) return *input.name;
    return tr("Input %1").arg(localOneBased(input.id));
}

// Unlike outputs and inputs, which go through localOneBased, the schedule's id is passed on as it
// is; a missing id counts as 0.
QString DashboardItems::scheduleTitle(const ScheduleM& schedule) {
    if (schedule.name && !schedule.name->isEmpty()) return *schedule.name;
    return tr("Schedule %1").arg(localNumber(schedule.id.value_or(0)));
}

// The C locale keeps a dot and Latin digits in every language, with one decimal: a value of 12
// gives "12.0 cm". A missing value reads "0.0 cm".
QString DashboardItems::legacyLevelText(const ModuleSensorV0& sensor) {
    return QLocale::c().toString(sensor.value.value_or(0), 'f', 1) + QStringLiteral(" cm");
}

// The first module with the ref's mid is used. A ref can outlive its module, for example in saved
// favorites, so nullopt is an ordinary result and callers must handle it.
std::optional<_ResolvedDashboardItem> DashboardItems::_resolveRef(const QList<ModuleVM>& modules, const DashboardItemRef& ref) {
    const ModuleVM* found = nullptr;
    for (const ModuleVM& vm : modules) {
        if (vm.mid == ref.mid) {
            found = &vm;
            break;
        }
    }
    if (!found) return std::nullopt;
    return _resolveRef(*found, ref);
}

// Each branch fills the item for one ref type and returns; an unknown type, or a part the module
// no longer has, gives nullopt. What a branch leaves unset keeps the item's defaults, so only
// branches that set tap make an item that can be tapped.
std::optional<_ResolvedDashboardItem> DashboardItems::_resolveRef(const ModuleVM& module, const DashboardItemRef& ref) {
    if (module.mid != ref.mid) return std::nullopt;
    _ResolvedDashboardItem item;
    item.ref = ref;
    item.module = module;
    item.reachable = _isReachable(module);
    item.subtitle = _moduleLabel(module);
    const QString& type = ref.type;
    if (type == QLatin1String("output")) {
        if (!ref.id) return std::nullopt;
        const std::optional<ModuleDOut> output = module.getSwichById(*ref.id);
        // A ref made before the output was hidden stops resolving here, so hiding an output also
        // takes it out of places that still hold its ref.
        if (!output || output->hidden.value_or(0) == 1) return std::nullopt;
        const bool locked = output->locked.value_or(0) == 1;
        item.title = outputTitle(*output);
        // The lock replaces the On/Off text and the icon, but active still follows the state. A
        // locked output with state 1 shows "Locked" with the lock symbol, is active and has no
        // tap.
        item.status = locked ? tr("Locked") : (output->state == 1 ? tr("On") : tr("Off"));
        item.icon = locked ? QStringLiteral("lock") : QStringLiteral("power_settings_new");
        item.active = output->state == 1;
        item.stateUnknown = output->stateUnknown;
        if (!locked) {
            item.tap = DashboardTap::switchOutput;
            item.tapId = output->id;
        }
        return item;
    }
    if (type == QLatin1String("input")) {
        const std::optional<ModuleDIn> input = module.getDinById(ref.id.value_or(-1));
        if (!input) return std::nullopt;
        item.title = inputTitle(*input);
        item.status = input->state == 1 ? tr("On") : tr("Off");
        item.icon = QStringLiteral("input");
        item.active = input->state == 1;
        item.stateUnknown = input->stateUnknown;
        return item;
    }
    if (type == QLatin1String("sensor")) {
        std::optional<SensorValueVM> value;
        // A sensor value is found by its id and index together; a ref with just one of them can
        // match only the older sensor below.
        if (ref.id && ref.id2) value = module.getSensorById(*ref.id, *ref.id2);
        if (value) {
            if (value->name && !value->name->isEmpty())
                item.title = *value->name;
            else if (value->type)
                item.title = value->type->toStringFa();
            else
                item.title = tr("Sensor");
            item.status = value->formatInLanguage(value->value);
            item.icon = sensorIcon(value->type);
            item.active = true;
            return item;
        }
        // Older sensors have no ids of their own here: the id 1, as _availableRefs gives it,
        // stands for the first of them. It is tried only after the lookup by id and index found
        // nothing, so a newer value wins.
        if (ref.id == 1 && module.sensors && !module.sensors->isEmpty()) {
            item.title = tr("Water level");
            item.status = legacyLevelText(module.sensors->first());
            item.icon = QStringLiteral("water_drop");
            item.active = true;
            return item;
        }
        return std::nullopt;
    }
    if (type == QLatin1String("scene")) {
        if (!module.scenes) return std::nullopt;
        for (const SceneM& scene : *module.scenes) {
            // Both sides are optional, and two empty ones are equal: a ref without an id finds the
            // first scene without an id. That item is shown, but gets no tap, as there is no id to
            // run.
            if (scene.i != ref.id) continue;
            item.title = scene.n && !scene.n->isEmpty() ? *scene.n : tr("Scene %1").arg(localNumber(scene.i.value_or(0)));
            item.status = tr("Run");
            item.icon = QStringLiteral("theaters");
            item.active = true;
            if (scene.i) {
                item.tap = DashboardTap::runScene;
                item.tapId = *scene.i;
            }
            return item;
        }
        return std::nullopt;
    }
    if (type == QLatin1String("schedule")) {
        if (!module.scheds) return std::nullopt;
        for (const ScheduleM& schedule : *module.scheds) {
            // Matches as for scenes. A disabled schedule keeps its tap; enabled decides only the
            // status and the active flag.
            if (schedule.id != ref.id) continue;
            item.title = scheduleTitle(schedule);
            const bool enabled = schedule.enabled.value_or(false);
            item.status = enabled ? tr("Enabled") : tr("Disabled");
            item.icon = QStringLiteral("event_repeat");
            item.active = enabled;
            if (schedule.id) {
                item.tap = DashboardTap::runSchedule;
                item.tapId = *schedule.id;
            }
            return item;
        }
        return std::nullopt;
    }
    // No purpose is checked here, so the ref resolves for any module; _availableRefs is what
    // offers it only for modules with the security purpose.
    if (type == QLatin1String("security")) {
        item.title = tr("Security");
        item.status = _dashboardSecurityStatus(module);
        item.icon = QStringLiteral("shield");
        item.active = module.isSecurityActiveOrPending();
        item.tap = DashboardTap::openModule;
        return item;
    }
    if (type == QLatin1String("module")) {
        item.title = _moduleLabel(module);
        // The title already holds the module's label, so the subtitle set at the top is replaced
        // by the part number, or by the type code when there is none.
        item.subtitle = module.part_number.value_or(module.type.code());
        item.status = item.reachable ? QStringLiteral("Online") : QStringLiteral("Unreachable");
        item.icon = QStringLiteral("developer_board");
        item.active = item.reachable;
        item.tap = DashboardTap::openModule;
        return item;
    }
    return std::nullopt;
}

// Lists everything that can be picked, module by module in the given order, with the module itself
// first. A key that came up before is skipped, so the first place of a ref counts.
QList<DashboardItemRef> DashboardItems::_availableRefs(const QList<ModuleVM>& modules) {
    QList<DashboardItemRef> refs;
    QSet<QString> seen;
    const auto add = [&](DashboardItemRef ref) {
        // The key must be taken before the ref is moved into the list.
        const QString key = ref.key();
        if (seen.contains(key)) return;
        seen.insert(key);
        refs.append(std::move(ref));
    };
    for (const ModuleVM& vm : modules) {
        add(makeRef(QStringLiteral("module"), vm.mid));
        if (vm.hasDashboardSecurityPurpose()) add(makeRef(QStringLiteral("security"), vm.mid));
        for (const ModuleDOut& output : vm.visible_douts()) add(makeRef(QStringLiteral("output"), vm.mid, output.id));
        for (const ModuleDIn& input : vm.dins) add(makeRef(QStringLiteral("input"), vm.mid, input.id));
        for (const SensorValueVM& value : vm.sensors_value_vms()) add(makeRef(QStringLiteral("sensor"), vm.mid, value.id, value.index));
        if (vm.sensors) {
            // Each pass makes the same ref, and add keeps one: three older sensors give a single
            // ref with id 1, which _resolveRef shows as the first sensor.
            for (qsizetype i = 0; i < vm.sensors->size(); ++i) add(makeRef(QStringLiteral("sensor"), vm.mid, 1));
        }
        if (vm.scenes) {
            for (const SceneM& scene : *vm.scenes) add(makeRef(QStringLiteral("scene"), vm.mid, scene.i));
        }
        if (vm.scheds) {
            for (const ScheduleM& schedule : *vm.scheds) add(makeRef(QStringLiteral("schedule"), vm.mid, schedule.id));
        }
    }
    return refs;
}

QList<DashboardItemRef> DashboardItems::_controlRefs(const QList<ModuleVM>& modules, bool wide) {
    QList<DashboardItemRef> refs;
    for (const ModuleVM& vm : modules) refs.append(_controlRefsOf(vm, wide));
    return refs;
}

// The caps hold per module, not for the whole list, and outputs come before scenes. A module with
// 8 outputs and 3 scenes gives 4 + 2 refs when narrow and 6 + 3 when wide; one without the home
// control purpose gives none.
QList<DashboardItemRef> DashboardItems::_controlRefsOf(const ModuleVM& vm, bool wide) {
    QList<DashboardItemRef> refs;
    if (!vm.hasDashboardHomeControlPurpose()) return refs;
    const int outputCap = wide ? 6 : 4;
    const int sceneCap = wide ? 4 : 2;
    const QList<ModuleDOut> outputs = vm.visible_douts();
    for (qsizetype i = 0; i < outputs.size() && i < outputCap; ++i) refs.append(makeRef(QStringLiteral("output"), vm.mid, outputs[i].id));
    if (vm.scenes) {
        for (qsizetype i = 0; i < vm.scenes->size() && i < sceneCap; ++i) refs.append(makeRef(QStringLiteral("scene"), vm.mid, (*vm.scenes)[i].i));
    }
    return refs;
}

// Alerts come in module order, not by severity, and at most six are returned. With many
// unreachable modules at the front, a critical alert of a later module can therefore fall outside
// the list.
QList<_DashboardAlert> DashboardItems::_collectAlerts(const QList<ModuleVM>& modules) {
    constexpr qsizetype kMax = 6;
    QList<_DashboardAlert> alerts;
    const bool hub = Registry::isRegistered<WsHub>();
    for (const ModuleVM& vm : modules) {
        // Checked only between modules, so one module may go past the limit: with 5 alerts so far
        // and 3 from the next module the list reaches 8, and the resize at the end cuts it to 6.
        if (alerts.size() >= kMax) break;
        const QString label = _moduleLabel(vm);
        // Without a hub nothing can be reached, so each module visited gets this alert. The checks
        // below still run on an unreachable module, with the state last known.
        if (!hub || !_isReachable(vm))
            alerts.append({QStringLiteral("wifi_off"), tr("%1 is unreachable").arg(label), tr("Local and remote connections are not available."),
                           _DashboardAlertSeverity::warning});
        const std::optional<ModuleDOut> siren = vm.securitySirenOutput();
        // A sounding siren and the alarm state are one event to the user, so the siren's alert
        // takes the place of the security one.
        if (siren && siren->state == 1)
            alerts.append({QStringLiteral("volume_up"), tr("%1 siren is active").arg(label), tr("Alarm siren output is on."),
                           _DashboardAlertSeverity::critical});
        else if (vm.ssRuntimeState && vm.ssRuntimeState->value() == SSRuntimeState::alarm)
            alerts.append({QStringLiteral("shield"), tr("%1 security %2").arg(label, _dashboardSecurityStatus(vm)),
                           tr("Check zones and siren state."), _DashboardAlertSeverity::critical});
        if (vm.sensors_v1) {
            for (const SensorVM1& sensor : *vm.sensors_v1) {
                // A sensor that has not reported a state raises no alert; neither do OK and NA.
                if (!sensor.state) continue;
                const int status = sensor.state->status.value();
                if (status == SensorState_Status::sensorStateStatusOK || status == SensorState_Status::sensorStateStatusNA) continue;
                // A sensor without a name is reported under its module's label.
                const QString name = sensor.name && !sensor.name->isEmpty() ? *sensor.name : label;
                alerts.append({QStringLiteral("sensors_off"), tr("%1 needs attention").arg(name), _dashboardSensorStatus(sensor.state->status),
                               _DashboardAlertSeverity::warning});
            }
        }
        if (vm.sensors) {
            for (const ModuleSensorV0& sensor : *vm.sensors) {
                // As above, a missing flag is no alert. Both OK flags, normal and near, count as
                // healthy.
                if (!sensor.flag) continue;
                const auto flag = sensor.flag->value();
                if (flag == QELvoDataFlag_t::OK_normal || flag == QELvoDataFlag_t::OK_near) continue;
                alerts.append({QStringLiteral("water_drop"), tr("%1 water sensor").arg(label), tr("The water sensor needs attention."),
                               _DashboardAlertSeverity::warning});
            }
        }
    }
    if (alerts.size() > kMax) alerts.resize(kMax);
    return alerts;
}

// The commands get the module as it was when the item was resolved, not as it is at the tap. tapId
// is set by _resolveRef together with the three taps that use it; openModule needs none.
void DashboardItems::runTap(const _ResolvedDashboardItem& item) {
    switch (item.tap) {
    case DashboardTap::none: return;
    case DashboardTap::switchOutput: detach(Handlers::onSwitchTap(item.module, item.tapId), "dashboard switch"); return;
    case DashboardTap::runScene: detach(Handlers::scene_run(item.module, item.tapId), "dashboard scene"); return;
    case DashboardTap::runSchedule: detach(Handlers::sched_run(item.module, item.tapId), "dashboard schedule"); return;
    case DashboardTap::openModule: detach(Handlers::onModuleTap(item.module), "dashboard module"); return;
    }
}

QList<ModuleVM> DashboardItems::modulesWith(const QList<ModuleVM>& modules, Purpose purpose) {
    QList<ModuleVM> matching;
    for (const ModuleVM& vm : modules) {
        if (hasPurpose(vm, purpose)) matching.append(vm);
    }
    return matching;
}

// Whatever is neither security nor water is taken as watering, so a new Purpose value needs its
// own case here.
bool DashboardItems::hasPurpose(const ModuleVM& vm, Purpose purpose) {
    return purpose == Purpose::security ? vm.hasDashboardSecurityPurpose()
           : purpose == Purpose::water  ? vm.hasDashboardWaterPurpose()
                                        : vm.hasDashboardWateringPurpose();
}

// Picks outputs by words in their names, in any case of letters: "Garden Pump" matches, an output
// without a name never does. The words are English, so names in other languages are not found. At
// most the first three matches are returned, in the module's order.
QList<ModuleDOut> DashboardItems::pumpAndValveOutputs(const ModuleVM& module) {
    QList<ModuleDOut> matching;
    for (const ModuleDOut& output : module.visible_douts()) {
        if (!output.name) continue;
        const QString name = output.name->toLower();
        if (name.contains(QLatin1String("pump")) || name.contains(QLatin1String("water")) || name.contains(QLatin1String("valve")))
            matching.append(output);
        if (matching.size() == 3) break;
    }
    return matching;
}

// The first raw, percent or liter value in the module's order wins; there is no preference among
// the three.
std::optional<SensorValueVM> DashboardItems::waterLevelValue(const ModuleVM& module) {
    for (const SensorValueVM& value : module.sensors_value_vms()) {
        if (isWaterLevelKind(value.type, false)) return value;
    }
    return std::nullopt;
}

namespace DashboardChanges {

// Like the other functions here, this returns new preferences, and the change is lost unless the
// caller keeps the result. A new favorite goes to the end, so switching one off and on again moves
// it there.
DashboardPrefs toggleFavorite(const DashboardPrefs& prefs, const DashboardItemRef& ref) {
    QList<DashboardItemRef> favorites = prefs.favorites;
    const qsizetype at = favorites.indexOf(ref);
    if (at >= 0)
        favorites.removeAt(at);
    else
        favorites.append(ref);
    return prefs.copyWith({.favorites = favorites});
}

DashboardPrefs setHidden(const DashboardPrefs& prefs, const QString& key, bool hidden) {
    QStringList list = prefs.hiddenSections;
    if (hidden) {
        // Hiding twice adds the key once, while showing removes every copy, so a list that already
        // holds duplicates is cleared too.
        if (!list.contains(key)) list.append(key);
    } else {
        list.removeAll(key);
    }
    return prefs.copyWith({.hiddenSections = list});
}

// Moves the section by delta places. A move past either end, or of an unknown key, returns the
// preferences unchanged instead of stopping at the edge.
DashboardPrefs moveSection(const DashboardPrefs& prefs, const QString& key, int delta) {
    QStringList order = prefs.sectionOrder;
    const qsizetype at = order.indexOf(key);
    const qsizetype target = at + delta;
    // at < 0 needs its own test: an unknown key gives -1, and with a delta of 1 the target would
    // be 0, which looks valid.
    if (at < 0 || target < 0 || target >= order.size()) return prefs;
    order.removeAt(at);
    // target is the final index, so it needs no correction after the removal. Moving a by 1 in a,
    // b, c: a is taken from 0, leaving b, c, and put in at 1, giving b, a, c.
    order.insert(target, key);
    return prefs.copyWith({.sectionOrder = order});
}

// The id must not be in use yet, which is not checked here: the functions below act on every room
// that has the given id.
DashboardPrefs addRoom(const DashboardPrefs& prefs, const QString& id, const QString& name) {
    QList<DashboardRoom> rooms = prefs.rooms;
    rooms.append(DashboardRoom{id, name, {}});
    return prefs.copyWith({.rooms = rooms});
}

// The rooms keep their order and items; an unknown id changes nothing.
DashboardPrefs renameRoom(const DashboardPrefs& prefs, const QString& id, const QString& name) {
    QList<DashboardRoom> rooms;
    for (const DashboardRoom& room : prefs.rooms) rooms.append(room.id == id ? room.copyWith({.name = name}) : room);
    return prefs.copyWith({.rooms = rooms});
}

// The room's refs go with it, but favorites and other rooms that hold the same refs are not
// touched.
DashboardPrefs deleteRoom(const DashboardPrefs& prefs, const QString& id) {
    QList<DashboardRoom> rooms;
    for (const DashboardRoom& room : prefs.rooms)
        if (room.id != id) rooms.append(room);
    return prefs.copyWith({.rooms = rooms});
}

DashboardPrefs addItemToRoom(const DashboardPrefs& prefs, const QString& roomId, const DashboardItemRef& ref) {
    QList<DashboardRoom> rooms;
    for (const DashboardRoom& room : prefs.rooms) {
        // Other rooms pass through as they are, and so does the target when it already has the
        // ref, which keeps an item from showing twice in one room. The same ref may still be in
        // several rooms.
        if (room.id != roomId || room.items.contains(ref)) {
            rooms.append(room);
            continue;
        }
        QList<DashboardItemRef> items = room.items;
        items.append(ref);
        rooms.append(room.copyWith({.items = items}));
    }
    return prefs.copyWith({.rooms = rooms});
}

DashboardPrefs removeItemFromRoom(const DashboardPrefs& prefs, const QString& roomId, const DashboardItemRef& ref) {
    QList<DashboardRoom> rooms;
    for (const DashboardRoom& room : prefs.rooms) {
        if (room.id != roomId) {
            rooms.append(room);
            continue;
        }
        QList<DashboardItemRef> items = room.items;
        // Removing a ref that the room does not hold leaves its items as they were.
        items.removeAll(ref);
        rooms.append(room.copyWith({.items = items}));
    }
    return prefs.copyWith({.rooms = rooms});
}

}  // namespace DashboardChanges
