#pragma once

// Deleting the signed-in account: the cloud call and what a confirmed deletion does on this computer
// (the sign-out, the module stores emptied, the notice). The clean-up runs here and not in a screen, so
// that it finishes whatever the screens do meanwhile: the dialog or the page may close while the
// cloud is still answering.

#include "platform/task.h"

#include <QCoreApplication>
#include <QString>

enum class DeleteAccountProofKind { password, sms };

// The proof the cloud asks for: the account password, or the code sent by SMS.
struct DeleteAccountProof {
    DeleteAccountProofKind kind;
    QString value;
};

class AccountDeletion {
    Q_DECLARE_TR_FUNCTIONS(AccountDeletion)
public:
    // Sends the deletion with the proof. True once the cloud has confirmed it and the local clean-up
    // has run; false when the cloud's reply confirms nothing; a refusal throws.
    static Task<bool> deleteAccount(DeleteAccountProof proof);
    // After a confirmed deletion: the sign-out, then the module stores (a failed step is logged as a
    // warning and the next one still runs), then the notice "Your account has been successfully deleted".
    static Task<> cleanUpAfterDeletion();
};
