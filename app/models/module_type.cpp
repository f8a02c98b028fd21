/*
 * Maps module models to their numbers and code texts through one table, which is searched from the
 * start for each lookup.
 */
#include "models/module_type.h"

#include "platform/errors.h"

#include <QHashFunctions>

namespace detail_module_type {

struct Entry {
    ModuleType::Value value;
    const char* code;
};

// Each ModuleType::Value needs a row here: without one, fromInt would refuse its number and code()
// would return an empty text. The row order is the order values() returns.
constexpr Entry kTable[] = {
    {ModuleType::SMX, "SMX"},   {ModuleType::K7R, "K7R"},           {ModuleType::QELVO, "QELVO"},
    {ModuleType::QD6M, "QD6M"}, {ModuleType::END, "END"},           {ModuleType::QELVOPRO, "QELVOPRO"},
    {ModuleType::RN3, "RN3"},   {ModuleType::TZ5, "TZ5"},
};

}  // namespace detail_module_type

ModuleType ModuleType::fromInt(qint64 number) {
    // The number 2 matches the K7R row; 3 matches none and ends in the throw below.
    for (const auto& entry : detail_module_type::kTable)
        if (entry.value == number) return entry.value;
    throw FormatError("type");
}

QList<ModuleType> ModuleType::values() {
    QList<ModuleType> all;
    for (const auto& entry : detail_module_type::kTable) all.append(entry.value);
    return all;
}

QString ModuleType::code() const {
    for (const auto& entry : detail_module_type::kTable)
        if (entry.value == value_) return QString::fromLatin1(entry.code);
    return {};  // not reached: every Value is in the table
}

size_t qHash(ModuleType type, size_t seed) { return qHash(type.number(), seed); }
