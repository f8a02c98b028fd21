#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <optional>

// The kind of a sensor or of one of its values ("t" of a sensor or a value).
class SensorType_t {
    Q_DECLARE_TR_FUNCTIONS(SensorType_t)

public:
    enum Value : int {
        NA = 0,
        TemperatureHumidity = 1,
        Temperature = 2,
        Humidity = 3,
        WaterLevel_raw = 4,
        WaterLevel_percent = 5,
        WaterLevel_liter = 6,
        WaterLevel_power = 7,
        FlowRate = 8,
        FlowMeter = 9,
        FlowVolume = 10,
        Test = 50,
    };

    constexpr SensorType_t(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SensorType_t> values();
    // The member with that number; none for none or a number outside the table.
    static std::optional<SensorType_t> fromInt(std::optional<qint64> number);
    // A type of any number, for what was built outside the table.
    static SensorType_t ofNumber(int number) { return SensorType_t(number); }

    constexpr int value() const { return value_; }
    QString name() const;        // "WaterLevel_percent"; empty outside the table
    QString toStringFa() const;  // the label in the app's language; "?" and the number outside the table
    QString toString() const;    // "{v:5, n:WaterLevel_percent}", for logs

    // By number; the name takes no part.
    bool operator==(const SensorType_t& other) const { return value_ == other.value_; }

private:
    constexpr explicit SensorType_t(int value) : value_(value) {}
    int value_;
};

// The subtype of a sensor ("st"): read and written back, looked at by nothing else.
class SensorSubtype_t {
public:
    enum Value : int {
        SensorSubtype_NA = 0,
        SensorSubtype_TH_ATH10 = 20,
        SensorSubtype_WL_CUBIC = 40,
        SensorSubtype_WL_CYL_VER = 41,
        SensorSubtype_WL_CYL_HOR = 42,
    };

    constexpr SensorSubtype_t(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    static QList<SensorSubtype_t> values();
    // The member with that number; none for none or a number outside the table.
    static std::optional<SensorSubtype_t> fromInt(std::optional<qint64> number);

    constexpr int value() const { return value_; }
    QString name() const;  // "SensorSubtype_WL_CUBIC"

    bool operator==(const SensorSubtype_t&) const = default;

private:
    Value value_;
};
