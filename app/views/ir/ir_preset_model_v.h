#pragma once

// The codes of one model of the IR code library: each can be tried on the module (a busy module is
// asked again up to five times, 300 ms apart) and chosen for import, at most as many as the module's
// library has room for; the remote's device name and, with several blasters, the blaster to send
// from; Save stores the chosen codes one after the other and closes the library with true once at
// least one was stored. A library payload never brings its own control keys into a request.

#include "platform/json.h"
#include "platform/task.h"
#include "services/ir_catalog.h"
#include "views/ir/ir_preset_link.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

class CScaffold;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The outcome of one library request: 0 success, the module's error code (409 busy, 507 full), or
// −1 for any other failure; and the module's message when it gave one.
struct IrRpcResult {
    int code = -1;
    std::optional<QString> message;
    bool operator==(const IrRpcResult&) const = default;
};

// Sends `request` local first while the module's local link is up, over the cloud while its cloud
// access is enabled, without the router's own notices, and reads the outcome.
Task<IrRpcResult> irRpc(ModuleVM vm, Json request);
// The outcome of a reply (none: no reply) and the error the router reported, as irRpc reads them.
IrRpcResult irRpcResultOf(const std::optional<Json>& reply, const std::optional<Json>& reported);

class IrPresetModelV : public IrPresetPage {
    Q_OBJECT
public:
    static constexpr int kLibraryLimit = 48;
    static constexpr int kTryAttempts = 5;
    static constexpr std::chrono::milliseconds kBusyRetry{300};

    IrPresetModelV(IrPresetInputs inputs, IrCatalogModelM model, QString linkKey, QWidget* parent = nullptr);

    Task<> load();
    void toggle(const QString& key, bool ticked);
    Task<> tryCode(IrCatalogCodeM code);
    Task<> save();
    void setBlaster(int blaster);

    QString title() const;
    const std::optional<IrCatalogDeviceM>& device() const { return device_; }
    const std::optional<QString>& error() const { return error_; }
    const QSet<QString>& selected() const { return selected_; }
    const std::optional<QString>& trying() const { return trying_; }
    bool isSaving() const { return saving_; }
    int savedCount() const { return savedCount_; }
    CScaffold* scaffold() const { return scaffold_; }
    QLineEdit* deviceName() const { return deviceName_; }
    QComboBox* blasterBox() const { return blasterBox_; }
    QPushButton* saveButton() const { return saveButton_; }
    QCheckBox* checkBox(const QString& key) const;
    QPushButton* tryButton(const QString& key) const;
    // The texts of the screen's lines (room, progress, source), as shown now.
    QStringList lines() const;

signals:
    void loaded();

private:
    struct CodeRow {
        QCheckBox* box = nullptr;
        QPushButton* tryButton = nullptr;
        QWidget* spinner = nullptr;
    };
    void build();
    void updateControls();

    IrCatalogModelM model_;
    std::optional<IrCatalogDeviceM> device_;
    std::optional<QString> error_;
    QSet<QString> selected_;
    std::optional<QString> trying_;
    int savedCount_ = 0;
    bool saving_ = false;
    int blaster_ = 0;

    CScaffold* scaffold_ = nullptr;
    QVBoxLayout* content_ = nullptr;
    QLineEdit* deviceName_ = nullptr;
    QComboBox* blasterBox_ = nullptr;
    QLabel* room_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressLine_ = nullptr;
    QLabel* sourceLine_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QList<QPair<QString, CodeRow>> rows_;
};
