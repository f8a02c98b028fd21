#pragma once

// How the rule screens hand a record to the screen they open by name and take back the edited one:
// the rule list to the rule editor (IFTTM), the rule editor to the condition-group editor (a group,
// QList<IfBase>), to the action chooser (nothing given, a ThenBase back) and to the action editors
// (a ThenBase). The opened screen finds the record under its route id (RouteArgs::id) and, when the
// user saves, hands the result back under the same key. Leaving it any other way hands back nothing.

#include "models/module_vm.h"

#include <QObject>
#include <QString>

#include <any>
#include <functional>
#include <optional>

namespace IftPageLink {

// Opens `name` with the module and a fresh key; `given` waits for the screen under that key, and
// `onResult` runs once with what it hands back, only while `context` lives.
void open(const QString& name, ModuleVM module, std::any given, QObject* context, std::function<void(std::any)> onResult);

// For the opened screen: what its opener gave under `key`, or none when that opener is gone.
std::optional<std::any> given(const QString& key);
// For the opened screen: the record it was given, when it is of type T.
template <typename T>
std::optional<T> givenAs(const QString& key) {
    const std::optional<std::any> value = given(key);
    if (!value) return std::nullopt;
    if (const T* typed = std::any_cast<T>(&*value)) return *typed;
    return std::nullopt;
}
// For the opened screen: gives `result` to its opener. Nothing when the opener is gone or already
// has its answer.
void handBack(const QString& key, std::any result);

// The typed form of open: `onResult` runs only with a result of type T.
template <typename T, typename G>
void openFor(const QString& name, ModuleVM module, G given, QObject* context, std::function<void(T)> onResult) {
    open(name, std::move(module), std::any(std::move(given)), context, [onResult = std::move(onResult)](std::any result) {
        if (T* typed = std::any_cast<T>(&result)) onResult(std::move(*typed));
    });
}

}  // namespace IftPageLink
