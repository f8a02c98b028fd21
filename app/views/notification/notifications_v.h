#pragma once

// The account's cloud inbox: what NotificationInboxService holds, newest first, with unread marks, a
// "Load more" footer while an older page exists, pull to refresh and "Mark all read". The screen keeps
// no state of its own and starts no load: the service owns the list, the count and the flags, and
// they outlive the screen. A tap on a card goes the way a tap on a desktop notification goes.

#include "models/inbox_notification.h"
#include "platform/json.h"
#include "platform/task.h"

#include <QPointer>
#include <QWidget>

class AppButton;
class AppCard;
class AppIconAvatar;
class LazyRows;
class CScaffold;
class NotificationInboxService;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

// One inbox item: the category's icon, the title (extra-bold with a dot while unread), the body and
// how long ago it came; tinted while unread. A tap opens it.
class InboxNotificationCard : public QWidget {
    Q_OBJECT
public:
    explicit InboxNotificationCard(InboxNotification item, QWidget* parent = nullptr);
    const InboxNotification& item() const { return item_; }
    bool unread() const { return !item_.readAt; }
    QLabel* titleLabel() const { return title_; }
    // The symbol of a category: "device", "support", "account", "marketing", else "info".
    static QString _icon(const QString& category);
    // The tap payload: "nid", and "destination" when the item has one.
    static Json _payload(const InboxNotification& item);
    // Hands the payload to the tap router and waits for it.
    void _open();
    // The same item's new texts and read state, shown in place.
    void setItem(InboxNotification item);
    // The tap target (a stop of the Tab chain).
    AppCard* tapTarget() const { return card_; }

private:
    void showReadState();

    InboxNotification item_;
    QLabel* title_;
    QLabel* body_ = nullptr;
    QLabel* when_ = nullptr;
    QWidget* dot_ = nullptr;
    AppCard* card_ = nullptr;
    AppIconAvatar* avatar_ = nullptr;
};

class NotificationsV : public QWidget {
    Q_OBJECT
public:
    explicit NotificationsV(QWidget* parent = nullptr);

    AppButton* markAllButton() const { return markAll_; }
    PullToRefresh* pull() const { return pull_; }
    QScrollArea* list() const { return list_; }
    // Null while the list is not shown (spinner or empty state) or has no older page.
    AppButton* loadMoreButton() const { return loadMore_; }
    // The cards built now: only those in or near view are.
    QList<InboxNotificationCard*> cards() const;
    // One row an item, then the footer's row while an older page exists.
    LazyRows* rows() const { return rows_; }
    bool showsSpinner() const;
    bool showsEmptyState() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> refreshInbox();
    void redrawBody();
    void redrawMarkAll();
    QWidget* footer(bool loadingMore);
    QWidget* emptyState();

    QPointer<NotificationInboxService> inbox_;
    CScaffold* scaffold_;
    AppButton* markAll_;
    QStackedLayout* stack_;
    QWidget* spinner_;
    QScrollArea* list_;
    QVBoxLayout* column_;
    LazyRows* rows_;
    PullToRefresh* pull_;
    QPointer<AppButton> loadMore_;
    QPointer<QWidget> empty_;
};
