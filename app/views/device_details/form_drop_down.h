#pragma once

// A named drop-down field of a form (AppForm): its label above, one entry per choice (a label and a
// value), and the check that a choice was made. The settings and editor screens of a module use it.

#include "wids/app_form.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class AppLabeledField;
class QComboBox;
class QLabel;

class FormDropDown : public AppFormField {
    Q_OBJECT
public:
    struct Entry {
        QString label;
        QVariant value;
    };
    // `initial` none (or a value no entry has): nothing chosen. `required`: the message shown when
    // Save finds nothing chosen; empty accepts that. `onChanged` runs on every choice by the user.
    FormDropDown(const QString& name, const QString& label, QList<Entry> entries, std::optional<QVariant> initial,
                 QString required = {}, std::function<void(const QVariant&)> onChanged = {}, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return combo_; }
    QLabel* labelAbove() const;
    QLabel* errorLabel() const { return error_; }
    // The labels offered, in order.
    QStringList labels() const;
    QString currentLabel() const;
    // Chooses the entry holding `value`, as the user does (the change callback runs).
    void choose(const QVariant& value);
    // New texts for the label above and the entries, in order (a change of language): the choice,
    // the focus and an open list stay.
    void relabel(const QString& label, const QStringList& entryLabels);

    std::optional<QVariant> value() const override;
    bool validate() override;
    void reset() override;
    void setFieldEnabled(bool enabled) override;

private:
    int indexOf(const std::optional<QVariant>& value) const;
    QList<Entry> entries_;
    std::optional<QVariant> initial_;
    QString required_;
    std::function<void(const QVariant&)> onChanged_;
    AppLabeledField* labelled_;
    QComboBox* combo_;
    QLabel* error_;
};
