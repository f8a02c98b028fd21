#pragma once

// The dialog that names an IR code before learning it, when saving the last received code and when
// editing a stored one: its name, its remote (device) with suggestions, its role (from firmware
// 4.105+492) and, on modules with external blasters, the blaster.

#include "dialogs/dialog_card.h"
#include "models/ir_code.h"
#include "models/module_vm.h"
#include "platform/task.h"
#include "services/ir_sender.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QStringListModel;
class QCompleter;

struct IrNameResult {
    std::optional<QString> name;
    std::optional<QString> device;
    std::optional<QString> role;
    std::optional<qint64> blaster;
    bool operator==(const IrNameResult&) const = default;
};

// What the dialog is opened with.
struct IrNameDialogOptions {
    QString title;
    QString confirmLabel;
    QList<IRCodeM> codes;              // the stored codes: device suggestions and blaster preselection
    bool roles = false;                // the module supports roles
    QList<IrBlasterM> blasterChoices;  // empty without external blasters
    std::optional<QString> initialName;
    std::optional<QString> initialDevice;
    std::optional<QString> initialRole;
    std::optional<int> initialBlaster;
    std::function<void()> onDelete;
    std::function<void()> onDetails;
};

// The blaster every code of the remote `device` (trimmed) uses, when they all use one.
std::optional<int> irDeviceBlaster(const QList<IRCodeM>& codes, const std::optional<QString>& device);
// The suggestions for `typed`: the names containing it (any case), not the one equal to it.
QStringList irDeviceSuggestions(const QStringList& devices, const QString& typed);

class IrNameDialog : public DialogCard {
    Q_OBJECT
public:
    explicit IrNameDialog(IrNameDialogOptions options, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    QLineEdit* deviceField() const { return device_; }
    QComboBox* rolePicker() const { return role_; }
    QComboBox* blasterPicker() const { return blaster_; }
    QStringList suggestions() const;
    int blaster() const { return currentBlaster_; }
    IrNameResult result() const;
    void confirm();
    void deviceChanged(const QString& text);
    void pickBlaster(int id);

private:
    void selectBlaster();

    IrNameDialogOptions options_;
    QLineEdit* name_ = nullptr;
    QLineEdit* device_ = nullptr;
    QComboBox* role_ = nullptr;
    QComboBox* blaster_ = nullptr;
    QStringListModel* suggestionModel_ = nullptr;
    QCompleter* completer_ = nullptr;
    QStringList devices_;
    int currentBlaster_ = 0;
    bool handChosen_ = false;
};

Q_DECLARE_METATYPE(IrNameResult)

// Opens the dialog; none when it is cancelled or closed through Delete or Details (which then run).
Task<std::optional<IrNameResult>> dIrName(IrNameDialogOptions options);
