#pragma once

// The document store as the rest of the app sees it: named stores of JSON documents (objects)
// under text keys.

#include "platform/json.h"
#include "platform/task.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

// Required field values, a JSON object from field name to value: a document matches when each of
// its named top-level fields holds an equal value of the same JSON kind (the text "1" and true are
// not the number 1; 1 and 1.0 are equal). Null, or an empty object, matches every document.
using FilterData = Json;

// One sort key. A document without the field sorts before the others ascending, after them descending.
struct SortOrderm {
    QString field;
    bool ascending = true;
    bool nullsLast = false;  // not used by the store: the rule above decides
};

// A document with the key it is stored under.
using KeyedDoc = std::pair<QString, Json>;

// Tells when a store has changed.
class StoreSignal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void changed();
};

// The documents of one store: `subscribe` gives the current list at once, then the new list after
// every change of the store, for as long as `context` lives.
class DocStream {
public:
    using Listener = std::function<void(const QList<Json>&)>;
    DocStream(StoreSignal* signal, std::function<QList<Json>()> current)
        : signal_(signal), current_(std::move(current)) {}
    QMetaObject::Connection subscribe(const QObject* context, Listener listener) const;

private:
    QPointer<StoreSignal> signal_;
    std::function<QList<Json>()> current_;
};

class IDb {
public:
    virtual ~IDb() = default;
    static IDb& I();

    // The matching documents, ordered by `sortOrders` and then by key (without sort orders, by key).
    // A stored document that cannot be read is left out and logged.
    virtual Task<QList<Json>> query(QString store, FilterData filter, QList<SortOrderm> sortOrders) = 0;
    virtual DocStream queryStream(QString store) = 0;
    // The document under `key`, or none (also when what is stored cannot be read, which is logged).
    virtual Task<std::optional<Json>> doc(QString store, QString key) = 0;
    // The documents of module `mid` ("mid") in `store` whose kind ("t") is one of `kinds`, by key: one
    // read, so a caller that needs some of a module's documents reads none of the others.
    virtual Task<QList<Json>> moduleDocs(QString store, QString mid, QStringList kinds) = 0;
    // Every document of module `mid` in `store`, by key, in one read: whole those whose kind is one
    // of `kinds`, of the others only "t", "mid" and the top-level `fields` (each null when the
    // document has none). A light read where the large documents of a module (its rules, say) are
    // wanted only for a field or two.
    virtual Task<QList<Json>> moduleDocFields(QString store, QString mid, QStringList kinds, QStringList fields) = 0;
    // Every document of `store` whose kind ("t") is one of `kinds`, of every module, by key: one read
    // of the store where a query per kind scans all of it once for each.
    virtual Task<QList<Json>> docsOfKinds(QString store, QStringList kinds) = 0;
    // Writes `data` under `key` (without one, under a new unique key) and gives the key. With
    // `merge`, each top-level field of `data` replaces the stored one and the other stored fields stay.
    virtual Task<QString> setData(QString store, Json data, std::optional<QString> key, bool merge) = 0;
    // What an update makes of the stored document (none when there is none or it cannot be read):
    // the document to write in its place, or none to leave the store as it is.
    using Update = std::function<std::optional<Json>(const std::optional<Json>&)>;
    // Reads the document under `key` and writes what `update` makes of it in one step: no other
    // write of the store comes between the read and the write. Gives the key, or none when `update`
    // wrote nothing.
    virtual Task<std::optional<QString>> updateData(QString store, QString key, Update update) = 0;
    // Removes the matching documents (a null or empty filter: all of the store).
    virtual Task<> deleteDocs(QString store, FilterData filter) = 0;
    // Writes several documents, each replacing what its key held, all or none.
    virtual Task<> putDocs(QString store, QList<KeyedDoc> docs) = 0;
    // Makes `docs` the whole content of the store, all or none.
    virtual Task<> replaceDocs(QString store, QList<KeyedDoc> docs) = 0;
};
