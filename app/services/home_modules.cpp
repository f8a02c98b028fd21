#include "services/home_modules.h"

#include "services/home_module_list_service.h"

#include <QHash>

#include <utility>

namespace detail_home_modules {

struct Book {
    QList<ModuleVM> modules;
    quint64 started = 0;       // the number of the last rebuild that started
    quint64 appliedWhole = 0;  // the number of the newest whole rebuild that was applied
    QHash<QString, quint64> appliedOne;  // per module id: the newest single-module rebuild applied
};

Book& book() {
    static Book instance;
    return instance;
}

}  // namespace detail_home_modules

using detail_home_modules::book;

const QList<ModuleVM>& HomeModules::modules() { return book().modules; }

void HomeModules::setModules(QList<ModuleVM> modules) { book().modules = std::move(modules); }

Task<bool> HomeModules::rebuild(Compute compute) {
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
    b.modules = std::move(fresh);
    b.appliedOne.removeIf([number](const auto& entry) { return entry.value() < number; });
    co_return true;
}

Task<bool> HomeModules::rebuildOne(QString mid, Compute compute) {
    const quint64 number = ++book().started;
    if (!compute) compute = [mid] { return HomeModuleListService::calcModuleVmsV1(mid); };
    const QList<ModuleVM> fresh = co_await compute();
    auto& b = book();
    if (fresh.isEmpty()) co_return false;
    const ModuleVM& vm = fresh.first();
    if (number < b.appliedWhole || number < b.appliedOne.value(vm.mid, 0)) co_return false;
    bool replaced = false;
    QList<ModuleVM> modules = b.modules;
    for (ModuleVM& module : modules) {
        if (module.mid == vm.mid) {
            module = vm;
            replaced = true;
        }
    }
    if (!replaced) co_return false;
    b.appliedOne.insert(vm.mid, number);
    b.modules = std::move(modules);
    co_return true;
}
