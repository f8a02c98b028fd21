/*
 * Draws the pieces of a support conversation: message bubbles with their attachments, the status
 * chip, the bar that asks whether a request is solved, and the emoji button with its picker.
 * Attachment data arrives through SupportAttachmentBytes, which settles once; the image widget
 * shows a spinner until then, and afterwards the picture or a fallback card. Colours are set
 * through followTheme callbacks that read the current theme when they run. Some widgets renew
 * their texts on a language change themselves, while the bubble and the solved bar wait for their
 * owner to call retranslate() or setTexts().
 */
#include "views/support/support_conversation_components.h"
#include "platform/page_guard.h"

#include "dialogs/modal_frame.h"
#include "l10n/app_localizations.h"
#include "services/support/support_attachments.h"
#include "services/support/support_texts.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "utils/utils.h"
#include "wids/app_button.h"
#include "wids/clear_layout.h"
#include "wids/elided_label.h"
#include "wids/follow_theme.h"
#include "wids/long_text_label.h"
#include "wids/plain_label.h"
#include "wids/text_bounds.h"
#include "wids/value_text.h"

#include <QEvent>
#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_support_conversation_components {


// The callback captures the colour's role, not the colour, and looks it up in the current theme
// when it runs, so the icon can be drawn again in new colours. The pixel ratio is read once from
// the parent and is 1.0 without one.
QLabel* symbol(const QString& name, ColorRole role, int size, QWidget* parent) {
    auto* label = new QLabel(parent);
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    followTheme(label, [name, role, size, ratio](QLabel* l) { l->setPixmap(AppIcons::pixmap(name, AppTheme::current()[role], size, ratio)); });
    label->setAlignment(Qt::AlignCenter);
    return label;
}


// A compact row of a document: PDF icon, file name, size and a share icon.
QWidget* documentRow(const SupportAttachment& attachment, std::function<void()> onTap, QWidget* parent) {
    // The button itself carries the layout, so the whole row is one control with one click handler
    // and one accessible name. That name is the full file name, while the label shows a shortened
    // prefix.
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("support-attachment-row"));
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(attachment.filename);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(8);
    row->addWidget(symbol(QStringLiteral("picture_as_pdf"), ColorRole::primary, 20, button));
    row->addWidget(new ElidedLabel(shownPrefix(attachment.filename, kSupportShownFileName), TextStyles::bodyMedium, QFont::Medium, std::nullopt, false, button), 1);
    row->addWidget(new ValueText(supportFormatBytes(attachment.byteSize), button));
    row->addWidget(symbol(QStringLiteral("share"), ColorRole::onSurfaceVariant, 18, button));
    // QToolButton works out its size hint from its own text and icon and ignores a layout placed
    // inside it. With a fixed vertical policy the row needs this explicit minimum to have room for
    // its content.
    button->setMinimumHeight(40);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QObject::connect(button, &QToolButton::clicked, button, [onTap] {
        // Calling an empty std::function throws, so a row without a handler just ignores the
        // click.
        if (onTap) onTap();
    });
    return button;
}

}  // namespace detail_support_conversation_components

// Settles the download with data. Only the first call of finish() or fail() counts; a later one
// returns without a signal, so listeners hear settled() at most once.
void SupportAttachmentBytes::finish(QByteArray bytes) {
    if (state_ != State::pending) return;
    bytes_ = std::move(bytes);
    // Bytes and state are both in place before the signal, because a directly connected slot such
    // as the one in SupportAttachmentImage reads them during the emit.
    state_ = State::done;
    emit settled();
}

// Settles without data. The listener gets the same signal as for success and has to look at
// state() to tell the two apart.
void SupportAttachmentBytes::fail() {
    if (state_ != State::pending) return;
    state_ = State::failed;
    emit settled();
}

// Turns downloaded bytes into an image, or returns a null QImage for empty, unreadable or
// oversized data. Callers need to test isNull() and get no reason for the failure.
QImage decodeSupportImage(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {};
    // Declared before the reader, so it is destroyed after it; the reader keeps a pointer to this
    // device and needs it open for reading.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The format is taken from the bytes themselves, as the buffer has no file name with an
    // extension to go by.
    reader.setDecideFormatFromContent(true);
    // Read from the header without decoding the pixels. The product below is computed in 64 bits:
    // 50000 x 50000 is 2,500,000,000, which would overflow a 32-bit int and could slip under the
    // limit.
    const QSize size = reader.size();
    // The header's size decides before any pixel memory is taken; a reader that cannot tell is
    // not trusted with the bytes.
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > kMaxImagePixels) return {};
    QImage image;
    // A valid header does not promise complete pixel data, so a truncated file can still fail
    // here.
    if (!reader.read(&image) || image.isNull()) return {};
    return image;
}

void SupportStatusChip::changeEvent(QEvent* event) {
    // The chip keeps the status code, not just its label, so the text can be looked up again in
    // the new language.
    if (event->type() == QEvent::LanguageChange) setText(supportStatusLabel(status_));
    QLabel::changeEvent(event);
}

// "resolved" and "closed" get the muted colours and every other status the accented ones. This is
// decided once from the code passed in, so a changed status needs a new chip.
SupportStatusChip::SupportStatusChip(const QString& status, QWidget* parent)
    : QLabel(supportStatusLabel(status), parent), status_(status), muted_(status == QLatin1String("resolved") || status == QLatin1String("closed")) {
    setObjectName(QStringLiteral("support-status-chip"));
    // The label is shown literally; QLabel would otherwise guess from the content whether it is
    // rich text.
    setTextFormat(Qt::PlainText);
    followTheme<QLabel>(this, [muted = muted_](QLabel* chip) {
        const ColorScheme& scheme = AppTheme::current();
        const QColor fill = muted ? scheme[ColorRole::surfaceContainerHighest] : scheme[ColorRole::secondaryContainer];
        const QColor ink = muted ? scheme[ColorRole::onSurfaceVariant] : scheme[ColorRole::onSecondaryContainer];
        chip->setStyleSheet(QStringLiteral("QLabel{background:%1;color:%2;border-radius:11px;padding:2px 10px;font-size:12px;font-weight:600;}")
                                .arg(fill.name(), ink.name()));
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Stands in for a picture that cannot be shown: an image icon and the shortened file name on a
// card 280 wide, the same width a large picture is scaled to.
SupportAttachmentFallback::SupportAttachmentFallback(const SupportAttachment& attachment, QWidget* parent) : QFrame(parent) {
    using namespace detail_support_conversation_components;
    setObjectName(QStringLiteral("support-attachment-fallback"));
    setFixedWidth(280);
    // The selector names this frame because QLabel derives from QFrame: a plain QFrame rule would
    // also give the labels inside it the background and the rounded corners. It matches only as
    // long as the object name above stays the same.
    followTheme<QFrame>(this, [](QFrame* frame) {
        frame->setStyleSheet(QStringLiteral("QFrame#support-attachment-fallback{background:%1;border-radius:12px;}")
                                 .arg(AppTheme::current()[ColorRole::surfaceContainerHighest].name()));
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->addWidget(symbol(QStringLiteral("image"), ColorRole::onSurfaceVariant, 22, this));
    row->addWidget(new ElidedLabel(shownPrefix(attachment.filename, kSupportShownFileName), TextStyles::bodyMedium, QFont::Normal, std::nullopt, false, this), 1);
}

// The layout has to be installed before show(bytes) runs, since that method takes it from
// layout(). A null bytes pointer is allowed and leads to the fallback card.
SupportAttachmentImage::SupportAttachmentImage(const SupportAttachment& attachment, SupportAttachmentBytes* bytes,
                                               std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), attachment_(attachment), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("support-attachment-image"));
    setCursor(Qt::PointingHandCursor);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    show(bytes);
    // Data that has already settled will not signal again, so the connection is made only while it
    // is pending. The lambda can use bytes because that object is the sender of the signal, and
    // the connection ends with this widget.
    if (bytes && bytes->state() == SupportAttachmentBytes::State::pending)
        connect(bytes, &SupportAttachmentBytes::settled, this, [this, bytes] { show(bytes); });
}

// Replaces the content according to the state of the bytes: pending gives a spinner, failed or
// null the fallback, done a decoded picture. It is called once from the constructor and, if the
// data was pending then, once more when it settles.
void SupportAttachmentImage::show(SupportAttachmentBytes* bytes) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Takes away the spinner of the earlier call; without this the picture would appear below it.
    clearLayout(column);
    const SupportAttachmentBytes::State state = bytes ? bytes->state() : SupportAttachmentBytes::State::failed;
    if (state == SupportAttachmentBytes::State::pending) {
        shown_ = Shown::pending;
        auto* box = new QWidget(this);
        box->setFixedSize(280, 120);
        auto* centre = new QVBoxLayout(box);
        centre->addWidget(Utils::circularProgress(box), 0, Qt::AlignCenter);
        column->addWidget(box);
        return;
    }
    const QImage image = state == SupportAttachmentBytes::State::done ? decodeSupportImage(bytes->bytes()) : QImage();
    // Covers a failed download and bytes that do not decode alike; the file name is then what the
    // user gets to see.
    if (image.isNull()) {
        shown_ = Shown::fallback;
        column->addWidget(new SupportAttachmentFallback(attachment_, this));
        return;
    }
    shown_ = Shown::image;
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("support-attachment-picture"));
    // Pictures are only ever made smaller: 1120 x 800 becomes 280 x 200, while one 200 wide keeps
    // its size and is not blurred by enlarging.
    const QImage shown = image.width() > 280 ? image.scaledToWidth(280, Qt::SmoothTransformation) : image;
    label->setPixmap(QPixmap::fromImage(shown));
    label->setAccessibleName(attachment_.filename);
    column->addWidget(label);
}

void SupportAttachmentImage::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    // Acts on release like a button: moving the pointer off the picture before letting go cancels
    // the tap. The callback comes last, so nothing here touches the widget after it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_) onTap_();
}

// Lays out one message: header with author, optional delete button and date, then the body and the
// attachments. The object names given here are what retranslate() searches for, so the two have to
// change together.
SupportMessageBubble::SupportMessageBubble(const SupportMessage& message, const QList<SupportAttachment>& attachments,
                                           const QString& ownLabel, const QString& supportLabel, Handlers handlers, QWidget* parent)
    : QWidget(parent), own_(message.isCustomer()), createdAt_(message.createdAt) {
    using namespace detail_support_conversation_components;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    bubble_ = new QFrame(this);
    bubble_->setObjectName(QStringLiteral("support-message-bubble"));
    bubble_->setMaximumWidth(kMaxWidth);
    // The lower corner on the author's side is the sharp one: the end side for own messages.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Style sheets name corners by physical side, so the reading direction has to be worked in by
    // hand. Left to right, an own message gets the sharp corner on the right (true != false);
    // right to left, it gets it on the left (true != true is false).
    const bool sharpRight = own_ != rtl;
    // The general radius comes first and the single corner after it, because the later declaration
    // overrides the earlier one for that corner.
    followTheme(bubble_, [own = own_, sharpRight](QFrame* bubble) {
        bubble->setStyleSheet(QStringLiteral("QFrame#support-message-bubble{background:%1;border-radius:16px;%2}")
                                  .arg(AppTheme::current()[own ? ColorRole::primaryContainer : ColorRole::surfaceContainerHigh].name(),
                                       sharpRight ? QStringLiteral("border-bottom-right-radius:4px;") : QStringLiteral("border-bottom-left-radius:4px;")));
    });
    auto* column = new QVBoxLayout(bubble_);
    column->setContentsMargins(14, 10, 14, 12);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    auto* author = plainLabel(own_ ? ownLabel : supportLabel, TextStyles::bodyMedium, QFont::Bold, std::nullopt, false, bubble_);
    author->setObjectName(QStringLiteral("support-message-author"));
    header->addWidget(author);
    // The button exists only when the owner passed a delete handler; otherwise delete_ is not set
    // here, and retranslate() tests for that.
    if (handlers.onDelete) {
        auto* remove = new QToolButton(bubble_);
        remove->setObjectName(QStringLiteral("support-message-delete"));
        remove->setAutoRaise(true);
        remove->setMinimumSize(32, 32);
        followTheme(remove, [](QToolButton* r) { r->setIcon(AppIcons::icon(QStringLiteral("delete"), AppTheme::current()[ColorRole::onSurfaceVariant], 18)); });
        remove->setToolTip(tr("Delete"));
        connect(remove, &QToolButton::clicked, remove, [onDelete = handlers.onDelete] { onDelete(); });
        header->addWidget(remove);
        delete_ = remove;
    }
    header->addStretch(1);
    QLabel* date = plainLabel(supportDateTime(message.createdAt.toLocalDateTime(), l10n().localeName()), TextStyles::bodySmall, QFont::Normal,
                              ColorRole::onSurfaceVariant, false, bubble_);
    date->setObjectName(QStringLiteral("support-message-date"));
    header->addWidget(date);
    column->addLayout(header);
    // Long bodies are laid out only up to kShownBody units. The rest is not lost to the user, as
    // the copy button below appears exactly when something was cut.
    const bool cut = message.body.size() > kShownBody;
    auto* body = longPlainLabel(cut ? shownPrefix(message.body, kShownBody) : message.body, TextStyles::bodyMedium + 1, kMaxWidth,
                                QFont::Normal, std::nullopt, bubble_);
    body->setObjectName(QStringLiteral("support-message-body"));
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(body);
    if (cut) {
        // Captures the full body by value, so the button copies the whole message and not the
        // shortened text on screen.
        auto* copy = new AppButton(tr("Copy full message"), [text = message.body] { QGuiApplication::clipboard()->setText(text); },
                                   AppButtonVariant::text, QStringLiteral("content_copy"), false, bubble_);
        copy->setObjectName(QStringLiteral("support-message-copy"));
        column->addWidget(copy, 0, Qt::AlignLeading);
        copy_ = copy;
    }
    // mid() copes with a shorter list: with fewer attachments than the limit it returns them all.
    // What lies beyond the limit is not drawn, and the note after the loop points to it.
    for (const SupportAttachment& attachment : attachments.mid(0, kShownAttachments)) {
        // The attachment is captured by value, because the loop variable refers to an element of a
        // temporary list that ends with the loop, long before the user clicks.
        const auto download = [onDownload = handlers.onDownload, attachment] {
            if (onDownload) onDownload(attachment);
        };
        // The MIME type decides: "image/png" becomes a picture, "application/pdf" a row with an
        // icon. Without a loader the picture widget receives a null pointer and shows its fallback
        // at once.
        if (attachment.mimeType.startsWith(QLatin1String("image/")))
            column->addWidget(new SupportAttachmentImage(
                                  attachment, handlers.onLoadBytes ? handlers.onLoadBytes(attachment) : nullptr, download, bubble_),
                              0, Qt::AlignLeading);
        else
            column->addWidget(documentRow(attachment, download, bubble_));
    }
    if (attachments.size() > kShownAttachments) {
        auto* more = plainLabel(tr("More attachments of this message are listed under Attachments."), TextStyles::bodySmall,
                                QFont::Normal, ColorRole::onSurfaceVariant, true, bubble_);
        more->setObjectName(QStringLiteral("support-message-more-attachments"));
        column->addWidget(more);
    }
    // The stretch pushes own messages to the end side and the others to the start. Qt mirrors the
    // row in right-to-left layouts, so no direction test is needed. With factors 4 and 1 the
    // bubble gets about four fifths of the row, up to kMaxWidth.
    if (own_) row->addStretch(1);
    row->addWidget(bubble_, 4);
    if (!own_) row->addStretch(1);
}

// Changes the texts in place, so a text selection in the body is kept. The parts that depend on
// the message (delete, copy, the note on more attachments) may be absent and are skipped then. The
// date is formatted again from the stored time, since its form depends on the language.
void SupportMessageBubble::retranslate(const QString& ownLabel, const QString& supportLabel) {
    if (auto* author = bubble_->findChild<QLabel*>(QStringLiteral("support-message-author"))) author->setText(own_ ? ownLabel : supportLabel);
    if (auto* date = bubble_->findChild<QLabel*>(QStringLiteral("support-message-date")))
        date->setText(supportDateTime(createdAt_.toLocalDateTime(), l10n().localeName()));
    if (delete_) delete_->setToolTip(tr("Delete"));
    if (auto* copy = qobject_cast<AppButton*>(copy_)) copy->setText(tr("Copy full message"));
    if (auto* more = bubble_->findChild<QLabel*>(QStringLiteral("support-message-more-attachments")))
        more->setText(tr("More attachments of this message are listed under Attachments."));
}

// Guesses the height from the data alone, without building a widget. Below the limits, 200
// characters with 3 line breaks and 2 attachments give 200 / 70 + 1 + 3 = 6 lines, so 60 + 120 +
// 140 = 320.
int SupportMessageBubble::estimatedHeight(const SupportMessage& message, qsizetype attachments) {
    const qsizetype shown = std::min(message.body.size(), kShownBody);
    // Only line breaks within the shown part count, and at most half its length: ten bare line
    // breaks give 0 + 1 + 5 = 6 lines.
    const qsizetype lines = shown / 70 + 1 + std::min<qsizetype>(message.body.left(shown).count(QLatin1Char('\n')), shown / 2);
    const qsizetype pieces = std::min(attachments, kShownAttachments);
    return int(60 + lines * 20 + pieces * 70 + (message.body.size() > kShownBody ? 40 : 0));
}

QList<SupportAttachmentImage*> SupportMessageBubble::images() const { return bubble_->findChildren<SupportAttachmentImage*>(); }

SupportSolvedTopBar::SupportSolvedTopBar(const QString& question, const QString& action, bool busy, std::function<void()> onPress,
                                         QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("support-solved-bar"));
    followTheme<QFrame>(this, [](QFrame* bar) {
        // The fill is translucent, so it is written with HexArgb; the default name() would drop
        // the alpha value and make the bar opaque. The line below it needs no alpha.
        bar->setStyleSheet(QStringLiteral("QFrame#support-solved-bar{background:%1;border-bottom:1px solid %2;}")
                               .arg(withOpacity(AppTheme::current()[ColorRole::primaryContainer], 0.42).name(QColor::HexArgb),
                                    AppTheme::current()[ColorRole::outlineVariant].name()));
    });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 16, 8);
    question_ = plainLabel(question, TextStyles::bodyMedium + 1, QFont::Bold, std::nullopt, true, this);
    row->addWidget(question_, 1);
    button_ = new AppButton(action, busy ? std::function<void()>() : std::move(onPress), AppButtonVariant::primary, QStringLiteral("check"),
                            false, this);
    button_->setObjectName(QStringLiteral("support-solved-button"));
    row->addWidget(button_);
}

void SupportSolvedTopBar::setBusy(bool busy) { button_->setEnabled(!busy); }

// Both texts come from the owner, so this bar cannot translate them itself; after a language
// change the owner passes in the new ones.
void SupportSolvedTopBar::setTexts(const QString& question, const QString& action) {
    question_->setText(question);
    button_->setText(action);
}

// When built as not enabled, the button receives an empty callback in place of the picker.
// onChanged may be empty too, and _showPicker() tests it before the call.
SupportEmojiPickerButton::SupportEmojiPickerButton(QPlainTextEdit* editor, std::function<void()> onChanged, bool enabled, QWidget* parent)
    : QWidget(parent), editor_(editor), onChanged_(std::move(onChanged)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new AppButton(
        tr("Emoji"), enabled ? std::function<void()>([this] { detach(_showPicker(), "SupportEmojiPickerButton picker"); }) : std::function<void()>(),
        AppButtonVariant::secondary, QStringLiteral("mood"), false, this);
    button_->setObjectName(QStringLiteral("support-emoji-picker-button"));
    row->addWidget(button_);
}

void SupportEmojiPickerButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) button_->setText(tr("Emoji"));
}

Task<> SupportEmojiPickerButton::_showPicker() {
    const PageGuard self(this);
    ModalFrame::Options options;
    // The cap of 328 leaves room for the picker's grid: six buttons of 42 with five gaps of 2 take
    // 262, and the side margins of 20 bring that to 302.
    options.maxWidth = 280 + 48;
    const std::optional<QVariant> chosen = co_await ModalFrame::open(new SupportEmojiPicker, options);
    // The page or the editor may have gone while the dialog was open, and a dialog closed without
    // a result gives nullopt. In these cases the text stays as it was.
    if (!self || !chosen || !self->editor_) co_return;
    const QString emoji = chosen->toString();
    // Cancel finishes with an invalid QVariant, which is a result but reads as an empty string, so
    // it needs this separate test.
    if (emoji.isEmpty()) co_return;
    // Read after the dialog has closed, so the caret and selection are those of the moment of
    // insertion. textCursor() returns a copy, and moving it does not affect the editor yet.
    QTextCursor cursor = self->editor_->textCursor();
    const SupportEmojiInsertion result =
        insertSupportEmoji(self->editor_->toPlainText(), cursor.selectionStart(), cursor.selectionEnd(), emoji);
    // The whole text and the caret change in one step, which the editor can undo as one.
    cursor.beginEditBlock();
    // Selecting everything and inserting over it keeps the undo history, which setPlainText()
    // would clear.
    cursor.select(QTextCursor::Document);
    cursor.insertText(result.text);
    cursor.endEditBlock();
    // Inserting the text leaves the cursor at its end, so the caret is moved to the place computed
    // with the new text. The editor follows only when the cursor is handed back to it.
    cursor.setPosition(result.caret);
    self->editor_->setTextCursor(cursor);
    if (self->onChanged_) self->onChanged_();
}

// Shows the emoji set as a grid of buttons. A click finishes the modal with that emoji, which is
// the value _showPicker() is waiting for.
SupportEmojiPicker::SupportEmojiPicker(QWidget* parent) : DialogCard(24, false, parent) {
    setObjectName(QStringLiteral("support-emoji-picker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(12);
    column->addWidget(dialogTitleLabel(tr("Choose an emoji"), TextStyles::titleLarge));
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const QStringList& set = supportEmojiSet();
    for (int i = 0; i < set.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("support-emoji-") + set[i]);
        button->setText(set[i]);
        button->setFixedSize(42, 42);
        button->setAutoRaise(true);
        QFont glyph = button->font();
        glyph.setPixelSize(23);
        button->setFont(glyph);
        const QString emoji = set[i];
        connect(button, &QToolButton::clicked, this, [this, emoji] { ModalFrame::finishFrom(this, emoji); });
        // Fills the grid row by row, six to a row: index 13 goes to row 2, column 1, both counted
        // from zero.
        grid->addWidget(button, i / 6, i % 6);
    }
    column->addLayout(grid);
    auto* cancel = new AppButton(tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::text, {}, false, this);
    cancel->setObjectName(QStringLiteral("support-emoji-cancel"));
    column->addWidget(cancel, 0, Qt::AlignTrailing);
}
