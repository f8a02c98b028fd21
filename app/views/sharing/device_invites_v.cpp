/*
 * Shows the invites held by DeviceInviteService as cards and sends the user's answers back through
 * it. The service's invitesChanged signal leads to redraw(), which compares the service's list
 * with drawn_ and either rebuilds the rows or only updates the busy state of the cards. Pressing a
 * button on a card starts _answer(), which asks for confirmation where needed, marks the invite in
 * answering_, waits for the service and then clears the mark. Since answering_ belongs to the page
 * and not to a card, the busy state outlives a rebuild of the rows.
 */
#include "views/sharing/device_invites_v.h"

#include "l10n/local_number.h"
#include "platform/checked_number.h"
#include "utils/bidi_isolate.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "platform/registry.h"
#include "schedule/views/schedule_date_picker.h"
#include "services/device_invite_service.h"
#include "services/ws/ws_hub.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/app_card.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

InviteCard::InviteCard(DeviceInviteM invite, bool busy, std::function<void()> onAccept, std::function<void()> onDecline,
                       QWidget* parent)
    : QWidget(parent), invite_(std::move(invite)), accept_(nullptr), decline_(nullptr) {
    setObjectName(QStringLiteral("invite-card"));
    const ColorScheme& scheme = AppTheme::current();
    // Only the exact role "owner" counts as an ownership offer; any other value is drawn as a
    // share.
    const bool ownership = invite_.role == u"owner";

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    auto* mark = new QLabel;
    mark->setObjectName(ownership ? QStringLiteral("invite-owner-mark") : QStringLiteral("invite-share-mark"));
    mark->setPixmap(AppIcons::pixmap(ownership ? QStringLiteral("key") : QStringLiteral("share"), scheme[ColorRole::primary], 22,
                                     devicePixelRatioF()));
    head->addWidget(mark);
    head->addWidget(new ElidedLabel(invite_.deviceName, TextStyles::titleMedium, QFont::Bold), 1);
    column->addLayout(head);

    // Labels enter lines_ in the order of _lineTexts(), because retranslate() later pairs the two
    // by index.
    const auto line = [this, column](const QString& text, const char* name) {
        QLabel* label = plainLabel(text, TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        label->setObjectName(QString::fromLatin1(name));
        column->addWidget(label);
        lines_.append(label);
    };
    for (const auto& [name, text] : _lineTexts()) line(text, name);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 8, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    decline_ = new AppButton(tr("Decline"), std::move(onDecline), AppButtonVariant::text);
    decline_->setObjectName(QStringLiteral("invite-decline"));
    accept_ = new AppButton(tr("Accept"), std::move(onAccept), AppButtonVariant::primary);
    accept_->setObjectName(QStringLiteral("invite-accept"));
    // Comes after both buttons exist, since setBusy() changes both. spinner_ is still null here,
    // so false returns at once and true builds the spinner.
    setBusy(busy);
    buttons->addWidget(decline_);
    buttons->addWidget(accept_);
    column->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AppCard(content, {}, {16, 12, 16, 12}));
}

void InviteCard::setBusy(bool busy) {
    // spinner_ doubles as the busy flag: not null means busy. Asking for the state already in
    // force stops here, so a second setBusy(true) neither adds another spinner nor tries to put a
    // second layout on the button.
    if (busy == (spinner_ != nullptr)) return;
    decline_->setEnabled(!busy);
    accept_->setEnabled(!busy);
    if (busy) {
        accept_->setText(QString());
        // The label is gone while busy, so a minimum width keeps the button from shrinking around
        // the 18 pixel spinner.
        accept_->setMinimumWidth(88);
        auto* inside = new QHBoxLayout(accept_);
        inside->setContentsMargins(0, 0, 0, 0);
        spinner_ = Utils::circularProgress();
        spinner_->setFixedSize(18, 18);
        inside->addWidget(spinner_, 0, Qt::AlignCenter);
    } else {
        // Deleting a layout does not delete the widgets it arranged, so the spinner is deleted
        // separately. The layout has to go too, because a widget holds one layout at a time and
        // the next busy period installs a new one.
        delete accept_->layout();
        delete spinner_;
        spinner_ = nullptr;
        accept_->setMinimumWidth(0);
        accept_->setText(tr("Accept"));
    }
}

// The entries come in a fixed order: who offers, then the balance, then the expiry, with the last
// two left out when they do not apply. The conditions read invite_ alone, so a later call in
// another language gives the same entries in the same places.
QList<std::pair<const char*, QString>> InviteCard::_lineTexts() const {
    QList<std::pair<const char*, QString>> texts{{"invite-from", _from(invite_)}};
    // A balance beyond any whole number shows as a missing one.
    const bool ownership = invite_.role == u"owner";
    // An invite that is not an ownership offer gives no balance line, even if it carries a credit.
    if (const std::optional<qint64> balance = ownership && invite_.credit ? roundedInt(*invite_.credit) : std::nullopt)
        texts.append({"invite-balance", tr("Device balance: %1 Toman").arg(ltrIsolate(localNumber(*balance)))});
    // A time past the calendar shows as a missing one.
    if (invite_.expiresAt && invite_.expiresAt->withinCalendar())
        texts.append({"invite-expiry", tr("Expires %1").arg(formatScheduleDateTime(invite_.expiresAt->toLocalDateTime(), QLocale()))});
    return texts;
}

void InviteCard::retranslate() {
    const QList<std::pair<const char*, QString>> texts = _lineTexts();
    // Matches new texts to existing labels by position and stops at the shorter of the two lists.
    for (qsizetype i = 0; i < texts.size() && i < lines_.size(); ++i) lines_[i]->setText(texts[i].second);
    decline_->setText(tr("Decline"));
    // While the spinner is shown the button must stay without text; setBusy(false) writes the
    // label in the language in force by then.
    if (!spinner_) accept_->setText(tr("Accept"));
}

QStringList InviteCard::lines() const {
    QStringList texts;
    for (const QLabel* label : lines_) texts.append(label->text());
    return texts;
}

// The name is trimmed first, so a name made of spaces reads like a missing one and gives the
// sentence without a name.
QString InviteCard::_from(const DeviceInviteM& invite) {
    const QString name = invite.invitedByName.value_or(QString()).trimmed();
    if (invite.role == u"owner")
        return name.isEmpty() ? tr("Ownership offered to you") : tr("%1 offers you ownership").arg(isolatedPart(name));
    return name.isEmpty() ? tr("Shared with you") : tr("Shared with you by %1").arg(isolatedPart(name));
}

// A service passed in is used as it is and marks the lookup as done; with null, service() looks in
// the registry at the first call.
DeviceInvitesV::DeviceInvitesV(DeviceInviteService* service, QWidget* parent)
    : QWidget(parent), service_(service), serviceSet_(service != nullptr), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    auto* content = new QWidget;
    rows_ = new QVBoxLayout(content);
    rows_->setContentsMargins(0, 8, 0, 0);
    rows_->setSpacing(8);
    list_ = adaptivePageScroll(content, 840, 900, 1040);
    list_->setObjectName(QStringLiteral("invites-list"));
    pull_ = new PullToRefresh(list_, this, [this] { return refreshList(); });
    auto* appBar = new CAppBar2(tr("Device invites"));
    appBar->setActions({pull_->refreshButton()});
    scaffold_->setAppBar(appBar);
    scaffold_->setBody(list_);
    scaffold_->setBodyPadding(QMargins());
    // The parameter named service hides the method of that name, hence this->. The signal is
    // connected before the refresh starts, so a change the refresh brings reaches redraw(). The
    // refresh runs on its own, and the redraw() below meanwhile shows what the service already
    // holds.
    if (DeviceInviteService* invites = this->service()) {
        connect(invites, &DeviceInviteService::invitesChanged, this, [this] { redraw(); });
        detach(invites->refresh(), "DeviceInviteService::refresh");
    }
    redraw();
}

// The registry is asked once. serviceSet_ also remembers a lookup that found nothing, so a service
// registered later is not picked up by this page.
DeviceInviteService* DeviceInvitesV::service() {
    if (!serviceSet_) {
        service_ = Registry::tryFind<DeviceInviteService>();
        serviceSet_ = true;
    }
    return service_;
}

Task<> DeviceInvitesV::refreshList() {
    // The service outlives the page; nothing of the page is touched after the wait.
    const QPointer<DeviceInviteService> invites = service();
    // Without a service the task ends at once, with no request.
    if (invites) co_await invites->refresh();
}

// Reads the cards from the layout itself, so there is no second list to keep in step. The cast
// drops the empty text, and also the stretch at the end, whose widget() is null.
QList<InviteCard*> DeviceInvitesV::cards() const {
    QList<InviteCard*> shown;
    for (int i = 0; i < rows_->count(); ++i)
        if (auto* card = qobject_cast<InviteCard*>(rows_->itemAt(i)->widget())) shown.append(card);
    return shown;
}

InviteCard* DeviceInvitesV::card(const QString& inviteId) const {
    for (InviteCard* card : cards())
        if (card->invite().id == inviteId) return card;
    return nullptr;
}

// isHidden() is true only for a widget hidden explicitly, so the answer also holds before the page
// is on screen.
bool DeviceInvitesV::showsEmptyText() const { return empty_ && !empty_->isHidden(); }

void DeviceInvitesV::redraw() {
    const QList<DeviceInviteM> invites = service() ? service()->invites() : QList<DeviceInviteM>();
    // drawn_ holds no value before the first draw and so differs even from an empty list, which
    // makes the first call build the "No invites waiting." text. For an unchanged list the cards
    // stay, and with them the focus; only the busy state is set.
    if (drawn_ == invites) {
        for (InviteCard* card : cards()) card->setBusy(answering_.contains(card->invite().id));
        return;
    }
    drawn_ = invites;
    clearLayout(rows_);
    // Lets go of the label from the previous draw, so showsEmptyText() and changeEvent() do not
    // act on it.
    empty_ = nullptr;
    if (invites.isEmpty()) {
        QLabel* empty = plainLabel(tr("No invites waiting."), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant);
        empty->setObjectName(QStringLiteral("invites-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(160);
        rows_->addWidget(empty);
        empty_ = empty;
    }
    for (const DeviceInviteM& invite : invites) {
        // Each callback holds its own copy of the invite, so it does not depend on the list that
        // was drawn. The new card takes its busy state from answering_, so an answer under way
        // still shows its spinner after a rebuild.
        rows_->addWidget(new InviteCard(invite, answering_.contains(invite.id),
                                        [this, invite] { detach(_answer(invite, true), "DeviceInvitesV::_answer"); },
                                        [this, invite] { detach(_answer(invite, false), "DeviceInvitesV::_answer"); }));
    }
    rows_->addStretch(1);
}

// The invite is taken by value because the coroutine outlives the click, and the card it came from
// may be replaced while it waits.
Task<> DeviceInvitesV::_answer(DeviceInviteM invite, bool accept) {
    const PageGuard self(this);
    const QPointer<DeviceInviteService> invites = service();
    if (!invites || answering_.contains(invite.id)) co_return;
    if (accept && invite.role == u"owner") {
        const std::optional<bool> sure = co_await dConfirmation(
            tr("Become the owner of %1? Its balance comes with it, and the current owner loses access.").arg(isolatedPart(invite.deviceName)));
        // A dialog closed without an answer gives no value, which differs from true just as false
        // does, so both stop here.
        if (sure != true) co_return;
    } else if (!accept) {
        ConfirmationOptions options;
        options.destructive = true;
        const std::optional<bool> sure = co_await dConfirmation(tr("Decline the invite to %1?").arg(isolatedPart(invite.deviceName)), options);
        if (sure != true) co_return;
    }
    // The page or the service may have gone while the dialog was open.
    if (!self || !invites) co_return;
    // The mark goes in before redraw(), which reads answering_ to disable the buttons and show the
    // spinner.
    self->answering_.insert(invite.id);
    self->redraw();

    std::exception_ptr failure;
    try {
        const bool accepted = co_await invites->respond(invite, accept);
        if (accepted) {
            // Started without waiting for it, so the toast does not depend on how long the
            // connection takes.
            if (auto* hub = Registry::tryFind<WsHub>()) detach(hub->ensureBackendConnected(), "WsHub::ensureBackendConnected");
            Utils::toast(tr("Device added. It appears in your device list in a moment."), true);
        } else if (accept) {
            // The cloud kept the invite; the service asks for the list again.
            Snackbars::error(tr("The invite could not be accepted."));
        }
    } catch (...) {
        // The failure is kept for later because C++ allows no co_await inside a catch block, and
        // handling it needs another refresh.
        failure = std::current_exception();
    }
    std::exception_ptr finalFailure;
    if (failure) {
        try {
            LogA::d(QStringLiteral("invite answer failed: ") + describeError(failure).typeName);
            // The fresh list decides the message: an invite still in it gets the text of the error
            // itself, one that has gone is reported as expired or withdrawn.
            if (invites) co_await invites->refresh();
            const bool stillListed =
                invites && std::any_of(invites->invites().begin(), invites->invites().end(),
                                       [&invite](const DeviceInviteM& kept) { return kept.id == invite.id; });
            if (stillListed)
                Snackbars::error(Utils::generateErrorMessage(failure));
            else
                Snackbars::error(tr("This invite has expired or was withdrawn."));
        } catch (...) {
            // Held back until the busy mark is removed below; letting it out here would leave the
            // id in answering_ and the card's buttons disabled.
            finalFailure = std::current_exception();
        }
    }
    // Success, failure and a failed refresh all pass through here, so the mark is removed in each
    // case while the page exists.
    if (self) {
        self->answering_.remove(invite.id);
        self->redraw();
    }
    if (finalFailure) std::rethrow_exception(finalFailure);
}

void DeviceInvitesV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Every text again, on the cards there are: a focused or pressed button stays.
        if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("Device invites"));
        if (empty_) empty_->setText(tr("No invites waiting."));
        for (InviteCard* card : cards()) card->retranslate();
    }
    QWidget::changeEvent(event);
}
