/*
 * Builds the form for one output record and sends the edited record to the caller's callback.
 * Startup state, inversion and icon are written into output_ by their fields' callbacks, while
 * submit() adds the name and reads the inversion once more. Fields absent from the record are kept
 * absent where the user gave nothing for them. submit() sets the busy state before it awaits the
 * callback and touches the page afterwards only if its PageGuard still holds.
 */
#include "views/device_details/module_douts_ev.h"
#include "platform/page_guard.h"

#include "platform/navigator.h"
#include "views/device_details/form_drop_down.h"
#include "views/device_details/io_editor_parts.h"
#include "views/page_link.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_scaffold.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_section.h"
#include "wids/w_toggle.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ModuleDoutsEV::ModuleDoutsEV(DoutM1 output, Submit onSubmit, QWidget* parent)
    : QWidget(parent), output_(std::move(output)), onSubmit_(std::move(onSubmit)) {
    setObjectName(QStringLiteral("ModuleDoutsEV"));
    const EditorFrame frame = buildEditorFrame(this, tr("Output Settings"), tr("Save"), [this] { _onSubmit(); });
    scaffold_ = frame.scaffold;
    form_ = frame.form;
    save_ = frame.save;

    WCustomTextFormField::Params name;
    name.name = QStringLiteral("nodeName");
    name.initialValue = output_.n.value_or(QString());
    name.decoration = InputDecoration{tr("Output name"), tr("Optional")};
    name_ = new WCustomTextFormField(name);
    connect(name_->lineEdit(), &QLineEdit::returnPressed, this, &ModuleDoutsEV::_onSubmit);

    QList<FormDropDown::Entry> states;
    for (const RelayStartupState state : RelayStartupState::values()) states.append({_startupLabel(state), state.value()});
    // A choice goes into the record at once; an untouched "ss" goes back as it came.
    startup_ = new FormDropDown(QStringLiteral("startupState"), tr("Startup state"), states,
                                QVariant(_normalizedStartupState(output_.ss).value()), QString(),
                                [this](const QVariant& chosen) { output_.ss = chosen.toLongLong(); });

    // An absent inversion shows as off, like a stored 0.
    inverted_ = new WToggle(output_.inv == 1, QStringLiteral("inverted"), tr("Inverted"), QMargins(0, 0, 0, 0),
                            [this](bool on) { output_.inv = on ? 1 : 0; });

    // The fallback icon is only shown; a record without an icon stays so until the callback stores
    // a choice.
    icon_ = new IconChoiceRow(output_.ic.value_or(CIcon::fromInt(30)), CIcon::douts(), [this](CIcon chosen) { output_.ic = chosen; });
    frame.column->addWidget(new WSection(std::nullopt, {name_, startup_, inverted_, icon_}));
}

Task<> ModuleDoutsEV::open(DoutM1 output, Submit onSubmit) {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    QString name = kName;
    RouteArgs args;
    ModuleDoutsEArgs given{std::move(output), std::move(onSubmit)};
    co_await PageLink::openUntilClosed(std::move(name), std::move(args), std::move(given));
}


RelayStartupState ModuleDoutsEV::_normalizedStartupState(std::optional<qint64> ss) { return RelayStartupState::forEditor(ss); }

QString ModuleDoutsEV::_startupLabel(RelayStartupState state) { return state.label(); }

// Keeps flag, loading display and button in step. The flag also stops the Return key, which does
// not pass through the button.
void ModuleDoutsEV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    save_->setEnabled(!busy);
}

void ModuleDoutsEV::_onSubmit() {
    if (busy_) return;
    detach(submit(), "ModuleDoutsEV::submit");
}

Task<> ModuleDoutsEV::submit() {
    if (busy_) co_return;
    // Comes before setBusy, so a failed validation needs no undoing. The map itself is not used;
    // the values come from the fields and the record.
    const std::optional<QVariantMap> values = form_->saveAndValidate();
    if (!values) co_return;
    setBusy(true);
    // Only what the user changed: an output without a name left without one, and one whose inversion
    // is absent (not inverted) left off, keep those fields absent as the module holds them.
    const QString name = name_->lineEdit()->text();
    // No name before and an empty field leaves the name absent, while clearing a stored "Lamp"
    // writes an empty string, so the removal reaches the callback.
    if (output_.n || !name.isEmpty()) output_.n = name;
    if (const std::optional<QVariant> on = inverted_->value()) {
        const qint64 inverted = on->toBool() ? 1 : 0;
        // An inversion still absent with the toggle off stays absent; a stored 1 with the toggle
        // off becomes 0.
        if (output_.inv || inverted != 0) output_.inv = inverted;
    }
    // The page can be destroyed while the callback runs, so the code after the wait must test this
    // before using any member.
    const PageGuard self(this);
    // Copied so that the callable and its captures outlive the page if it goes during the wait.
    const Submit callback = onSubmit_;
    bool accepted = false;
    // The callback takes the record by value. With no callback set, accepted stays false and the
    // page stays open.
    if (callback) accepted = co_await callback(self->output_);
    if (!self) co_return;
    // Frees the form before the result is looked at, so that after a refusal the edits are still
    // there and can be sent again.
    self->setBusy(false);
    if (accepted) Navigator::closePage(self);
}
