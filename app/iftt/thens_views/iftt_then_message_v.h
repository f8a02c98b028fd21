#pragma once

// The pages of the actions that send a message: "Then Message" (a push notification) and "Send SMS"
// or "Cloud SMS" (an SMS through the module's SIM, or through the cloud server, whose text the
// module always writes). A preview shows what will be sent; "Save" checks the fields in order,
// shows the first problem under its field, and hands back the action filled in.

#include "models/then_actions.h"

#include <QWidget>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// The cloud form's number check: only "+", digits, blanks, "(", ")" and "-"; without the blanks
// and brackets "+" and 2 to 15 digits not starting with 0, or "09" and 9 more digits.
bool isValidIfttCloudSmsPhone(const QString& text);

class IFTT_thenMessageV : public QWidget {
    Q_OBJECT
public:
    // `action` holds a ThenNotify, ThenSms or ThenCloudSms.
    IFTT_thenMessageV(ThenBase action, bool autoMessageOffered, QString linkKey, QWidget* parent = nullptr);

    bool isSmsPage() const { return sms_ || cloud_; }
    bool isCloudForm() const { return cloud_; }
    QLineEdit* phoneField() const { return phone_; }            // null on the push page
    QPlainTextEdit* messageField() const { return message_; }   // null in cloud form
    QAbstractButton* autoMessageSwitch() const { return auto_; }  // null when not offered
    bool autoMessage() const { return dyn_; }
    QString phoneError() const;
    QString messageError() const;
    QString previewNumber() const;
    QString previewMessage() const;

    bool _onSave();
    void setAutoMessage(bool on);

private:
    void updatePreview();

    ThenBase action_;
    bool sms_ = false;
    bool cloud_ = false;
    bool offered_ = false;
    bool dyn_ = false;
    QString linkKey_;
    QLineEdit* phone_ = nullptr;
    QPlainTextEdit* message_ = nullptr;
    static constexpr int kMaxMessage = 1000;
    QWidget* messageBox_ = nullptr;
    QAbstractButton* auto_ = nullptr;
    QLabel* phoneError_ = nullptr;
    QLabel* messageError_ = nullptr;
    QLabel* number_ = nullptr;
    QLabel* text_ = nullptr;
};
