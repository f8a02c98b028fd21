#include "services/home_modules.h"

namespace detail_home_modules {

QList<ModuleVM>& list() {
    static QList<ModuleVM> modules;
    return modules;
}

}  // namespace detail_home_modules

const QList<ModuleVM>& HomeModules::modules() { return detail_home_modules::list(); }

void HomeModules::setModules(QList<ModuleVM> modules) { detail_home_modules::list() = std::move(modules); }
