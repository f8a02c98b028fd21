/*
 * Fields and forms find each other through the widget tree at each call, with no list kept between
 * calls: a field climbs its parents to the first form, and a form searches its descendants for
 * fields whose climb ends at it.
 */
#include "wids/app_form.h"

AppFormField::AppFormField(const QString& name, QWidget* parent) : QWidget(parent), name_(name) {}

void AppFormField::notifyChanged() {
    emit changed(name_);
    if (AppForm* f = form()) emit f->changed(name_);
}

AppForm* AppFormField::form() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<AppForm*>(w)) return form;
    }
    return nullptr;
}

AppForm::AppForm(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("appForm")); }

QList<AppFormField*> AppForm::fields() const {
    QList<AppFormField*> mine;
    // The search is recursive and also finds the fields of a form nested in this one; those belong
    // to the inner form.
    for (AppFormField* f : findChildren<AppFormField*>()) {
        if (f->form() == this) mine.append(f);
    }
    return mine;
}

AppFormField* AppForm::field(const QString& name) const {
    for (AppFormField* f : fields()) {
        if (f->name() == name) return f;
    }
    return nullptr;
}

// Fields sharing a name share one key: the last one's value stays, while field() finds the first.
QVariantMap AppForm::values() const {
    QVariantMap map;
    for (AppFormField* f : fields()) {
        if (std::optional<QVariant> v = f->formValue()) map.insert(f->name(), *v);
    }
    return map;
}

bool AppForm::validate() {
    bool ok = true;
    for (AppFormField* f : fields()) ok = f->validate() && ok;  // every field shows its error
    return ok;
}

std::optional<QVariantMap> AppForm::saveAndValidate() {
    if (!validate()) return std::nullopt;
    return values();
}

void AppForm::reset() {
    for (AppFormField* f : fields()) f->reset();
}
