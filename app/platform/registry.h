#pragma once

#include "platform/task.h"

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

// The service registry: one instance per type (and optional text tag) for the life of the process.
// Every service offers `static T& I()`, a lookup here. Entries may be marked permanent; the app
// removes nothing, and reset() (test teardown, process end) destroys all, newest first.
class Registry {
public:
    // Registers `instance` and, when it has one, runs its initialisation hook `onInit()` at once.
    // Registering a type and tag twice is an error.
    template <typename T>
    static T& put(std::unique_ptr<T> instance, QString tag = {}, bool permanent = false) {
        T& object = *instance;
        insert(typeid(T), std::move(tag), permanent, instance.release(),
               [](void* p) { delete static_cast<T*>(p); });
        if constexpr (requires(T& t) { t.onInit(); }) object.onInit();
        return object;
    }
    // A plain value (a text under a tag, say).
    template <typename T>
    static T& putValue(T value, QString tag = {}, bool permanent = false) {
        return put<T>(std::make_unique<T>(std::move(value)), std::move(tag), permanent);
    }
    // Awaits `builder()` (a Task<std::unique_ptr<T>>), then registers what it built. A caller's
    // time-out does not stop it: a builder that ends later still registers its instance.
    template <typename T, typename Builder>
    static Task<T*> putAsync(Builder builder, QString tag = {}, bool permanent = false) {
        std::unique_ptr<T> instance = co_await builder();
        co_return &put<T>(std::move(instance), std::move(tag), permanent);
    }

    // The registered instance; a missing one is an error (AppError).
    template <typename T>
    static T& find(const QString& tag = {}) {
        return *static_cast<T*>(lookup(typeid(T), tag, true));
    }
    template <typename T>
    static T* tryFind(const QString& tag = {}) {
        return static_cast<T*>(lookup(typeid(T), tag, false));
    }
    template <typename T>
    static bool isRegistered(const QString& tag = {}) {
        return lookup(typeid(T), tag, false) != nullptr;
    }
    template <typename T>
    static bool isPermanent(const QString& tag = {}) {
        return permanent(typeid(T), tag);
    }

    // Destroys every entry, the newest first.
    static void reset();

private:
    static void insert(std::type_index type, QString tag, bool permanent, void* object, void (*destroy)(void*));
    static void* lookup(std::type_index type, const QString& tag, bool required);
    static bool permanent(std::type_index type, const QString& tag);
};
