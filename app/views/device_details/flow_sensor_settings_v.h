#pragma once

// The settings of a module's flow meter: its three live readings (flow rate, volume, meter reading),
// which follow pushed states through the refresh signal; clearing the volume ("sensors.flow_clear");
// the correction the module applies to the water it counts from now on ("sensors.upsert" with "i" and
// "cal" only, which the module merges into its stored sensor, as the app does into its stored copy);
// and a bucket test that works a correction out from a container of known size. One request at a
// time. Opened by name with the module and the sensor id (RouteArgs::id).

#include "models/collection.h"
#include "models/module_vm.h"
#include "models/sensor_config.h"
#include "platform/task.h"
#include "utils/refresh_notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppButton;
class CScaffold;
class QLabel;
class QLineEdit;

class FlowSensorSettingsV : public QWidget {
    Q_OBJECT
public:
    static inline const QString kName = QStringLiteral("FlowSensorSettingsV");

    FlowSensorSettingsV(ModuleVM module, qint64 sensorId, QWidget* parent = nullptr);

    const ModuleVM& live() const { return live_; }
    const std::optional<SensorCM1>& sensor() const { return sensor_; }
    double correction() const { return correction_; }
    std::optional<double> bucketStart() const { return bucketStart_; }
    bool isBusy() const { return busy_; }
    // True once the stored sensor list has been read.
    bool isLoaded() const { return loaded_; }

    CScaffold* scaffold() const { return scaffold_; }
    QLabel* flowReading() const { return flow_; }
    QLabel* volumeReading() const { return volume_; }
    QLabel* meterReading() const { return meter_; }
    AppButton* clearButton() const { return clear_; }
    QLineEdit* correctionField() const { return correctionField_; }
    QLabel* correctionErrorLabel() const { return correctionError_; }
    AppButton* saveButton() const { return save_; }
    AppButton* startButton() const { return start_; }
    QLabel* countedLabel() const { return counted_; }
    QLineEdit* litresField() const { return litresField_; }
    AppButton* cancelButton() const { return cancel_; }
    AppButton* useResultButton() const { return useResult_; }

    // The live value at `position` (0 flow, 1 meter reading, 2 volume); none when missing or not finite.
    std::optional<double> _reading(int position) const;

    Task<> _load();
    Task<> _save();
    Task<> _clearVolume();
    void _startBucket();
    void _cancelBucket();
    void _applyBucket();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void redraw();
    void setBusy(bool busy);
    bool beginRequest();
    static void requestFailed(const QString& what);

    ModuleVM live_;
    qint64 sensorId_;
    RefreshSubscription refreshSubscription_;
    std::optional<Collection<SensorCM1>> collection_;
    std::optional<SensorCM1> sensor_;
    bool busy_ = false;
    bool loaded_ = false;
    std::optional<QString> correctionErrorText_;
    double correction_ = 0;
    // The text the correction field was given for the correction in force (empty before one is read).
    QString correctionShown_;
    std::optional<double> bucketStart_;

    CScaffold* scaffold_ = nullptr;
    QLabel* flowTitle_;
    QLabel* volumeTitle_;
    QLabel* meterTitle_;
    QLabel* flow_;
    QLabel* volume_;
    QLabel* meter_;
    QLabel* volumeNote_;
    AppButton* clear_;
    QLabel* calibrationHeading_;
    QLabel* correctionLabel_;
    QLineEdit* correctionField_;
    QLabel* correctionError_;
    QLabel* correctionNote_;
    AppButton* save_;
    QLabel* bucketHeading_;
    QLabel* bucketNote_;
    AppButton* start_;
    QWidget* running_;
    QLabel* counted_;
    QLabel* litresLabel_;
    QLineEdit* litresField_;
    AppButton* cancel_;
    AppButton* useResult_;
};
