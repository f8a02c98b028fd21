/*
 * Builds the rows of the settings cards and the one row that carries a live preference. The base
 * row lays out icon, texts and an optional trailing control, and runs its action on a tap or a
 * key. The marketing row passes a switch as that control and holds no state of its own: a flip
 * starts a detached save in the notification service, and the service's signals bring the switch
 * back in line with what it holds.
 */
#include "views/settings/settings_tiles.h"
#include "platform/page_guard.h"

#include "platform/registry.h"
#include "platform/task.h"
#include "services/notification_inbox_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "wids/tap_release.h"
#include "wids/w_toggle.h"

#include <QBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

SettingsTile::SettingsTile(const QString& icon, const QString& title, const QString& subtitle, QWidget* trailing, std::function<void()> onTap,
                           QWidget* parent)
    : QWidget(parent), title_(new QLabel(title)), subtitle_(new QLabel(subtitle)), trailing_(trailing), onTap_(std::move(onTap)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    auto* mark = new QLabel;
    mark->setPixmap(AppIcons::pixmap(icon, AppTheme::current()[ColorRole::primary], 22, mark->devicePixelRatioF()));
    row->addWidget(mark);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    for (QLabel* label : {title_, subtitle_}) {
        // Plain text keeps Qt from reading a title or subtitle that looks like markup as rich
        // text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        texts->addWidget(label);
    }
    // A hidden label takes no room in the layout, so a row without a subtitle shows its title
    // alone, with no gap below.
    subtitle_->setHidden(subtitle.isEmpty());
    row->addLayout(texts, 1);
    if (trailing_) {
        row->addWidget(trailing_);
        // The control is announced under the row's title, since the visible text sits in a
        // separate label.
        trailing_->setAccessibleName(title);
    }
    // Without an action the row is no tab stop of its own.
    if (onTap_) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
    }
}

QString SettingsTile::title() const { return title_->text(); }
QString SettingsTile::subtitle() const { return subtitle_->text(); }

void SettingsTile::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setHidden(subtitle.isEmpty());
}

void SettingsTile::setTexts(const QString& title, const QString& subtitle) {
    title_->setText(title);
    // Accessible names are copies of the title, so they have to be set again whenever it changes.
    if (trailing_) trailing_->setAccessibleName(title);
    if (onTap_) setAccessibleName(title);
    setSubtitle(subtitle);
}

void SettingsTile::mouseReleaseEvent(QMouseEvent* event) {
    if (onTap_ && isTapRelease(*this, *event)) onTap_();
    QWidget::mouseReleaseEvent(event);
}

void SettingsTile::keyPressEvent(QKeyEvent* event) {
    if (onTap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        onTap_();
        // Returning here keeps a handled key from QWidget, whose default handler would ignore it
        // and let it travel on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

namespace detail_settings_tiles {

// Awaits the save; a refusal (the service has put the previous value back) is told on the screen
// while the row still shows.
Task<> saveMarketing(PageGuard<MarketingNotificationsTile> tile, bool enabled) {
    try {
        co_await NotificationInboxService::I().setMarketingEnabled(enabled);
    } catch (const std::exception& e) {
        LogA::w(QStringLiteral("marketing preference not saved: ") + QString::fromUtf8(e.what()));
        // The row may have been destroyed during the wait, so the guard is tested again here; the
        // log line above is written either way.
        if (tile) AppNotice::info(MarketingNotificationsTile::tr("Couldn't save notification preference."));
    }
}

}  // namespace detail_settings_tiles

// The base gets empty texts, and retranslate() fills them, so construction and a language change
// share one path.
MarketingNotificationsTile::MarketingNotificationsTile(QWidget* parent) : SettingsTile(QStringLiteral("notifications"), {}, {}, new WSwitch, {}, parent) {
    retranslate();
    setObjectName(QStringLiteral("marketing-notifications"));
    if (auto* inbox = Registry::tryFind<NotificationInboxService>()) {
        connect(inbox, &NotificationInboxService::marketingEnabledChanged, this, &MarketingNotificationsTile::sync);
        connect(inbox, &NotificationInboxService::preferencesBusyChanged, this, &MarketingNotificationsTile::sync);
    }
    sync();
    connect(toggle(), &WSwitch::toggled, this, &MarketingNotificationsTile::flip);
}

void MarketingNotificationsTile::retranslate() { setTexts(tr("News and offers"), tr("Receive optional product news and promotions.")); }

void MarketingNotificationsTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) retranslate();
    SettingsTile::changeEvent(event);
}

// The cast holds because the constructor hands the base a WSwitch as its trailing control.
WSwitch* MarketingNotificationsTile::toggle() const { return static_cast<WSwitch*>(trailing()); }

void MarketingNotificationsTile::sync() {
    auto* inbox = Registry::tryFind<NotificationInboxService>();
    // Without the blocker setChecked() would emit toggled, which runs flip() and starts another
    // save: a value put back from off to on would itself be sent as a new choice.
    const QSignalBlocker quiet(toggle());
    // With no service registered the switch shows on and is locked.
    toggle()->setChecked(inbox ? inbox->marketingEnabled() : true);
    toggle()->setEnabled(inbox && !inbox->preferencesBusy());
}

void MarketingNotificationsTile::flip(bool enabled) {
    detach(detail_settings_tiles::saveMarketing(PageGuard(this), enabled), "MarketingNotificationsTile");
    // What the service holds now (unchanged when there is no account to save for).
    sync();
}
