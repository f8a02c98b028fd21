/*
 * Asks for the name, device, role and blaster of an IR code and returns them as one result. The
 * constructor builds the role and blaster pickers only if the options call for them, so the other
 * methods must cope with null pickers. Edits to the device run through `deviceChanged`, which
 * refreshes the suggestions and may move the blaster along, until a blaster has been chosen by
 * hand. `confirm` closes the frame with the collected result, while the other ways out close it
 * with an empty value, which `dIrName` turns into none.
 */
#include "views/ir/ir_name_dialog.h"

#include "dialogs/modal_frame.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "views/ir/ir_remote_layout.h"
#include "wids/app_button.h"
#include "wids/plain_label.h"
#include "wids/value_text.h"
#include "wids/text_bounds.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace detail_ir_name_dialog {

class NameTexts {
    Q_DECLARE_TR_FUNCTIONS(IrNameDialog)
};

QLabel* fieldLabel(const QString& text) {
    QLabel* label = plainLabel(text, TextStyles::bodySmall, QFont::DemiBold, ColorRole::onSurfaceVariant, false);
    alignToStart(label);
    return label;
}

// A heading of the role list: shown, never chosen.
void addHeading(QComboBox* box, const QString& text) {
    // The "#" keeps a heading's data apart from the plain role keys that `findData` looks for.
    box->addItem(text, QStringLiteral("#") + text);
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    if (!model) return;
    QStandardItem* item = model->item(box->count() - 1);
    item->setFlags(item->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEnabled));
    QFont font = item->font();
    font.setPixelSize(TextStyles::labelSmall);
    font.setBold(true);
    item->setFont(font);
}

}  // namespace detail_ir_name_dialog

using namespace detail_ir_name_dialog;

// Names are compared trimmed but with their case, so "lamp" does not match "Lamp". A blank name
// ends the search at once; otherwise it would match the codes that have no device and let them
// decide the blaster.
std::optional<int> irDeviceBlaster(const QList<IRCodeM>& codes, const std::optional<QString>& device) {
    const QString name = device.value_or(QString()).trimmed();
    if (name.isEmpty()) return std::nullopt;
    QList<int> ids;
    for (const IRCodeM& code : codes)
        if (code.dev.value_or(QString()).trimmed() == name) ids.append(int(code.bl));
    ids = irBlasterIdsOf(ids);
    if (ids.size() == 1) return ids.first();
    return std::nullopt;
}

// An empty text is contained in every name, so an untouched field offers all devices. The
// exclusion is case-sensitive while the search is not: typing "lamp" still offers "Lamp", which
// lets the user take over the stored spelling.
QStringList irDeviceSuggestions(const QStringList& devices, const QString& typed) {
    const QString trimmed = typed.trimmed();
    const QString wanted = trimmed.toLower();
    QStringList offered;
    for (const QString& device : devices)
        if (device.toLower().contains(wanted) && device != trimmed) offered.append(device);
    return offered;
}

IrNameDialog::IrNameDialog(IrNameDialogOptions options, QWidget* parent) : DialogCard(20, false, parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("irNameDialog"));
    for (const IrRemoteGroup& group : groupIrCodesByDevice(options_.codes))
        if (group.device) devices_.append(*group.device);
    // A blaster given by the caller counts as chosen by hand, so later edits of the device leave
    // it alone. Otherwise it is derived from the device's codes, with 0 when they don't settle on
    // one.
    if (options_.initialBlaster) {
        currentBlaster_ = *options_.initialBlaster;
        handChosen_ = true;
    } else {
        currentBlaster_ = irDeviceBlaster(options_.codes, options_.initialDevice).value_or(0);
    }

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    QLabel* title = dialogTitleLabel(options_.title, TextStyles::titleMedium + 1);
    alignToStart(title);
    header->addWidget(title, 1);
    if (options_.onDetails) {
        auto* details = new QToolButton;
        details->setObjectName(QStringLiteral("irNameDetails"));
        details->setAutoRaise(true);
        details->setIcon(AppIcons::icon(QStringLiteral("info"), AppTheme::current()[ColorRole::onSurface]));
        details->setToolTip(NameTexts::tr("Details"));
        details->setAccessibleName(NameTexts::tr("Details"));
        connect(details, &QToolButton::clicked, this, [this] {
            // Copied to a local first, so that the call does not depend on the dialog and its
            // options outliving `finishFrom`. The dialog is closed before the action runs, with an
            // empty value that its opener reads as no result.
            const std::function<void()> run = options_.onDetails;
            ModalFrame::finishFrom(this, QVariant());
            run();
        });
        header->addWidget(details);
    }
    column->addLayout(header);
    column->addSpacing(8);

    column->addWidget(fieldLabel(NameTexts::tr("Code name")));
    name_ = new QLineEdit(options_.initialName.value_or(QString()));
    boundTextField(name_, TextBounds::name);
    name_->setObjectName(QStringLiteral("irNameField"));
    column->addWidget(name_);
    column->addWidget(fieldLabel(NameTexts::tr("Device (optional)")));
    device_ = new QLineEdit(options_.initialDevice.value_or(QString()));
    boundTextField(device_, TextBounds::name);
    device_->setObjectName(QStringLiteral("irDeviceField"));
    if (!devices_.isEmpty())
        device_->addAction(AppIcons::icon(QStringLiteral("arrow_drop_down"), AppTheme::current()[ColorRole::onSurfaceVariant], 20),
                           QLineEdit::TrailingPosition);
    suggestionModel_ = new QStringListModel(this);
    completer_ = new QCompleter(suggestionModel_, this);
    // The model already holds just the matching names, found anywhere in the text. The completer's
    // default mode would filter them again by prefix and lose the matches in the middle of a name.
    completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    device_->setCompleter(completer_);
    suggestionModel_->setStringList(irDeviceSuggestions(devices_, device_->text()));
    // `textEdited` reports typing but not text set by code, and taking a suggestion sets the text
    // by code. That is why the completer's own signal is connected to the same handler below.
    connect(device_, &QLineEdit::textEdited, this, [this](const QString& text) { deviceChanged(text); });
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& text) { deviceChanged(text); });
    connect(name_, &QLineEdit::returnPressed, device_, [this] { device_->setFocus(); });
    column->addWidget(device_);

    if (options_.roles) {
        column->addWidget(fieldLabel(NameTexts::tr("Button")));
        role_ = new QComboBox;
        role_->setObjectName(QStringLiteral("irRolePicker"));
        role_->setAccessibleName(NameTexts::tr("Button"));
        // The empty data is what `result` recognises as no role.
        role_->addItem(IrRoleTexts::tr("None"), QVariant());
        const std::optional<QString> initial = options_.initialRole;
        // A role found in neither list gets its own entry. Without it the picker would fall back
        // to "None", and confirming an unrelated change would drop the stored role.
        if (initial && !initial->isEmpty() && !irAcRoleChoices().contains(*initial) && !irTvRoleChoices().contains(*initial))
            role_->addItem(irPresetLabel(*initial), *initial);
        addHeading(role_, NameTexts::tr("AC"));
        for (const QString& key : irAcRoleChoices()) role_->addItem(irPresetLabel(key), key);
        addHeading(role_, NameTexts::tr("TV"));
        // Keys that are also AC roles are left out here, so a shared role is listed once, under
        // the AC heading.
        for (const QString& key : irTvRoleChoices())
            if (!irAcRoleChoices().contains(key)) role_->addItem(irPresetLabel(key), key);
        const int at = initial ? role_->findData(*initial) : 0;
        // Index 0 is "None", used both without an initial role and when the role is not found.
        role_->setCurrentIndex(at < 0 ? 0 : at);
        column->addWidget(role_);
    }
    if (!options_.blasterChoices.isEmpty()) {
        column->addWidget(fieldLabel(NameTexts::tr("Blaster")));
        blaster_ = new QComboBox;
        blaster_->setObjectName(QStringLiteral("irBlasterPicker"));
        blaster_->setAccessibleName(NameTexts::tr("Blaster"));
        for (const IrBlasterM& choice : options_.blasterChoices) blaster_->addItem(choice.label, choice.id);
        // `activated` fires on the user's choice and not on `setCurrentIndex`. So `selectBlaster`
        // can move the picker without the change being taken for a choice by hand.
        connect(blaster_, &QComboBox::activated, this, [this](int index) { pickBlaster(blaster_->itemData(index).toInt()); });
        column->addWidget(blaster_);
        selectBlaster();
    }

    column->addSpacing(12);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    if (options_.onDelete) {
        auto* remove = new AppButton(NameTexts::tr("Delete"), [this] {
            // The same order as for Details: copy the action, close with an empty value, then run
            // it.
            const std::function<void()> run = options_.onDelete;
            ModalFrame::finishFrom(this, QVariant());
            run();
        }, AppButtonVariant::text);
        remove->setObjectName(QStringLiteral("irNameDelete"));
        remove->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::current()[ColorRole::error].name()));
        actions->addWidget(remove);
    }
    auto* cancel = new AppButton(NameTexts::tr("Cancel"), [this] { ModalFrame::finishFrom(this, QVariant()); }, AppButtonVariant::text);
    cancel->setObjectName(QStringLiteral("irNameCancel"));
    actions->addWidget(cancel);
    auto* ok = new AppButton(options_.confirmLabel, [this] { confirm(); });
    ok->setObjectName(QStringLiteral("irNameConfirm"));
    actions->addWidget(ok);
    column->addLayout(actions);
}

QStringList IrNameDialog::suggestions() const { return suggestionModel_->stringList(); }

// The blaster follows the device until one is chosen by hand. If a device's codes all use blaster
// 2, entering its name moves the choice from 0 to 2; typing on to an unknown name finds nothing
// and leaves it at 2.
void IrNameDialog::deviceChanged(const QString& text) {
    suggestionModel_->setStringList(irDeviceSuggestions(devices_, text));
    const std::optional<int> found = irDeviceBlaster(options_.codes, text);
    if (!handChosen_ && found && *found != currentBlaster_) {
        currentBlaster_ = *found;
        selectBlaster();
    }
}

void IrNameDialog::pickBlaster(int id) {
    currentBlaster_ = id;
    handChosen_ = true;
    selectBlaster();
}

void IrNameDialog::selectBlaster() {
    if (!blaster_) return;
    blaster_->setCurrentIndex(blaster_->findData(currentBlaster_));  // -1: none shown as selected
}

// Blank fields come back as none and not as empty strings. The blaster is reported only when
// choices were offered, so a caller can tell "not asked" from blaster 0.
IrNameResult IrNameDialog::result() const {
    IrNameResult result;
    const QString name = name_->text().trimmed();
    if (!name.isEmpty()) result.name = name;
    const QString device = device_->text().trimmed();
    if (!device.isEmpty()) result.device = device;
    if (role_ && role_->currentData().isValid()) result.role = role_->currentData().toString();
    if (!options_.blasterChoices.isEmpty()) result.blaster = currentBlaster_;
    return result;
}

void IrNameDialog::confirm() {
    const IrNameResult value = result();
    ModalFrame::finishFrom(this, QVariant::fromValue(value));
}

Task<std::optional<IrNameResult>> dIrName(IrNameDialogOptions options) {
    auto* dialog = new IrNameDialog(std::move(options));
    ModalFrame::Options frame;
    frame.maxWidth = 440;
    const std::optional<QVariant> value = co_await ModalFrame::open(dialog, frame);
    // Covers both ways of ending without a result: the frame gives no value at all, or it was
    // finished with the empty variant, which cannot convert.
    if (!value || !value->canConvert<IrNameResult>()) co_return std::nullopt;
    co_return value->value<IrNameResult>();
}
