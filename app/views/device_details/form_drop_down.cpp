/*
 * Keeps a combo box in step with a list of entries, so that an index in the box is also an index
 * into entries_, and reads the chosen value from that list. A selection reaches the form's
 * listeners only through the box's activated signal, which the user's pick and choose() both
 * raise; the constructor and reset() move the index silently. Index -1 stands for nothing chosen
 * throughout, and validate() turns it into the error text under the box when a choice is required.
 */
#include "views/device_details/form_drop_down.h"

#include "theme/app_theme.h"
#include "wids/app_labeled_field.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

FormDropDown::FormDropDown(const QString& name, const QString& label, QList<Entry> entries, std::optional<QVariant> initial,
                           QString required, std::function<void(const QVariant&)> onChanged, QWidget* parent)
    : AppFormField(name, parent),
      entries_(std::move(entries)),
      initial_(std::move(initial)),
      required_(std::move(required)),
      onChanged_(std::move(onChanged)),
      combo_(new QComboBox) {
    setObjectName(QStringLiteral("formDropDown"));
    combo_->setObjectName(name);
    for (const Entry& entry : entries_) combo_->addItem(entry.label, entry.value);
    // Qt selects the first item added to an empty box, so the index is set even when it is -1,
    // which clears that selection.
    combo_->setCurrentIndex(indexOf(initial_));
    QFont font = combo_->font();
    font.setPixelSize(TextStyles::bodyMedium + 2);
    combo_->setFont(font);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    labelled_ = new AppLabeledField(combo_, label, this);
    column->addWidget(labelled_);
    error_ = plainLabel(QString(), TextStyles::bodySmall, QFont::Normal, ColorRole::error, true, this);
    error_->setObjectName(QStringLiteral("formDropDownError"));
    alignToStart(error_);
    error_->hide();
    column->addWidget(error_);
    // Only the user's choices count as changes, not the initial selection.
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        if (index < 0 || index >= entries_.size()) return;
        // The field's own callback runs before the form is notified, so form listeners see
        // whatever it changed.
        if (onChanged_) onChanged_(entries_[index].value);
        notifyChanged();
    });
}

// Compares by value and takes the first match, so of two entries with equal values the later is
// never found. No value and an unknown value both give -1.
int FormDropDown::indexOf(const std::optional<QVariant>& value) const {
    if (!value) return -1;
    for (int k = 0; k < entries_.size(); ++k)
        if (entries_[k].value == *value) return k;
    return -1;
}

QLabel* FormDropDown::labelAbove() const { return labelled_->label(); }

QStringList FormDropDown::labels() const {
    QStringList labels;
    for (const Entry& entry : entries_) labels.append(entry.label);
    return labels;
}

QString FormDropDown::currentLabel() const { return combo_->currentIndex() < 0 ? QString() : combo_->currentText(); }

void FormDropDown::choose(const QVariant& value) {
    const int index = indexOf(value);
    if (index < 0) return;
    combo_->setCurrentIndex(index);
    // setCurrentIndex does not raise activated, so it is emitted here to run the same handler as a
    // user's pick. An unknown value has already returned, leaving the choice as it was.
    emit combo_->activated(index);
}

void FormDropDown::relabel(const QString& label, const QStringList& entryLabels) {
    if (QLabel* above = labelAbove()) above->setText(label);
    // Stops at the shorter list: with three entries and two new labels, the third keeps its text.
    // Values and indexes stay untouched.
    for (int k = 0; k < entries_.size() && k < entryLabels.size(); ++k) {
        entries_[k].label = entryLabels[k];
        combo_->setItemText(k, entryLabels[k]);
    }
}

std::optional<QVariant> FormDropDown::value() const {
    const int index = combo_->currentIndex();
    if (index < 0 || index >= entries_.size()) return std::nullopt;
    return entries_[index].value;
}

bool FormDropDown::validate() {
    const bool missing = !required_.isEmpty() && !value();
    error_->setText(missing ? required_ : QString());
    error_->setVisible(missing);
    return !missing;
}

void FormDropDown::reset() {
    combo_->setCurrentIndex(indexOf(initial_));
    error_->hide();
}

void FormDropDown::setFieldEnabled(bool enabled) {
    AppFormField::setFieldEnabled(enabled);
    combo_->setEnabled(enabled);
}
