#pragma once

// A change the module took to one of its sensors, made the same way on the sensors document the store
// holds: the other sensors, and the fields of this one the change does not name, stay exactly as the
// module sent them (written back through the sensor record, a field or number it does not read would
// change or go).

#include "platform/json.h"
#include "platform/task.h"

#include <QString>

#include <functional>

namespace StoredSensorDoc {

// `doc` with `fields` written over the top-level fields of the sensor `id` (added at the end with
// them when the document holds no such sensor).
Json withMerged(Json doc, qint64 id, const Json& fields);
// The sensor `id` of `doc` as it stands there; null when the document holds none.
Json itemOf(const Json& doc, qint64 id);
// `doc` without the sensor `id`.
Json without(Json doc, qint64 id);

// The sensor `id` as module `mid`'s stored sensors document holds it; null when none is stored.
Task<Json> storedItem(QString mid, qint64 id);
// The module `mid`'s stored sensors document changed by `change`; false when none is stored.
Task<bool> update(QString mid, std::function<Json(Json)> change);

}  // namespace StoredSensorDoc
