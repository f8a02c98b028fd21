#pragma once

// The first screen of a signed-out app: the phone number with its country, "Confirm" to ask for an
// SMS code (the demo number enters demo mode at once), and offline mode after a confirmation. The
// app shell replaces it by the home once Auth has a user.

#include "platform/clock.h"
#include "platform/task.h"
#include "services/phone_numbers.h"

#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class CScaffold;
class LoginLegalLinks;
class PhoneInput;
class QLabel;
class QVBoxLayout;

class LoginGetPhoneV : public QWidget {
    Q_OBJECT
public:
    explicit LoginGetPhoneV(QWidget* parent = nullptr);
    ~LoginGetPhoneV() override;

    // The debounce of the country switch that follows a typed international prefix.
    static constexpr std::chrono::milliseconds kCountryDetectionDelay{250};
    // How long "Confirm" waits for the SMS-code request.
    static constexpr std::chrono::seconds kCodeRequestLimit{30};

    // "+" with the dial code's digits and the national digits; none when either is empty.
    static std::optional<QString> _composeE164Candidate(const QString& nationalText, const std::optional<QString>& dialCode);

    // The selected country (ISO code).
    QString selectedCountry() const { return _phoneNumber.isoCode; }
    bool isBusy() const { return busy_; }
    bool autoCountry() const { return autoCountry_; }
    PhoneInput* phoneInput() const { return input_; }
    CScaffold* scaffold() const { return scaffold_; }

    void _onDone();
    void _onOfflineModeTap();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Task<> confirm();
    Task<> enterOfflineMode();
    Task<bool> _showOfflineModeConfirmation();
    static QWidget* _buildInfoRow(const QString& icon, const QColor& colour, const QString& text);
    Task<> _setInitialCountry();
    void _handlePhoneChanged(const PhoneNumberValue& value);
    void _scheduleCountryDetection(const QString& text);
    // The field's validator: none when valid, else the message to show under it.
    std::optional<QString> validatePhone() const;
    void revalidate();
    void selectCountry(const QString& isoCode);
    void setBusy(bool busy);
    void retranslate();
    void restyle();
    void applyWidth();

    PhoneNumberValue _phoneNumber;                // carries only the selected country
    std::optional<QString> lastInternational_;    // as last reported by the input
    std::optional<QString> lastDialCode_;
    ClockTimer detectionTimer_;
    bool inputValid_ = false;
    bool autoCountry_ = true;
    bool busy_ = false;
    bool interacted_ = false;                     // the field validates as the user types after this
    bool initialCountryScheduled_ = false;

    CScaffold* scaffold_;
    QWidget* column_;
    QVBoxLayout* columnLayout_;
    QLabel* logo_;
    QLabel* phoneIcon_;
    QLabel* welcome_;
    QLabel* intro_;
    QLabel* fieldLabel_;
    PhoneInput* input_;
    AppButton* confirm_;
    LoginLegalLinks* legal_;
    QLabel* or_;
    AppButton* offline_;
    QLabel* offlineHint_;
    AppButton* support_;
    bool wide_ = false;
};
