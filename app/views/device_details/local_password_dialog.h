#pragma once

// The dialog in which the user sets a module's local password, or clears it with an empty text.

#include "dialogs/dialog_card.h"
#include "platform/task.h"

#include <QString>

#include <optional>

class AppButton;
class QAction;
class QLabel;
class QLineEdit;

// Title "Local password", whom it is for, the module's id and address, one masked field of at most
// 31 characters with a counter and an eye to show or hide it, "Cancel" and "Save". Enter saves.
class LocalPasswordDialog : public DialogCard {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 31;

    LocalPasswordDialog(const QString& targetLabel, const QString& mid, const QString& ip, QWidget* parent = nullptr);
    QLineEdit* field() const { return field_; }
    QAction* eye() const { return eye_; }
    QLabel* counter() const { return counter_; }
    AppButton* saveButton() const { return save_; }
    AppButton* cancelButton() const { return cancel_; }
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void toggleShown();
    QLineEdit* field_;
    QAction* eye_;
    QLabel* counter_;
    AppButton* save_;
    AppButton* cancel_;
};

// The entered text (possibly empty) on "Save" or Enter; none on "Cancel" or any other way of closing.
Task<std::optional<QString>> dLocalPassword(QString targetLabel, QString mid, QString ip);
