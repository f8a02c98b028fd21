/*
 * Builds number fields and error labels without a parent, for the caller to place and own, and
 * switches a label's message on or off.
 */
#include "views/qelvo/qelvo_fields.h"

#include "theme/app_theme.h"
#include "wids/keyboard_type.h"
#include "wids/plain_label.h"
#include "wids/text_bounds.h"

#include <QLabel>
#include <QLineEdit>

QLineEdit* QelvoFields::numberField(const QString& objectName) {
    auto* edit = new QLineEdit;
    boundTextField(edit, TextBounds::number);
    edit->setObjectName(objectName);
    // Qt mirrors left alignment in a right-to-left widget, so the direction has to be fixed for
    // the next line to mean the left side.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->setInputMethodHints(inputHintsFor(KeyboardType::decimal));
    return edit;
}

QLabel* QelvoFields::errorLabel(const QString& objectName) {
    QLabel* label = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true);
    label->setObjectName(objectName);
    label->hide();
    return label;
}

void QelvoFields::showError(QLabel* label, const std::optional<QString>& text) {
    // The presence of the text decides, not its length: an empty string still shows the label.
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value());
}
