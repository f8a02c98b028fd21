/*
 * Keeps one process-wide list of licence entries in the order they were added.
 */
#include "platform/licenses.h"

namespace detail_licenses {

QList<Licenses::Entry>& all() {
    // Built on first use, so adding works even during static initialisation.
    static QList<Licenses::Entry> entries;
    return entries;
}

}  // namespace detail_licenses

void Licenses::add(QString package, std::function<QString()> text) {
    detail_licenses::all().append(Entry{std::move(package), std::move(text)});
}

QList<Licenses::Entry> Licenses::entries() { return detail_licenses::all(); }
