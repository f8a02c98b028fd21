#pragma once

// The editor of one output of a current module ("Output Settings"): name, startup state, inverted
// logic and icon. It hands the edited record to the save callback, one save at a time, and closes
// itself once the callback answers that the module took it. "hd" and "ul" go back as they came.

#include "models/dout.h"
#include "models/io_kinds.h"
#include "platform/task.h"

#include <QWidget>

#include <functional>
#include <optional>

class AppButton;
class AppForm;
class CScaffold;
class FormDropDown;
class IconChoiceRow;
class WCustomTextFormField;
class WToggle;

// What the editor is opened with by name (ModuleDoutsEV::kName), handed over through the page link:
// the output's record and what saves it.
struct ModuleDoutsEArgs {
    DoutM1 output;
    std::function<Task<bool>(DoutM1)> onSubmit;
};

class ModuleDoutsEV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("ModuleDoutsEV");
    using Submit = std::function<Task<bool>(DoutM1)>;
    ModuleDoutsEV(DoutM1 output, Submit onSubmit, QWidget* parent = nullptr);

    // Opens the editor by name on the shell and completes once it has closed.
    static Task<> open(DoutM1 output, Submit onSubmit);

    // The shown state for a stored "ss": 0 to 3 as they are, anything else (absent too) Off.
    static RelayStartupState _normalizedStartupState(std::optional<qint64> ss);
    static QString _startupLabel(RelayStartupState state);

    const DoutM1& record() const { return output_; }
    CScaffold* scaffold() const { return scaffold_; }
    AppForm* form() const { return form_; }
    AppButton* saveButton() const { return save_; }
    WCustomTextFormField* nameField() const { return name_; }
    FormDropDown* startupField() const { return startup_; }
    WToggle* invertedToggle() const { return inverted_; }
    IconChoiceRow* iconRow() const { return icon_; }
    bool isBusy() const { return busy_; }

    void _onSubmit();
    Task<> submit();

private:
    void setBusy(bool busy);

    DoutM1 output_;
    Submit onSubmit_;
    CScaffold* scaffold_ = nullptr;
    AppForm* form_ = nullptr;
    AppButton* save_ = nullptr;
    WCustomTextFormField* name_ = nullptr;
    FormDropDown* startup_ = nullptr;
    WToggle* inverted_ = nullptr;
    IconChoiceRow* icon_ = nullptr;
    bool busy_ = false;
};
