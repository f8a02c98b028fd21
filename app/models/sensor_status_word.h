#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// The status of a sensor (bits 0-3 of its status word).
class SensorState_Status {
public:
    enum Value : int {
        sensorStateStatusNA = 0,
        sensorStateStatusOK = 1,
        sensorStateStatusError = 2,
        sensorStateStatusNotConnected = 3,
        sensorStateStatusNotFound = 4,
        sensorStateStatusBoardError = 5,
    };

    constexpr SensorState_Status(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // The member with that number; NA for any other number.
    static SensorState_Status fromValue(qint64 number);

    constexpr int value() const { return value_; }
    QString name() const;       // "sensorStateStatusOK"
    QString shortText() const;  // "OK", for the debug text
    QString toString() const { return QStringLiteral("SensorState_Status.") + name(); }

    bool operator==(const SensorState_Status&) const = default;

private:
    Value value_;
};

// The quality of one of a sensor's links (3 bits of its status word).
class SensorState_ConnectionQuality {
public:
    enum Value : int {
        sensorStateConnectionQualityNA = 0,
        sensorStateConnectionQuality0 = 1,
        sensorStateConnectionQuality15 = 2,
        sensorStateConnectionQuality30 = 3,
        sensorStateConnectionQuality45 = 4,
        sensorStateConnectionQuality60 = 5,
        sensorStateConnectionQuality75 = 6,
    };

    constexpr SensorState_ConnectionQuality(Value value) : value_(value) {}  // NOLINT(google-explicit-constructor)

    // The member with that number; NA for any other number.
    static SensorState_ConnectionQuality fromValue(qint64 number);

    constexpr int value() const { return value_; }
    // 0, 15, … 75; none for NA (shown as "NA").
    std::optional<int> percentage() const;
    QString name() const;  // "sensorStateConnectionQuality45"
    QString toString() const { return QStringLiteral("SensorState_ConnectionQuality.") + name(); }

    bool operator==(const SensorState_ConnectionQuality&) const = default;

private:
    Value value_;
};

// A sensor's packed status word, unpacked. Bits 12 and up are not used: dropped when read, zero
// when written.
struct SensorState2 {
    Q_DECLARE_TR_FUNCTIONS(SensorState2)

public:
    SensorState_Status status = SensorState_Status::sensorStateStatusNA;                       // bits 0-3
    SensorState_ConnectionQuality conLocal = SensorState_ConnectionQuality::sensorStateConnectionQualityNA;   // 4-6
    SensorState_ConnectionQuality conRemote = SensorState_ConnectionQuality::sensorStateConnectionQualityNA;  // 7-9
    int wlPulseRec = 0;  // bit 10: water-level pulse received
    bool near = false;   // bit 11: water-level near flag

    // None for none; otherwise a new state with the word unpacked into it.
    static std::optional<SensorState2> fromInt(std::optional<qint64> word);
    // Sets the five fields from the word.
    void unpack(qint64 word);
    qint64 pack() const;

    // The status label in the app's language: "Remote Err" whenever the remote link's quality is
    // Quality0, else the status's label ("" for OK).
    QString toStringFa() const;
    // "{status:OK, conLocal:sensorStateConnectionQuality75, …, wlPulseRec:1, near:true}", for logs.
    QString toString() const;

    bool operator==(const SensorState2&) const = default;
};

size_t qHash(const SensorState2& state, size_t seed = 0);
