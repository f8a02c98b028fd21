/*
 * Draws the inbox service's list as cards and passes the user's actions back to the service. Pull,
 * "Mark all read" and "Load more" only call the service; their results return as its change
 * signals, which run redrawBody for the list and loading flags or redrawMarkAll for the unread
 * count. redrawBody picks spinner, empty state or rows, then hands LazyRows a complete plan.
 * Without a registered service the page stays on its empty state with the button disabled.
 */
#include "views/notification/notifications_v.h"

#include "platform/clock.h"
#include "platform/registry.h"
#include "services/notification_inbox_service.h"
#include "services/notification_taps.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/home/components/relative_time.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/app_icon_avatar.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/lazy_rows.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace detail_notifications_v {

// The unread mark at the end of the title line.
class UnreadDot : public QWidget {
public:
    explicit UnreadDot(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("inbox-unread-dot"));
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppTheme::current()[ColorRole::primary]);
        painter.drawEllipse(QRectF(rect()));
    }
};

}  // namespace detail_notifications_v

// The body reads item_, not the parameter, which has been moved from by then. The widgets are
// built once and kept for the card's life; setItem later changes only their contents.
InboxNotificationCard::InboxNotificationCard(InboxNotification item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)), title_(nullptr) {
    setObjectName(QStringLiteral("inbox-card"));

    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    avatar_ = new AppIconAvatar(_icon(item_.category), SchemeTone::primary, unread());
    row->addWidget(avatar_, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    auto* titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    title_ = plainLabel(item_.title, TextStyles::titleMedium, unread() ? QFont::ExtraBold : QFont::DemiBold);
    title_->setObjectName(QStringLiteral("inbox-card-title"));
    titleLine->addWidget(title_, 1);
    dot_ = new detail_notifications_v::UnreadDot;
    titleLine->addWidget(dot_, 0, Qt::AlignVCenter);
    texts->addLayout(titleLine);
    body_ = plainLabel(item_.body, 14);
    body_->setObjectName(QStringLiteral("inbox-card-body"));
    texts->addWidget(body_);
    when_ = plainLabel(relativeTimeAgo(item_.createdAt, Clock::I().now()), 12, QFont::Normal, ColorRole::onSurfaceVariant);
    when_->setObjectName(QStringLiteral("inbox-card-time"));
    texts->addWidget(when_);
    row->addLayout(texts, 1);

    card_ = new AppCard(content, {.onTap = [this] { _open(); }}, {14, 12, 14, 12});
    card_->setObjectName(QStringLiteral("inbox-card-tap"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card_);
    // Comes last because it touches dot_, title_, card_ and avatar_, which must all exist.
    showReadState();
}

void InboxNotificationCard::showReadState() {
    const bool isUnread = unread();
    dot_->setVisible(isUnread);
    QFont font = title_->font();
    font.setWeight(isUnread ? QFont::ExtraBold : QFont::DemiBold);
    title_->setFont(font);
    if (isUnread) {
        QColor tint = AppTheme::current()[ColorRole::primaryContainer];
        tint.setAlphaF(0.34);
        card_->setFillColor(tint);
    } else {
        card_->setFillColor(std::nullopt);
    }
    avatar_->setActive(isUnread);
}

// The match is exact and case-sensitive, so "Device" gets the same "info" symbol as an unknown
// category.
QString InboxNotificationCard::_icon(const QString& category) {
    if (category == u"device") return QStringLiteral("sensors");
    if (category == u"support") return QStringLiteral("support_agent");
    if (category == u"account") return QStringLiteral("manage_accounts");
    if (category == u"marketing") return QStringLiteral("campaign");
    return QStringLiteral("info");
}

Json InboxNotificationCard::_payload(const InboxNotification& item) {
    Json payload = Json::object();
    payload["nid"] = item.nid;
    if (item.destination) payload["destination"] = item.destination->toMap();
    return payload;
}

void InboxNotificationCard::_open() { detach(handleRemoteNotificationData(_payload(item_)), "InboxNotificationCard::_open"); }

NotificationsV::NotificationsV(QWidget* parent)
    : QWidget(parent),
      inbox_(Registry::tryFind<NotificationInboxService>()),
      scaffold_(new CScaffold(this)),
      markAll_(nullptr),
      stack_(new QStackedLayout),
      spinner_(nullptr),
      list_(nullptr),
      column_(nullptr),
      rows_(nullptr),
      pull_(nullptr) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);

    auto* body = new QWidget;
    body->setLayout(stack_);
    auto* spinnerBox = new QWidget;
    auto* spinnerLayout = new QVBoxLayout(spinnerBox);
    spinner_ = Utils::circularProgress();
    spinnerLayout->addWidget(spinner_, 0, Qt::AlignCenter);
    // The order of the two addWidget calls fixes the page numbers: 0 is the spinner, 1 the list.
    // redrawBody and showsSpinner rely on them.
    stack_->addWidget(spinnerBox);

    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 8, 0, 0);
    column_->setSpacing(0);
    list_ = adaptivePageScroll(content, 840, 900, 1240);
    list_->setObjectName(QStringLiteral("inbox-list"));
    rows_ = new LazyRows(list_);
    rows_->setObjectName(QStringLiteral("inbox-rows"));
    column_->addWidget(rows_, 1);
    stack_->addWidget(list_);
    pull_ = new PullToRefresh(list_, this, [this] { return refreshInbox(); });

    markAll_ = new AppButton(tr("Mark all read"), [this] {
        if (inbox_) detach(inbox_->markAllRead(), "NotificationInboxService::markAllRead");
    }, AppButtonVariant::text);
    markAll_->setObjectName(QStringLiteral("inbox-mark-all"));
    auto* appBar = new CAppBar2(tr("Notifications"));
    // One action: the pull and F5 refresh.
    appBar->setActions({markAll_});
    scaffold_->setAppBar(appBar);
    scaffold_->setBody(body);
    scaffold_->setBodyPadding(QMargins());

    if (inbox_) {
        connect(inbox_, &NotificationInboxService::itemsChanged, this, [this] { redrawBody(); });
        connect(inbox_, &NotificationInboxService::loadingChanged, this, [this] { redrawBody(); });
        connect(inbox_, &NotificationInboxService::loadingMoreChanged, this, [this] { redrawBody(); });
        connect(inbox_, &NotificationInboxService::unreadChanged, this, [this] { redrawMarkAll(); });
    }
    // The service may have held items before the page existed, and no signal would repeat them, so
    // the first drawing is made by hand.
    redrawBody();
    redrawMarkAll();
}

// Row keys carry the "item:" prefix but cells are keyed by the bare nid: for the row "item:42" the
// lookup is builtCell("42"). The footer's row fails the prefix test, and a row whose card is not
// built gives a null cast and is skipped.
QList<InboxNotificationCard*> NotificationsV::cards() const {
    QList<InboxNotificationCard*> built;
    const QString itemRow = QStringLiteral("item:");
    for (const QString& key : rows_->rowKeys())
        if (key.startsWith(itemRow))
            if (auto* card = qobject_cast<InboxNotificationCard*>(rows_->builtCell(key.mid(itemRow.size())))) built.append(card);
    return built;
}

Task<> NotificationsV::refreshInbox() {
    // The service outlives the page; nothing of the page is touched after the wait.
    const QPointer<NotificationInboxService> inbox = inbox_;
    if (inbox) co_await inbox->refresh();
}

bool NotificationsV::showsSpinner() const { return stack_->currentIndex() == 0; }

bool NotificationsV::showsEmptyState() const { return !showsSpinner() && empty_; }

// The old read state must be taken before item_ is replaced, since unread() reads item_. Texts are
// set only when they differ, which spares the labels needless work; the age is computed anew even
// for an unchanged item. The weight, dot and tint are touched only when the item turns read or
// unread.
void InboxNotificationCard::setItem(InboxNotification item) {
    const bool wasUnread = unread();
    item_ = std::move(item);
    if (title_->text() != item_.title) title_->setText(item_.title);
    if (body_->text() != item_.body) body_->setText(item_.body);
    const QString when = relativeTimeAgo(item_.createdAt, Clock::I().now());
    if (when_->text() != when) when_->setText(when);
    if (wasUnread != unread()) showReadState();
}

void NotificationsV::redrawMarkAll() { markAll_->setEnabled(inbox_ && inbox_->unread() != 0); }

void NotificationsV::redrawBody() {
    const QList<InboxNotification> items = inbox_ ? inbox_->items() : QList<InboxNotification>();
    // With no service items is empty, and the test on it stops before inbox_ is dereferenced.
    // Below the early return items is not empty, so inbox_ is known to be set there.
    if (items.isEmpty() || !inbox_->nextCursor()) loadMore_ = nullptr;  // the footer goes with its row
    // The spinner is for an empty list only: a refresh with items on show leaves them in place.
    const bool firstLoad = items.isEmpty() && inbox_ && inbox_->loading();
    stack_->setCurrentIndex(firstLoad ? 0 : 1);
    if (items.isEmpty()) {
        rows_->setRows({});
        rows_->hide();
        if (!firstLoad && !empty_) column_->addWidget(emptyState(), 1);
        if (firstLoad && empty_) {
            column_->removeWidget(empty_);
            empty_->deleteLater();
            // deleteLater leaves the widget alive until the event loop runs, so empty_ is cleared
            // by hand; otherwise a redraw before that would take the empty state as still shown
            // and not build a new one.
            empty_ = nullptr;
        }
        return;
    }
    if (empty_) {
        column_->removeWidget(empty_);
        empty_->deleteLater();
        empty_ = nullptr;
    }
    rows_->show();
    // One row an item, kept by its nid: a change hands the new item to the card already built, so a
    // focused card keeps the focus; cards are built as they scroll into view.
    QList<LazyRowPlan> plans;
    const bool footerFollows = inbox_->nextCursor().has_value();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const InboxNotification& item = items[i];
        // Eight pixels separate a row from what follows it. Three items without a footer get
        // bottom margins of 8, 8 and 0; with a footer all three get 8.
        const bool last = i + 1 == items.size() && !footerFollows;
        // Both functions hold their own copy of the item, because cards are built after this list
        // is gone. The static_cast holds since the first function, which makes these cells,
        // returns an InboxNotificationCard.
        plans.append(LazyRowPlan{QStringLiteral("item:") + item.nid,  // cards() reads this prefix
                                 {LazyCell{item.nid, [item] { return new InboxNotificationCard(item); },
                                           [item](QWidget* built) { static_cast<InboxNotificationCard*>(built)->setItem(item); }}},
                                 1, QMargins(0, 0, 0, last ? 0 : 8), 0, 96});
    }
    if (footerFollows) {
        // The footer is drawn anew when its loading state turns.
        const bool loadingMore = inbox_->loadingMore();
        // The flag is part of the row key, so "footer:0" turning into "footer:1" makes a different
        // row; the cell has no update function to change it in place.
        plans.append(LazyRowPlan{QStringLiteral("footer:%1").arg(loadingMore),
                                 {LazyCell{QStringLiteral("footer"), [this, loadingMore] { return footer(loadingMore); }, {}}}, 1, QMargins(), 0, 44});
    }
    rows_->setRows(plans);
}

// Points loadMore_ at the newest button, which lets changeEvent retranslate it and
// loadMoreButton() return it. While a page loads the button is disabled, so a second tap cannot
// start another load, and a small spinner replaces the arrow.
QWidget* NotificationsV::footer(bool loadingMore) {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("inbox-footer"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 4, 0, 4);
    row->addStretch(1);
    if (loadingMore) {
        QWidget* small = Utils::circularProgress();
        small->setFixedSize(18, 18);
        row->addWidget(small);
    }
    loadMore_ = new AppButton(tr("Load more"), [this] {
        if (inbox_) detach(inbox_->loadMore(), "NotificationInboxService::loadMore");
    }, AppButtonVariant::text, loadingMore ? QString() : QStringLiteral("keyboard_arrow_down"));
    loadMore_->setObjectName(QStringLiteral("inbox-load-more"));
    loadMore_->setEnabled(!loadingMore);
    row->addWidget(loadMore_);
    row->addStretch(1);
    return box;
}

// Builds the widget and records it in empty_, but leaves adding it to column_ to the caller. The
// stretches above and below keep the texts centred in the height it gets.
QWidget* NotificationsV::emptyState() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("inbox-empty"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(24, 48, 24, 24);
    column->setSpacing(8);
    column->addStretch(1);
    auto* bell = new QLabel;
    bell->setPixmap(AppIcons::pixmap(QStringLiteral("notifications"), AppTheme::current()[ColorRole::primary], 72, devicePixelRatioF()));
    bell->setAlignment(Qt::AlignCenter);
    column->addWidget(bell);
    QLabel* title = plainLabel(tr("You're all caught up"), TextStyles::titleLarge, QFont::DemiBold);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel* note = plainLabel(tr("Device, support, and account updates will appear here."), 14, QFont::Normal,
                              ColorRole::onSurfaceVariant);
    note->setAlignment(Qt::AlignCenter);
    column->addWidget(note);
    column->addStretch(1);
    empty_ = box;
    return box;
}

// Texts held by lasting widgets are set again here. The footer's button needs this because its row
// key does not depend on the language, so redrawBody would keep the old row. The empty state is
// dropped instead, and redrawBody builds it with the new texts and also has the built cards
// compute their age text again.
void NotificationsV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        markAll_->setText(tr("Mark all read"));
        if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("Notifications"));
        if (loadMore_) loadMore_->setText(tr("Load more"));
        if (empty_) {  // its texts anew
            column_->removeWidget(empty_);
            empty_->deleteLater();
            empty_ = nullptr;
        }
        redrawBody();
    }
    QWidget::changeEvent(event);
}
