#pragma once

#include "models/inbox_notification.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Auth;
class BackendService;
class NotificationInboxDao;
class RPC_Remote_Service;
struct UserModel;

// The signed-in account's cloud inbox for the inbox screen and the unread badges: the cached copy at
// once, then the first page from the cloud; the unread count follows the cloud's realtime pushes.
// Everything belongs to one account generation: a switch of user starts a new one, and an answer of
// an older generation is dropped.
class NotificationInboxService : public QObject {
    Q_OBJECT
    Q_PROPERTY(qint64 unread READ unread NOTIFY unreadChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged)
    Q_PROPERTY(bool marketingEnabled READ marketingEnabled NOTIFY marketingEnabledChanged)
    Q_PROPERTY(bool preferencesBusy READ preferencesBusy NOTIFY preferencesBusyChanged)

public:
    NotificationInboxService(Auth& auth, BackendService& backend, NotificationInboxDao& dao, RPC_Remote_Service& rpc,
                             QObject* parent = nullptr);

    // Follows the signed-in user, then shows the current user's inbox. A failure to read the cache
    // reaches the caller.
    Task<NotificationInboxService*> init();
    // The first page of the current account; at once without one.
    Task<> refresh();
    // The cloud's realtime unread count ("NotifyInbox"): shown at once (negative as 0), then a refresh.
    void handleRealtimeUnread(qint64 count);
    // The page after the cursor, merged into the list by id.
    Task<> loadMore();
    Task<> markRead(QString nid);
    Task<> markAllRead();
    // Changes the marketing preference; a refusal restores the previous value and reaches the caller.
    Task<> setMarketingEnabled(bool enabled);

    const QList<InboxNotification>& items() const { return items_; }
    qint64 unread() const { return unread_; }
    bool loading() const { return loading_; }
    bool loadingMore() const { return loadingMore_; }
    bool marketingEnabled() const { return marketingEnabled_; }
    bool preferencesBusy() const { return preferencesBusy_; }
    const std::optional<QString>& nextCursor() const { return nextCursor_; }
    const std::optional<QString>& accountId() const { return accountId_; }
    qint64 generation() const { return generation_; }

    Task<> _switchAccount(std::optional<QString> userId);
    Task<> _refreshFor(QString account, qint64 generation);
    Task<> _refreshPreferencesFor(QString account, qint64 generation);
    bool _isCurrentAccount(const QString& account, qint64 generation) const;

    static NotificationInboxService& I();

signals:
    void itemsChanged(const QList<InboxNotification>& items);
    void unreadChanged(qint64 unread);
    void loadingChanged(bool loading);
    void loadingMoreChanged(bool loadingMore);
    void marketingEnabledChanged(bool enabled);
    void preferencesBusyChanged(bool busy);

private:
    static bool remoteCallsBlocked();
    void setItems(QList<InboxNotification> items);
    void setUnread(qint64 unread);
    void setLoading(bool loading);
    void setLoadingMore(bool loadingMore);
    void setMarketing(bool enabled);
    void setPreferencesBusy(bool busy);
    // Busy while the preference is read or saved.
    void updatePreferencesBusy();

    Auth& auth_;
    BackendService& backend_;
    NotificationInboxDao& dao_;
    RPC_Remote_Service& rpc_;

    std::optional<QString> accountId_;
    qint64 generation_ = 0;
    std::optional<qint64> refreshMarker_;
    std::optional<qint64> loadMoreMarker_;
    std::optional<qint64> preferencesMarker_;    // the generation whose preference read runs
    std::optional<qint64> marketingSaveMarker_;  // the generation whose opt-in save runs
    qint64 marketingSaves_ = 0;                  // saves started; a read that overlaps one is not applied

    QList<InboxNotification> items_;
    qint64 unread_ = 0;
    bool loading_ = false;
    bool loadingMore_ = false;
    bool marketingEnabled_ = true;
    bool preferencesBusy_ = false;
    std::optional<QString> nextCursor_;
};
