/*
 * Turns the wire numbers of sensor types and subtypes into enum members and back, and gives their
 * names and labels. Both fromInt methods search the list that values() builds, so a member missing
 * from that list reads as unknown even when name() has a case for it. A type can also be made from
 * an arbitrary number through ofNumber, which is why its texts need a fallback.
 */
#include "models/sensor_type.h"

QList<SensorType_t> SensorType_t::values() {
    return {NA, TemperatureHumidity, Temperature, Humidity, WaterLevel_raw, WaterLevel_percent, WaterLevel_liter,
            WaterLevel_power, FlowRate, FlowMeter, FlowVolume, Test};
}

std::optional<SensorType_t> SensorType_t::fromInt(std::optional<qint64> number) {
    if (!number) return std::nullopt;
    for (const SensorType_t type : values()) {
        if (type.value() == *number) return type;
    }
    return std::nullopt;
}

QString SensorType_t::name() const {
    switch (value_) {
    case NA: return QStringLiteral("NA");
    case TemperatureHumidity: return QStringLiteral("TemperatureHumidity");
    case Temperature: return QStringLiteral("Temperature");
    case Humidity: return QStringLiteral("Humidity");
    case WaterLevel_raw: return QStringLiteral("WaterLevel_raw");
    case WaterLevel_percent: return QStringLiteral("WaterLevel_percent");
    case WaterLevel_liter: return QStringLiteral("WaterLevel_liter");
    case WaterLevel_power: return QStringLiteral("WaterLevel_power");
    case FlowRate: return QStringLiteral("FlowRate");
    case FlowMeter: return QStringLiteral("FlowMeter");
    case FlowVolume: return QStringLiteral("FlowVolume");
    case Test: return QStringLiteral("Test");
    // Reached for numbers given to ofNumber that have no member; toString() then shows an empty
    // name, as in "{v:99, n:}".
    default: return {};
    }
}

QString SensorType_t::toStringFa() const {
    // tr() runs on each call, so the label follows the translator installed at that moment; a
    // caller that stores the text keeps the old language.
    switch (value_) {
    case NA: return tr("Unknown");
    case TemperatureHumidity: return tr("Temperature & Humidity");
    case Temperature: return tr("Temperature");
    case Humidity: return tr("Humidity");
    case WaterLevel_raw: return tr("Distance");
    case WaterLevel_percent: return tr("Percent");
    case WaterLevel_liter: return tr("Liter");
    case WaterLevel_power: return tr("Signal power");
    case FlowRate: return tr("Flow");
    case FlowMeter: return tr("Meter reading");
    case FlowVolume: return tr("Volume");
    case Test: return tr("Test");
    // The number stays visible for an unlisted type: ofNumber(99) gives "?99".
    default: return QStringLiteral("?%1").arg(value_);
    }
}

QString SensorType_t::toString() const { return QStringLiteral("{v:%1, n:%2}").arg(value_).arg(name()); }

QList<SensorSubtype_t> SensorSubtype_t::values() {
    return {SensorSubtype_NA, SensorSubtype_TH_ATH10, SensorSubtype_WL_CUBIC, SensorSubtype_WL_CYL_VER,
            SensorSubtype_WL_CYL_HOR};
}

std::optional<SensorSubtype_t> SensorSubtype_t::fromInt(std::optional<qint64> number) {
    if (!number) return std::nullopt;
    for (const SensorSubtype_t subtype : values()) {
        // The numbers have gaps, and one that falls between members gives none: 40 is
        // SensorSubtype_WL_CUBIC, 21 is nothing.
        if (subtype.value() == *number) return subtype;
    }
    return std::nullopt;
}

QString SensorSubtype_t::name() const {
    switch (value_) {
    case SensorSubtype_NA: return QStringLiteral("SensorSubtype_NA");
    case SensorSubtype_TH_ATH10: return QStringLiteral("SensorSubtype_TH_ATH10");
    case SensorSubtype_WL_CUBIC: return QStringLiteral("SensorSubtype_WL_CUBIC");
    case SensorSubtype_WL_CYL_VER: return QStringLiteral("SensorSubtype_WL_CYL_VER");
    case SensorSubtype_WL_CYL_HOR: return QStringLiteral("SensorSubtype_WL_CYL_HOR");
    }
    return {};
}
