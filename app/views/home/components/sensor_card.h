#pragma once

#include <QPointer>

// The card of one sensor of a current module: a header with the sensor's name, its fault state and
// its settings button, and a body drawn by the renderer of the sensor's kind (virtual, flow meter,
// water level, temperature and humidity, or the generic list). Sends no command; shows only the
// sensor's own state.

#include "models/module_vm.h"

#include "theme/color_scheme.h"

#include <QCoreApplication>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class SensorRenderer;

// The parts the renderers share.
class SensorCardUtils {
    Q_DECLARE_TR_FUNCTIONS(SensorCardUtils)

public:
    // The first value, then (only with more than two) a divider and the third; "No data" without values.
    static QWidget* buildSensorValues(bool rtl, const SensorVM1& sensor, bool hasValues);
    // The value's label filling the row and its text at the end, bold, left to right.
    static QWidget* buildSensorValueTile(bool rtl, const SensorVM1& sensor, const SensorValue& value);
    // A tinted box: the icon and, beside it, the label over the value.
    static QWidget* metricTile(const QString& icon, const QString& label, const QString& valueText);
    static QWidget* rowDivider();
    // A centred info icon over "No data".
    static QWidget* noData();
    // The value's own name, else by its type (in Persian and Arabic the localised type name).
    static QString typeLabel(bool rtl, const SensorValue& value);
    static std::optional<QString> _humanizeEnumName(const QString& text);
    static std::optional<SensorValue> firstOf(const SensorVM1& sensor, SensorType_t type);
    // The status text of the fault chip: the status in the app's language, "Unknown" without one.
    static QString state_str(const SensorVM1& sensor);
    // A row whose children stay in the given order from left to right in both reading directions.
    static QWidget* leftToRightRow(const QList<QWidget*>& children, int spacing);
    // A symbol in a scheme colour that follows the look.
    static QLabel* symbol(const QString& name, ColorRole colour, int size);
    // The tune (sliders) button of a card's header, named by `tooltip`.
    static QWidget* tuneButton(const QString& tooltip, std::function<void()> onPressed);
};

class DeviceCard3 : public QWidget {
    Q_OBJECT
public:
    DeviceCard3(const ModuleVM& module, const SensorVM1& sensor, QMargins margin, QWidget* parent = nullptr);

    static QString _formatSensorValue(qint64 sensorId, const SensorValue& value);
    static bool isHealthy(const SensorVM1& sensor);

    // The module as it is now, for the card's long press; the sensor shown stays.
    void setModule(const ModuleVM& module) { module_ = module; }

    const SensorRenderer& renderer() const { return *renderer_; }
    // The long press of the card (the renderer's action; nothing for the others).
    void longPress();
    bool hasLongPress() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* _buildHeader();
    QWidget* _buildBody() const;
    // The card's inside (the header and the renderer's body) in its frame.
    QWidget* _buildCard();
    ModuleVM module_;
    SensorVM1 sensor_;
    const SensorRenderer* renderer_;
    QMargins margin_;
    QPointer<QWidget> card_;
    QPointer<QWidget> body_;
    QList<QPointer<QWidget>> actions_;
};
