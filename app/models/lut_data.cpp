/*
 * Reads a lookup table's two lists from JSON, writes them back and checks them. Reading judges
 * nothing: a bad point stays in its list as not-a-number, and only isValid finds it later. The
 * table check and the check of a typed distance both compare distances in single precision, so two
 * doubles that fall on the same float count as one distance.
 */
#include "models/lut_data.h"

#include "platform/json_read.h"

#include <QStringList>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace detail_lut_data {

std::optional<QList<double>> readPoints(const Json& map, std::string_view key) {
    const Json& value = jsonField(map, key);
    if (!value.is_array()) return std::nullopt;
    QList<double> points;
    // A bad point keeps its place instead of being dropped, so that x and y still pair up by
    // index.
    for (const Json& point : value)
        points.append(point.is_number() ? point.get<double>() : std::numeric_limits<double>::quiet_NaN());
    return points;
}

Json written(const QList<double>& points) {
    Json list = Json::array();
    // JSON has no not-a-number: such a point (and an infinite one) is written as null.
    for (const double point : points) list.push_back(std::isfinite(point) ? Json(point) : Json());
    return list;
}

QString describe(const std::optional<QList<double>>& points) {
    if (!points) return QStringLiteral("null");
    QStringList texts;
    for (const double point : *points) texts.append(QString::number(point));
    return u'[' + texts.join(QStringLiteral(", ")) + u']';
}

// The single-precision form of a distance; a distance beyond the float range becomes infinite (the
// plain conversion of such a double is undefined).
float single(double distance) {
    if (std::isfinite(distance) && std::fabs(distance) > std::numeric_limits<float>::max())
        return distance > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
    return static_cast<float>(distance);
}

}  // namespace detail_lut_data

LutData LutData::fromMap(const Json& map) {
    jsonMap(map, "lut");
    return LutData{.x = detail_lut_data::readPoints(map, "x"), .y = detail_lut_data::readPoints(map, "y")};
}

Json LutData::toMap() const {
    Json map = Json::object();
    // An unset list leaves its key out, while an empty one is written as an empty array, so
    // fromMap can tell the two apart.
    if (x) map["x"] = detail_lut_data::written(*x);
    if (y) map["y"] = detail_lut_data::written(*y);
    return map;
}

bool LutData::isValid() const {
    using detail_lut_data::single;
    // Equal sizes are settled first because the loop reads y at every index of x.
    if (!x || !y || x->size() < 2 || y->size() != x->size()) return false;
    for (qsizetype k = 0; k < x->size(); ++k) {
        const double distance = x->at(k);
        const double level = y->at(k);
        if (!std::isfinite(single(distance)) || !(distance >= 0)) return false;
        // With 0.1 followed by 0.100000001 both round to the same float, so the step is not an
        // increase and the table is refused.
        if (k > 0 && !(single(distance) > single(x->at(k - 1)))) return false;
        if (!std::isfinite(level) || level < 0 || level > 100) return false;
    }
    return true;
}

bool LutData::validDistance(const QList<double>& otherDistances, double distance) {
    using detail_lut_data::single;
    if (!std::isfinite(single(distance)) || !(distance >= 0)) return false;
    for (const double other : otherDistances) {
        // The caller must leave the edited point out of otherDistances, or its unchanged distance
        // would be refused as a duplicate of itself.
        if (single(other) == single(distance)) return false;
    }
    return true;
}

QString LutData::toString() const {
    return QStringLiteral("{x:%1, y:%2}").arg(detail_lut_data::describe(x), detail_lut_data::describe(y));
}
