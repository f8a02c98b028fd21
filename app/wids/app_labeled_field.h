#pragma once

// A field with its label above it, and the plain labelled text field.

#include "wids/keyboard_type.h"

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class TextController;

// With a non-empty label: the label (small, semi-bold, in the on-surface-variant colour, 2 in from the
// start, 7 above the child) over the child stretched to the full width. Without one: the child alone.
class AppLabeledField : public QWidget {
    Q_OBJECT
public:
    AppLabeledField(QWidget* child, const QString& label = {}, QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    // Null without a label.
    QLabel* label() const { return label_; }

private:
    QWidget* child_;
    QLabel* label_ = nullptr;
};

// A single-line, not obscured text field on `controller`, under its label.
class AppTextField : public AppLabeledField {
    Q_OBJECT
public:
    AppTextField(TextController* controller, const QString& label, KeyboardType keyboardType = KeyboardType::text,
                 std::function<void(const QString&)> onChanged = {}, QWidget* parent = nullptr);
    QLineEdit* lineEdit() const;
};
