#pragma once

// The screens of the absurd-store sweep that need more than the module: each opened with what its
// real opener hands over (the typed arguments of its route, or the record its list or editor gives
// through the page link), taken from the module as the store gives it now, so that the stored
// boundary numbers reach them. An editor that hands its record back on a save hands it to a catcher
// here, which keeps what came back so that the sweep compares it with what was handed over.

#include "daos/data_dao.h"
#include "db/idb.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "models/module_vm.h"
#include "run_task.h"
#include "schedule/views/sched_output_edit_v.h"
#include "views/device_details/device_settings_v.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/groups_scenes_routes.h"
#include "views/device_details/module_dins_ev.h"
#include "views/device_details/module_douts_ev.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/home/components/sensor_renderers.h"
#include "views/lora/lora_routes.h"
#include "views/page_link.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "views/security_system/security_routes.h"

#include <nlohmann/json.hpp>

#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>

namespace absurd_store_openers {

using namespace std::chrono_literals;

// One opener: the screen, what it is given, and how it is opened over `context` (none: the module as
// stored holds nothing to give it, with the reason in `given`).
struct HandedOpener {
    QString screen;
    QString given;
    std::function<void(QObject* context)> open;
    // When not empty: why an unchanged save here is known to rewrite a stored record.
    QString knownChange = {};
    // Not opened here but swept over FakeModule in the module half (what it needs is not stored).
    bool sweptInModuleHalf = false;
};

// What the editors handed back on a save, as text, beside what they were given: an unchanged save
// must hand back what it was given.
struct HandedBack {
    QStringList changed;
    // Changes known to come back, with their cause: shown, not asserted.
    QStringList known;
};

// A number `number` holds as a whole one, none when it holds none (a fraction, a value past 64 bits).
inline std::optional<qint64> wholeOf(const Json& number) {
    if (number.is_number_integer() && !number.is_number_unsigned()) return number.get<qint64>();
    if (number.is_number_unsigned() && number.get<quint64>() <= quint64(std::numeric_limits<qint64>::max())) return qint64(number.get<quint64>());
    return std::nullopt;
}

// The action of each kind the rule editor opens an editor for: the stored rule's own when it has one,
// else one of that kind with the boundary number in each of its numbers.
inline ThenBase actionOf(const ModuleVM& module, ThenType type, const Json& number) {
    for (const IFTTM& rule : module.iftts.value_or(QList<IFTTM>()))
        for (const ThenBase& then : rule.thens)
            if (then.getType() == type) return then;
    const std::optional<qint64> n = wholeOf(number);
    if (type == ThenType::SWITCH) return ThenSwitch{n, n, n, n};
    if (type == ThenType::CALL) return ThenCall{QStringLiteral("+15550100"), n.value_or(0)};
    if (type == ThenType::NOTIFY) return ThenNotify{QStringLiteral("Tank full"), false};
    return ThenSms{QStringLiteral("+15550100"), QStringLiteral("Tank full"), false};
}

// What a page hands back to an opener that keeps nothing of it.
inline void ignored(std::any) {}

// How the record a rule screen handed back differs from the one it was handed, as text; empty when it
// is the same (by value: a whole number may come back as a real) or when nothing is compared (the
// action chooser, given nothing).
inline QString handedBackChange(const std::any& given, const std::any& result) {
    const auto differs = [](const Json& was, const Json& now) {
        return sameJson(was, now, NumberMatch::byValue) ? QString()
                                                         : QString::fromUtf8(printJson(was)) + QStringLiteral(" as ") + QString::fromUtf8(printJson(now));
    };
    if (const auto* rule = std::any_cast<IFTTM>(&given)) {
        const auto* back = std::any_cast<IFTTM>(&result);
        return back ? differs(rule->toMap(), back->toMap()) : QStringLiteral("no rule handed back");
    }
    const auto groupMap = [](const QList<IfBase>& group) {
        Json list = Json::array();
        for (const IfBase& condition : group) list.push_back(condition.toMap());
        return list;
    };
    if (const auto* group = std::any_cast<QList<IfBase>>(&given)) {
        const auto* back = std::any_cast<QList<IfBase>>(&result);
        return back ? differs(groupMap(*group), groupMap(*back)) : QStringLiteral("no condition group handed back");
    }
    const ThenBase* action = std::any_cast<ThenBase>(&given);
    if (const auto* edit = std::any_cast<IftActionEdit>(&given)) action = &edit->action;
    if (!action) return QString();
    const ThenBase* back = std::any_cast<ThenBase>(&result);
    if (const auto* edit = std::any_cast<IftActionEdit>(&result)) back = &edit->action;
    return back ? differs(action->toMap(), back->toMap()) : QStringLiteral("no action handed back");
}

inline QList<HandedOpener> handedOpeners(const ModuleVM& module, const Json& number, HandedBack& back) {
    using namespace ModuleRoutes;
    QList<HandedOpener> all;
    const auto none = [](QString screen, QString why) { return HandedOpener{std::move(screen), std::move(why), {}}; };
    const auto routed = [](QString screen, QString given, RouteArgs args) {
        return HandedOpener{screen, std::move(given), [screen, args](QObject*) { Navigator::pushNamed(screen, args); }};
    };

    // Groups, sensors, entries: the first of each the store gives. The groups list shows the groups
    // as the store holds them now, also when the module shown was read before the store changed.
    const std::optional<Json> groupsDoc = runTask(IDb::I().doc(QStringLiteral("datas"), module.mid + QStringLiteral("-groups")), 10s);
    const QList<Collection<GroupM>> storedGroups = groupsDoc ? DataDao::collectionsIn<GroupM>({*groupsDoc}, QStringLiteral("groups"))
                                                             : QList<Collection<GroupM>>();
    const QList<GroupM> groups = storedGroups.isEmpty() ? QList<GroupM>() : storedGroups.first().items;
    all << (groups.isEmpty() ? none(kGroupEditV, QStringLiteral("a stored group (the module has none)"))
                             : routed(kGroupEditV, QStringLiteral("a stored group"), GroupEditArgs{module, groups.first()}.toRoute()));
    // A sensor's settings, opened as its card opens them: the card's renderer chooses the screen.
    QSet<QString> sensorScreens;
    for (const SensorVM1& sensor : module.sensors_v1.value_or(QList<SensorVM1>())) {
        const SensorRenderer& renderer = SensorRendererRegistry::getRenderer(sensor);
        const QString screen = dynamic_cast<const FlowMeterRenderer*>(&renderer)      ? FlowSensorSettingsV::kName
                               : dynamic_cast<const WaterLevelRenderer*>(&renderer)    ? QELvoSettingsV::kName
                               : dynamic_cast<const VirtualSensorRenderer*>(&renderer) ? VirtualSensorSettingsV::kName
                                                                                       : QString();
        const std::function<void()> open = renderer.onLongPress(module, sensor);
        if (screen.isEmpty() || !open || sensorScreens.contains(screen)) continue;
        sensorScreens.insert(screen);
        all << HandedOpener{screen, QStringLiteral("a stored sensor, as its card opens it"), [open](QObject*) { open(); }};
    }
    for (const QString& screen : {VirtualSensorSettingsV::kName, FlowSensorSettingsV::kName, QELvoSettingsV::kName})
        if (!sensorScreens.contains(screen)) all << none(screen, QStringLiteral("a stored sensor of its kind (the module has none)"));
    const QList<SSSensor> entries = module.sssensors.value_or(QList<SSSensor>());
    all << (entries.isEmpty() ? none(kRFSensorEditV, QStringLiteral("a stored security entry (the module has none)"))
                              : routed(kRFSensorEditV, QStringLiteral("a stored security entry"), RFSensorEditArgs{module, entries.first()}.toRoute()));
    // LoRa: a link by its node number and the range as the stored configuration holds it.
    all << routed(kLoRaLinkV, QStringLiteral("node 1"), LoRaLinkArgs{module, 1}.toRoute());
    const std::optional<Json> config = runTask(IDb::I().doc(QStringLiteral("datas"), module.mid + QStringLiteral("-config")), 10s);
    const Json range = config && config->is_object() && config->contains("rg") ? (*config)["rg"] : Json::object();
    all << routed(kLoRaRangeV, QStringLiteral("the stored range"), LoRaRangeArgs{module, range}.toRoute());

    // Handed over through the page link.
    const QList<ConfigM> readable = config ? DataDao::configsIn({*config}) : QList<ConfigM>();
    const std::optional<ConfigM> stored = readable.isEmpty() ? std::nullopt : std::optional<ConfigM>(readable.first());
    // The general settings, given what the settings link gives: the stored configuration and the module.
    if (stored) {
        const DeviceSettingsArgs given{*stored, module};
        all << HandedOpener{kDeviceSettingsV, QStringLiteral("the stored configuration"),
                            [given](QObject* context) { PageLink::open(kDeviceSettingsV, RouteArgs{}, context, std::any(given), ignored); }};
    } else all << none(kDeviceSettingsV, QStringLiteral("a stored configuration its reader reads (this one is not read)"));
    const QList<ModuleDOut> outputs = module.douts.value_or(QList<ModuleDOut>());
    if (!outputs.isEmpty()) {
        const DoutM1 given = outputs.first().record();
        all << HandedOpener{ModuleDoutsEV::kName, QStringLiteral("a stored output"), [given, &back](QObject* context) {
                                ModuleDoutsEArgs args{given, [given, &back](DoutM1 saved) -> Task<bool> {
                                                          if (!sameJson(saved.toMap(), given.toMap(), NumberMatch::byValue))
                                                              back.changed << QStringLiteral("output %1 as %2").arg(QString::fromUtf8(printJson(given.toMap())), QString::fromUtf8(printJson(saved.toMap())));
                                                          co_return false;
                                                      }};
                                PageLink::open(ModuleDoutsEV::kName, RouteArgs{}, context, std::any(args), ignored);
                            }};
    } else all << none(ModuleDoutsEV::kName, QStringLiteral("a stored output (the module has none)"));
    if (!module.dins.isEmpty()) {
        const DinM1 given = module.dins.first().record();
        all << HandedOpener{ModuleDinsEV::kName, QStringLiteral("a stored input"), [given, outputs, &back](QObject* context) {
                                ModuleDinsEArgs args{given, outputs, [given, &back](DinM1 saved) -> Task<bool> {
                                                         if (!(saved == given))
                                                             back.changed << QStringLiteral("input %1 as %2").arg(QString::fromUtf8(printJson(given.toMap())), QString::fromUtf8(printJson(saved.toMap())));
                                                         co_return false;
                                                     }};
                                PageLink::open(ModuleDinsEV::kName, RouteArgs{}, context, std::any(args), ignored);
                            }};
    } else all << none(ModuleDinsEV::kName, QStringLiteral("a stored input (the module has none)"));
    std::optional<ZoneM> step;
    for (const ScheduleM& schedule : module.scheds.value_or(QList<ScheduleM>()))
        if (!step && schedule.zones && !schedule.zones->isEmpty()) step = schedule.zones->first();
    if (step)
        all << HandedOpener{SchedOutputEditV::kName, QStringLiteral("a stored schedule's step"), [step, &back](QObject* context) {
                                SchedOutputEditV::open(*step, QStringLiteral("Pump"), context, [step, &back](ZoneM saved) {
                                    if (!(saved == *step)) back.changed << QStringLiteral("schedule step changed by an unchanged save");
                                });
                            }};
    else all << none(SchedOutputEditV::kName, QStringLiteral("a stored schedule step (the module has none)"));

    // The rule screens, as the rule list and the rule editor open them. What an unchanged save hands
    // back is compared with what was handed over: the rule (the list then sends it), a condition group
    // or an action (the rule editor puts it in its place).
    const QList<IFTTM> rules = module.iftts.value_or(QList<IFTTM>());
    const auto rule = [&](QString screen, QString given, std::any handed) {
        return HandedOpener{screen, std::move(given), [screen, module, handed, &back](QObject* context) {
                                IftPageLink::open(screen, module, handed, context, [screen, handed, &back](std::any result) {
                                    const QString mismatch = handedBackChange(handed, result);
                                    if (!mismatch.isEmpty()) back.changed << screen + QStringLiteral(": ") + mismatch;
                                });
                            }};
    };
    if (!rules.isEmpty()) {
        all << rule(IftRoutes::kIFTTDetailsV, QStringLiteral("a stored rule"), std::any(rules.first()));
        all << (rules.first().ifs.isEmpty() ? none(IftRoutes::kIFT_ifV, QStringLiteral("a condition group (the stored rule has none)"))
                                            : rule(IftRoutes::kIFT_ifV, QStringLiteral("a stored condition group"), std::any(rules.first().ifs.first())));
    } else {
        all << none(IftRoutes::kIFTTDetailsV, QStringLiteral("a stored rule (the module has none)"))
            << none(IftRoutes::kIFT_ifV, QStringLiteral("a stored rule (the module has none)"));
    }
    all << rule(IftRoutes::kIFTT_thenSelectTypeV, QStringLiteral("nothing (a new action)"), std::any(std::monostate()));
    all << rule(IftRoutes::kIFTT_thenSwitchV, QStringLiteral("a switch action"), std::any(actionOf(module, ThenType::SWITCH, number)));
    all << rule(IftRoutes::kIFTT_thenCallV, QStringLiteral("a call action"), std::any(actionOf(module, ThenType::CALL, number)));
    all << rule(IftRoutes::kIFTT_thenNotifyV, QStringLiteral("a notification action"),
                std::any(IftActionEdit{actionOf(module, ThenType::NOTIFY, number), false}));
    all << rule(IftRoutes::kIFTT_thenSmsV, QStringLiteral("an SMS action"), std::any(IftActionEdit{actionOf(module, ThenType::SMS, number), false}));

    // Given by what only a module on its local link holds (its local configuration, read from it):
    // swept over FakeModule in the module half of the sweep.
    for (const QString& screen : {kMQTTEV, kModuleNetworkSettingsV})
        all << HandedOpener{screen, QStringLiteral("the local configuration read from the module (not stored)"), {}, {}, true};
    return all;
}

}  // namespace absurd_store_openers
