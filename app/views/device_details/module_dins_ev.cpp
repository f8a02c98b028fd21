/*
 * Builds the form for one input record and sends the edited record to the caller's callback. Most
 * choices are written into input_ by the fields' callbacks as they are made, while the name is
 * read from its field only on saving. The Save button and the Return key both go through
 * _onSubmit, which starts submit() as a detached task. submit() validates first, then marks the
 * page busy, reads the fields and awaits the callback. The page may be destroyed during that wait,
 * so what follows reaches it only through a PageGuard.
 */
#include "views/device_details/module_dins_ev.h"
#include "l10n/local_number.h"
#include "platform/page_guard.h"

#include "models/legacy_controller_forms.h"
#include "platform/checked_number.h"
#include "platform/navigator.h"
#include "theme/app_theme.h"
#include "views/device_details/form_drop_down.h"
#include "views/device_details/io_editor_parts.h"
#include "views/page_link.h"
#include "wids/app_button.h"
#include "wids/app_form.h"
#include "wids/c_scaffold.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/w_custom_text_form_field.h"
#include "wids/w_section.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

// hadOutput_ reads the member input_, not the parameter, which has been moved from by then. This
// relies on input_ being declared before hadOutput_ in the class, since members are initialised in
// declaration order.
ModuleDinsEV::ModuleDinsEV(DinM1 input, QList<ModuleDOut> outputs, Submit onSubmit, QWidget* parent)
    : QWidget(parent), input_(std::move(input)), outputs_(std::move(outputs)), onSubmit_(std::move(onSubmit)), hadOutput_(input_.o.has_value()) {
    setObjectName(QStringLiteral("ModuleDinsEV"));
    const EditorFrame frame = buildEditorFrame(this, tr("Input Settings"), tr("Save"), [this] { _onSubmit(); });
    scaffold_ = frame.scaffold;
    form_ = frame.form;
    save_ = frame.save;
    // Added to the field names to tie them to the input: id 3 gives "input:type3" and
    // "input:output3". A record without an id uses 0.
    const QString id = QString::number(input_.i.value_or(0));

    WCustomTextFormField::Params name;
    name.name = QStringLiteral("n");
    name.initialValue = input_.n.value_or(QString());
    name.decoration = InputDecoration{tr("Input name"), tr("Optional")};
    name_ = new WCustomTextFormField(name);
    connect(name_->lineEdit(), &QLineEdit::returnPressed, this, &ModuleDinsEV::_onSubmit);

    QList<FormDropDown::Entry> types;
    for (const ISwitchType type : ISwitchType::values()) types.append({_getInputTypeName(type), type.value()});
    type_ = new FormDropDown(QStringLiteral("input:type") + id, tr("Input %1 type").arg(localOneBased(input_.i.value_or(0))), types,
                             QVariant(input_.t.value()), tr("Please select input type"),
                             [this](const QVariant& chosen) { input_.t = ISwitchType::fromInt(chosen.toLongLong()); });

    QWidget* output = nullptr;
    if (!outputs_.isEmpty()) {
        QList<FormDropDown::Entry> entries;
        // Each entry carries the output's id, not its place in the list, so the chosen value can
        // go straight into the record.
        for (const ModuleDOut& o : outputs_) entries.append({_outputName(o), o.id});
        // The dereference relies on the list not being empty, the one case where
        // _normalizedOutputId() returns nothing. The shown default is not stored in input_ here.
        output_ = new FormDropDown(QStringLiteral("input:output") + id, tr("Output"), entries, QVariant(*_normalizedOutputId()),
                                   tr("Select output"), [this](const QVariant& chosen) {
                                       input_.o = chosen.toLongLong();
                                       // Marks a real choice, so that submit() writes the output
                                       // even when the record came without one.
                                       outputChanged_ = true;
                                   });
        output = output_;
    } else {
        // output_ stays null in this branch, which submit() has to check before it reads a choice.
        noOutputs_ = new QWidget;
        noOutputs_->setObjectName(QStringLiteral("noOutputsRow"));
        auto* rows = new QVBoxLayout(noOutputs_);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(2);
        QLabel* title = plainLabel(tr("Output"), TextStyles::bodyMedium, QFont::Normal, ColorRole::onSurface, true);
        QLabel* subtitle = plainLabel(tr("No outputs added yet"), TextStyles::bodySmall, QFont::Normal, ColorRole::onSurfaceVariant, true);
        alignToStart(title);
        alignToStart(subtitle);
        rows->addWidget(title);
        rows->addWidget(subtitle);
        output = noOutputs_;
    }

    // Only a stored 1 shows as on. The callback writes 1 or 0 and nothing else.
    inverted_ = new WToggle(input_.inv == 1, QStringLiteral("input:inverted") + id, tr("Inverted input logic"), QMargins(0, 0, 0, 0),
                            [this](bool on) { input_.inv = on ? 1 : 0; });

    WCustomTextFormField::Params inching;
    inching.name = QStringLiteral("input:inching") + id;
    inching.initialValue = input_.it ? QString::number(*input_.it) : QString();
    inching.label = tr("Inching time (seconds)");
    inching.keyboardType = KeyboardType::number;
    // Not a whole number (or nothing) means no timed behaviour; it is never refused.
    inching.onChanged = [this](const QString& text) { input_.it = parseLegacyInt(text.trimmed()); };
    inching_ = new WCustomTextFormField(inching);
    inching_->lineEdit()->setLayoutDirection(Qt::LeftToRight);  // the number is written left to right
    inching_->lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(inching_->lineEdit(), &QLineEdit::returnPressed, this, &ModuleDinsEV::_onSubmit);
    QLabel* note = plainLabel(tr("Leave empty to disable timed input behavior."), TextStyles::bodySmall, QFont::Normal,
                              ColorRole::onSurfaceVariant, true);
    alignToStart(note);
    // Field and note share one box so that the section lays them out as a single item, with the
    // note close under its field.
    auto* inchingBox = new QWidget;
    auto* inchingColumn = new QVBoxLayout(inchingBox);
    inchingColumn->setContentsMargins(0, 0, 0, 0);
    inchingColumn->setSpacing(4);
    inchingColumn->addWidget(inching_);
    inchingColumn->addWidget(note);

    // A record without an icon shows the input icon as a default; input_.ic is set only by the
    // callback.
    icon_ = new IconChoiceRow(input_.ic.value_or(CIcon::input()), CIcon::dins(), [this](CIcon chosen) { input_.ic = chosen; });
    frame.column->addWidget(new WSection(std::nullopt, {name_, type_, output, inverted_, inchingBox}));
    frame.column->addWidget(new WSection(std::nullopt, {icon_}));
}

// The arguments are moved into locals of this coroutine, which live in its frame until the awaited
// call has finished.
Task<> ModuleDinsEV::open(DinM1 input, QList<ModuleDOut> outputs, Submit onSubmit) {
    // Named first: g++ 12 destroys a temporary handed to a coroutine parameter twice.
    QString name = kName;
    RouteArgs args;
    ModuleDinsEArgs given{std::move(input), std::move(outputs), std::move(onSubmit)};
    co_await PageLink::openUntilClosed(std::move(name), std::move(args), std::move(given));
}


std::optional<qint64> ModuleDinsEV::_normalizedOutputId() const {
    if (outputs_.isEmpty()) return std::nullopt;
    // With outputs 0, 1 and 2, a record with no "o" and input id 1 gives 1. A record with "o" 7
    // finds no match and falls to the first output, 0; the input's own id is not tried in that
    // case.
    const qint64 wanted = input_.o.value_or(input_.i.value_or(0));
    for (const ModuleDOut& o : outputs_)
        if (o.id == wanted) return wanted;
    return outputs_.first().id;
}

QString ModuleDinsEV::_outputName(const ModuleDOut& output) {
    // An empty name counts as no name, so the entry never shows blank.
    if (output.name && !output.name->isEmpty()) return *output.name;
    return tr("Output %1").arg(localOneBased(output.id));
}

// The flag and the button are both needed: disabling the button stops clicks, but the Return key
// calls _onSubmit directly and is stopped only by busy_.
void ModuleDinsEV::setBusy(bool busy) {
    busy_ = busy;
    scaffold_->setLoading(busy);
    save_->setEnabled(!busy);
}

void ModuleDinsEV::_onSubmit() {
    if (busy_) return;
    detach(submit(), "ModuleDinsEV::submit");
}

Task<> ModuleDinsEV::submit() {
    // Checked again because submit() is public and can be called without _onSubmit.
    if (busy_) co_return;
    // Only success or failure matters here: the returned map is not read, and a failed validation
    // leaves the page open and not busy.
    const std::optional<QVariantMap> values = form_->saveAndValidate();
    if (!values) co_return;
    // Set before the first co_await, so a second save started during the wait finds the page busy.
    setBusy(true);
    input_.n = name_->lineEdit()->text();
    // If the field has no value, the type already in the record stays.
    if (const std::optional<QVariant> type = type_->value()) input_.t = ISwitchType::fromInt(type->toLongLong());
    // An untouched choice only shows a default: it is written only when the record named an output.
    if (outputChanged_ || hadOutput_) {
        // Without an output field the choice is empty, so a record that named an output loses it.
        // If "o" is 5 and only 0 and 1 are listed, the field opens on 0 and its value replaces the
        // 5.
        const std::optional<QVariant> chosen = output_ ? output_->value() : std::nullopt;
        input_.o = chosen ? std::optional<qint64>(chosen->toLongLong()) : std::nullopt;
    }
    // Must be made before the wait; afterwards it tells whether the page still exists.
    const PageGuard self(this);
    // A copy in the coroutine frame keeps the function object and its captures alive even if the
    // page, and onSubmit_ with it, is destroyed during the wait.
    const Submit callback = onSubmit_;
    bool accepted = false;
    // Without a callback accepted stays false, so the page remains open.
    if (callback) accepted = co_await callback(self->input_);
    if (!self) co_return;
    // Done for a refused save too, so the user can correct the entries and save again.
    self->setBusy(false);
    if (accepted) Navigator::closePage(self);
}
