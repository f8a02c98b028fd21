#pragma once

// The account deletion dialog: the proof (the account password, or a six-digit code sent by SMS to
// the account's phone) is typed here and handed to `submit`; the dialog stays open with the failure's
// text until the deletion is confirmed or the user cancels. While the proof is on its way the dialog
// cannot be dismissed: neither Escape nor "Cancel" ends it.

#include "dialogs/dialog_card.h"
#include "platform/task.h"
#include "services/account_deletion.h"

#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <optional>

class AppButton;
class QLabel;
class QLineEdit;

// None: success; otherwise the text to show.
using DeleteAccountRequestCode = std::function<Task<std::optional<QString>>()>;
using DeleteAccountSubmit = std::function<Task<std::optional<QString>>(DeleteAccountProof)>;

// The texts of a failed deletion and of a failed code request.
QString deleteAccountErrorText(std::exception_ptr failure);
QString deleteAccountCodeErrorText(std::exception_ptr failure);
// What deleting the account does, as the danger zone and the dialog say it.
QString deleteAccountWarningText();

class DeleteAccountDialog : public DialogCard {
    Q_OBJECT
public:
    DeleteAccountDialog(QString phone, DeleteAccountProofKind proofKind, DeleteAccountRequestCode requestCode, DeleteAccountSubmit submit,
                        QWidget* parent = nullptr);
    ~DeleteAccountDialog() override;

    bool _canSubmit() const;
    void _onConfirm();
    void _requestCode();

    QLineEdit* field() const { return field_; }
    QString errorText() const;
    bool codeSent() const { return codeSent_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    Task<> confirm();
    Task<> sendCode();
    void refresh();

    DeleteAccountProofKind proofKind_;
    DeleteAccountRequestCode requestCode_;
    DeleteAccountSubmit submit_;
    QLineEdit* field_;
    QLabel* error_;
    QLabel* sentNote_ = nullptr;
    AppButton* sendButton_ = nullptr;
    AppButton* cancel_;
    AppButton* delete_;
    bool submitting_ = false;
    bool sending_ = false;
    bool codeSent_ = false;
};

// Opens the dialog over the app's window (a tap outside does not close it): true after a confirmed
// deletion, false after "Cancel", none when it was closed any other way.
Task<std::optional<bool>> dDeleteAccount(DeleteAccountRequestCode requestCode, DeleteAccountSubmit submit, DeleteAccountProofKind proofKind,
                                         QString phone);
