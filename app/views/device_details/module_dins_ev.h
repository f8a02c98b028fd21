#pragma once

// The editor of one input of a current module ("Input Settings"): name, switch type, the output it
// drives, inverted logic, inching time and icon. It hands the edited record to the save callback,
// one save at a time, and closes itself once the callback answers that the module took it.

#include "models/din.h"
#include "models/module_vm_items.h"
#include "platform/task.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppForm;
class CScaffold;
class FormDropDown;
class IconChoiceRow;
class QLabel;
class WCustomTextFormField;
class WToggle;

// What the editor is opened with by name (ModuleDinsEV::kName), handed over through the page link:
// the input's record, the outputs it may drive and what saves it.
struct ModuleDinsEArgs {
    DinM1 input;
    QList<ModuleDOut> outputs;
    std::function<Task<bool>(DinM1)> onSubmit;
};

class ModuleDinsEV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("ModuleDinsEV");
    using Submit = std::function<Task<bool>(DinM1)>;
    // `outputs`: the outputs the input may drive (hidden ones too).
    ModuleDinsEV(DinM1 input, QList<ModuleDOut> outputs, Submit onSubmit, QWidget* parent = nullptr);

    // Opens the editor by name on the shell and completes once it has closed.
    static Task<> open(DinM1 input, QList<ModuleDOut> outputs, Submit onSubmit);

    // The output shown first: the record's "o" (else the input's own id) when listed, else the
    // first output; none without outputs.
    std::optional<qint64> _normalizedOutputId() const;
    static QString _outputName(const ModuleDOut& output);
    static QString _getInputTypeName(ISwitchType type) { return type.label(); }

    const DinM1& record() const { return input_; }
    CScaffold* scaffold() const { return scaffold_; }
    AppForm* form() const { return form_; }
    AppButton* saveButton() const { return save_; }
    WCustomTextFormField* nameField() const { return name_; }
    FormDropDown* typeField() const { return type_; }
    // Null without outputs.
    FormDropDown* outputField() const { return output_; }
    // The row shown in place of the output field without outputs; null otherwise.
    QWidget* noOutputsRow() const { return noOutputs_; }
    WToggle* invertedToggle() const { return inverted_; }
    WCustomTextFormField* inchingField() const { return inching_; }
    IconChoiceRow* iconRow() const { return icon_; }
    bool isBusy() const { return busy_; }

    void _onSubmit();
    Task<> submit();

private:
    void setBusy(bool busy);

    DinM1 input_;
    QList<ModuleDOut> outputs_;
    Submit onSubmit_;
    bool hadOutput_;
    bool outputChanged_ = false;
    CScaffold* scaffold_ = nullptr;
    AppForm* form_ = nullptr;
    AppButton* save_ = nullptr;
    WCustomTextFormField* name_ = nullptr;
    FormDropDown* type_ = nullptr;
    FormDropDown* output_ = nullptr;
    QWidget* noOutputs_ = nullptr;
    WToggle* inverted_ = nullptr;
    WCustomTextFormField* inching_ = nullptr;
    IconChoiceRow* icon_ = nullptr;
    bool busy_ = false;
};
