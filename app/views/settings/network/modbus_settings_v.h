#pragma once

// "Modbus settings" of one module: its slave ID and baud rate as a Modbus slave (server). Reads the
// local configuration over the module's verified local route when it opens, and sends back only the
// two numbers ("lconfig.set" with {"msi", "msb"}).

#include "models/lconfig.h"
#include "models/module_vm.h"
#include "platform/task.h"

#include <QWidget>

#include <optional>

class AppButton;
class AppForm;
class CScaffold;
class QToolButton;
class QVBoxLayout;
class WCustomTextFormField;

class ModbusSettingsV : public QWidget {
    Q_OBJECT
public:
    explicit ModbusSettingsV(ModuleVM module, QWidget* parent = nullptr);

    CScaffold* scaffold() const { return scaffold_; }
    QToolButton* saveButton() const { return save_; }
    // The form once the configuration is read; null before.
    AppForm* form() const { return form_; }
    WCustomTextFormField* field(const QString& key) const;
    // The failed load's "Retry"; null unless the last load failed.
    AppButton* retryButton() const { return retry_; }
    bool isBusy() const { return busy_; }
    bool isLoaded() const { return config_.has_value(); }

    // The slave ID and baud rate rules: a message, or none when acceptable.
    static std::optional<QString> slaveIdError(const QString& text);
    static std::optional<QString> baudRateError(const QString& text);

    Task<> load();
    // Save: validates and sends; only with the form shown and not busy.
    void _onDone();
    Task<> save();

private:
    void showSpinner();
    void showFailed();
    void showForm();
    void setBusy(bool busy);

    ModuleVM module_;
    std::optional<LConfigM> config_;
    CScaffold* scaffold_;
    QVBoxLayout* column_;
    QToolButton* save_;
    AppForm* form_ = nullptr;
    WCustomTextFormField* msi_ = nullptr;
    WCustomTextFormField* msb_ = nullptr;
    AppButton* retry_ = nullptr;
    bool busy_ = false;
};
