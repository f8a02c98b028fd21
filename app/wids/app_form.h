#pragma once

// The form that settings and editor screens build their fields in: named fields register with the
// nearest AppForm above them; the form collects their values (each through its field's value
// transformer), runs their validators and tells of every change. The screen that owns the form
// reads, validates and saves.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class AppForm;

// A named field of a form. Its value is none until it has one.
class AppFormField : public QWidget {
    Q_OBJECT
public:
    explicit AppFormField(const QString& name, QWidget* parent = nullptr);

    QString name() const { return name_; }
    // The field's own value (before the transformer).
    virtual std::optional<QVariant> value() const = 0;
    // The value the form stores: the transformed value.
    virtual std::optional<QVariant> formValue() const { return value(); }
    // Runs the validator and shows its error; true when acceptable.
    virtual bool validate() { return true; }
    // Back to the initial value.
    virtual void reset() = 0;
    // A disabled field does not react to input.
    bool isFieldEnabled() const { return fieldEnabled_; }
    virtual void setFieldEnabled(bool enabled) { fieldEnabled_ = enabled; }

    // The nearest form above this field (null when none).
    AppForm* form() const;

signals:
    // The field's value changed by input (not by reset).
    void changed(const QString& name);

protected:
    // Tells the field's listeners and its form that its value changed.
    void notifyChanged();

private:
    QString name_;
    bool fieldEnabled_ = true;
};

class AppForm : public QWidget {
    Q_OBJECT
public:
    explicit AppForm(QWidget* parent = nullptr);

    // The fields whose nearest form is this one, in their order in the widget tree.
    QList<AppFormField*> fields() const;
    AppFormField* field(const QString& name) const;
    // The transformed values of the fields that have one, by name.
    QVariantMap values() const;
    // Runs every validator (each shows its own error); true when all accept.
    bool validate();
    // Validates, then the values; none when a field refused.
    std::optional<QVariantMap> saveAndValidate();
    void reset();

signals:
    // A field of this form changed by input.
    void changed(const QString& name);
};
