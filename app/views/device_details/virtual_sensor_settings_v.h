#pragma once

// The editor of one virtual sensor of a module (a sensor whose "p" is 50, whose values the module
// plays itself): its name, its runtime flags and one to four generated values. It reads the sensor
// from the stored sensor list first and asks the module only when the store lacks it, and offers three
// actions on the module, one at a time: apply the values at runtime ("sensors.test_set"), store the
// definition ("sensors.upsert") and delete the sensor ("sensors.del_by_id"). Opened by name with the
// module and the sensor id (RouteArgs::id).

#include "models/collection.h"
#include "models/module_vm.h"
#include "models/sensor_config.h"
#include "platform/json.h"
#include "platform/task.h"
#include "views/device_details/form_drop_down.h"
#include "wids/app_button.h"
#include "wids/in_place_setters.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <nlohmann/json.hpp>

#include <optional>

class CScaffold;
class QLabel;
class QToolButton;
class QVBoxLayout;
class WidthColumns;

class VirtualSensorSettingsV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("VirtualSensorSettingsV");

    VirtualSensorSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent = nullptr);

    // The load's outcome: none, or "sensor-not-found", "sensor-not-virtual", "device-unreachable" or
    // the text of a failure.
    const std::optional<QString>& error() const { return error_; }
    // The text the error view shows.
    QString errorLabel() const;
    const std::optional<SensorCM1>& sensor() const { return sensor_; }
    bool isLoading() const { return loading_; }
    bool isBusy() const { return busy_; }

    CScaffold* scaffold() const { return scaffold_; }
    QToolButton* refreshButton() const { return refresh_; }
    QToolButton* deleteButton() const { return delete_; }
    AppButton* retryButton() const { return retry_; }
    AppButton* applyAllButton() const { return applyAll_; }
    AppButton* saveButton() const { return save_; }
    AppButton* addValueButton() const { return add_; }
    QLineEdit* nameField() const { return name_; }
    QWidget* runtimeFlags() const;
    // Per value, in order.
    struct ValueCard {
        QWidget* card = nullptr;
        QToolButton* apply = nullptr;
        QToolButton* remove = nullptr;
        QLineEdit* name = nullptr;
        FormDropDown* type = nullptr;
        FormDropDown* pattern = nullptr;
        QList<QLineEdit*> numbers;  // Value, Low, High, Delta, Period, Noise
        WidthColumns* numberGrid = nullptr;
        QLabel* description = nullptr;
    };
    const QList<ValueCard>& valueCards() const { return cards_; }
    FormDropDown* statusChoice() const { return status_; }
    FormDropDown* localChoice() const { return local_; }
    FormDropDown* remoteChoice() const { return remote_; }

    Task<> _load();
    Task<> _applyRuntime(int index, bool showNotice = true);
    Task<> _applyAllRuntime();
    Task<> _savePersistent();
    Task<> _deleteSensor();
    void _addValue();
    void _removeValue(int index);

    static constexpr int kMaxEditorWidth = 980;

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    // The page's texts in the language in force, in the widgets it has: the form keeps what the user
    // typed, the focus and a press.
    void retranslate();
    QWidget* buildEditor();
    QWidget* buildValueCard(int index, QWidget* editor);
    void setBusy(bool busy);
    void followBusy();
    // The failure of an action: logged and shown.
    static void actionFailed(const QString& what);

    ModuleVM module_;
    qint64 sensorId_;
    std::optional<Collection<SensorCM1>> collection_;
    std::optional<SensorCM1> sensor_;
    // The sensor as the module gave it, and as the form read it (before its defaults): a save sends
    // the record with each field unchanged since the read as the module gave it, so what the form
    // does not edit goes back as it was.
    Json held_;
    Json asRead_;
    Json shown_;  // the sensor as the form opened it, the defaults filled in
    // The values past the four the editor shows, as the module holds them: each save sends them after
    // the edited ones, unchanged.
    Json beyond_ = Json::array();
    // The sensors document as this screen read it (stored or fetched), sensors it cannot read included.
    Json heldDoc_;
    bool loading_ = true;
    bool busy_ = false;
    std::optional<QString> error_;

    CScaffold* scaffold_;
    QVBoxLayout* holder_;
    QPointer<QWidget> content_;
    QToolButton* refresh_;
    QToolButton* delete_;
    QPointer<AppButton> retry_;
    QPointer<AppButton> applyAll_;
    QPointer<AppButton> save_;
    QPointer<AppButton> add_;
    QPointer<QLineEdit> name_;
    QPointer<QWidget> flags_;
    QPointer<FormDropDown> status_;
    QPointer<FormDropDown> local_;
    QPointer<FormDropDown> remote_;
    QList<ValueCard> cards_;
    // The texts the page sets itself in what rebuild() drew.
    InPlaceSetters texts_;
};
