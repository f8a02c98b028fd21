#pragma once

// The form pieces the tank settings and the lookup-table editor share.

#include <QString>

#include <optional>

class QLabel;
class QLineEdit;

namespace QelvoFields {

// A decimal number field that reads left to right in every language.
QLineEdit* numberField(const QString& objectName);
// A message under a field in the error colour, hidden until it has a text.
QLabel* errorLabel(const QString& objectName);
// Shows `text` in `label`, or hides it for none.
void showError(QLabel* label, const std::optional<QString>& text);

}  // namespace QelvoFields
