#pragma once

// The app-wide list of the account's modules that the home screens and every other screen read
// (the home page's `HomeView::modules`). Callers rebuild it with HomeModuleListService, assign it
// here and then fire RefreshNotifier; it holds no logic of its own.

#include "models/module_vm.h"

#include <QList>

class HomeModules {
public:
    static const QList<ModuleVM>& modules();
    static void setModules(QList<ModuleVM> modules);
};
