/*
 * Converts numbers into tank shapes, and shapes into their code text.
 */
#include "models/qelvo_type.h"

#include <QHashFunctions>

namespace detail_qelvo_type {

// Indexed by the shape's number, so a new shape needs its entry at the same position and a new
// upper bound in fromInt.
constexpr const char* kCodes[] = {"NA", "CUBIC", "CYL_VER", "CYL_HOR"};

}  // namespace detail_qelvo_type

std::optional<QELvoType> QELvoType::fromInt(std::optional<qint64> number) {
    if (!number || *number < NA || *number > CYL_HOR) return std::nullopt;
    return QELvoType(static_cast<Value>(*number));
}

QList<QELvoType> QELvoType::values() { return {NA, CUBIC, CYL_VER, CYL_HOR}; }

QString QELvoType::code() const { return QString::fromLatin1(detail_qelvo_type::kCodes[value_]); }

size_t qHash(QELvoType type, size_t seed) { return qHashMulti(seed, type.code(), type.number()); }
