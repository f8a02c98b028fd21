#include "services/home_modules.h"

#include "daos/config_dao.h"
#include "daos/module_changes.h"
#include "platform/turn_budget.h"
#include "services/home_module_list_service.h"
#include "services/ws/ws_hub.h"
#include "utils/refresh_notifier.h"

#include <QHash>

#include <utility>

namespace detail_home_modules {

struct Book {
    QList<ModuleVM> modules;
    quint64 started = 0;       // the number of the last rebuild that started
    int running = 0;           // rebuilds under way
    quint64 appliedWhole = 0;  // the number of the newest whole rebuild that was applied (or of the last forget)
    bool computed = false;     // a whole rebuild applied since the start or the last forget
    QHash<QString, quint64> appliedOne;  // per module id: the newest single-module rebuild applied
    // Where each module id stands in `modules`, worked out again after the list is replaced (a
    // packet looks its module up several times; an entry replaced in place keeps its id).
    QHash<QString, QList<qsizetype>> places;
    bool placesKnown = false;

    void replaceModules(QList<ModuleVM> fresh) {
        modules = std::move(fresh);
        placesKnown = false;
    }
    QList<qsizetype> placesOf(const QString& mid) {
        if (!placesKnown) {
            places.clear();
            for (qsizetype i = 0; i < modules.size(); ++i) places[modules[i].mid].append(i);
            placesKnown = true;
        }
        return places.value(mid);
    }
};

Book& book() {
    static Book instance;
    return instance;
}

// The first place of module `mid` in the list, or -1.
qsizetype indexOf(const QString& mid) {
    const QList<qsizetype> places = book().placesOf(mid);
    return places.isEmpty() ? -1 : places.first();
}

// Whether a module the list lacks would be in it after a whole rebuild.
Task<bool> wouldJoin(QString mid) {
    if (!(co_await HomeModuleListService::calcModuleVmsV1(mid)).isEmpty()) co_return true;
    if (HomeModuleListService::isHidden(mid)) co_return false;
    const bool legacy = (co_await ConfigDao::I().getByMid(mid)).has_value();
    co_return legacy;
}

// Counts a rebuild as under way for its life.
struct Running {
    Running() { ++book().running; }
    ~Running() { --book().running; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

}  // namespace detail_home_modules

using detail_home_modules::book;

const QList<ModuleVM>& HomeModules::modules() { return book().modules; }

bool HomeModules::computed() { return book().computed; }

void HomeModules::forget() {
    auto& b = book();
    // Numbered like a rebuild that applied an empty list: every rebuild that started before it is
    // older, so neither a whole nor a single-module result of the earlier account lands afterwards.
    b.appliedWhole = ++b.started;
    b.computed = false;
    b.appliedOne.clear();
    b.replaceModules({});
    ModuleChanges::take();
}

void HomeModules::setModules(QList<ModuleVM> modules) { book().replaceModules(std::move(modules)); }

Task<bool> HomeModules::rebuild(Compute compute) {
    const detail_home_modules::Running running;
    const quint64 number = ++book().started;
    if (!compute) compute = [] { return HomeModuleListService::calcModuleVms(); };
    QList<ModuleVM> fresh = co_await compute();
    auto& b = book();
    if (number < b.appliedWhole) co_return false;
    // A module refreshed on its own by a rebuild that started after this one keeps that entry.
    for (ModuleVM& vm : fresh) {
        const auto one = b.appliedOne.constFind(vm.mid);
        if (one == b.appliedOne.cend() || *one < number) continue;
        for (const ModuleVM& current : std::as_const(b.modules)) {
            if (current.mid == vm.mid) {
                vm = current;
                break;
            }
        }
    }
    b.appliedWhole = number;
    b.computed = true;
    b.replaceModules(std::move(fresh));
    b.appliedOne.removeIf([number](const auto& entry) { return entry.value() < number; });
    co_return true;
}

Task<bool> HomeModules::rebuildOne(QString mid, Compute compute) {
    const detail_home_modules::Running running;
    const quint64 number = ++book().started;
    if (!compute) compute = [mid] { return HomeModuleListService::calcModuleVmsV1(mid); };
    const QList<ModuleVM> fresh = co_await compute();
    auto& b = book();
    if (fresh.isEmpty()) co_return false;
    const ModuleVM& vm = fresh.first();
    if (number < b.appliedWhole || number < b.appliedOne.value(vm.mid, 0)) co_return false;
    // In place: copying the list would copy every module's view model for one module's change.
    const QList<qsizetype> places = b.placesOf(vm.mid);
    if (places.isEmpty()) co_return false;
    for (const qsizetype i : places) b.modules[i] = vm;
    b.appliedOne.insert(vm.mid, number);
    co_return true;
}

Task<bool> HomeModules::rebuildState(QString mid) {
    const auto& b = book();
    const qsizetype at = detail_home_modules::indexOf(mid);
    if (at < 0 || b.running > 0 || b.modules[at].schema != 1) co_return co_await rebuildOne(std::move(mid));
    Compute compute = [kept = b.modules[at]] { return HomeModuleListService::calcModuleVmV1State(kept); };
    co_return co_await rebuildOne(std::move(mid), std::move(compute));
}

Task<HomeModules::Refreshed> HomeModules::refreshChanged() {
    using detail_home_modules::indexOf;
    const ModuleChanges::Noted changed = ModuleChanges::take();
    Refreshed result;
    // Hundreds of changed modules after a burst are rebuilt in the passes' shared budget of time.
    for (const QString& mid : changed.mids) {
        if (TurnBudget::spent()) co_await TurnBudget::nextWindow();
        if (indexOf(mid) >= 0) {
            bool replaced = false;
            if (changed.stateOnly.contains(mid)) replaced = co_await rebuildState(mid);
            else replaced = co_await rebuildOne(mid);
            if (replaced) {
                result.mids.append(mid);
                continue;
            }
        } else {
            const bool joins = co_await detail_home_modules::wouldJoin(mid);
            if (!joins) continue;
        }
        result.whole = true;
        break;
    }
    if (result.whole) {
        result.mids.clear();
        co_await rebuild();
    }
    co_return result;
}

Task<HomeModules::Refreshed> HomeModules::afterPacket() {
    Refreshed refreshed = co_await refreshChanged();
    RefreshNotifier::notify();
    co_return refreshed;
}

Task<> HomeModules::startHub(bool listReadNow) {
    const WsDeviceList before = WsHub::I().devices();
    co_await WsHub::I().start();
    if (!listReadNow || WsHub::I().devices() != before) co_await rebuild();
    else co_await refreshChanged();
}

Task<bool> HomeModules::rebuildFirst() {
    ModuleChanges::take();
    return rebuild();
}
