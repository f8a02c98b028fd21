/*
 * Runs the support conversation screen: it loads one ticket, sends replies, status changes,
 * message withdrawals and device snapshots for it, and fetches its attachments. _load is the hub,
 * since it replaces detail_, reports the newest message as read and redraws through rebuild.
 * Replies, status changes and withdrawals take the ticket revision from detail_, hold busy_ during
 * the call and reload before releasing it, so the next action starts from the new revision. The
 * coroutines can outlive the screen, so they test a PageGuard or QPointer after a wait before
 * touching members again. A snapshot is captured once into held_ and resent from there until its
 * upload succeeds.
 */
#include "views/support/support_ticket_v.h"
#include "platform/page_guard.h"

#include "dialogs/d_confirmation.h"
#include "globals.h"
#include "services/auth.h"
#include "services/cloud_http_client.h"
#include "services/rpc_remote_service.h"
#include "services/support/support_attachments.h"
#include "services/support/support_device_options.h"
#include "services/support/support_payload.h"
#include "services/support/support_snapshot.h"
#include "services/support/support_texts.h"
#include "services/user_model.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/log_a.h"
#include "utils/share_content.h"
#include "utils/utils.h"
#include "views/support/support_conversation_components.h"
#include "views/support/support_page_components.h"
#include "views/support/support_snapshot_dialog.h"
#include "wids/adaptive.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/follow_theme.h"
#include "wids/plain_label.h"
#include "wids/pull_to_refresh.h"
#include "wids/text_bounds.h"
#include "wids/value_text.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_support_ticket_v {

// Handed to the reply editor as its bound; _sendReply makes no length check of its own.
constexpr int kMaxReply = 100000;

// The setter captures name, role and size by value because it can run again after this function
// has returned. The pixmap is drawn for the label's device pixel ratio at the moment the setter
// runs.
QLabel* symbol(const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    followTheme(label, [name, role, size](QLabel* l) { l->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, l->devicePixelRatioF())); });
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Rethrows the stored exception to get its type back. An HttpError that carries no response, or
// any other exception type, counts as no conflict. The argument must not be null, because
// rethrowing a null exception_ptr is undefined.
bool isConflict(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const HttpError& error) {
        return error.response && error.response->status == 409;
    } catch (...) {
    }
    return false;
}

}  // namespace detail_support_ticket_v

namespace detail_support_ticket_v {
// Shared by toRoute and fromRoute, so the key written and the key read cannot drift apart.
constexpr const char* kJustCreated = "justCreated";
}

// The flag is written only when true; fromRoute reads a missing key as false, so the round trip
// holds either way.
RouteArgs SupportTicketArgs::toRoute() const {
    Json extra = Json::object();
    if (justCreated) extra[detail_support_ticket_v::kJustCreated] = true;
    return RouteArgs{std::nullopt, ticketId, std::move(extra)};
}

std::optional<SupportTicketArgs> SupportTicketArgs::fromRoute(const RouteArgs& args) {
    if (args.id.trimmed().isEmpty()) return std::nullopt;
    // is_object comes first because value() throws on other JSON types. Only the JSON boolean true
    // counts: a 1 or the string "true" gives false.
    const bool justCreated = args.extra.is_object() && args.extra.value(detail_support_ticket_v::kJustCreated, Json()) == Json(true);
    return SupportTicketArgs{args.id, justCreated};
}

// Builds the fixed frame once; bar and content are filled later through barLayout_ and content_.
// The order matters: list_ must exist before pull_ is made around it, and pull_ before the app bar
// takes its refresh button. The first rebuild and load come last, when the member pointers are
// set.
SupportTicketV::SupportTicketV(QString ticketId, bool justCreated, QWidget* parent)
    : QWidget(parent), ticketId_(std::move(ticketId)), justCreated_(justCreated), scaffold_(new CScaffold(this)) {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scaffold_);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    barHolder_ = new QWidget(body);
    barLayout_ = new QVBoxLayout(barHolder_);
    barLayout_->setContentsMargins(0, 0, 0, 0);
    column->addWidget(barHolder_);
    auto* content = new QWidget;
    content_ = new QVBoxLayout(content);
    content_->setContentsMargins(0, 12, 0, 12);
    content_->setSpacing(14);
    list_ = adaptivePageScroll(content, 840, 1180, 1240);
    list_->setObjectName(QStringLiteral("support-ticket-list"));
    column->addWidget(list_, 1);

    // Created once, hidden, as a child of the screen and not of the content column.
    editor_ = new BoundedPlainTextEdit(detail_support_ticket_v::kMaxReply, this);
    editor_->setObjectName(QStringLiteral("support-reply-editor"));
    editor_->hide();
    // Sends the editor's key presses through eventFilter, which picks out Ctrl+Enter.
    editor_->installEventFilter(this);
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { updateSendEnabled(); });

    pull_ = new PullToRefresh(list_, this, [this] { return _load(); });
    auto* appBar = new CAppBar2(tr("Contact support"));
    appBar->setActions({pull_->refreshButton()});
    scaffold_->setAppBar(appBar);
    scaffold_->setBody(body);
    scaffold_->setBodyPadding(QMargins());
    rebuild();
    detach(_load(), "SupportTicketV load");
}

bool SupportTicketV::showsSolvedBar() const {
    // Measures the window, not this widget. At a width of 719 an active ticket gets the bar, at
    // 720 it does not.
    return detail_ && detail_->ticket.isActive() && window()->width() < kWide;
}

void SupportTicketV::setBusy(bool busy) {
    // Set before showBusy, which reads it. This is a plain flag and not a counter, so one
    // setBusy(false) ends the busy state however often it was set.
    busy_ = busy;
    scaffold_->setLoading(busy);
    showBusy();
}

// The controls are QPointers and may be null when the page does not currently have them, hence the
// test before each use.
void SupportTicketV::showBusy() {
    for (AppButton* button : {snapshot_.data(), headerSolve_.data(), reopen_.data()})
        if (button) button->setEnabled(!busy_);
    if (solvedBar_) solvedBar_->setBusy(busy_);
    if (emoji_) emoji_->setEnabled(!busy_);
    // Shown while a captured snapshot is still held. _sendRequestedSnapshot therefore clears held_
    // before its final setBusy(false), which hides this again after a successful upload.
    if (unconfirmed_) unconfirmed_->setVisible(held_.payload.has_value());
    updateSendEnabled();
}

void SupportTicketV::placeSolve() {
    const bool narrow = showsSolvedBar();
    if (solvedBar_) solvedBar_->setVisible(narrow);
    if (headerSolve_) headerSolve_->setVisible(!narrow);
}

void SupportTicketV::showFailure(std::exception_ptr failure) {
    const QString text = Utils::generateErrorMessage(failure);
    LogA::w(QStringLiteral("Support ticket action failed: ") + text);
    Snackbars::error(text);
}

Task<> SupportTicketV::_load() {
    const PageGuard self(this);
    const QString id = ticketId_;
    loading_ = true;
    // Redraws at the start only when there is nothing to show yet; a reload leaves the present
    // conversation on screen until the answer arrives.
    if (!detail_) rebuild();
    try {
        SupportTicketDetail loaded = co_await RPC_Remote_Service::I().v1_support_ticket_get(id);
        if (!self) co_return;
        // The messages are not assumed to be sorted. With sequences 3, 7, 5 and a last read of 4,
        // highest becomes 7 and the ticket is marked read up to 7; with a last read of 7 no call
        // is made. An empty list gives 0.
        qint64 highest = 0;
        for (const SupportMessage& message : loaded.messages) highest = std::max(highest, message.sequence);
        // Taken before loaded is moved into detail_, after which it must not be read.
        const qint64 lastRead = loaded.lastReadMessageSequence;
        self->detail_ = std::move(loaded);
        self->loadError_ = nullptr;
        if (lastRead < highest) co_await RPC_Remote_Service::I().v1_support_ticket_read(id, supportIdempotencyKey(QStringLiteral("read")), highest);
    } catch (...) {
        if (self) {
            // detail_ is left alone here, so a failed reload does not discard a conversation that
            // was already loaded.
            self->loadError_ = std::current_exception();
            LogA::w(QStringLiteral("Support ticket load failed: ") + Utils::generateErrorMessage(self->loadError_));
        }
    }
    if (!self) co_return;
    self->loading_ = false;
    self->rebuild();
}

Task<> SupportTicketV::_sendReply() {
    const PageGuard self(this);
    const QString text = editor_->toPlainText().trimmed();
    // Repeats the Send button's conditions because Ctrl+Enter arrives here without going through
    // the button.
    if (busy_ || !detail_ || text.isEmpty()) co_return;
    // A key left from a failed attempt is used again, so the retry carries the same key as the
    // first try.
    if (!replyKey_) replyKey_ = supportIdempotencyKey(QStringLiteral("reply"));
    const QString key = *replyKey_;
    const qint64 revision = detail_->ticket.revision;
    setBusy(true);
    bool sent = false;
    try {
        co_await RPC_Remote_Service::I().v1_support_ticket_reply(self->ticketId_, text, key, revision);
        sent = true;
    } catch (...) {
        if (self) self->showFailure(std::current_exception());
    }
    if (!self) co_return;
    if (sent) {
        self->editor_->clear();
        self->replyKey_.reset();
        // Reloads while still busy, so no second reply can start with the revision that this one
        // has just made old.
        co_await self->_load();
        if (!self) co_return;
    }
    self->setBusy(false);
}

// The action goes to the service as given. Each call makes a new idempotency key, so pressing
// again after a failure is a new request, unlike a reply.
Task<> SupportTicketV::_changeStatus(QString action) {
    const PageGuard self(this);
    if (busy_ || !detail_) co_return;
    const qint64 revision = detail_->ticket.revision;
    setBusy(true);
    bool changed = false;
    try {
        co_await RPC_Remote_Service::I().v1_support_ticket_status(self->ticketId_, action, supportIdempotencyKey(QStringLiteral("status")), revision);
        changed = true;
    } catch (...) {
        if (self) self->showFailure(std::current_exception());
    }
    if (!self) co_return;
    if (changed) {
        co_await self->_load();
        if (!self) co_return;
    }
    self->setBusy(false);
}

// The message is taken by value because the coroutine still needs it after the dialog, when the
// caller's object may be gone.
Task<> SupportTicketV::_withdrawMessage(SupportMessage message) {
    const PageGuard self(this);
    if (busy_ || !detail_ || !message.isCustomer()) co_return;
    ConfirmationOptions options;
    options.title = tr("Delete message");
    options.destructive = true;
    options.confirmLabel = tr("Delete message");
    options.cancelLabel = tr("Cancel");
    const std::optional<bool> answer = co_await dConfirmation(tr("Delete this message from your conversation?"), options);
    // The page is not busy while the dialog is open, so another action may have started or the
    // screen may have closed; everything is tested again. Comparing with true turns away both "no"
    // and a dialog closed without an answer.
    if (!self || answer != true || self->busy_ || !self->detail_) co_return;
    // Read after the dialog, since a reload in the meantime may have replaced detail_ and its
    // revision.
    const qint64 revision = self->detail_->ticket.revision;
    self->setBusy(true);
    bool withdrawn = false;
    try {
        co_await RPC_Remote_Service::I().v1_support_ticket_message_withdraw(self->ticketId_, message.id,
                                                                            supportIdempotencyKey(QStringLiteral("withdraw")), revision);
        withdrawn = true;
    } catch (...) {
        if (self) self->showFailure(std::current_exception());
    }
    if (!self) co_return;
    if (withdrawn) {
        co_await self->_load();
        if (!self) co_return;
    }
    self->setBusy(false);
}

// Holders are kept by attachment id and owned by the screen. A failed holder stays in the table
// too, so asking again returns it and starts no new download.
SupportAttachmentBytes* SupportTicketV::_loadAttachment(const SupportAttachment& attachment) {
    if (SupportAttachmentBytes* known = bytes_.value(attachment.id)) return known;
    auto* holder = new SupportAttachmentBytes(this);
    bytes_.insert(attachment.id, holder);
    // An attachment declared too large fails at once, without a request.
    if (attachment.byteSize > kSupportAttachmentMaxBytes) holder->fail();
    else detach(fetchAttachment(attachment.id, holder), "SupportTicketV attachment bytes");
    return holder;
}

// Touches no member after the wait, only the holder. The holder is a child of the screen, so its
// QPointer turns null when the screen is destroyed and a late result is dropped.
Task<> SupportTicketV::fetchAttachment(qint64 id, QPointer<SupportAttachmentBytes> holder) {
    try {
        QByteArray bytes = co_await RPC_Remote_Service::I().v1_support_attachment_download(QString::number(id));
        if (holder) holder->finish(std::move(bytes));
    } catch (...) {
        if (holder) holder->fail();
    }
}

// Fetches the bytes anew and does not use the holders in bytes_. The size is checked twice: the
// declared size before the request, and ReplyTooLarge for a reply that proves too large during the
// transfer. Both end in the same message.
Task<> SupportTicketV::_download(SupportAttachment attachment) {
    const PageGuard self(this);
    setBusy(true);
    std::exception_ptr failure;
    bool tooLarge = attachment.byteSize > kSupportAttachmentMaxBytes;
    try {
        if (!tooLarge) {
            const QByteArray bytes = co_await RPC_Remote_Service::I().v1_support_attachment_download(QString::number(attachment.id));
            if (!self) co_return;
            co_await shareFileBytes(QPointer<QWidget>(self.get()), attachment.filename, supportAttachmentFileName(attachment.filename),
                                    attachment.mimeType, bytes);
        }
    } catch (const ReplyTooLarge&) {
        tooLarge = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (tooLarge) {
        LogA::w(QStringLiteral("Support attachment refused: larger than the download limit"));
        // The limit is written out in the text, so it does not follow a change of
        // kSupportAttachmentMaxBytes.
        Snackbars::error(tr("This attachment is larger than 20 MB and cannot be downloaded."));
    } else if (failure) {
        self->showFailure(failure);
    }
    self->setBusy(false);
}

// A capture counts only while the screen, the very same user record and the server stay.
bool SupportTicketV::captureCurrent(const PageGuard<SupportTicketV>& self, const std::shared_ptr<const UserModel>& user, const QString& url) {
    // Comparing shared_ptrs compares addresses, so a new object for the same account also ends the
    // capture.
    return self && Auth::I().currentUser() == user && server_url() == url;
}

// Sends the held snapshot if it still fits, otherwise asks the user and captures a new one. The
// user and server are noted at the start and compared after each wait, so data captured under one
// account or server is not sent under another.
Task<> SupportTicketV::_sendRequestedSnapshot() {
    const PageGuard self(this);
    if (busy_ || !detail_) co_return;
    const std::shared_ptr<const UserModel> user = Auth::I().currentUser();
    const QString url = server_url();
    if (!user || !user->hasValidSession()) co_return;
    const std::optional<SupportSnapshotRequest> pending = detail_->deviceSnapshots.pendingRequest;
    const bool customerUpdates = detail_->deviceSnapshots.customerUpdatesSupported;
    // Without a pending request, sending is possible only if the ticket accepts updates that the
    // customer starts.
    if (!pending && !customerUpdates) co_return;
    const std::optional<QString> requestId = pending ? std::optional<QString>(pending->requestId) : std::nullopt;
    const std::optional<QString> selectedModule = detail_->deviceSnapshots.selectedModuleId;

    // A held snapshot belongs to one user, server and request. If one was captured for request A
    // and request B is now pending, it is dropped and a new capture begins; if all three match,
    // the same payload and key go out again.
    if (held_.user != user || held_.serverUrl != url || held_.requestId != requestId) {
        held_.payload.reset();
        held_.key.reset();
        held_.captureId.reset();
    }
    setBusy(true);
    std::exception_ptr failure;
    bool sent = false;
    bool stopped = false;
    try {
        if (!held_.payload) {
            const QList<SupportDeviceOption> options = co_await loadSupportDeviceOptions();
            if (!self->captureCurrent(self, user, url)) {
                stopped = true;
            } else {
                const std::optional<SupportSnapshotSelection> selection =
                    co_await showSupportSnapshotDialog(options, selectedModule, customerUpdates);
                // No selection means the dialog was dismissed; that ends the run quietly, with
                // neither an upload nor an error.
                if (!selection || !self->captureCurrent(self, user, url)) {
                    stopped = true;
                } else {
                    Json bundle = co_await buildSupportSnapshotBundle(options, selection->moduleId, selection->customerReportedStatus);
                    if (!self->captureCurrent(self, user, url)) {
                        stopped = true;
                    } else {
                        // held_ is filled only after the last check, with no wait in between, so a
                        // stopped capture leaves nothing half stored.
                        self->held_.user = user;
                        self->held_.serverUrl = url;
                        self->held_.requestId = requestId;
                        // An answer to a request is identified by its request id; only an update
                        // without one gets a capture id.
                        self->held_.captureId = pending ? std::nullopt : std::optional<QString>(supportCaptureId());
                        self->held_.key = supportIdempotencyKey(QStringLiteral("snapshot"));
                        SupportPayloadInput input = currentSupportPayloadInput();
                        input.cloudAuthenticated = user->hasValidSession();
                        input.clientSnapshot = std::move(bundle);
                        input.moduleId = selection->moduleId;
                        // The key is inside the payload as well as beside it in the call, so
                        // payload and key must be kept and dropped together.
                        input.idempotencyKey = *self->held_.key;
                        self->held_.payload = SupportDiagnosticPayloadBuilder::build(input);
                    }
                }
            }
        }
        if (!stopped) {
            // Copied into the coroutine before the wait, because held_ goes away with the screen
            // while the upload may still be running.
            const std::optional<QString> captureId = self->held_.captureId;
            const QString key = *self->held_.key;
            const Json payload = *self->held_.payload;
            const std::optional<QString> heldRequest = self->held_.requestId;
            co_await RPC_Remote_Service::I().v1_support_diagnostic_append(captureId, key, payload, heldRequest, self->ticketId_);
            sent = true;
        }
    } catch (...) {
        // Kept for later because co_await is not allowed inside a catch handler, and a conflict
        // needs a reload.
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (sent) {
        self->held_.payload.reset();
        self->held_.key.reset();
        self->held_.captureId.reset();
        // If the user or server changed during the upload, the snapshot is still cleared but no
        // notice or reload follows.
        if (self->captureCurrent(self, user, url)) {
            Snackbars::info(tr("Updated device information sent"));
            co_await self->_load();
        }
    } else if (failure && self->captureCurrent(self, user, url)) {
        // A 409 reloads the ticket before the error is shown. The snapshot stays held; if the
        // reload brings a different pending request, the next call drops it. The reload is another
        // wait, so the capture is checked once more before the message.
        if (detail_support_ticket_v::isConflict(failure)) co_await self->_load();
        if (self->captureCurrent(self, user, url)) self->showFailure(failure);
    }
    if (!self) co_return;
    self->setBusy(false);
}

void SupportTicketV::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) retranslate();
}

void SupportTicketV::retranslate() {
    // Once a ticket is loaded the title is its number, which needs no translation.
    if (auto* bar = scaffold_->appBar()) bar->setTitle(detail_ ? detail_->ticket.ticketNumber : tr("Contact support"));
    texts_.apply();
    for (SupportMessageBubble* bubble : bubbles()) bubble->retranslate(tr("You"), tr("Ivra support"));
}

void SupportTicketV::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only switches which of the two solve controls is visible; a resize does not rebuild the
    // page.
    placeSolve();
}

bool SupportTicketV::eventFilter(QObject* watched, QEvent* event) {
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Enter sends; a plain Enter stays a new line.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers().testFlag(Qt::ControlModifier)) {
            detach(_sendReply(), "SupportTicketV reply");
            // Consumes the key press so that the editor adds no line break, even when _sendReply
            // returns at once for a blank text or a busy page. Only the Ctrl flag is tested, so
            // Ctrl+Shift+Enter sends as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SupportTicketV::updateSendEnabled() {
    // Trims as _sendReply does, so a reply of spaces or line breaks alone keeps the button
    // disabled.
    if (send_) send_->setEnabled(!busy_ && !editor_->toPlainText().trimmed().isEmpty());
}
