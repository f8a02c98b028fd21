/*
 * Keeps the signed-in account's notifications, unread count and marketing preference, filled from
 * the local store first and then from the server, and signals each change. _switchAccount() clears
 * this state and raises generation_; a request remembers the account and generation it began with
 * and drops its answer when either has moved on. The markers hold the generation of the request in
 * flight, which keeps a second one of the same kind from starting beside it. init() has to run
 * first, as it follows the sign-in changes. Failed server reads and read marks are logged, while a
 * failed marketing save reaches its caller.
 */
#include "services/notification_inbox_service.h"

#include "daos/notification_inbox_dao.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/demo_mode_service.h"
#include "services/rpc_remote_service.h"
#include "services/user_model.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <exception>

namespace detail_notification_inbox_service {

// Gives one form to compare: " u1 " and "u1" are the same account, and a blank id counts as signed
// out.
std::optional<QString> accountOf(const std::optional<QString>& userId) {
    if (!userId) return std::nullopt;
    const QString account = userId->trimmed();
    if (account.isEmpty()) return std::nullopt;
    return account;
}

qint64 unreadIn(const QList<InboxNotification>& items) {
    return std::count_if(items.begin(), items.end(), [](const InboxNotification& item) { return !item.readAt; });
}


}  // namespace detail_notification_inbox_service

NotificationInboxService::NotificationInboxService(Auth& auth, BackendService& backend, NotificationInboxDao& dao,
                                                   RPC_Remote_Service& rpc, QObject* parent)
    : QObject(parent), auth_(auth), backend_(backend), dao_(dao), rpc_(rpc) {}

NotificationInboxService& NotificationInboxService::I() { return Registry::find<NotificationInboxService>(); }

// Without a registered demo service nothing is blocked.
bool NotificationInboxService::remoteCallsBlocked() {
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    return demo && demo->shouldBlockRemoteCalls();
}

// The account alone would not do. If A signs in as generation 1, signs out (2) and signs in again
// (3), a request begun in 1 still matches the account, and only the generation shows that its
// answer is stale.
bool NotificationInboxService::_isCurrentAccount(const QString& account, qint64 generation) const {
    return accountId_ == account && generation_ == generation;
}

Task<NotificationInboxService*> NotificationInboxService::init() {
    // Connected before the first switch, so a sign-in change during that wait is not missed.
    connect(&auth_, &Auth::userChanges, this, [this](std::shared_ptr<const UserModel> user) {
        detach(_switchAccount(user ? user->uid : std::nullopt), "NotificationInboxService::_switchAccount");
    });
    co_await _switchAccount(auth_.currentUserId());
    co_return this;
}

Task<> NotificationInboxService::_switchAccount(std::optional<QString> userId) {
    const std::optional<QString> account = detail_notification_inbox_service::accountOf(userId);
    // The same account announced again keeps its items and its running requests.
    if (account == accountId_) co_return;
    accountId_ = account;
    // Raised before anything is cleared, so requests still waiting fail their check when they
    // resume.
    const qint64 generation = ++generation_;
    // Requests of the old generation run on, but with their markers gone they hold up nothing.
    // When they end they no longer find their own generation in the marker and leave the new
    // account's busy flags alone.
    refreshMarker_.reset();
    loadMoreMarker_.reset();
    preferencesMarker_.reset();
    marketingSaveMarker_.reset();
    setLoading(false);
    setLoadingMore(false);
    setPreferencesBusy(false);
    setItems({});
    setUnread(0);
    // Counts as on until the preferences read brings the account's own setting.
    setMarketing(true);
    nextCursor_.reset();
    if (!account || remoteCallsBlocked()) co_return;

    QList<InboxNotification> cached = co_await dao_.load(*account);
    // Another switch may have happened during the load; these items would then belong to the wrong
    // account.
    if (!_isCurrentAccount(*account, generation)) co_return;
    // Counted from the stored items for now; the refresh puts the server's number in its place.
    const qint64 unread = detail_notification_inbox_service::unreadIn(cached);
    setItems(std::move(cached));
    setUnread(unread);
    // Both requests are detached, so init() finishes with the stored inbox and does not wait for
    // the server.
    detach(_refreshFor(*account, generation), "NotificationInboxService::_refreshFor");
    detach(_refreshPreferencesFor(*account, generation), "NotificationInboxService::_refreshPreferencesFor");
}

Task<> NotificationInboxService::refresh() {
    if (!accountId_) co_return;
    co_await _refreshFor(*accountId_, generation_);
}

// Shows the pushed count at once, a negative one as 0, and lets a refresh fetch the items behind
// it.
void NotificationInboxService::handleRealtimeUnread(qint64 count) {
    if (!accountId_) return;
    setUnread(std::max<qint64>(count, 0));
    detach(refresh(), "NotificationInboxService::refresh");
}

Task<> NotificationInboxService::_refreshFor(QString account, qint64 generation) {
    if (!_isCurrentAccount(account, generation) || remoteCallsBlocked()) co_return;
    // A second call returns at once; it does not wait for the refresh already running.
    if (refreshMarker_ == generation) co_return;
    refreshMarker_ = generation;
    setLoading(true);
    std::exception_ptr failure;
    try {
        const InboxPage page = InboxPage::fromMap(co_await rpc_.v1_inbox_list());
        if (_isCurrentAccount(account, generation)) {
            // The whole list is replaced, pages added by loadMore() included, so the cursor has to
            // be replaced along with it.
            setItems(page.items);
            setUnread(page.unread);
            nextCursor_ = page.nextCursor;
            co_await dao_.replace(account, page.items);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        LogA::w(QStringLiteral("[Inbox] refresh failed: ") + describeErrorText(failure));
    // After an account switch the marker is empty or holds a newer generation, and the loading
    // flag is then no longer this request's to clear.
    if (refreshMarker_ == generation) {
        refreshMarker_.reset();
        setLoading(false);
    }
}

Task<> NotificationInboxService::_refreshPreferencesFor(QString account, qint64 generation) {
    if (!_isCurrentAccount(account, generation)) co_return;
    if (preferencesMarker_ == generation) co_return;
    preferencesMarker_ = generation;
    updatePreferencesBusy();
    // A save started meanwhile is newer than what this read brings.
    const qint64 saves = marketingSaves_;
    std::exception_ptr failure;
    try {
        const NotificationPreferencesResponse reply = co_await backend_.getNotificationPreferences();
        // If the read began at a count of 2 and a save has since made it 3, the answer is dropped,
        // even when that save has already ended.
        if (_isCurrentAccount(account, generation) && saves == marketingSaves_) setMarketing(reply.marketingEnabled);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        LogA::w(QStringLiteral("[Inbox] notification preferences refresh failed: ") +
                describeErrorText(failure));
    if (preferencesMarker_ == generation) preferencesMarker_.reset();
    updatePreferencesBusy();
}

Task<> NotificationInboxService::loadMore() {
    // No cursor means that no page has come from the server yet or that the last one named no
    // further page.
    if (!accountId_ || !nextCursor_) co_return;
    const QString account = *accountId_;
    const qint64 generation = generation_;
    if (loadMoreMarker_ == generation) co_return;
    loadMoreMarker_ = generation;
    setLoadingMore(true);
    std::exception_ptr failure;
    try {
        const InboxPage page = InboxPage::fromMap(co_await rpc_.v1_inbox_list(*nextCursor_));
        if (_isCurrentAccount(account, generation)) {
            // Merges into the list as it is after the wait, so items marked read meanwhile are
            // kept. With n5 and n4 held, a page of n4 and n3 gives n5, the page's n4, and n3.
            QList<InboxNotification> merged = items_;
            for (const InboxNotification& item : page.items) {
                const auto same = std::find_if(merged.begin(), merged.end(),
                                               [&item](const InboxNotification& kept) { return kept.nid == item.nid; });
                if (same != merged.end()) *same = item;
                else merged.append(item);
            }
            // Newest first; the stable sort leaves items of the same time in the order they had.
            std::stable_sort(merged.begin(), merged.end(), [](const InboxNotification& a, const InboxNotification& b) {
                return a.createdAt > b.createdAt;
            });
            setItems(std::move(merged));
            setUnread(page.unread);
            nextCursor_ = page.nextCursor;
            co_await dao_.putAll(account, page.items);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        LogA::w(QStringLiteral("[Inbox] load more failed: ") + describeErrorText(failure));
    if (loadMoreMarker_ == generation) {
        loadMoreMarker_.reset();
        setLoadingMore(false);
    }
}

Task<> NotificationInboxService::markRead(QString nid) {
    if (!accountId_) co_return;
    const QString account = *accountId_;
    const qint64 generation = generation_;
    std::exception_ptr failure;
    try {
        const auto item = std::find_if(items_.cbegin(), items_.cend(),
                                       [&nid](const InboxNotification& kept) { return kept.nid == nid; });
        // An unknown or already read item changes nothing here, but the server is still told
        // below.
        if (item != items_.cend() && !item->readAt) {
            // The copy and the index are taken now because the iterator points into items_, which
            // setItems() replaces.
            const InboxNotification copy = item->markRead();
            const qsizetype index = item - items_.cbegin();
            QList<InboxNotification> items = items_;
            items[index] = copy;
            setItems(std::move(items));
            setUnread(std::max<qint64>(unread_ - 1, 0));
            QList<InboxNotification> written;
            written.append(copy);
            co_await dao_.putAll(account, std::move(written));
        }
        // The account may have changed during the write; the read mark is then not sent.
        if (_isCurrentAccount(account, generation)) {
            QList<QString> nids;
            nids.append(nid);
            const qint64 unread = co_await rpc_.v1_inbox_read(std::move(nids));
            // The server's count replaces the local guess of one less.
            if (_isCurrentAccount(account, generation)) setUnread(unread);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("[Inbox] mark read failed: ") + describeErrorText(failure));
        // The item was shown as read before the server agreed; a refresh brings back what the
        // server holds.
        detach(refresh(), "NotificationInboxService::refresh");
    }
}

Task<> NotificationInboxService::markAllRead() {
    if (!accountId_) co_return;
    const QString account = *accountId_;
    const qint64 generation = generation_;
    std::exception_ptr failure;
    try {
        QList<InboxNotification> items = items_;
        // Items read earlier are left alone and so keep the time they were read.
        for (InboxNotification& item : items)
            if (!item.readAt) item = item.markRead();
        setItems(items);
        setUnread(0);
        co_await dao_.replace(account, items);
        if (_isCurrentAccount(account, generation)) co_await rpc_.v1_inbox_read_all();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        LogA::w(QStringLiteral("[Inbox] mark all read failed: ") + describeErrorText(failure));
        detach(refresh(), "NotificationInboxService::refresh");
    }
}

Task<> NotificationInboxService::setMarketingEnabled(bool enabled) {
    if (!accountId_) co_return;
    const QString account = *accountId_;
    const qint64 generation = generation_;
    // Only a save of the same generation blocks a save; the preference read does not.
    if (marketingSaveMarker_ == generation) co_return;
    // Kept for the way back: the new value is shown before the server has confirmed it.
    const bool previous = marketingEnabled_;
    setMarketing(enabled);
    marketingSaveMarker_ = generation;
    // Counted when the save starts and never lowered, so a preferences read already under way can
    // tell that its answer is older.
    ++marketingSaves_;
    updatePreferencesBusy();
    std::exception_ptr failure;
    try {
        const NotificationPreferencesResponse reply = co_await backend_.putNotificationPreferences(enabled);
        if (_isCurrentAccount(account, generation)) setMarketing(reply.marketingEnabled);
    } catch (...) {
        failure = std::current_exception();
        // Goes back to the old value only for the same account; after a switch the setting shown
        // is another account's.
        if (_isCurrentAccount(account, generation)) setMarketing(previous);
    }
    // The marker and the busy flag are settled before the rethrow, so a failed save does not block
    // the next one.
    if (marketingSaveMarker_ == generation) marketingSaveMarker_.reset();
    updatePreferencesBusy();
    if (failure) std::rethrow_exception(failure);
}

// Like the setters below, it stores the value before it emits, so a slot that reads the service
// sees the new one, and an equal value emits nothing.
void NotificationInboxService::setItems(QList<InboxNotification> items) {
    if (items_ == items) return;
    items_ = std::move(items);
    emit itemsChanged(items_);
}

void NotificationInboxService::setUnread(qint64 unread) {
    if (unread_ == unread) return;
    unread_ = unread;
    emit unreadChanged(unread);
}

void NotificationInboxService::setLoading(bool loading) {
    if (loading_ == loading) return;
    loading_ = loading;
    emit loadingChanged(loading);
}

void NotificationInboxService::setLoadingMore(bool loadingMore) {
    if (loadingMore_ == loadingMore) return;
    loadingMore_ = loadingMore;
    emit loadingMoreChanged(loadingMore);
}

void NotificationInboxService::setMarketing(bool enabled) {
    if (marketingEnabled_ == enabled) return;
    marketingEnabled_ = enabled;
    emit marketingEnabledChanged(enabled);
}

// Worked out from both markers, so a read that ends while a save is still running leaves the flag
// on.
void NotificationInboxService::updatePreferencesBusy() {
    setPreferencesBusy(preferencesMarker_.has_value() || marketingSaveMarker_.has_value());
}

void NotificationInboxService::setPreferencesBusy(bool busy) {
    if (preferencesBusy_ == busy) return;
    preferencesBusy_ = busy;
    emit preferencesBusyChanged(busy);
}
