#pragma once

// The two generic dialogs every area opens: a yes-or-no question before an action, and a message
// with one button. Both open over the root navigator's window, so services may open them too.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QString>

#include <optional>

class AppButton;

// The confirmation's optional parts; the caller's texts come ready in the current language.
struct ConfirmationOptions {
    std::optional<QString> title;
    std::optional<QString> icon;          // a symbol name; else a question mark, or a warning when destructive
    bool destructive = false;             // the error colour for the badge and the confirm button
    std::optional<QString> confirmLabel;  // else "Yes"
    std::optional<QString> cancelLabel;   // else "No"
};

// The confirmation's card: the badge, the title when given, the message, then cancel (start) and
// confirm (end) of equal width. Confirm finishes with true, cancel with false.
class ConfirmationDialog : public DialogCard {
    Q_OBJECT
public:
    ConfirmationDialog(const QString& message, const ConfirmationOptions& options, QWidget* parent = nullptr);
    DialogBadge* badge() const { return badge_; }
    AppButton* confirmButton() const { return confirm_; }
    AppButton* cancelButton() const { return cancel_; }

    static constexpr int kMaxWidth = 400;

private:
    DialogBadge* badge_;
    AppButton* confirm_;
    AppButton* cancel_;
};

// The information dialog's card: an information badge, the title when given, the message and one
// "Confirm" button across the full width.
class InfoDialog : public DialogCard {
    Q_OBJECT
public:
    InfoDialog(const QString& message, const std::optional<QString>& title, QWidget* parent = nullptr);
    DialogBadge* badge() const { return badge_; }
    AppButton* confirmButton() const { return confirm_; }

private:
    DialogBadge* badge_;
    AppButton* confirm_;
};

// Asks `message`: true for the confirm button, false for the cancel button, none when the dialog was
// dismissed (a tap outside, Escape, its window gone) or there is no page to open it on yet.
Task<std::optional<bool>> dConfirmation(QString message, ConfirmationOptions options = {});

// Shows `message` and returns when the dialog is closed, in whatever way; at once, showing nothing,
// when there is no page to open it on yet.
Task<> dInfo(QString message, std::optional<QString> title = std::nullopt);

namespace Utils {

// The information dialog, as dInfo: returns when it is closed.
Task<> info(QString message, std::optional<QString> title = std::nullopt);

}  // namespace Utils
