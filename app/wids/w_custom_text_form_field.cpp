/*
 * Builds a form field from a line edit, an optional label above it and an error line below that
 * stays hidden until validation fails. Typing goes to the caller's onChanged first and then to the
 * form through notifyChanged. The validator and the transformer both get the editor's raw text,
 * and the transformer's result appears in formValue() only, not in value().
 */
#include "wids/w_custom_text_form_field.h"

#include "theme/app_theme.h"
#include "wids/app_labeled_field.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The base class is initialised first, so it reads params.name before params is moved into
// params_.
WCustomTextFormField::WCustomTextFormField(Params params, QWidget* parent) : AppFormField(params.name, parent), params_(std::move(params)) {
    setObjectName(QStringLiteral("wCustomTextFormField"));
    const InputDecoration decoration = params_.decoration.value_or(InputDecoration{});
    const QString label = !decoration.labelText.isEmpty() ? decoration.labelText : params_.label;

    edit_ = new QLineEdit(params_.initialValue);
    // The initial value is already in the editor, so the limit can rise to fit it; bounding an
    // empty editor first would cut a longer value.
    boundTextField(edit_, params_.maxLength);
    edit_->setObjectName(QStringLiteral("wTextField"));
    edit_->setPlaceholderText(decoration.hintText);
    edit_->setInputMethodHints(inputHintsFor(params_.keyboardType));
    if (params_.obscureText) edit_->setEchoMode(QLineEdit::Password);
    if (params_.textDirection) edit_->setLayoutDirection(*params_.textDirection);
    QFont font = edit_->font();
    font.setPixelSize(TextStyles::bodyMedium + 2);
    edit_->setFont(font);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!label.isEmpty()) {
        labelled_ = new AppLabeledField(edit_, label, this);
        column->addWidget(labelled_);
    } else {
        column->addWidget(edit_);
    }
    error_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, this);
    error_->setObjectName(QStringLiteral("wTextFieldError"));
    alignToStart(error_);
    error_->hide();
    column->addWidget(error_);
    if (params_.textDirection) setLayoutDirection(*params_.textDirection);

    // textEdited fires for the user's edits but not for setText, so reset() reaches neither
    // onChanged nor the form by this route.
    connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (params_.onChanged) params_.onChanged(text);
        notifyChanged();
    });
}

QLabel* WCustomTextFormField::labelAbove() const { return labelled_ ? labelled_->label() : nullptr; }

std::optional<QVariant> WCustomTextFormField::value() const { return QVariant(edit_->text()); }

std::optional<QVariant> WCustomTextFormField::formValue() const {
    if (params_.valueTransformer) return params_.valueTransformer(edit_->text());
    return value();
}

bool WCustomTextFormField::validate() {
    // Without a validator the field passes. What counts as a failure is that an error is present,
    // not its wording: an empty error string still returns false and shows the error line.
    const std::optional<QString> error = params_.validator ? params_.validator(edit_->text()) : std::nullopt;
    error_->setText(error.value_or(QString()));
    error_->setVisible(error.has_value());
    return !error;
}

void WCustomTextFormField::reset() {
    // The limit was raised to the initial value's length at construction, so a value longer than
    // maxLength comes back whole here too.
    edit_->setText(params_.initialValue);
    error_->hide();
}

void WCustomTextFormField::setFieldEnabled(bool enabled) {
    AppFormField::setFieldEnabled(enabled);
    edit_->setEnabled(enabled);
}
