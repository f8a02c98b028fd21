/*
 * Keeps per-module documents by kind and decides when a received one may replace what is stored.
 * Reads select a kind in the store or from documents already fetched, and hand each to a callback
 * whose exception costs only that document. Received configurations are merged with the stored
 * ones, and received statuses are compared by counter or observation time, each under a lock for
 * the module. Writes note the module in ModuleChanges before they call the store.
 */
#include "daos/data_dao.h"

#include "daos/module_changes.h"
#include "daos/read_each.h"
#include "platform/errors.h"
#include "platform/registry.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace detail_data_dao {

const QString kStore = QStringLiteral("datas");

// The text of a field's value (a number as its digits), none when absent or null.
std::optional<QString> textField(const Json& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    // Other JSON types come out as their JSON text, so a "mid" of 12 and one of "12" lead to the
    // same key.
    return QString::fromUtf8(printJson(*it));
}

// The module id of a pushed map; InvalidArgumentError("<what>.mid is required") without one.
QString requiredMid(const Json& map, const char* what) {
    const std::optional<QString> mid = map.is_object() ? textField(map, "mid") : std::nullopt;
    if (!mid || mid->isEmpty()) throw InvalidArgumentError(std::string(what) + ".mid is required");
    return *mid;
}

// "_cnt" as an integer truncated toward zero; none when absent or null; FormatError for another type.
std::optional<qint64> counterOf(const std::optional<Json>& map) {
    if (!map || !map->is_object()) return std::nullopt;
    const auto it = map->find("_cnt");
    if (it == map->end() || it->is_null()) return std::nullopt;
    // The JSON parser holds a non-negative integer as unsigned, so such a counter takes the double
    // path below, which is exact up to 2^53. There 7.9 gives 7 and -7.9 gives -7.
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<qint64>();
    if (it->is_number()) {
        const double value = std::trunc(it->get<double>());
        // The bounds are -2^63, included, and 2^63, excluded: casting a double outside the range
        // of qint64 is undefined. A NaN fails the comparison too and ends in the FormatError.
        if (value >= -9.2233720368547758e18 && value < 9.2233720368547758e18) return static_cast<qint64>(value);
    }
    throw FormatError("_cnt");
}

}  // namespace detail_data_dao

Json midFilter(const QString& mid) {
    Json filter = Json::object();
    filter["mid"] = mid;
    return filter;
}

DataDao& DataDao::I() { return Registry::find<DataDao>(); }

Task<> DataDao::eachOfKind(QString t, std::optional<QString> mid, std::function<void(const Json&)> take) {
    Json filter = Json::object();
    filter["t"] = t;
    if (mid) filter["mid"] = *mid;
    const QList<Json> docs = co_await db_.query(detail_data_dao::kStore, std::move(filter), QList<SortOrderm>());
    for (const Json& doc : docs) {
        // The callback returns nothing, so the lambda gives true as the value of a document that
        // was read; an exception from the callback marks it as unreadable.
        readOrSkip(doc, "DataDao", [&take](const Json& d) {
            take(d);
            return true;
        });
    }
}

Task<QList<Json>> DataDao::moduleDocs(QString mid) {
    co_return co_await db_.query(detail_data_dao::kStore, midFilter(mid), QList<SortOrderm>());
}

Task<QList<Json>> DataDao::docsOfKinds(QStringList kinds) {
    co_return co_await db_.docsOfKinds(detail_data_dao::kStore, std::move(kinds));
}

Task<QList<Json>> DataDao::moduleDocs(QString mid, QStringList kinds) {
    co_return co_await db_.moduleDocs(detail_data_dao::kStore, std::move(mid), std::move(kinds));
}

const QStringList& DataDao::stateKinds() {
    static const QStringList kinds{QStringLiteral("config"), QStringLiteral("bstat"), QStringLiteral("dins"),
                                   QStringLiteral("douts"), QStringLiteral("sensors")};
    return kinds;
}

Task<QList<Json>> DataDao::moduleDocFields(QString mid, QStringList kinds, QStringList fields) {
    co_return co_await db_.moduleDocFields(detail_data_dao::kStore, std::move(mid), std::move(kinds), std::move(fields));
}

void DataDao::eachOfKindIn(const QList<Json>& docs, const QString& t, const std::function<void(const Json&)>& take) {
    const std::string kind = t.toStdString();
    for (const Json& doc : docs) {
        const auto it = doc.find("t");
        // A document without a textual "t" is passed over without a log entry, unlike one the
        // callback fails on.
        if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>() != kind) continue;
        readOrSkip(doc, "DataDao", [&take](const Json& d) {
            take(d);
            return true;
        });
    }
}

QList<ConfigM> DataDao::configsIn(const QList<Json>& docs) {
    QList<ConfigM> configs;
    // The reader runs before the append, so a document that throws leaves no partial entry in the
    // list.
    eachOfKindIn(docs, QStringLiteral("config"), [&configs](const Json& doc) { configs.append(ConfigM::fromMap2(doc)); });
    return configs;
}

QList<BStatM> DataDao::bstatsIn(const QList<Json>& docs) {
    QList<BStatM> statuses;
    eachOfKindIn(docs, QStringLiteral("bstat"), [&statuses](const Json& doc) { statuses.append(BStatM::fromMap(doc)); });
    return statuses;
}

Task<QList<BStatM>> DataDao::queryBStats(std::optional<QString> mid) {
    QList<BStatM> statuses;
    // The callback refers to a local list. That holds because the list lives in this coroutine's
    // frame, and the coroutine waits for eachOfKind to finish.
    std::function<void(const Json&)> take = [&statuses](const Json& doc) { statuses.append(BStatM::fromMap(doc)); };
    co_await eachOfKind(QStringLiteral("bstat"), std::move(mid), std::move(take));
    co_return statuses;
}

Task<QList<ConfigM>> DataDao::queryConfigs(std::optional<QString> mid) {
    QList<ConfigM> configs;
    std::function<void(const Json&)> take = [&configs](const Json& doc) { configs.append(ConfigM::fromMap2(doc)); };
    co_await eachOfKind(QStringLiteral("config"), std::move(mid), std::move(take));
    co_return configs;
}

Task<QString> DataDao::set(Json data, std::optional<QString> id) {
    using detail_data_dao::textField;
    if (!data.is_object()) throw InvalidArgumentError("data must be a map");
    // Only a missing id requires "mid" and "t": "A1" and "scheds" give the key "A1-scheds". With
    // an id given, neither field is checked.
    if (!id) {
        const std::optional<QString> mid = textField(data, "mid");
        const std::optional<QString> t = textField(data, "t");
        if (!mid || mid->isEmpty()) throw InvalidArgumentError("data.mid is required");
        if (!t || t->isEmpty()) throw InvalidArgumentError("data.t is required");
        id = *mid + QLatin1Char('-') + *t;
    }
    // With an explicit id the map may have no "mid", and then no module is noted.
    if (const std::optional<QString> mid = textField(data, "mid")) ModuleChanges::note(*mid);
    co_return co_await db_.setData(detail_data_dao::kStore, std::move(data), std::move(id), false);
}

Task<QString> DataDao::upsertConfig(Json map, ConfigTransport transport) {
    const QString mid = detail_data_dao::requiredMid(map, "config");
    const QString key = mid + QStringLiteral("-config");
    // Covers the read, the merge and the write, so a second configuration of this module merges
    // with the result of the first. Statuses have their own locks and do not wait for this one, as
    // they go to another key.
    const AsyncLock::Guard guard = co_await configLocks_.lock(mid);
    const std::optional<Json> stored = co_await db_.doc(detail_data_dao::kStore, key);
    Json merged = mergePrivateConfigMaps(map, stored, transport);
    ModuleChanges::note(mid);
    co_return co_await db_.setData(detail_data_dao::kStore, std::move(merged), key, false);
}

Task<std::optional<QString>> DataDao::upsertBStat(Json map) {
    using namespace detail_data_dao;
    const QString mid = requiredMid(map, "bstat");
    const QString key = mid + QStringLiteral("-bstat");
    // Without the lock, two statuses could both be compared with the same stored one, and the
    // older could be written last.
    const AsyncLock::Guard guard = co_await bstatLocks_.lock(mid);
    const std::optional<Json> stored = co_await db_.doc(kStore, key);
    // Both counters are read before the change is noted, so one of the wrong type fails the call
    // with nothing written.
    const std::optional<qint64> inCnt = counterOf(map);
    const std::optional<qint64> stCnt = counterOf(stored);
    ModuleChanges::note(mid);
    if (shouldApplyIncomingBStat(inCnt, _bstatObservedAt(map), stCnt, _bstatObservedAt(stored)))
        co_return co_await db_.setData(kStore, std::move(map), key, false);
    const auto receivedAt = map.find("_backendReceivedAt");
    // Reached only when the status is not newer. A lower counter, or an equal one without a
    // receipt time, changes nothing.
    if (stored && inCnt && inCnt == stCnt && receivedAt != map.end() && !receivedAt->is_null()) {
        // An equal counter refreshes only the receipt time, except that a module gone stale and
        // offline is never hidden behind a stored online status.
        const bool wentStaleOffline = map.value("online", Json()) == Json(false) &&
                                      map.value("stale", Json()) == Json(true) &&
                                      stored->value("online", Json()) == Json(true);
        // An absent flag reads as null, which equals neither true nor false, so all three flags
        // must be present for the whole map to be written.
        if (wentStaleOffline) co_return co_await db_.setData(kStore, std::move(map), key, false);
        // Starts from the stored status, so the other fields of the received map are dropped.
        Json refreshed = *stored;
        refreshed["_backendReceivedAt"] = *receivedAt;
        co_return co_await db_.setData(kStore, std::move(refreshed), key, false);
    }
    co_return std::nullopt;
}

bool DataDao::shouldApplyIncomingBStat(std::optional<qint64> incomingCnt, std::optional<Instant> incomingAt,
                                       std::optional<qint64> storedCnt, std::optional<Instant> storedAt) {
    // Without a stored counter there is nothing to compare with, so the received status is taken
    // whatever its time.
    if (!storedCnt) return true;
    // A received counter decides alone, and the times are ignored. Over a stored 11, 12 applies,
    // while 11 and 10 do not.
    if (incomingCnt) return *incomingCnt > *storedCnt;
    // A status without a counter must be strictly later than the stored one, and both times must
    // be known; otherwise the stored status stays.
    return incomingAt && storedAt && *incomingAt > *storedAt;
}

std::optional<Instant> DataDao::_bstatObservedAt(const std::optional<Json>& map) {
    if (!map || !map->is_object()) return std::nullopt;
    auto it = map->find("observedAt");
    if (it == map->end() || it->is_null()) it = map->find("uat");
    // An "observedAt" of another type, such as a number, ends here with none; "uat" is not tried
    // in its place.
    if (it == map->end() || !it->is_string()) return std::nullopt;
    return Instant::parseIso(QString::fromStdString(it->get<std::string>()));
}

Task<> DataDao::delete_by_mid(QString mid) {
    ModuleChanges::note(mid);
    // Matches the "mid" field and not the key, so documents stored under an explicit id go too.
    co_await db_.deleteDocs(detail_data_dao::kStore, midFilter(mid));
}
