#pragma once

// The numbers at the edges of what a module, the cloud or the store can send: zero, -1, ±2^31, ±2^53,
// the ends of the 64-bit range, 2^64 - 1, ±1e300, the smallest subnormal, and the texts of the
// non-finite numbers for readers that take a number in a text. Random tests put them into records
// in place of the ordinary numbers.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QList>

#include <limits>
#include <random>

inline const QList<Json>& boundaryNumbers() {
    static const QList<Json> numbers = {
        Json(0),
        Json(-1),
        Json(qint64(1) << 31),
        Json(-(qint64(1) << 31)),
        Json((qint64(1) << 31) - 1),
        Json(qint64(1) << 53),
        Json(-(qint64(1) << 53)),
        Json(std::numeric_limits<qint64>::max()),
        Json(std::numeric_limits<qint64>::min()),
        Json(std::numeric_limits<quint64>::max()),
        Json(1e300),
        Json(-1e300),
        Json(std::numeric_limits<double>::denorm_min()),
        Json(9223372036854775807.0),
        Json(-9223372036854775808.0),
        Json("NaN"),
        Json("Infinity"),
        Json("-Infinity"),
        Json("9223372036854775807"),
        Json("-9223372036854775808"),
        Json("1e300"),
    };
    return numbers;
}

// One boundary number, or now and then an ordinary one, so that records keep reaching their readers'
// later fields.
template <typename Engine>
Json boundaryNumber(Engine& random) {
    const int pick = std::uniform_int_distribution<int>(0, int(boundaryNumbers().size()) + 3)(random);
    if (pick < boundaryNumbers().size()) return boundaryNumbers()[pick];
    return Json(std::uniform_int_distribution<int>(0, 30)(random));
}
