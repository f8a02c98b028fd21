/*
 * Keeps the registered objects in one process-wide list, keyed by type and tag, with the types
 * erased to void pointers. The templates in the header turn a type into its key and cast the
 * result back, and the functions here search, add and destroy. Nothing here locks the list.
 */
#include "platform/registry.h"

#include "platform/errors.h"

#include <cxxabi.h>

#include <cstdlib>
#include <vector>

namespace detail_registry {

// Owns `object`; `destroy` is the one place that still knows its real type, so the object must be
// freed through it.
struct Entry {
    std::type_index type;
    QString tag;
    bool permanent;
    void* object;
    void (*destroy)(void*);
};

// Kept for the whole process (never freed at exit: services go through reset() while Qt is up).
std::vector<Entry>& entries() {
    static auto* all = new std::vector<Entry>;
    return *all;
}

// The pointer leads into the vector, so it holds only until the next insert or removal. An empty
// tag is a key like the others and matches only entries without a tag.
Entry* find(std::type_index type, const QString& tag) {
    for (Entry& entry : entries())
        if (entry.type == type && entry.tag == tag) return &entry;
    return nullptr;
}

std::string describe(std::type_index type, const QString& tag) {
    int status = 0;
    // The demangled text is allocated with malloc, hence the free() below, which accepts null too.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (!tag.isEmpty()) name += " (tag \"" + tag.toStdString() + "\")";
    return name;
}

}  // namespace detail_registry

void Registry::insert(std::type_index type, QString tag, bool permanent, void* object, void (*destroy)(void*)) {
    if (detail_registry::find(type, tag)) {
        // put() has already released the instance, so a refused duplicate must be destroyed here
        // or it would leak.
        destroy(object);
        throw AppError(detail_registry::describe(type, tag) + " is already registered");
    }
    detail_registry::entries().push_back({type, std::move(tag), permanent, object, destroy});
}

void* Registry::lookup(std::type_index type, const QString& tag, bool required) {
    if (auto* entry = detail_registry::find(type, tag)) return entry->object;
    if (required) throw AppError(detail_registry::describe(type, tag) + " is not registered");
    return nullptr;
}

bool Registry::permanent(std::type_index type, const QString& tag) {
    const auto* entry = detail_registry::find(type, tag);
    return entry && entry->permanent;
}

void Registry::reset() {
    auto& all = detail_registry::entries();
    // The list is checked again on each pass, so an entry that a destructor registers is destroyed
    // too.
    while (!all.empty()) {
        const detail_registry::Entry last = all.back();
        all.pop_back();  // out of the list first: a destructor may look others up
        last.destroy(last.object);
    }
}
