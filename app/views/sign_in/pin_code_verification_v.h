#pragma once

// The page on which the user types the code that the cloud sent by SMS to `phone` (international
// form): the six-cell code field, "Confirm", the 120 s resend countdown and the resend action, and
// for accounts that have one, the second password.

#include "platform/clock.h"
#include "platform/task.h"

#include <QString>
#include <QWidget>

#include <chrono>
#include <exception>
#include <optional>

class AppButton;
class CScaffold;
class PinCodeField;
class QLabel;

class PinCodeVerificationV : public QWidget {
    Q_OBJECT
public:
    explicit PinCodeVerificationV(QString phone, QWidget* parent = nullptr);
    ~PinCodeVerificationV() override;

    // Opens the page for `phone` above the current one.
    static void open(const QString& phone);

    static constexpr int kResendSeconds = 120;

    // The error means a wrong or malformed SMS code.
    static bool _isInvalidSmsCodeError(std::exception_ptr error);
    // The error means a wrong second password.
    static bool _isIncorrectPasswordError(std::exception_ptr error);

    const QString& phone() const { return phone_; }
    std::optional<int> remainingSeconds() const { return remaining_; }
    bool isBusy() const { return busy_; }
    bool hasCodeError() const { return codeError_; }
    bool passwordDialogOpen() const { return passwordDialog_; }
    bool hasPendingToken() const { return pendingToken_.has_value(); }
    PinCodeField* codeField() const { return code_; }
    CScaffold* scaffold() const { return scaffold_; }

    void _onDone();
    void _onResend();

protected:
    void changeEvent(QEvent* event) override;

private:
    void _init();
    void tick();
    Task<> verify();
    Task<> resend();
    Task<bool> _completePasswordLogin(QString tempToken);
    Task<std::optional<QString>> _showPasswordDialog();
    void setBusy(bool busy);
    void setCodeError(bool error);
    void redraw();
    void retranslate();
    void restyle();

    QString phone_;
    std::optional<int> remaining_;
    ClockTimer timer_;
    bool codeError_ = false;
    bool busy_ = false;
    bool passwordDialog_ = false;
    std::optional<QString> pendingToken_;

    CScaffold* scaffold_;
    QLabel* heading_;
    QLabel* sentTo_;
    PinCodeField* code_;
    QLabel* error_;
    QLabel* countdown_;
    AppButton* resend_;
    AppButton* confirm_;
    AppButton* support_;
};
