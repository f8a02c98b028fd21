#pragma once

// recordModulePages(opened): the module pages record the id of each module they are asked to open
// into `opened` and open nothing. Handlers::setModulePages({}) puts the pages back.

#include "services/handlers.h"

#include <QStringList>

inline void recordModulePages(QStringList& opened) {
    Handlers::ModulePages pages;
    pages.detailsV2 = [&opened](ModuleVM vm) -> Task<> {
        opened.append(vm.mid);
        co_return;
    };
    pages.details = [&opened](ModuleVM vm, std::function<Task<>()>) -> Task<> {
        opened.append(vm.mid);
        co_return;
    };
    Handlers::setModulePages(pages);
}
