#pragma once

// The keyboard a text field asks for, and the check a caller gives a text field.

#include <QString>

#include <functional>
#include <optional>

// On the desktop the keyboard type is a hint to input methods (and chooses the look of some fields);
// it restricts nothing: the caller's validator does.
enum class KeyboardType { text, number, decimal, signedNumber, signedDecimal, phone, email, url };

inline Qt::InputMethodHints inputHintsFor(KeyboardType type) {
    switch (type) {
    case KeyboardType::number: return Qt::ImhDigitsOnly;
    case KeyboardType::decimal:
    case KeyboardType::signedNumber:
    case KeyboardType::signedDecimal: return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::phone: return Qt::ImhDialableCharactersOnly;
    case KeyboardType::email: return Qt::ImhEmailCharactersOnly;
    case KeyboardType::url: return Qt::ImhUrlCharactersOnly;
    case KeyboardType::text: break;
    }
    return Qt::ImhNone;
}

// An error text for the current text, or none when it is acceptable.
using TextValidator = std::function<std::optional<QString>(const QString&)>;
