#pragma once

// Per-module documents in the store "datas", one per module and kind "t", each carrying "t" and
// "mid": the raw configuration ("config"), the cloud status ("bstat") and the lists ("scheds",
// "ifts", "acs", "groups", "scenes", "sensors", "dins", "douts").

#include "daos/private_config_merge.h"
#include "db/idb.h"
#include "models/bstat.h"
#include "models/collection.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/module_config.h"
#include "models/raw_map.h"
#include "models/scene.h"
#include "models/sensor_config.h"
#include "platform/async_lock.h"
#include "platform/instant.h"
#include "platform/task.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Reads one list entry from its stored map (throws FormatError when it cannot).
template <typename Item>
using ItemReader = std::function<Item(const Json&)>;

class DataDao {
public:
    explicit DataDao(IDb& db) : db_(db) {}
    static DataDao& I();

    // Each query gives the documents of its kind, of one module when `mid` is given, of all
    // otherwise, in key order; a document that cannot be read is skipped and logged.
    Task<QList<BStatM>> queryBStats(std::optional<QString> mid = std::nullopt);
    Task<QList<ConfigM>> queryConfigs(std::optional<QString> mid = std::nullopt);

    // The lists; `Item` is the entry's record, read by `read`. The rule, controller and schedule
    // records come with their own readers; until a caller names one, their entries stay raw maps.
    template <typename Item = RawMap>
    Task<QList<Collection<Item>>> queryIFTTTs(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("ifts"), std::move(mid), std::move(read));
    }
    template <typename Item = RawMap>
    Task<QList<Collection<Item>>> queryScheds(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("scheds"), std::move(mid), std::move(read));
    }
    template <typename Item = RawMap>
    Task<QList<Collection<Item>>> queryACs(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("acs"), std::move(mid), std::move(read));
    }
    template <typename Item = GroupM>
    Task<QList<Collection<Item>>> queryGroups(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("groups"), std::move(mid), std::move(read));
    }
    template <typename Item = SceneM>
    Task<QList<Collection<Item>>> queryScenes(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("scenes"), std::move(mid), std::move(read));
    }
    // A sensor that cannot be read is left out of its list (and logged); the others are read.
    template <typename Item = SensorCM1>
    Task<QList<Collection<Item>>> querySensors(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("sensors"), std::move(mid), std::move(read), Items::readable);
    }
    template <typename Item = DinM1>
    Task<QList<Collection<Item>>> queryDins(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("dins"), std::move(mid), std::move(read));
    }
    template <typename Item = DoutM1>
    Task<QList<Collection<Item>>> queryDouts(std::optional<QString> mid = std::nullopt, ItemReader<Item> read = &Item::fromMap) {
        return queryCollections<Item>(QStringLiteral("douts"), std::move(mid), std::move(read));
    }

    // Writes `data` (replacing) under `id`, or without one under "<mid>-<t>" of its own fields
    // (InvalidArgumentError when either is missing or empty); gives the key.
    Task<QString> set(Json data, std::optional<QString> id = std::nullopt);
    // A raw configuration map written over "<mid>-config" by the private merge, one at a time per
    // module; gives the key.
    Task<QString> upsertConfig(Json map, ConfigTransport transport);
    // A cloud status stored under "<mid>-bstat" when it is newer than the stored one, one at a time
    // per module; gives the key, or none when nothing was written.
    Task<std::optional<QString>> upsertBStat(Json map);
    static bool shouldApplyIncomingBStat(std::optional<qint64> incomingCnt, std::optional<Instant> incomingAt,
                                         std::optional<qint64> storedCnt, std::optional<Instant> storedAt);
    // "observedAt", or when that is absent or null "uat", as an ISO-8601 time; none otherwise.
    static std::optional<Instant> _bstatObservedAt(const std::optional<Json>& map);
    // Every document of the module, all kinds.
    Task<> delete_by_mid(QString mid);

    // The documents of kind `t` (of module `mid` when given), each handed to `take`; one that
    // `take` cannot read (it throws) is skipped and logged.
    Task<> eachOfKind(QString t, std::optional<QString> mid, std::function<void(const Json&)> take);

    // Every document of module `mid`, all kinds, in key order: one read where a screen needs most
    // of a module's kinds. The *In functions read one kind out of such a list as the queries above
    // read it from the store.
    Task<QList<Json>> moduleDocs(QString mid);
    // The documents of module `mid` of these kinds alone, in one read.
    Task<QList<Json>> moduleDocs(QString mid, QStringList kinds);
    // The documents of these kinds of every module, by key, in one read.
    Task<QList<Json>> docsOfKinds(QStringList kinds);
    // The kinds a module's state is shown and checked with: its configuration, cloud status, inputs,
    // outputs and sensors (not its scenes, groups, controllers, schedules or rules).
    static const QStringList& stateKinds();
    // Every document of module `mid`: whole those of `kinds`, of the others only "t", "mid" and
    // `fields` (IDb::moduleDocFields).
    Task<QList<Json>> moduleDocFields(QString mid, QStringList kinds, QStringList fields);
    static void eachOfKindIn(const QList<Json>& docs, const QString& t, const std::function<void(const Json&)>& take);
    static QList<ConfigM> configsIn(const QList<Json>& docs);
    static QList<BStatM> bstatsIn(const QList<Json>& docs);
    // How a list's items are read: each must read (one that does not makes the whole document
    // unread), or those that read are kept and the others left out.
    enum class Items { all, readable };
    template <typename Item>
    static QList<Collection<Item>> collectionsIn(const QList<Json>& docs, const QString& t, ItemReader<Item> read = &Item::fromMap,
                                                 Items items = Items::all) {
        QList<Collection<Item>> lists;
        eachOfKindIn(docs, t, [&](const Json& doc) { lists.append(collectionOf(doc, read, items)); });
        return lists;
    }
    // The sensor lists of `docs`, read as querySensors reads them.
    static QList<Collection<SensorCM1>> sensorsIn(const QList<Json>& docs) {
        return collectionsIn<SensorCM1>(docs, QStringLiteral("sensors"), &SensorCM1::fromMap, Items::readable);
    }

    template <typename Item>
    static Collection<Item> collectionOf(const Json& doc, const ItemReader<Item>& read, Items items) {
        return items == Items::readable ? Collection<Item>::fromMapReadable(doc, read) : Collection<Item>::fromMap(doc, read);
    }

    template <typename Item>
    Task<QList<Collection<Item>>> queryCollections(QString t, std::optional<QString> mid, ItemReader<Item> read, Items items = Items::all) {
        QList<Collection<Item>> lists;
        std::function<void(const Json&)> take = [&lists, &read, items](const Json& doc) {
            lists.append(collectionOf(doc, read, items));
        };
        co_await eachOfKind(std::move(t), std::move(mid), std::move(take));
        co_return lists;
    }

private:
    IDb& db_;
    AsyncLock configLocks_;  // per module id
    AsyncLock bstatLocks_;   // per module id
};
