#pragma once

// One line under the "Internet" switch: the account-setup state of the module as a mark, a sentence
// and the buttons that make sense in it. It holds nothing and starts nothing; every button calls back
// into the screen that owns the account-setup check.

#include "services/account_setup_types.h"

#include <QWidget>

#include <functional>

class AppButton;
class QLabel;

class AccountSetupStatusLine : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> retry;
        std::function<void()> addToAccount;
        std::function<void()> contactSupport;
        std::function<void()> cancel;
    };

    AccountSetupStatusLine(AccountSetupViewState state, Actions actions, bool busy, QWidget* parent = nullptr);

    AccountSetupViewState state() const { return state_; }
    bool busy() const { return busy_; }
    // The sentence shown for `state`, in the current language.
    static QString sentence(AccountSetupViewState state);
    // Whether `state` shows the spinner (a run is under way) rather than a mark.
    static bool spins(AccountSetupViewState state);

    QLabel* sentenceLabel() const { return sentence_; }
    // The buttons in their order (empty when the state offers none).
    QList<AppButton*> buttons() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void build();
    AccountSetupViewState state_;
    Actions actions_;
    bool busy_;
    QLabel* sentence_ = nullptr;
    QWidget* buttonRow_ = nullptr;
};
