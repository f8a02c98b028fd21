#pragma once

// The settings page of one water-level (tank) sensor of a module: its live signal quality, the way to
// the install guide and its live check, and the tank the module turns a measured distance into a level
// with: the tank type, the distances from the sensor face down to the liquid when the tank is full and
// when it is empty (metres), the volume (litres) and, for irregular tanks, the level lookup table.
// Save sends the sensor's whole configuration with "sensors.upsert"; the page writes nothing into the
// store (the module's next configuration push brings it). Opened by name with the module and the
// sensor id (RouteArgs::id).

#include "models/module_vm.h"
#include "models/sensor_config.h"
#include "platform/json.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class CScaffold;
class LevelLookupEditor;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QelvoSignalQuality;

class QELvoSettingsV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("QELvoSettingsV");
    static void registerScreen();

    QELvoSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent = nullptr);

    // The label of a tank type code ("Unknown" for a code outside 0 to 4).
    static QString _sensorTypeLabel(qint64 code);

    const std::optional<SensorCM1>& config() const { return config_; }
    const ModuleVM& qualityModule() const { return qualityModule_; }
    bool isBusy() const { return busy_; }
    bool isLoaded() const { return loaded_; }
    std::optional<QString> distanceError() const { return distanceError_; }
    std::optional<QString> lutError() const { return lutError_; }

    CScaffold* scaffold() const { return scaffold_; }
    QelvoSignalQuality* quality() const { return quality_; }
    AppButton* guideButton() const { return guide_; }
    QWidget* tankSection() const { return tank_; }
    QComboBox* typeBox() const { return type_; }
    QLineEdit* fullField() const { return min_; }
    QLineEdit* emptyField() const { return max_; }
    QLineEdit* volumeField() const { return vol_; }
    QLabel* fullError() const { return minError_; }
    QLabel* emptyError() const { return maxError_; }
    QLabel* volumeError() const { return volError_; }
    QLabel* distanceErrorLabel() const { return distanceErrorLabel_; }
    QLabel* lutErrorLabel() const { return lutErrorLabel_; }
    LevelLookupEditor* lookupEditor() const;
    AppButton* saveButton() const { return save_; }

    Task<> _init();
    Task<> _onDone();
    // What the live installation check reports after it saved the tank on the module: the distances
    // when full and when empty, in metres.
    void _onTankSaved(double full, double empty);
    void _openGuide();

protected:
    void changeEvent(QEvent* event) override;

private:
    enum class Field { full, empty, volume };
    void retranslate();
    void redraw();
    void redrawQuality();
    void fillFields();
    void onFieldEdited(Field field, const QString& text);
    void onTypeChosen(int index);
    std::optional<QString>& fieldErrorOf(Field field);

    ModuleVM module_;
    qint64 sensorId_;
    ModuleVM qualityModule_;
    std::optional<SensorCM1> config_;
    // The sensor as the store holds it (null when it holds none), and as this page read it before the
    // form filled anything in: a save sends the held sensor with only the fields the form changed.
    Json held_;
    Json asRead_;
    bool busy_ = false;
    bool loaded_ = false;
    std::optional<QString> distanceError_;
    std::optional<QString> lutError_;
    std::optional<QString> fullFieldError_, emptyFieldError_, volumeFieldError_;
    int fieldGeneration_ = 0;
    RefreshSubscription refreshSub_;

    CScaffold* scaffold_ = nullptr;
    QelvoSignalQuality* quality_;
    AppButton* guide_;
    QWidget* tank_;
    QLabel* tankTitle_;
    QLabel* typeLabel_;
    QComboBox* type_;
    QWidget* distances_;
    QLabel* minLabel_;
    QLabel* maxLabel_;
    QLabel* volLabel_;
    QLineEdit* min_;
    QLineEdit* max_;
    QLineEdit* vol_;
    QLabel* minError_;
    QLabel* maxError_;
    QLabel* volError_;
    QLabel* distanceErrorLabel_;
    QVBoxLayout* editorSlot_;
    QPointer<LevelLookupEditor> editor_;
    QLabel* lutErrorLabel_;
    AppButton* save_;
};
