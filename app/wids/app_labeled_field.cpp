/*
 * Stacks an optional label over a child widget, and builds the labelled text field on that.
 * AppTextField hands a new QLineEdit to the base, which lays it out and keeps it as the child; the
 * constructor then fetches it back to set up its input hints, controller, bounds and change
 * callback.
 */
#include "wids/app_labeled_field.h"

#include "theme/app_theme.h"
#include "wids/plain_label.h"
#include "wids/text_controller.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

AppLabeledField::AppLabeledField(QWidget* child, const QString& label, QWidget* parent) : QWidget(parent), child_(child) {
    setObjectName(QStringLiteral("appLabeledField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!label.isEmpty()) {
        label_ = plainLabel(label, TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant, true, this);
        label_->setObjectName(QStringLiteral("appFieldLabel"));
        alignToStart(label_);
        auto* indent = new QHBoxLayout;  // 2 in from the start edge, mirrored with the layout
        indent->setContentsMargins(0, 0, 0, 0);
        indent->addSpacing(2);
        indent->addWidget(label_, 1);
        column->addLayout(indent);
        column->addSpacing(7);
    }
    // Only the horizontal policy is replaced; the child still decides how it grows in height. It
    // must not be null.
    child->setSizePolicy(QSizePolicy::Expanding, child->sizePolicy().verticalPolicy());
    column->addWidget(child);
}

AppTextField::AppTextField(TextController* controller, const QString& label, KeyboardType keyboardType,
                           std::function<void(const QString&)> onChanged, QWidget* parent)
    : AppLabeledField(new QLineEdit, label, parent) {
    QLineEdit* edit = lineEdit();
    edit->setObjectName(QStringLiteral("appTextField"));
    edit->setInputMethodHints(inputHintsFor(keyboardType));
    if (controller) controller->bind(edit);
    boundTextField(edit, TextBounds::shortText);
    // textEdited comes from the user's edits and not from setText, so text set by code does not
    // call onChanged.
    if (onChanged) connect(edit, &QLineEdit::textEdited, this, [onChanged](const QString& text) { onChanged(text); });
}

// The cast needs no check because the constructor gives the base a QLineEdit.
QLineEdit* AppTextField::lineEdit() const { return static_cast<QLineEdit*>(child()); }
