/*
 * Caches each account's inbox as documents keyed by item id, in a store named after the account.
 * load reads the whole store, turns the documents into items and sorts them in memory; replace and
 * putAll go the other way through keyed and differ in whether the account's other documents
 * survive.
 */
#include "daos/notification_inbox_dao.h"

#include "db/idb.h"
#include "platform/errors.h"
#include "platform/registry.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace detail_notification_inbox_dao {

QList<KeyedDoc> keyed(const QList<InboxNotification>& items) {
    QList<KeyedDoc> docs;
    docs.reserve(items.size());
    for (const InboxNotification& item : items) docs.append({item.nid, item.toMap()});
    return docs;
}

}  // namespace detail_notification_inbox_dao

QString NotificationInboxDao::storeOf(const QString& account) { return QStringLiteral("notification_inbox:") + account; }

Task<QList<InboxNotification>> NotificationInboxDao::load(QString account) {
    const QList<Json> docs = co_await db_.query(storeOf(account), Json(), QList<SortOrderm>());
    QList<InboxNotification> items;
    items.reserve(docs.size());
    for (const Json& doc : docs) {
        // The try stands inside the loop so that a bad document costs only itself; an exception
        // other than FormatError ends the load.
        try {
            items.append(InboxNotification::fromMap(doc));
        } catch (const FormatError& e) {
            LogA::w(QStringLiteral("[NotificationInboxDao] skipped a cached inbox item that cannot be read: %1")
                        .arg(QString::fromUtf8(e.what())));
        }
    }
    // Items a and b of time 5 and c of time 9 come out as c, a, b.
    std::stable_sort(items.begin(), items.end(), [](const InboxNotification& a, const InboxNotification& b) {
        if (a.createdAt != b.createdAt) return a.createdAt > b.createdAt;
        return a.nid < b.nid;
    });
    co_return items;
}

Task<> NotificationInboxDao::replace(QString account, QList<InboxNotification> items) {
    co_await db_.replaceDocs(storeOf(account), detail_notification_inbox_dao::keyed(items));
}

Task<> NotificationInboxDao::putAll(QString account, QList<InboxNotification> items) {
    co_await db_.putDocs(storeOf(account), detail_notification_inbox_dao::keyed(items));
}

NotificationInboxDao& NotificationInboxDao::I() { return Registry::find<NotificationInboxDao>(); }
