/*
 * Lists the people who have access to one module and lets the user add, remove or withdraw them,
 * or hand over ownership. Each action is a coroutine that asks first, sets the page busy, calls
 * RPC_Remote_Service and, in most cases, reloads through _init() to learn what the cloud made of
 * it. _init() fills members_, and redraw() builds the rows from them. Any wait may outlast the
 * page, so the coroutines check a PageGuard before they touch it again. Failures are shown as
 * notices and logged instead of leaving the action.
 */
#include "views/sharing/share_with_v.h"

#include "utils/bidi_isolate.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "platform/navigator.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/utils.h"
#include "wids/adaptive.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/plain_label.h"
#include "wids/w_section.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

using namespace std::chrono_literals;

namespace detail_share_with_v {

// Read from the current theme at each call and not stored, so a row built later gets the colour in
// force then.
QColor waitingColour() { return AppTheme::current()[ColorRole::tertiary]; }

// The parent must not be null: its pixel ratio decides the resolution of the pixmap.
QLabel* symbol(const QString& name, QColor colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(AppIcons::pixmap(name, colour, 24, parent->devicePixelRatioF()));
    label->setFixedSize(24, 24);
    return label;
}

// A whole-row action of the screen ("Share with new user", "Transfer ownership"): a mark and a label.
class ShareActionRow : public QPushButton {
public:
    ShareActionRow(const QString& icon, const QString& text, QWidget* parent = nullptr) : QPushButton(parent) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(52);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(16);
        row->addWidget(symbol(icon, AppTheme::current()[ColorRole::primary], this));
        label_ = plainLabel(text, 15, QFont::Medium, std::nullopt, false, this);
        row->addWidget(label_, 1);
        // The text sits in a child label and the button's own text stays empty, so a screen reader
        // needs the name given here.
        setAccessibleName(text);
    }
    QString label() const { return label_->text(); }
    // A push button sizes itself by its own text and icon, both empty here, so the size is taken
    // from the layout. The height is at least 52: a layout hint of 40 gives 52, one of 60 stays
    // 60.
    QSize sizeHint() const override { return layout()->sizeHint().expandedTo(QSize(0, 52)); }

private:
    QLabel* label_;
};

// Whether a failed load was the cloud refusing access to the module: HTTP 403, or its error reply
// with code 403.
bool accessRefused(std::exception_ptr failure) {
    // An exception_ptr cannot be inspected directly; throwing it again lets the catch clauses sort
    // it by type.
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        // An HTTP error may carry no response at all, and then it does not count as a refusal.
        return error.response && error.response->status == 403;
    } catch (const CloudRpcError& error) {
        return error.code == 403;
    } catch (...) {
        return false;
    }
}

// Gives params.ownerId in text form, so {"params": {"ownerId": "u7"}} leads to the id u7. Each
// level is checked before it is read: a reply that is no object, has no params object, or has a
// missing or null ownerId gives none instead of an error.
std::optional<QString> ownerIdOf(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto params = reply.find("params");
    if (params == reply.end() || !params->is_object()) return std::nullopt;
    const auto owner = params->find("ownerId");
    if (owner == params->end() || owner->is_null()) return std::nullopt;
    return jsonTextForm(*owner);
}

}  // namespace detail_share_with_v

ShareMemberRow::ShareMemberRow(DeviceMemberM member, std::function<void()> onRemove, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), remove_(new QToolButton(this)) {
    setObjectName(QStringLiteral("share-member-row"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 8, 8);
    row->setSpacing(12);
    if (member_.pending) {
        QLabel* mark = detail_share_with_v::symbol(QStringLiteral("hourglass"), detail_share_with_v::waitingColour(), this);
        mark->setObjectName(QStringLiteral("share-pending-mark"));
        row->addWidget(mark);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel* phone = plainLabel(member_.phone, 15, QFont::Medium, std::nullopt, false, this);
    phone->setObjectName(QStringLiteral("share-member-phone"));
    // A phone number reads from left to right in every language, so the label does not take over
    // the direction of the page.
    phone->setLayoutDirection(Qt::LeftToRight);
    phone->setTextFormat(Qt::PlainText);
    // Left to right, at the start of the row in either reading direction.
    phone->setAlignment(Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    phone->setText(ltrIsolate(member_.phone));
    texts->addWidget(phone);
    // A member without a name who is not pending has no subtitle, and the row then has the phone
    // line alone.
    if (const auto subtitle = ShareWithV::_subtitle(member_)) {
        subtitle_ = plainLabel(*subtitle, 13, QFont::Normal, member_.pending ? std::optional(ColorRole::tertiary) : ColorRole::onSurfaceVariant,
                               true, this);
        subtitle_->setObjectName(QStringLiteral("share-member-subtitle"));
        texts->addWidget(subtitle_);
    }
    row->addLayout(texts, 1);
    remove_->setObjectName(QStringLiteral("share-member-remove"));
    remove_->setAutoRaise(true);
    remove_->setIcon(AppIcons::icon(member_.pending ? QStringLiteral("close") : QStringLiteral("delete"),
                                    AppTheme::current()[ColorRole::error], 22));
    if (member_.pending) remove_->setToolTip(ShareWithV::tr("Withdraw invite"));
    // The button has only an icon, so it needs a spoken name: the action for a pending invite, the
    // phone number for a member who already has access.
    remove_->setAccessibleName(member_.pending ? ShareWithV::tr("Withdraw invite") : member_.phone);
    connect(remove_, &QToolButton::clicked, this, [onRemove = std::move(onRemove)] { onRemove(); });
    row->addWidget(remove_);
}

ShareWithV::ShareWithV(QString mid, QWidget* parent) : QWidget(parent), mid_(std::move(mid)), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);
    auto* content = new QWidget;
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 8, 0, 0);
    content_->setSpacing(16);
    scaffold_->setAppBar(new CAppBar2(tr("Sharing")));
    scaffold_->setBody(adaptivePageScroll(content, 840, 900, 1040));
    scaffold_->setBodyPadding(QMargins());
    // The page starts out busy, and _init() ends that whether the load succeeds or fails.
    setBusy(true);
    redraw();
    detach(_init(), "ShareWithV::_init");
}

bool ShareWithV::busy() const { return scaffold_->isLoading(); }

// The scaffold's loading state is the one record of being busy; busy() reads it back, so there is
// no separate flag to keep in step.
void ShareWithV::setBusy(bool busy) { scaffold_->setLoading(busy); }

// rows_ holds guarded pointers, which turn null when a row is deleted; such entries are skipped.
QList<ShareMemberRow*> ShareWithV::memberRows() const {
    QList<ShareMemberRow*> rows;
    for (const QPointer<ShareMemberRow>& row : rows_)
        if (row) rows.append(row);
    return rows;
}

// A member with access gets the name, or nothing if it is blank. A pending one gets the waiting
// text, with the name in front if there is one: the name "Office" gives "Office · Waiting for
// acceptance", a blank name just "Waiting for acceptance".
std::optional<QString> ShareWithV::_subtitle(const DeviceMemberM& member) {
    const QString name = member.name.value_or(QString()).trimmed();
    if (!member.pending) return name.isEmpty() ? std::nullopt : std::optional<QString>(name);
    const QString waiting = member.isOwnershipInvite() ? tr("Ownership offer · waiting for acceptance") : tr("Waiting for acceptance");
    return name.isEmpty() ? waiting : isolatedPart(name) + QStringLiteral(" · ") + waiting;
}

// Finds the first pending entry for this number that is of the requested kind. The kind matters
// because a plain share invite to the same number must not pass for an ownership offer, or the
// other way round. Numbers are compared by samePhoneNumber(), not as equal strings.
std::optional<DeviceMemberM> ShareWithV::_pendingInviteFor(const QList<DeviceMemberM>& members, const QString& phone,
                                                           bool ownershipOffer) {
    for (const DeviceMemberM& member : members)
        if (member.pending && member.isOwnershipInvite() == ownershipOffer && samePhoneNumber(member.phone, phone)) return member;
    return std::nullopt;
}

void ShareWithV::redraw() {
    clearLayout(content_);
    // The rows and both action buttons belong to the layout just cleared, so the pointers to them
    // are dropped before new ones are made.
    rows_.clear();
    share_ = nullptr;
    transfer_ = nullptr;
    // Without a usable list the page offers no actions either: share_ and transfer_ stay null and
    // only the stretch is added.
    if (!listAvailable_) {
        content_->addStretch(1);
        return;
    }
    QList<QWidget*> rows;
    for (const DeviceMemberM& member : members_) {
        // The callback copies the member, so a later change of members_ does not affect the
        // removal it starts.
        auto* row = new ShareMemberRow(member, [this, member] { detach(_remove(member), "ShareWithV::_remove"); });
        rows.append(row);
        rows_.append(row);
    }
    auto* share = new detail_share_with_v::ShareActionRow(QStringLiteral("person_add"), tr("Share with new user"));
    share->setObjectName(QStringLiteral("share-new-user"));
    connect(share, &QPushButton::clicked, this, [this] { detach(_share(), "ShareWithV::_share"); });
    share_ = share;
    rows.append(share);
    content_->addWidget(new WSection(tr("Share with"), rows));
    auto* transfer = new detail_share_with_v::ShareActionRow(QStringLiteral("drive_file_move"), tr("Transfer ownership"));
    transfer->setObjectName(QStringLiteral("share-transfer"));
    connect(transfer, &QPushButton::clicked, this, [this] { detach(_transfer(), "ShareWithV::_transfer"); });
    transfer_ = transfer;
    content_->addWidget(new WSection(std::nullopt, {transfer}));
    content_->addStretch(1);
}

// Reports the result as a LoadOutcome instead of throwing, so that _transfer() can tell a refusal
// from another failure. reportErrors governs only the notice; the log entry is written either way.
Task<ShareWithV::LoadOutcome> ShareWithV::_init(bool reportErrors) {
    const PageGuard self(this);
    // Copied before the wait, so the request does not lean on a page that may close meanwhile.
    const QString mid = mid_;
    LoadOutcome outcome = LoadOutcome::loaded;
    std::exception_ptr failure;
    try {
        const QList<DeviceMemberM> all = DeviceMemberM::parseList(co_await RPC_Remote_Service::I().v1_module_members(mid));
        if (self) {
            // The owner is left out of the rows: a reply with the owner and two others gives two.
            // The list is built aside and moved in whole.
            QList<DeviceMemberM> shown;
            for (const DeviceMemberM& member : all)
                if (!member.isOwner()) shown.append(member);
            self->members_ = std::move(shown);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        outcome = detail_share_with_v::accessRefused(failure) ? LoadOutcome::accessRefused : LoadOutcome::failed;
        if (self) self->listAvailable_ = false;
        if (reportErrors) AppNotice::error(Utils::generateErrorMessage(failure), 20s);
        LogA::e(QStringLiteral("Sharing: member list failed"), describeError(failure).text);
    }
    if (self) {
        // Runs after success and failure alike, so callers that reload need no separate step to
        // end the busy state.
        self->setBusy(false);
        self->redraw();
    }
    co_return outcome;
}

Task<std::optional<QString>> ShareWithV::_askPhone() {
    EditName2Options options;
    options.initialName = QStringLiteral("09");
    options.keyboardType = KeyboardType::phone;
    options.textDirection = Qt::LeftToRight;
    std::optional<QString> phone = co_await dEditName2(tr("Phone number"), std::move(options));
    // A cancelled dialog and blank text both come back as none, which leaves callers a single case
    // to check.
    if (!phone || phone->trimmed().isEmpty()) co_return std::nullopt;
    co_return phone;
}

Task<> ShareWithV::_share() {
    const PageGuard self(this);
    const std::optional<QString> phone = co_await self->_askPhone();
    // Nothing has been marked busy yet, so cancelling here needs no clean-up.
    if (!phone || !self) co_return;
    const QString mid = self->mid_;
    self->setBusy(true);
    LogA::i(QStringLiteral("sharing ") + mid);
    std::exception_ptr failure;
    try {
        co_await RPC_Remote_Service::I().v1_module_share_with_user(mid, *phone);
        if (self) {
            co_await self->_init(true);
            // members_ after the reload decides the message. A waiting share invite for this
            // number means access starts on acceptance; without one the other text is used. self
            // is checked again because the page may have closed during the reload.
            const bool invited = self && self->_pendingInviteFor(self->members_, *phone, false).has_value();
            if (invited)
                co_await dInfo(tr("Invite sent to %1. They get access once they accept it in the app.")
                                   .arg(ltrIsolate(*phone)));
            else
                co_await dInfo(tr("Module successfully shared. Restart the module to apply changes."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppNotice::error(Utils::generateErrorMessage(failure), 20s);
        LogA::e(QStringLiteral("Sharing failed"), describeError(failure).text);
    }
    // Needed for a failed request, where _init() never ran; after a reload it changes nothing.
    if (self) self->setBusy(false);
}

// Confirms, asks for the number, then works out the result in two steps: from the owner id in the
// reply if that settles it, otherwise from how the reload of the member list ends.
Task<> ShareWithV::_transfer() {
    const PageGuard self(this);
    const std::optional<bool> sure =
        co_await dConfirmation(tr("After transfer, only the new owner can access this device. Are you sure?"));
    if (sure != true || !self) co_return;
    const std::optional<QString> phone = co_await self->_askPhone();
    if (!phone || !self) co_return;
    const QString mid = self->mid_;
    self->setBusy(true);
    LogA::i(QStringLiteral("transferring ") + mid);
    std::exception_ptr failure;
    try {
        const Json reply = co_await RPC_Remote_Service::I().v1_module_transfer_ownership(mid, *phone);
        const std::optional<QString> newOwner = detail_share_with_v::ownerIdOf(reply);
        const Auth* auth = Registry::tryFind<Auth>();
        const std::optional<QString> me = auth ? auth->currentUserId() : std::nullopt;
        // Both ids must be known and differ. With owner "u7" in the reply and "u3" signed in, the
        // transfer is complete. If either id is missing, or they are equal, the reply proves
        // nothing and the reload below decides.
        if (newOwner && me && *newOwner != *me) {
            if (self) co_await self->_transferDone();
            // Leaves without reaching the setBusy(false) at the end, because _transferDone() has
            // already ended the busy state.
            co_return;
        }
        if (!self) co_return;
        // Notices are switched off for this reload, since a refusal here is a sign that the
        // transfer went through and not an error to show.
        const LoadOutcome reload = co_await self->_init(false);
        if (reload == LoadOutcome::loaded) {
            if (self && self->_pendingInviteFor(self->members_, *phone, true))
                co_await dInfo(tr("Ownership offer sent to %1. The device stays yours until they accept it in the app.")
                                   .arg(ltrIsolate(*phone)));
        } else if (reload == LoadOutcome::accessRefused) {
            // The cloud no longer lets this account see the module: it has a new owner.
            if (self) co_await self->_transferDone();
            co_return;
        } else {
            // The request itself was accepted but the list could not be read, so the text claims
            // neither an offer nor a finished transfer.
            co_await dInfo(tr("Transfer requested; reopen Sharing to check."));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppNotice::error(Utils::generateErrorMessage(failure), 15s);
        LogA::e(QStringLiteral("Transfer failed"), describeError(failure).text);
    }
    if (self) self->setBusy(false);
}

Task<> ShareWithV::_transferDone() {
    const PageGuard self(this);
    // Done before the first wait, so the page is no longer shown as loading behind the dialog. The
    // page closes only after the dialog has been dismissed, and only if it still exists.
    setBusy(false);
    co_await dInfo(tr("Ownership transferred."));
    if (self) Navigator::closePage(self);
}

// One request serves both cases, withdrawing a pending invite and removing a member; only the
// question differs. The member is a copy, because members_ may be replaced during the waits.
Task<> ShareWithV::_remove(DeviceMemberM member) {
    const PageGuard self(this);
    const QString question = member.pending
                                 ? tr("Withdraw the invite to %1?").arg(ltrIsolate(member.phone))
                                 : tr("Are you sure you want to remove access for %1?").arg(ltrIsolate(member.phone));
    const std::optional<bool> sure = co_await dConfirmation(question);
    if (sure != true || !self) co_return;
    const QString mid = self->mid_;
    self->setBusy(true);
    std::exception_ptr failure;
    try {
        co_await RPC_Remote_Service::I().v1_module_remove_user(mid, member.phone);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AppNotice::error(Utils::generateErrorMessage(failure), 20s);
        LogA::e(QStringLiteral("Removing access failed"), describeError(failure).text);
    }
    // Reloads after a failure too, so the rows show what the cloud holds; _init() also ends the
    // busy state.
    if (self) co_await self->_init(true);
}

void ShareWithV::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        if (auto* bar = scaffold_->appBar()) bar->setTitle(tr("Sharing"));
        // The rows and actions get their texts while they are built, so a rebuild from members_
        // translates them without a new request.
        redraw();
    }
    QWidget::changeEvent(event);
}
