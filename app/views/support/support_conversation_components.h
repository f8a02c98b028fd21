#pragma once

// The pieces of a support conversation: a message bubble with its attachments, the block shown for
// an image that cannot be shown, the status chip, the "Issue resolved?" bar and the emoji button.
// They hold no state of their own; every action is a callback of the screen.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "platform/instant.h"
#include "services/support_records.h"

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>

class AppButton;
class QPlainTextEdit;

// The one download of an attachment's bytes on a screen, shared by every view of that attachment.
class SupportAttachmentBytes : public QObject {
    Q_OBJECT
public:
    enum class State { pending, failed, done };
    using QObject::QObject;
    State state() const { return state_; }
    const QByteArray& bytes() const { return bytes_; }
    void finish(QByteArray bytes);
    void fail();

signals:
    void settled();

private:
    State state_ = State::pending;
    QByteArray bytes_;
};

// The image in `bytes`, or a null image when they are not one or it would take more than
// kMaxImagePixels pixels to hold: the size is read from the header before anything is allocated.
QImage decodeSupportImage(const QByteArray& bytes);
inline constexpr qint64 kMaxImagePixels = 4096LL * 4096;
// A file name from the cloud is shown up to this many characters: in the one or two lines it has, a
// longer one could not be seen anyway, and it would be measured whole.
inline constexpr qsizetype kSupportShownFileName = 300;

// A ticket status as a pill: "Received", "In progress", …; resolved and closed in a muted tone.
class SupportStatusChip : public QLabel {
    Q_OBJECT
public:
    explicit SupportStatusChip(const QString& status, QWidget* parent = nullptr);
    bool isMuted() const { return muted_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QString status_;
    bool muted_;
};

// 280 wide: an image icon and the file name on one line.
class SupportAttachmentFallback : public QFrame {
    Q_OBJECT
public:
    explicit SupportAttachmentFallback(const SupportAttachment& attachment, QWidget* parent = nullptr);
};

// An image attachment: a 280 by 120 box with a spinner while its bytes load, then the image, or the
// fallback when they fail or are no image. A tap downloads it.
class SupportAttachmentImage : public QWidget {
    Q_OBJECT
public:
    SupportAttachmentImage(const SupportAttachment& attachment, SupportAttachmentBytes* bytes, std::function<void()> onTap,
                           QWidget* parent = nullptr);
    enum class Shown { pending, image, fallback };
    Shown shown() const { return shown_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void show(SupportAttachmentBytes* bytes);
    SupportAttachment attachment_;
    std::function<void()> onTap_;
    Shown shown_ = Shown::pending;
};

class SupportMessageBubble : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(SupportAttachment)> onDownload;
        std::function<SupportAttachmentBytes*(SupportAttachment)> onLoadBytes;
        std::function<void()> onDelete;  // empty: no delete button
    };
    SupportMessageBubble(const SupportMessage& message, const QList<SupportAttachment>& attachments, const QString& ownLabel,
                         const QString& supportLabel, Handlers handlers, QWidget* parent = nullptr);
    bool isOwn() const { return own_; }
    QWidget* bubble() const { return bubble_; }
    QWidget* deleteButton() const { return delete_; }
    QList<SupportAttachmentImage*> images() const;

    static constexpr int kMaxWidth = 640;
    // A body is shown up to this many characters, then cut with "…" and a button that copies the
    // whole message: laying out a megabyte of wrapped text would hold the window for seconds.
    static constexpr qsizetype kShownBody = 4000;
    // The attachments shown inside one bubble; the rest are in the attachments card.
    static constexpr qsizetype kShownAttachments = 12;
    // The height the bubble of `message` with `attachments` about takes, before it is built.
    static int estimatedHeight(const SupportMessage& message, qsizetype attachments);
    // The "Copy full message" button of a cut body; null when the whole body is shown.
    QWidget* copyButton() const { return copy_; }
    // Sets the bubble's texts in the current language where they stand.
    void retranslate(const QString& ownLabel, const QString& supportLabel);

private:
    bool own_;
    Instant createdAt_;
    QFrame* bubble_;
    QWidget* delete_ = nullptr;
    QWidget* copy_ = nullptr;
};

// A raised bar: the question, and a filled check button with the action (disabled while busy).
class SupportSolvedTopBar : public QFrame {
    Q_OBJECT
public:
    SupportSolvedTopBar(const QString& question, const QString& action, bool busy, std::function<void()> onPress,
                        QWidget* parent = nullptr);
    AppButton* button() const { return button_; }
    // Disables or enables the button in place.
    void setBusy(bool busy);
    void setTexts(const QString& question, const QString& action);

private:
    QLabel* question_;
    AppButton* button_;
};

// "Emoji": opens the picker and puts the chosen emoji into `editor` at its selection.
class SupportEmojiPickerButton : public QWidget {
    Q_OBJECT
public:
    SupportEmojiPickerButton(QPlainTextEdit* editor, std::function<void()> onChanged, bool enabled, QWidget* parent = nullptr);
    AppButton* button() const { return button_; }
    // Shows the picker; ends once it closed and any emoji is in.
    Task<> _showPicker();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPointer<QPlainTextEdit> editor_;
    std::function<void()> onChanged_;
    AppButton* button_;
};

// The picker's card: the 36 emoji, each keyed "support-emoji-" + the emoji, and "Cancel".
class SupportEmojiPicker : public DialogCard {
    Q_OBJECT
public:
    explicit SupportEmojiPicker(QWidget* parent = nullptr);
};
