#pragma once

// How the rule screens hand a record to the screen they open by name and take back the edited one,
// through the app's one page link (views/page_link.h): the rule list to the rule editor (IFTTM), the
// rule editor to the condition-group editor (a group, QList<IfBase>), to the action chooser (nothing
// given, a ThenBase back) and to the action editors (a ThenBase). Every rule screen is opened with
// its module; the record waits under the route id.

#include "models/module_vm.h"
#include "views/page_link.h"

#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <optional>

namespace IftPageLink {

// Opens the rule screen `name` of `module`; `given` waits for it, `onResult` runs once with what it
// hands back, only while `context` lives.
void open(const QString& name, ModuleVM module, std::any given, QObject* context, std::function<void(std::any)> onResult);

// The typed form of open: `onResult` runs only with a result of type T.
template <typename T, typename G>
void openFor(const QString& name, ModuleVM module, G given, QObject* context, std::function<void(T)> onResult) {
    open(name, std::move(module), std::any(std::move(given)), context, [onResult = std::move(onResult)](std::any result) {
        if (T* typed = std::any_cast<T>(&result)) onResult(std::move(*typed));
    });
}

// For the opened screen: what its opener gave, and the result it hands back (PageLink's).
using PageLink::given;
using PageLink::givenAs;
using PageLink::handBack;

}  // namespace IftPageLink
