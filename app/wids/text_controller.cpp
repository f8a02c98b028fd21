/*
 * Keeps a stored text and one bound line edit equal in both directions. setText stores the text
 * before passing it to the field, so the field's textChanged comes back equal and the exchange
 * ends.
 */
#include "wids/text_controller.h"

#include <QLineEdit>

TextController::TextController(const QString& text, QObject* parent) : QObject(parent), text_(text) {}

QLineEdit* TextController::boundField() const { return edit_.data(); }

void TextController::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    if (edit_ && edit_->text() != text) edit_->setText(text);
    emit textChanged(text_);
}

void TextController::bind(QLineEdit* edit) {
    if (edit_) disconnect(edit_, nullptr, this, nullptr);
    edit_ = edit;
    if (!edit) return;
    edit->setText(text_);
    connect(edit, &QLineEdit::textChanged, this, &TextController::setText);
}
