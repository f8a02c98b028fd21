#pragma once

// One support request as a conversation: messages and attachments, a reply editor (Ctrl+Enter sends,
// Enter adds a line), solving and reopening, withdrawing own messages, saving attachments, and
// sending updated device diagnostics when support asks for them or the ticket allows it. Every
// successful action reloads the ticket. Keys that make a retry safe are kept exactly as long as the
// retry must repeat them: the reply key until a reply succeeds, a captured snapshot (payload, key,
// capture id) until its upload succeeds.

#include "platform/json.h"
#include "platform/page_guard.h"
#include "views/route_args.h"
#include "platform/task.h"
#include "services/support_records.h"
#include "views/support/support_conversation_components.h"
#include "views/support/support_page_components.h"
#include "wids/in_place_setters.h"
#include "wids/app_button.h"
#include "wids/lazy_rows.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <memory>
#include <optional>

class CScaffold;
class PullToRefresh;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;
struct UserModel;

// What the conversation is opened with, by name (SupportRoutes::kSupportTicketV): the ticket's id, in
// RouteArgs::id, and whether the request was created just now (by the new-request form).
struct SupportTicketArgs {
    QString ticketId;
    bool justCreated = false;

    RouteArgs toRoute() const;
    // None without a ticket id.
    static std::optional<SupportTicketArgs> fromRoute(const RouteArgs& args);
    bool operator==(const SupportTicketArgs&) const = default;
};

class SupportTicketV : public QWidget {
    Q_OBJECT
public:
    // Starts the first load at once.
    SupportTicketV(QString ticketId, bool justCreated = false, QWidget* parent = nullptr);

    // The screen's operations; each checks after every wait that the screen is still shown.
    Task<> _load();
    Task<> _sendReply();
    Task<> _changeStatus(QString action);
    Task<> _withdrawMessage(SupportMessage message);
    // The single download of the attachment's bytes on this screen, started on the first ask.
    SupportAttachmentBytes* _loadAttachment(const SupportAttachment& attachment);
    Task<> _download(SupportAttachment attachment);
    Task<> _sendRequestedSnapshot();

    const QString& ticketId() const { return ticketId_; }
    const std::optional<SupportTicketDetail>& detail() const { return detail_; }
    bool isLoading() const { return loading_; }
    bool isBusy() const { return busy_; }
    bool hasLoadError() const { return bool(loadError_); }
    const std::optional<QString>& replyKey() const { return replyKey_; }
    bool holdsSnapshot() const { return held_.payload.has_value(); }

    CScaffold* scaffold() const { return scaffold_; }
    QPlainTextEdit* editor() const { return editor_; }
    PullToRefresh* pull() const { return pull_; }
    // Null while not shown.
    SupportSolvedTopBar* solvedBar() const { return solvedBar_ && !solvedBar_->isHidden() ? solvedBar_.data() : nullptr; }
    AppButton* headerSolveButton() const { return headerSolve_ && !headerSolve_->isHidden() ? headerSolve_.data() : nullptr; }
    AppButton* reopenButton() const { return reopen_; }
    AppButton* sendButton() const { return send_; }
    AppButton* snapshotButton() const { return snapshot_; }
    SupportAdaptivePair* pair() const { return pair_; }
    QWidget* errorState() const { return errorState_; }
    // The conversation's messages, one row each, built as they come into view; null before a detail.
    LazyRows* messageRows() const { return messageRows_; }
    LazyRows* attachmentRows() const { return attachmentRows_; }
    // The bubbles built so far, in the conversation's order.
    QList<SupportMessageBubble*> bubbles() const;
    // How many times the page was drawn anew (a load); the theme, the language, busy and the window's
    // width change the page in place.
    int rebuildCount() const { return rebuilds_; }

    static constexpr int kWide = 720;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldSnapshot {
        std::optional<QString> key;
        std::optional<QString> requestId;
        std::optional<QString> captureId;
        std::optional<Json> payload;
        std::shared_ptr<const UserModel> user;
        QString serverUrl;
    };

    static bool captureCurrent(const PageGuard<SupportTicketV>& self, const std::shared_ptr<const UserModel>& user, const QString& url);
    Task<> fetchAttachment(qint64 id, QPointer<SupportAttachmentBytes> holder);
    void setBusy(bool busy);
    // Busy enables and disables the page's buttons in place.
    void showBusy();
    // The solved bar below 720, the header's "Mark solved" from 720 on: both are built for an active
    // ticket and the width only shows one of them.
    void placeSolve();
    bool showsSolvedBar() const;
    void rebuild();
    // A new language: the texts are set where they stand, so the focused control and a press stay.
    void retranslate();
    QWidget* buildContent();
    QWidget* buildConversationCard();
    QWidget* buildAttachmentsCard();
    QWidget* attachmentRow(const SupportAttachment& attachment);
    QWidget* buildErrorState();
    void updateSendEnabled();
    void showFailure(std::exception_ptr failure);

    QString ticketId_;
    bool justCreated_;
    bool loading_ = true;
    bool busy_ = false;
    std::exception_ptr loadError_;
    std::optional<SupportTicketDetail> detail_;
    std::optional<QString> replyKey_;
    HeldSnapshot held_;
    QHash<qint64, QPointer<SupportAttachmentBytes>> bytes_;

    CScaffold* scaffold_;
    QWidget* barHolder_;
    QVBoxLayout* barLayout_;
    QScrollArea* list_;
    QVBoxLayout* content_;
    PullToRefresh* pull_;
    QPlainTextEdit* editor_;
    QPointer<SupportSolvedTopBar> solvedBar_;
    QPointer<AppButton> headerSolve_;
    QPointer<AppButton> reopen_;
    QPointer<AppButton> send_;
    QPointer<AppButton> snapshot_;
    QPointer<SupportAdaptivePair> pair_;
    QPointer<QWidget> errorState_;
    QPointer<SupportEmojiPickerButton> emoji_;
    QPointer<QWidget> unconfirmed_;
    QPointer<LazyRows> messageRows_;
    QPointer<LazyRows> attachmentRows_;
    int rebuilds_ = 0;
    InPlaceSetters texts_;  // the page's texts, set again in a new language
};
