#pragma once

// The international phone input: a country button that opens the country picker and shows the dial
// code, the number field (at most 15 digits and "+"; blanks, brackets, dashes and dots between them
// do not count) and the error line under both. Always laid out
// left to right. Every change of the text or the country is reported as a PhoneNumberValue.

#include "services/phone_numbers.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

class PhoneInput : public QWidget {
    Q_OBJECT
public:
    explicit PhoneInput(QWidget* parent = nullptr);

    static constexpr int kMaxLength = 15;

    // The picker's country; changing it reports the number again.
    void setCountry(const QString& isoCode);
    QString country() const { return country_; }
    // The number as the input reads it now.
    PhoneNumberValue value() const;
    bool isValid() const { return valid_; }

    // The validator's message under the field; empty hides it.
    void setErrorText(const QString& text);
    QString errorText() const;

    QLineEdit* field() const { return field_; }
    QPushButton* countryButton() const { return countryButton_; }

signals:
    void changed(const PhoneNumberValue& value);
    void validityChanged(bool valid);
    // The user typed into the field (not a change made by the program).
    void edited();

protected:
    void changeEvent(QEvent* event) override;

private:
    void report();
    void restyle();
    void openPicker();

    QString country_ = QStringLiteral("US");
    QPushButton* countryButton_;
    QLineEdit* field_;
    QLabel* error_;
    bool valid_ = false;
};
