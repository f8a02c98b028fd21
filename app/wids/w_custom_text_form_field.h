#pragma once

// A named text field of a form, with its label above it.

#include "wids/app_form.h"
#include "wids/keyboard_type.h"
#include "wids/text_bounds.h"

#include <QString>

#include <functional>
#include <optional>

class AppLabeledField;
class QLabel;
class QLineEdit;

// What a text field shows inside its box besides the text.
struct InputDecoration {
    QString labelText;  // shown above the field (the box itself has no floating label)
    QString hintText;   // the grey hint while the field is empty
};

class WCustomTextFormField : public AppFormField {
    Q_OBJECT
public:
    struct Params {
        QString name;                                    // the form's key for this value
        QString initialValue;
        QString label;                                   // used when the decoration has no label of its own
        std::optional<Qt::LayoutDirection> textDirection;  // none: the surrounding direction
        TextValidator validator;
        KeyboardType keyboardType = KeyboardType::text;
        std::function<void(const QString&)> onChanged;
        std::optional<InputDecoration> decoration;       // none: the default decoration
        std::function<QVariant(const QString&)> valueTransformer;  // none: the text itself
        bool obscureText = false;
        int maxLength = TextBounds::shortText;           // a longer initial value is kept whole
    };

    explicit WCustomTextFormField(Params params, QWidget* parent = nullptr);

    // The editor (also the field's focus: callers focus or watch it).
    QLineEdit* lineEdit() const { return edit_; }
    // The label shown above the field; null when there is none.
    QLabel* labelAbove() const;
    QLabel* errorLabel() const { return error_; }

    std::optional<QVariant> value() const override;
    std::optional<QVariant> formValue() const override;
    bool validate() override;
    void reset() override;
    void setFieldEnabled(bool enabled) override;

private:
    Params params_;
    AppLabeledField* labelled_ = nullptr;
    QLineEdit* edit_;
    QLabel* error_;
};
