#pragma once

#include "models/inbox_notification.h"
#include "platform/task.h"

#include <QList>
#include <QString>

class IDb;

// The cloud inbox of each account, cached in the document store "notification_inbox:<account>" with
// one document per item under its id. The account is the signed-in user's id without blanks around it.
class NotificationInboxDao {
public:
    explicit NotificationInboxDao(IDb& db) : db_(db) {}

    // The cached items, newest first (ties by id). An item the reader refuses is skipped and logged;
    // any other failure reaches the caller.
    Task<QList<InboxNotification>> load(QString account);
    // Makes `items` the whole cache of the account, in one transaction: a failed write leaves the
    // cache as it was instead of half emptied.
    Task<> replace(QString account, QList<InboxNotification> items);
    // Writes the items under their ids, replacing those with the same id and keeping the others.
    Task<> putAll(QString account, QList<InboxNotification> items);

    static QString storeOf(const QString& account);

    static NotificationInboxDao& I();

private:
    IDb& db_;
};
