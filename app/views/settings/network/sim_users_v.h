#pragma once

// "SIM users" of one module: the phone numbers that may control it by SMS and get the alerts it
// sends from its SIM card, each with an optional name. The list lives in the module's local
// configuration ("susers"): read over the verified local route when the screen opens, written back
// whole after each add, edit or delete.

#include "dialogs/dialog_card.h"
#include "models/lconfig.h"
#include "models/module_vm.h"
#include "models/sim_user.h"
#include "platform/task.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QWidget>

#include <optional>

class AppButton;
class CScaffold;
class QLineEdit;
class QLabel;
class QVBoxLayout;

// The dialog of one SIM user: "Name" (at most 15 bytes of UTF-8, refused while typing) and "Phone
// number" (at least one digit). "Confirm" (or Enter in the phone field) gives the user; anything else
// closes with none.
class SimUserDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kNameMaxBytes = 15;

    explicit SimUserDialog(const std::optional<SimUserM>& user, QWidget* parent = nullptr);
    QLineEdit* nameField() const { return name_; }
    QLineEdit* phoneField() const { return phone_; }
    QLabel* phoneError() const { return phoneError_; }
    AppButton* confirmButton() const { return confirm_; }
    AppButton* cancelButton() const { return cancel_; }
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* name_;
    QLineEdit* phone_;
    QLabel* phoneError_;
    AppButton* confirm_;
    AppButton* cancel_;
};

class SimUsersV : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxUsers = 8;

    explicit SimUsersV(ModuleVM module, QWidget* parent = nullptr);

    CScaffold* scaffold() const { return scaffold_; }
    AppButton* addButton() const { return add_; }
    bool isLoading() const { return loading_; }
    bool isBusy() const { return busy_; }
    const std::optional<LConfigM>& config() const { return config_; }
    // The users on screen, in their order.
    QList<SimUserM> users() const;
    // The cards of the users; each a tab stop that edits, with its delete button.
    QList<QWidget*> cards() const;

    Task<> _load();
    Task<> _onAddUser();
    Task<> _onEditUser(SimUserM user);
    Task<> _onDeleteUser(SimUserM user);
    Task<std::optional<SimUserM>> _showUserDialog(std::optional<SimUserM> user = std::nullopt);
    // True once the module took the list.
    Task<bool> _saveUsers(QList<SimUserM> users);
    static QString _normalizeDigits(const std::optional<QString>& text);
    Task<bool> _hasLocalConnection();

private:
    void draw();
    QWidget* userCard(const SimUserM& user);
    void setBusy(bool busy);

    ModuleVM module_;
    std::optional<LConfigM> config_;
    std::optional<Json> held_;  // the configuration as the module gave it (config_ as read from it)
    CScaffold* scaffold_;
    QVBoxLayout* column_;
    AppButton* add_ = nullptr;
    QList<QPointer<QWidget>> cards_;  // the cards of the last draw
    bool loading_ = true;
    bool busy_ = false;
};

// The user dialog: the user, or none when it was cancelled or closed.
Task<std::optional<SimUserM>> dSimUser(std::optional<SimUserM> user);
