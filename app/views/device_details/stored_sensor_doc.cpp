/*
 * Finds, merges and removes one sensor inside a sensors document, working on the raw JSON by the
 * sensor's "i". The plain functions take a document and return a changed copy or the item found.
 * The two coroutines first read the module's stored document, and update writes the changed one
 * back under the module id followed by "-sensors".
 */
#include "views/device_details/stored_sensor_doc.h"

#include "daos/data_dao.h"
#include "platform/json_read.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace detail_stored_sensor_doc {

// Whether `item` is the sensor `id`; an item whose id does not read is none (its reader skips it too).
bool isSensor(const Json& item, qint64 id) {
    try {
        return item.is_object() && readInt(item, "i") == id;
    } catch (const FormatError&) {
        return false;
    }
}

bool hasItems(const Json& doc) { return doc.is_object() && doc.contains("items") && doc["items"].is_array(); }

}  // namespace detail_stored_sensor_doc

Json StoredSensorDoc::withMerged(Json doc, qint64 id, const Json& fields) {
    using namespace detail_stored_sensor_doc;
    if (!doc.is_object() || !fields.is_object()) return doc;
    // A missing "items", or one that is no array, becomes an empty array, so the loop and the
    // append below have something to work on.
    if (!hasItems(doc)) doc["items"] = Json::array();
    bool found = false;
    for (Json& item : doc["items"]) {
        if (!isSensor(item, id)) continue;
        found = true;
        // The merge goes one level deep: a nested value such as "values" is replaced whole.
        for (auto it = fields.begin(); it != fields.end(); ++it) item[it.key()] = it.value();
    }
    // Added as given, so `fields` must carry its own "i" for the sensor to be found again later.
    if (!found) doc["items"].push_back(fields);
    return doc;
}

Json StoredSensorDoc::itemOf(const Json& doc, qint64 id) {
    using namespace detail_stored_sensor_doc;
    if (!hasItems(doc)) return Json();
    for (const Json& item : doc["items"])
        if (isSensor(item, id)) return item;
    return Json();
}

Json StoredSensorDoc::without(Json doc, qint64 id) {
    using namespace detail_stored_sensor_doc;
    if (!hasItems(doc)) return doc;
    Json kept = Json::array();
    for (const Json& item : doc["items"])
        if (!isSensor(item, id)) kept.push_back(item);
    doc["items"] = std::move(kept);
    return doc;
}

Task<Json> StoredSensorDoc::storedItem(QString mid, qint64 id) {
    QStringList kinds{QStringLiteral("sensors")};
    const QList<Json> docs = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    co_return docs.isEmpty() ? Json() : itemOf(docs.first(), id);
}

Task<bool> StoredSensorDoc::update(QString mid, std::function<Json(Json)> change) {
    QStringList kinds{QStringLiteral("sensors")};
    const QList<Json> docs = co_await DataDao::I().moduleDocs(mid, std::move(kinds));
    // `change` does not run here; the caller learns from false that nothing was written.
    if (docs.isEmpty()) co_return false;
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    Json changed = change(docs.first());
    QString key = mid + QStringLiteral("-sensors");
    co_await DataDao::I().set(std::move(changed), std::move(key));
    co_return true;
}
