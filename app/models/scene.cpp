/*
 * Converts scenes and their steps between JSON and the app's records, and gives them log text and
 * hashes. Reading and writing are nested: each scene form calls the matching form of its steps.
 * The readers fail on a value of the wrong type, so a record is returned only when the whole map
 * could be read. The records are plain values and share no state.
 */
#include "models/scene.h"

#include "models/record_fields.h"
#include "platform/json_read.h"

#include <QStringList>

namespace detail_scene {

QString orNull(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }

}  // namespace detail_scene

SceneOutputM SceneOutputM::fromMap(const Json& map) {
    // Called for its check alone, so that a value which is not a map fails as "o" before a field
    // is looked up.
    jsonMap(map, "o");
    return SceneOutputM{.i = readInt(map, "i"), .t = readInt(map, "t"), .v = readInt(map, "v")};
}

Json SceneOutputM::toMap() const {
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    record_fields::putPresent(map, "t", t);
    record_fields::putPresent(map, "v", v);
    return map;
}

QString SceneOutputM::toString() const {
    using detail_scene::orNull;
    return QStringLiteral("O{id: %1, type: %2, value: %3}").arg(orNull(i), orNull(t), orNull(v));
}

SceneM SceneM::fromMap(const Json& map) {
    jsonMap(map, "scenes");
    SceneM scene;
    scene.i = readInt(map, "i");
    scene.n = readText(map, "n");
    scene.e = readInt(map, "e");
    // Without a list the steps stay empty, as constructed.
    if (auto steps = readMapList(map, "o", [](const Json& step) { return SceneOutputM::fromMap(step); }))
        scene.o = std::move(*steps);
    return scene;
}

Json SceneM::toMap() const {
    Json map = Json::object();
    map["i"] = record_fields::orNull(i);
    // An empty name is left out like an unset one, so both give the same map.
    if (n && !n->isEmpty()) map["n"] = *n;
    map["e"] = record_fields::orNull(e);
    Json steps = Json::array();
    for (const SceneOutputM& step : o) steps.push_back(step.toMap());
    map["o"] = std::move(steps);
    return map;
}

SceneM SceneM::copyWith(std::optional<QString> name) const {
    SceneM copy = *this;  // the steps are values: the copy's list is its own
    // No argument keeps the old name, so this cannot unset it.
    if (name) copy.n = std::move(name);
    return copy;
}

QString SceneM::toString() const {
    QStringList steps;
    for (const SceneOutputM& step : o) steps.append(step.toString());
    return QStringLiteral("SceneM{id: %1, name: %2, enabled: %3, outputs: [%4]}")
        .arg(detail_scene::orNull(i), n.value_or(QStringLiteral("null")), detail_scene::orNull(e),
             steps.join(QStringLiteral(", ")));
}

size_t qHash(const SceneOutputM& step, size_t seed) {
    using record_fields::hashOne;
    return qHashMulti(seed, hashOne(step.i), hashOne(step.t), hashOne(step.v));
}

size_t qHash(const SceneM& scene, size_t seed) {
    using record_fields::hashOne;
    // The step hash depends on their order, as equality does.
    return qHashMulti(seed, hashOne(scene.i), hashOne(scene.n), hashOne(scene.e), qHashRange(scene.o.begin(), scene.o.end()));
}
