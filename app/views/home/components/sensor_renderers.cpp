/*
 * Turns one sensor into the widgets of its card: a body of tiles, the buttons for the header and a
 * closure for the long press. The lookup at the end asks a fixed list of renderers in turn and
 * hands out the first match, so the order there decides the kind when several tests hold. The
 * renderers keep no state, and the widgets they build get no parent here, so the caller has to
 * take them over. Buttons and long presses end in a navigator push that carries the module and the
 * sensor's id.
 */
#include "views/home/components/sensor_renderers.h"

#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "platform/navigator.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/route_args.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "views/qelvo/water_level_gauge.h"
#include "views/home/components/sensor_card.h"

#include <QCoreApplication>
#include <QVBoxLayout>

#include <algorithm>

namespace detail_sensor_renderers {

// Gives the texts of all renderers one translation context, SensorRenderer, whichever class asks
// for them.
class Texts {
    Q_DECLARE_TR_FUNCTIONS(SensorRenderer)
};

// True when at least one value carries one of the types. A value without a type is skipped before
// it is dereferenced, and a sensor without values gives false.
bool hasType(const SensorVM1& sensor, std::initializer_list<SensorType_t> types) {
    return std::any_of(sensor.values.begin(), sensor.values.end(), [&types](const SensorValue& value) {
        return value.t && std::find(types.begin(), types.end(), *value.t) != types.end();
    });
}

// The values at the given positions (0-based) that exist, with dividers between them.
QWidget* valuesAt(bool rtl, const SensorVM1& sensor, std::initializer_list<int> positions) {
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sensorValues"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const int position : positions) {
        // A position past the end is left out, so a sensor may hold fewer values than the caller
        // lists.
        if (position >= sensor.values.size()) continue;
        // Asking the column, not the loop, keeps a skipped position from leaving a divider at the
        // top or two in a row.
        if (column->count() > 0) column->addWidget(SensorCardUtils::rowDivider());
        column->addWidget(SensorCardUtils::buildSensorValueTile(rtl, sensor, sensor.values[position]));
    }
    return list;
}

// A missing value becomes a dash, so its tile keeps its place.
QString formatted(const SensorVM1& sensor, std::optional<SensorValue> value) {
    return value ? DeviceCard3::_formatSensorValue(sensor.id, *value) : QStringLiteral("—");
}

}  // namespace detail_sensor_renderers

using namespace detail_sensor_renderers;

// The defaults for kinds without settings: no buttons, and an empty function. Test the function
// before calling it, since calling an empty one throws.
QList<QWidget*> SensorRenderer::buildHeaderActions(const ModuleVM&, const SensorVM1&) const { return {}; }
std::function<void()> SensorRenderer::onLongPress(const ModuleVM&, const SensorVM1&) const { return {}; }

// ---- Virtual ----

bool VirtualSensorRenderer::matches(const SensorVM1& sensor) const { return sensor.p == 50; }

// Shows every value in the sensor's own order, while the shared value list leaves out the second
// one.
QWidget* VirtualSensorRenderer::buildBody(bool rtl, const SensorVM1& sensor) const {
    if (sensor.values.isEmpty()) return SensorCardUtils::noData();
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sensorValues"));
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    for (const SensorValue& value : sensor.values) {
        if (column->count() > 0) column->addWidget(SensorCardUtils::rowDivider());
        column->addWidget(SensorCardUtils::buildSensorValueTile(rtl, sensor, value));
    }
    return list;
}

// The button takes the long press's closure, so both open the same page with the same arguments.
QList<QWidget*> VirtualSensorRenderer::buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const {
    return {SensorCardUtils::tuneButton(Texts::tr("Virtual sensor settings"), onLongPress(module, sensor))};
}

// The closure keeps copies of the module and the id, so it outlives the references passed in. It
// goes on using the module as it was at this call; a newer state needs a new closure.
std::function<void()> VirtualSensorRenderer::onLongPress(const ModuleVM& module, const SensorVM1& sensor) const {
    return [module, id = sensor.id] { Navigator::pushNamed(VirtualSensorSettingsV::kName, SensorArgs{module, id}.toRoute()); };
}

// ---- Flow meter ----

bool FlowMeterRenderer::matches(const SensorVM1& sensor) const { return sensor.p == 40; }

// The tiles don't follow the order of the values: three come out as 0, 2, 1, and two as 0, 1.
QWidget* FlowMeterRenderer::buildBody(bool rtl, const SensorVM1& sensor) const {
    if (sensor.values.isEmpty()) return SensorCardUtils::noData();
    return valuesAt(rtl, sensor, {0, 2, 1});  // the reading, the volume, then the rate
}

// The firmware version decides on the button and supportsFlowMeter() on the long press, so a
// change to one condition doesn't carry over to the other.
QList<QWidget*> FlowMeterRenderer::buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const {
    if (!module.firmwareAtLeast(QStringLiteral("4.105+466"))) return {};
    return {SensorCardUtils::tuneButton(Texts::tr("Settings"), [module, sensor] { _open(module, sensor); })};
}

std::function<void()> FlowMeterRenderer::onLongPress(const ModuleVM& module, const SensorVM1& sensor) const {
    if (!module.supportsFlowMeter()) return {};
    return [module, sensor] { _open(module, sensor); };
}

void FlowMeterRenderer::_open(const ModuleVM& module, const SensorVM1& sensor) {
    Navigator::pushNamed(FlowSensorSettingsV::kName, SensorArgs{module, sensor.id}.toRoute());
}

// ---- Water level ----

bool WaterLevelRenderer::matches(const SensorVM1& sensor) const { return hasType(sensor, {SensorType_t::WaterLevel_percent}); }

// There is no early return without values: the gauge then gets no level and the text beside it
// reads "No data". A level that was found can still lack its number, as v is optional itself.
QWidget* WaterLevelRenderer::buildBody(bool rtl, const SensorVM1& sensor) const {
    const std::optional<SensorValue> level = SensorCardUtils::firstOf(sensor, SensorType_t::WaterLevel_percent);
    auto* gauge = new WaterLevelGauge(level ? level->v : std::nullopt, 64, 140, 15, true);
    QWidget* values = SensorCardUtils::buildSensorValues(rtl, sensor, !sensor.values.isEmpty());
    // Expanding with a stretch of 1 asks the row for the width that the gauge leaves over.
    QSizePolicy stretch(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stretch.setHorizontalStretch(1);
    values->setSizePolicy(stretch);
    return SensorCardUtils::leftToRightRow({gauge, values}, 14);
}

QList<QWidget*> WaterLevelRenderer::buildHeaderActions(const ModuleVM& module, const SensorVM1& sensor) const {
    return {SensorCardUtils::tuneButton(Texts::tr("Settings"), onLongPress(module, sensor))};
}

std::function<void()> WaterLevelRenderer::onLongPress(const ModuleVM& module, const SensorVM1& sensor) const {
    return [module, id = sensor.id] { Navigator::pushNamed(QELvoSettingsV::kName, SensorArgs{module, id}.toRoute()); };
}

// ---- Temperature and humidity ----

bool TempHumidityRenderer::matches(const SensorVM1& sensor) const {
    // A plain Temperature value isn't enough: a sensor with nothing else goes on to the generic
    // renderer, unless an earlier one takes it by its p.
    return hasType(sensor, {SensorType_t::TemperatureHumidity, SensorType_t::Humidity});
}

QWidget* TempHumidityRenderer::buildBody(bool, const SensorVM1& sensor) const {
    if (sensor.values.isEmpty()) return SensorCardUtils::noData();
    const std::optional<SensorValue> temperature = SensorCardUtils::firstOf(sensor, SensorType_t::Temperature);
    const std::optional<SensorValue> humidity = SensorCardUtils::firstOf(sensor, SensorType_t::Humidity);
    // Neither separate value exists, so the combined one fills a single tile. After matches() it
    // must be there, because the only other type that matches is Humidity.
    if (!temperature && !humidity)
        return SensorCardUtils::metricTile(QStringLiteral("thermostat"), Texts::tr("Temperature & Humidity"),
                                           formatted(sensor, SensorCardUtils::firstOf(sensor, SensorType_t::TemperatureHumidity)));
    // At least one of the two was found; the other tile shows a dash.
    QWidget* left = SensorCardUtils::metricTile(QStringLiteral("thermostat"), Texts::tr("Temperature"), formatted(sensor, temperature));
    QWidget* right = SensorCardUtils::metricTile(QStringLiteral("water_drop"), Texts::tr("Humidity"), formatted(sensor, humidity));
    for (QWidget* tile : {left, right}) {
        // The same stretch on both tiles asks for equal shares of the row, however long their
        // texts are.
        QSizePolicy equal(QSizePolicy::Expanding, QSizePolicy::Preferred);
        equal.setHorizontalStretch(1);
        tile->setSizePolicy(equal);
    }
    return SensorCardUtils::leftToRightRow({left, right}, 10);
}

// ---- Generic ----

QWidget* GenericSensorRenderer::buildBody(bool rtl, const SensorVM1& sensor) const {
    return SensorCardUtils::buildSensorValues(rtl, sensor, !sensor.values.isEmpty());
}

// ---- Registry ----

const SensorRenderer& SensorRendererRegistry::getRenderer(const SensorVM1& sensor) {
    // The list lives until the program ends, so a card can keep a plain pointer to its renderer.
    static const std::vector<std::unique_ptr<SensorRenderer>> renderers = [] {
        std::vector<std::unique_ptr<SensorRenderer>> list;
        // The order is the priority: a sensor with p 50 and a water level value is drawn as
        // virtual, and one with water level and humidity gets the gauge. The generic renderer
        // matches everything, so a renderer added after it would never be reached.
        list.push_back(std::make_unique<VirtualSensorRenderer>());
        list.push_back(std::make_unique<FlowMeterRenderer>());
        list.push_back(std::make_unique<WaterLevelRenderer>());
        list.push_back(std::make_unique<TempHumidityRenderer>());
        list.push_back(std::make_unique<GenericSensorRenderer>());
        return list;
    }();
    for (const auto& renderer : renderers)
        if (renderer->matches(sensor)) return *renderer;
    static const GenericSensorRenderer fallback;
    return fallback;
}
