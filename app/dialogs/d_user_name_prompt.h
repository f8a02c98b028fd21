#pragma once

// The dialog that asks a user without a display name for one: the name field, "Not now" and "Save".
// It runs the two answers it is given and stays open while they run; a failed save shows its error
// under the field and the user may try again.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QString>

#include <functional>
#include <optional>

class AppButton;
class QLabel;
class QLineEdit;

// The dialog's two answers. Save: the name as typed; none when it was saved, else the error text to
// show under the field. Not now: records that the user declined.
struct UserNamePromptAnswers {
    std::function<Task<std::optional<QString>>(QString name)> save;
    std::function<Task<>()> notNow;
};

class UserNamePromptDialog : public DialogCard {
    Q_OBJECT
public:
    explicit UserNamePromptDialog(UserNamePromptAnswers answers, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    QLabel* errorLabel() const { return error_; }
    AppButton* saveButton() const { return save_; }
    AppButton* notNowButton() const { return notNow_; }
    bool isSaving() const { return saving_; }

    static constexpr int kMaxLength = 80;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Task<> save();
    Task<> notNow();
    void setSaving(bool saving);
    void showError(const QString& text);

    UserNamePromptAnswers actions_;
    QLineEdit* field_;
    QLabel* error_;
    AppButton* notNow_;
    AppButton* save_;
    bool saving_ = false;
};

// Shows the dialog over the root navigator and completes when it has closed (at once when there is
// no page to show it on).
Task<> dUserNamePrompt(UserNamePromptAnswers answers);
