// How SupportTicketV draws its state: the solved bar, the banners, the header, the conversation and
// the attachments, rebuilt whenever the state changes (the reply editor is kept across rebuilds).

#include "l10n/app_localizations.h"
#include "services/support/support_texts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "views/support/support_conversation_components.h"
#include "views/support/support_page_components.h"
#include "views/support/support_ticket_v.h"
#include "wids/app_button.h"
#include "wids/c_app_bar2.h"
#include "wids/c_scaffold.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/follow_theme.h"
#include "wids/lazy_rows.h"
#include "wids/text_bounds.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_support_ticket_content {

// A subject from the cloud is shown up to this many characters.
constexpr qsizetype kShownSubject = 500;

// The pixmap is drawn inside the followTheme callback from the captured name, role and size: a
// finished pixmap keeps its colour, so another theme needs a new one.
QLabel* symbol(const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    followTheme(label, [name, role, size](QLabel* l) { l->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, l->devicePixelRatioF())); });
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A tinted banner: an icon beside the column it returns.
QVBoxLayout* banner(QVBoxLayout* into, const QString& name, const QString& icon, ColorRole fill, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    followTheme(frame, [name, fill](QFrame* f) {
        // The selector names this one frame. A bare QFrame rule would also reach the labels
        // inside, since QLabel is a QFrame, and give each its own fill and rounded corners.
        f->setStyleSheet(QStringLiteral("QFrame#%1{background:%2;border-radius:14px;}").arg(name, AppTheme::current()[fill].name()));
    });
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(symbol(icon, ColorRole::primary, 22, frame), 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    row->addLayout(column, 1);
    into->addWidget(frame);
    return column;
}


}  // namespace detail_support_ticket_content

// Throws away the drawn content and builds it again from detail_ and loading_. Without a detail it
// shows the progress circle while loading and the error state otherwise; with one it shows the
// ticket, even if a load is running, so a refresh doesn't blank the page. The order matters: save
// the editor, clear the layouts, forget the old widgets, then build.
void SupportTicketV::rebuild() {
    using namespace detail_support_ticket_content;
    ++rebuilds_;
    // The editor outlives every rebuild: it leaves the old content before that is cleared, and keeps
    // the focus it had.
    const bool typing = editor_->hasFocus();
    // Hiding a widget takes its focus away, which is why the focus is read before this.
    editor_->hide();
    editor_->setParent(this);
    clearLayout(barLayout_);
    clearLayout(content_);
    // The entries refer to widgets of the content just cleared; the builders below register the
    // new ones.
    texts_.clear();
    // From here to the end of the list the members are null until a builder sets them. The loading
    // and error branches leave most of them null, and so does a ticket without the part in
    // question, so users of these members have to check.
    solvedBar_ = nullptr;
    headerSolve_ = nullptr;
    reopen_ = nullptr;
    send_ = nullptr;
    snapshot_ = nullptr;
    pair_ = nullptr;
    errorState_ = nullptr;
    emoji_ = nullptr;
    unconfirmed_ = nullptr;
    messageRows_ = nullptr;
    attachmentRows_ = nullptr;
    if (auto* bar = scaffold_->appBar()) bar->setTitle(detail_ ? detail_->ticket.ticketNumber : tr("Contact support"));

    if (!detail_ && loading_) {
        content_->addSpacing(48);
        content_->addWidget(Utils::circularProgress(), 0, Qt::AlignHCenter);
        content_->addStretch(1);
        return;
    }
    if (!detail_) {
        content_->addWidget(buildErrorState());
        content_->addStretch(1);
        return;
    }
    if (detail_->ticket.isActive()) {
        // The bar goes into barLayout_ and not into content_, which is why both layouts are
        // cleared above. It starts the same "resolve" change as the button buildContent puts in
        // the header.
        solvedBar_ = new SupportSolvedTopBar(tr("Issue resolved?"), tr("Mark solved"), false,
                                             [this] { detach(_changeStatus(QStringLiteral("resolve")), "SupportTicketV resolve"); });
        texts_.with(solvedBar_.data(), [](SupportSolvedTopBar* bar) { bar->setTexts(tr("Issue resolved?"), tr("Mark solved")); });
        barLayout_->addWidget(solvedBar_);
    }
    content_->addWidget(buildContent());
    content_->addStretch(1);
    // Reached only with a detail, after the bar and the content have been built; the loading and
    // error branches return earlier.
    placeSolve();
    showBusy();
    // Has to wait until buildConversationCard has moved the editor into the new card and shown it.
    // In the loading and error branches the editor stays hidden under this view, its text kept,
    // and the focus is not given back.
    if (typing) editor_->setFocus();
}

// Gives the bubbles that exist now, in the order of the rows, and not one for each message: a row
// that has not been built yet is skipped. The row keys serve as cell keys here, which works
// because buildConversationCard gives a row and its single cell the same key.
QList<SupportMessageBubble*> SupportTicketV::bubbles() const {
    QList<SupportMessageBubble*> built;
    if (!messageRows_) return built;
    for (const QString& key : messageRows_->rowKeys())
        if (auto* bubble = qobject_cast<SupportMessageBubble*>(messageRows_->builtCell(key))) built.append(bubble);
    return built;
}

// Stands in for the whole content when there is no detail to show. Retry starts _load again; the
// words are registered with texts_ as functions, so that they can be fetched anew without building
// the box again.
QWidget* SupportTicketV::buildErrorState() {
    using namespace detail_support_ticket_content;
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("support-ticket-error"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 48, 0, 0);
    column->setSpacing(12);
    column->addWidget(symbol(QStringLiteral("cloud_off"), ColorRole::primary, 48, box), 0, Qt::AlignHCenter);
    auto* text = plainLabel(tr("Support is unavailable"), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, box);
    texts_.text(text, [] { return tr("Support is unavailable"); });
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    auto* retry = new AppButton(tr("Retry"), [this] { detach(_load(), "SupportTicketV retry"); }, AppButtonVariant::secondary,
                                QStringLiteral("refresh"), false, box);
    retry->setObjectName(QStringLiteral("support-ticket-retry"));
    texts_.text(retry, [] { return tr("Retry"); });
    column->addWidget(retry, 0, Qt::AlignHCenter);
    errorState_ = box;
    return box;
}

// Builds the page below the bar from top to bottom: diagnostics, the unconfirmed-upload line, the
// created banner, the header, then conversation and attachments. detail_ must be set, which
// rebuild checks first. detail and ticket are references into detail_ and good only during this
// call, so closures that live longer capture copies, such as the instructions, the capture time
// and the status.
QWidget* SupportTicketV::buildContent() {
    using namespace detail_support_ticket_content;
    const SupportTicketDetail& detail = *detail_;
    const SupportTicket& ticket = detail.ticket;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const auto startSnapshot = [this] { detach(_sendRequestedSnapshot(), "SupportTicketV snapshot"); };

    // A request from support goes before the customer's own update: with a pending request only
    // the banner appears, even if customerUpdatesSupported is true as well. With neither, no
    // diagnostics block is built and snapshot_ stays null.
    if (const auto& pending = detail.deviceSnapshots.pendingRequest) {
        QVBoxLayout* texts = banner(column, QStringLiteral("support-snapshot-request"), QStringLiteral("sync"), ColorRole::tertiaryContainer, box);
        QLabel* title = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, box);
        texts_.text(title, [] { return tr("Support requested updated device information"); });
        texts->addWidget(title);
        QLabel* instructions = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, std::nullopt, true, box);
        texts_.text(instructions, [given = pending->instructions] {
            // The instructions are shown as they came, cut to kShownBody, while the sentence for
            // empty ones goes through tr each time and so follows the language.
            return given.isEmpty() ? tr("Complete the requested checks, then send the updated device information.")
                                   : shownPrefix(given, SupportMessageBubble::kShownBody);
        });
        texts->addWidget(instructions);
        QLabel* explanation = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, box);
        texts_.text(explanation, [] { return SupportDiagnosticsConsentTile::explanation(); });
        texts->addWidget(explanation);
        snapshot_ = new AppButton(tr("Share diagnostics with support"), startSnapshot,
                                  AppButtonVariant::primary, QStringLiteral("upload"), false, box);
        texts_.text(snapshot_.data(), [] { return tr("Share diagnostics with support"); });
        texts->addWidget(snapshot_, 0, Qt::AlignLeading);
    } else if (detail.deviceSnapshots.customerUpdatesSupported) {
        auto* inner = new QWidget;
        auto* texts = new QVBoxLayout(inner);
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(8);
        QLabel* title = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, inner);
        texts_.text(title, [] { return tr("Diagnostic updates"); });
        texts->addWidget(title);
        QLabel* hint = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, inner);
        texts_.text(hint, [] {
            return tr("Try the action that had the problem, then send updated information here. It will be added to this "
                      "conversation.");
        });
        texts->addWidget(hint);
        if (const auto& at = detail.deviceSnapshots.latestCapturedAt) {
            QLabel* captured = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true, inner);
            // The time is captured unformatted and turned into local time and text inside the
            // function, so each new call uses the locale of that moment.
            texts_.text(captured, [at = *at] { return tr("Latest diagnostics captured: ") + supportDateTime(at.toLocalDateTime(), l10n().localeName()); });
            texts->addWidget(captured);
        }
        snapshot_ = new AppButton(tr("Send updated diagnostics"), startSnapshot,
                                  AppButtonVariant::secondary, QStringLiteral("upload"), false, inner);
        texts_.text(snapshot_.data(), [] { return tr("Send updated diagnostics"); });
        texts->addWidget(snapshot_, 0, Qt::AlignLeading);
        column->addWidget(new SupportSectionCard(inner, box));
    }
    // Both variants of the button share one object name, as at most one of them exists.
    if (snapshot_) snapshot_->setObjectName(QStringLiteral("support-snapshot-button"));
    // Shown while a captured upload waits for its confirmation; an action's end shows or hides it in place.
    unconfirmed_ = plainLabel(tr("The last upload has not been confirmed. Send again will retry the same captured information."),
                              TextStyles::bodyMedium, QFont::Medium, ColorRole::error, true, box);
    unconfirmed_->setObjectName(QStringLiteral("support-unconfirmed-upload"));
    texts_.text(static_cast<QLabel*>(unconfirmed_.data()),
                [] { return tr("The last upload has not been confirmed. Send again will retry the same captured information."); });
    column->addWidget(unconfirmed_);
    // The banner returns with each rebuild for as long as justCreated_ stays true.
    if (justCreated_) {
        QVBoxLayout* texts = banner(column, QStringLiteral("support-created-banner"), QStringLiteral("check_circle"),
                                    ColorRole::secondaryContainer, box);
        QLabel* created = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, box);
        texts_.text(created, [] { return tr("Support request created"); });
        texts->addWidget(created);
    }

    // Header.
    auto* header = new QVBoxLayout;
    header->setSpacing(6);
    // Across the header, the number standing at the reading side: a left-to-right label laid out with
    // a leading alignment would keep to the left in Persian and Arabic too.
    auto* number = new ValueText(ticket.ticketNumber, box);
    number->setObjectName(QStringLiteral("support-ticket-number"));
    header->addWidget(number);
    // The subject is cut before the label gets it, so that one of many thousand characters is not
    // laid out whole.
    header->addWidget(plainLabel(shownPrefix(ticket.subject, kShownSubject), TextStyles::titleLarge + 2, QFont::Bold, std::nullopt, true, box));
    auto* facts = new QHBoxLayout;
    facts->setSpacing(10);
    auto* chip = new SupportStatusChip(ticket.status, box);
    // The chip is registered as a plain QLabel, hence the explicit template argument; only its
    // words are refreshed here, from the captured status.
    texts_.text<QLabel>(chip, [status = ticket.status] { return supportStatusLabel(status); });
    facts->addWidget(chip);
    if (ticket.needsCustomerReply()) {
        QLabel* waiting = plainLabel(QString(), TextStyles::bodyMedium, QFont::Medium, ColorRole::tertiary, true, box);
        texts_.text(waiting, [] { return tr("The support team is waiting for your reply."); });
        facts->addWidget(waiting, 1);
    }
    // Without the waiting text this stretch takes all the free width and pushes the button to the
    // far end. With it, the text and the stretch have a factor of 1 each and share that width.
    facts->addStretch(1);
    const auto resolve = [this] { detach(_changeStatus(QStringLiteral("resolve")), "SupportTicketV resolve"); };
    const auto reopen = [this] { detach(_changeStatus(QStringLiteral("reopen")), "SupportTicketV reopen"); };
    // An active ticket gets the solve button, any other the reopen button. The member for the
    // other one keeps the null that rebuild gave it.
    if (ticket.isActive()) {
        headerSolve_ = new AppButton(tr("Mark solved"), resolve, AppButtonVariant::primary,
                                     QStringLiteral("check"), false, box);
        headerSolve_->setObjectName(QStringLiteral("support-header-solve"));
        texts_.text(headerSolve_.data(), [] { return tr("Mark solved"); });
        facts->addWidget(headerSolve_);
    } else if (!ticket.isActive()) {
        reopen_ = new AppButton(tr("Reopen request"), reopen, AppButtonVariant::secondary,
                                QStringLiteral("refresh"), false, box);
        reopen_->setObjectName(QStringLiteral("support-reopen"));
        texts_.text(reopen_.data(), [] { return tr("Reopen request"); });
        facts->addWidget(reopen_);
    }
    header->addLayout(facts);
    column->addLayout(header);

    // C++ leaves open which of the two arguments is evaluated first, so neither card builder may
    // rely on something the other one sets.
    pair_ = new SupportAdaptivePair(buildConversationCard(), buildAttachmentsCard(), box);
    column->addWidget(pair_);
    return box;
}

// Builds the message rows, the rule below them and the reply area with the kept editor. detail_
// must be set. The rows are only planned here: LazyRows gets a key, a function that makes the
// bubble and an estimated height for each message, and calls the function later.
QWidget* SupportTicketV::buildConversationCard() {
    const SupportTicketDetail& detail = *detail_;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, inner);
    texts_.text(heading, [] { return tr("Conversation"); });
    column->addWidget(heading);
    // One row a message, built as it comes into view: a conversation of hundreds of long messages
    // opens with the few in view.
    messageRows_ = new LazyRows(list_, inner);
    messageRows_->setObjectName(QStringLiteral("support-message-rows"));
    // Sorted by message in one pass, so that the loop below needs no search for each message. If
    // attachments 1 and 3 belong to message 7 and attachment 2 to none, entry 7 holds 1 and 3, and
    // attachment 2 appears only in the attachments card. A message without attachments gets an
    // empty list from value().
    QHash<qint64, QList<SupportAttachment>> byMessage;
    for (const SupportAttachment& attachment : detail.attachments)
        if (attachment.messageId) byMessage[*attachment.messageId].append(attachment);
    QList<LazyRowPlan> rows;
    rows.reserve(detail.messages.size());
    for (qsizetype i = 0; i < detail.messages.size(); ++i) {
        const SupportMessage& message = detail.messages[i];
        const QList<SupportAttachment> own = byMessage.value(message.id);
        // The position keeps the keys distinct even if two messages carry the same id: the third
        // message with id 42 becomes "m2:42".
        const QString key = QStringLiteral("m%1:%2").arg(i).arg(message.id);
        // message and own are captured by value because the function runs when the row comes into
        // view, when byMessage is gone and detail_ may hold another state.
        LazyCell cell{key, [this, message, own] {
                          SupportMessageBubble::Handlers handlers;
                          handlers.onDownload = [this](SupportAttachment attachment) {
                              detach(_download(std::move(attachment)), "SupportTicketV download");
                          };
                          // Unlike the download, this is not detached: the result of
                          // _loadAttachment goes back to the bubble, which asked for the bytes.
                          handlers.onLoadBytes = [this](SupportAttachment attachment) { return _loadAttachment(attachment); };
                          // Only the customer's own messages get a delete handler; for those from
                          // support it stays unset.
                          if (message.isCustomer())
                              handlers.onDelete = [this, message] { detach(_withdrawMessage(message), "SupportTicketV withdraw"); };
                          return new SupportMessageBubble(message, own, tr("You"), tr("Ivra support"), std::move(handlers));
                      },
                      {}};
        // The estimate takes the number of attachments into account, since the real height is not
        // known before the bubble exists.
        rows.append(LazyRowPlan{key, {std::move(cell)}, 1, QMargins(), 0, SupportMessageBubble::estimatedHeight(message, own.size())});
    }
    messageRows_->setRows(rows);
    column->addWidget(messageRows_);
    auto* rule = new QFrame(inner);
    rule->setFixedHeight(1);
    followTheme(rule, [](QFrame* r) { r->setStyleSheet(QStringLiteral("background:%1;").arg(AppTheme::current()[ColorRole::outlineVariant].name())); });
    column->addWidget(rule);
    if (!detail.ticket.isActive()) {
        auto* note = plainLabel(tr("Sending a new reply will reopen this request."), TextStyles::bodySmall, QFont::Normal,
                                ColorRole::onSurfaceVariant, true, inner);
        note->setObjectName(QStringLiteral("support-reopen-note"));
        texts_.text(note, [] { return tr("Sending a new reply will reopen this request."); });
        column->addWidget(note);
    }
    QLabel* replyLabel = plainLabel(QString(), TextStyles::bodySmall, QFont::Medium, std::nullopt, false, inner);
    texts_.text(replyLabel, [] { return tr("Reply"); });
    column->addWidget(replyLabel);
    // The editor is the old one, but texts_ was cleared in rebuild, so its placeholder has to be
    // registered again.
    texts_.with(editor_, [](QPlainTextEdit* editor) { editor->setPlaceholderText(tr("Write your reply…")); });
    const int line = editor_->fontMetrics().lineSpacing();
    // Room for three lines at least and eight at most, with 16 to spare: a line spacing of 20
    // gives 76 to 176. It is worked out at each rebuild and so uses the editor's current font.
    editor_->setMinimumHeight(line * 3 + 16);
    editor_->setMaximumHeight(line * 8 + 16);
    editor_->setParent(inner);
    column->addWidget(editor_);
    // Needed because rebuild hid the editor, and setParent hides a widget too; without it the
    // reply field would be missing from the new card.
    editor_->show();
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    emoji_ = new SupportEmojiPickerButton(editor_, [this] { updateSendEnabled(); }, true, inner);
    actions->addWidget(emoji_);
    send_ = new AppButton(tr("Send reply"), [this] { detach(_sendReply(), "SupportTicketV reply"); }, AppButtonVariant::primary,
                          QStringLiteral("send"), false, inner);
    send_->setObjectName(QStringLiteral("support-send-reply"));
    texts_.text(send_.data(), [] { return tr("Send reply"); });
    actions->addWidget(send_);
    column->addLayout(actions);
    // The send button is new while the editor may still hold a draft, so its enabled state has to
    // be worked out again. This can't come before send_ has been set.
    updateSendEnabled();
    return new SupportSectionCard(inner);
}

// Lists all attachments of the ticket, including those that belong to a message, so one file can
// appear both here and in its bubble. detail_ must be set, as for the conversation card.
QWidget* SupportTicketV::buildAttachmentsCard() {
    using namespace detail_support_ticket_content;
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* heading = plainLabel(QString(), TextStyles::titleMedium, QFont::Bold, std::nullopt, true, inner);
    texts_.text(heading, [] { return tr("Attachments"); });
    column->addWidget(heading);
    // The text comes in addition to the rows widget, which is created for an empty list too, so
    // attachmentRows_ is set whenever the content has been built.
    if (detail_->attachments.isEmpty()) {
        QLabel* none = plainLabel(QString(), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurfaceVariant, true, inner);
        texts_.text(none, [] { return tr("No screenshots or documents attached."); });
        column->addWidget(none);
    }
    // One row an attachment, built as it comes into view.
    attachmentRows_ = new LazyRows(list_, inner);
    attachmentRows_->setObjectName(QStringLiteral("support-attachment-rows"));
    QList<LazyRowPlan> rows;
    rows.reserve(detail_->attachments.size());
    for (qsizetype i = 0; i < detail_->attachments.size(); ++i) {
        const SupportAttachment& attachment = detail_->attachments[i];
        const QString key = QStringLiteral("a%1:%2").arg(i).arg(attachment.id);
        // attachment is a reference into detail_, but capturing it by value copies the record, so
        // the row can be built after detail_ has changed.
        LazyCell cell{key, [this, attachment] { return attachmentRow(attachment); }, {}};
        // Each row gets the same estimate of 64, where the conversation works one out for each
        // message.
        rows.append(LazyRowPlan{key, {std::move(cell)}, 1, QMargins(), 0, 64});
    }
    attachmentRows_->setRows(rows);
    column->addWidget(attachmentRows_);
    return new SupportSectionCard(inner);
}

// Makes the whole row a single button with icon, name, size and share symbol laid out inside it. A
// click anywhere on the button starts the same _download as a bubble's handler.
QWidget* SupportTicketV::attachmentRow(const SupportAttachment& attachment) {
    using namespace detail_support_ticket_content;
    auto* row = new QToolButton;
    row->setObjectName(QStringLiteral("support-attachments-row"));
    row->setAutoRaise(true);
    row->setCursor(Qt::PointingHandCursor);
    // The button has no text of its own, so a screen reader needs this name; it is the full one,
    // while the visible label may be cut.
    row->setAccessibleName(attachment.filename);
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(6, 6, 6, 6);
    line->setSpacing(8);
    // Only the exact type "application/pdf" gets the PDF icon; any other type, an empty one
    // included, is shown as an image.
    line->addWidget(symbol(attachment.mimeType == QLatin1String("application/pdf") ? QStringLiteral("picture_as_pdf") : QStringLiteral("image"),
                           ColorRole::primary, 20, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    // Cut twice: first to kSupportShownFileName characters, then by the label to what fits on two
    // lines.
    auto* name = new ElidedLabel(shownPrefix(attachment.filename, kSupportShownFileName), TextStyles::bodyMedium, QFont::Medium, std::nullopt,
                                 false, row);
    name->setMaxLines(2);
    texts->addWidget(name);
    texts->addWidget(new ValueText(supportFormatBytes(attachment.byteSize), row));
    line->addLayout(texts, 1);
    line->addWidget(symbol(QStringLiteral("share"), ColorRole::onSurfaceVariant, 18, row));
    // A QToolButton measures itself by its own icon and text, both empty here, and not by the
    // layout inside it, so this minimum is what gives the row its height.
    row->setMinimumHeight(52);
    // The copy in the closure keeps the click independent of detail_, and the connection ends with
    // the row or with this view, whichever goes first.
    connect(row, &QToolButton::clicked, this, [this, attachment] { detach(_download(attachment), "SupportTicketV download"); });
    return row;
}
