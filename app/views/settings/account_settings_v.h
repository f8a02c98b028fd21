#pragma once

// "Account management": the signed-in account's phone number and a collapsed danger zone from which
// the account is deleted. After a confirmed deletion the app signs out and empties its module
// stores, whichever of those steps fails (AccountDeletion does it, not this page).

#include "platform/task.h"
#include "views/settings/d_delete_account.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class CScaffold;
class QLabel;
class QToolButton;

class AccountDangerZone : public QWidget {
    Q_OBJECT
public:
    AccountDangerZone(std::optional<QString> phone, bool busy, std::function<void(QString)> onDelete, QWidget* parent = nullptr);
    void setBusy(bool busy);
    void setExpanded(bool expanded);
    bool isExpanded() const;
    AppButton* deleteButton() const { return delete_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    bool canDelete() const;
    void retranslate();
    QString phone_;
    bool busy_;
    std::function<void(QString)> onDelete_;
    QWidget* body_;
    QToolButton* header_;
    QLabel* warning_;
    AppButton* delete_;
};

class AccountSettingsV : public QWidget {
    Q_OBJECT
public:
    explicit AccountSettingsV(QWidget* parent = nullptr);
    bool busy() const { return busy_; }
    AccountDangerZone* dangerZone() const { return zone_; }

    void _startDeletion(QString phone);
    // The proof the account needs: the profile's "hasPassword", else the stored user's flag; none
    // when neither says.
    static Task<std::optional<DeleteAccountProofKind>> _loadProofKind();
    static Task<std::optional<QString>> _requestCode();
    static Task<std::optional<QString>> _submitDeletion(DeleteAccountProof proof);

protected:
    void changeEvent(QEvent* event) override;

private:
    Task<> startDeletion(QString phone);
    void setBusy(bool busy);
    void retranslate();
    CScaffold* scaffold_;
    QLabel* phoneTitle_;
    QLabel* number_;
    bool phoneKnown_ = false;
    AccountDangerZone* zone_;
    bool busy_ = false;
};
