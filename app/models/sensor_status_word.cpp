/*
 * Splits a sensor's packed status word into status, two link qualities and two flags, and packs
 * them again. The bit layout appears in both unpack and pack, so the two must change together. The
 * fromValue methods turn numbers outside their tables into NA, so a word with such numbers does
 * not come back unchanged. Labels and log text are built from the unpacked fields.
 */
#include "models/sensor_status_word.h"

#include <QHashFunctions>

SensorState_Status SensorState_Status::fromValue(qint64 number) {
    // Four bits can hold up to 15 but the table ends at 5, so 6 to 15 become NA.
    if (number < sensorStateStatusNA || number > sensorStateStatusBoardError) return sensorStateStatusNA;
    return SensorState_Status(static_cast<Value>(number));
}

QString SensorState_Status::name() const { return QStringLiteral("sensorStateStatus") + shortText(); }

// name() appends this text to its prefix, so a change here also changes the full name.
QString SensorState_Status::shortText() const {
    switch (value_) {
    case sensorStateStatusNA: return QStringLiteral("NA");
    case sensorStateStatusOK: return QStringLiteral("OK");
    case sensorStateStatusError: return QStringLiteral("Error");
    case sensorStateStatusNotConnected: return QStringLiteral("NotConnected");
    case sensorStateStatusNotFound: return QStringLiteral("NotFound");
    case sensorStateStatusBoardError: return QStringLiteral("BoardError");
    }
    return {};
}

SensorState_ConnectionQuality SensorState_ConnectionQuality::fromValue(qint64 number) {
    // Of the eight values three bits can hold, only 7 lies outside the table.
    if (number < sensorStateConnectionQualityNA || number > sensorStateConnectionQuality75)
        return sensorStateConnectionQualityNA;
    return SensorState_ConnectionQuality(static_cast<Value>(number));
}

std::optional<int> SensorState_ConnectionQuality::percentage() const {
    if (value_ == sensorStateConnectionQualityNA) return std::nullopt;
    // Number 1 stands for 0 percent, hence the minus one: 4 gives 45 and 6 gives 75.
    return (value_ - 1) * 15;
}

QString SensorState_ConnectionQuality::name() const {
    const std::optional<int> percent = percentage();
    return QStringLiteral("sensorStateConnectionQuality") +
           (percent ? QString::number(*percent) : QStringLiteral("NA"));
}

std::optional<SensorState2> SensorState2::fromInt(std::optional<qint64> word) {
    if (!word) return std::nullopt;
    SensorState2 state;
    state.unpack(*word);
    return state;
}

// Example: 3809 is 1 + (6 << 4) + (5 << 7) + 1024 + 2048, giving status OK, local quality 75,
// remote quality 60, pulse 1 and near true.
void SensorState2::unpack(qint64 word) {
    status = SensorState_Status::fromValue(word & 15);
    conLocal = SensorState_ConnectionQuality::fromValue((word >> 4) & 7);
    conRemote = SensorState_ConnectionQuality::fromValue((word >> 7) & 7);
    wlPulseRec = static_cast<int>((word >> 10) & 1);
    near = (word & 2048) != 0;
}

qint64 SensorState2::pack() const {
    // The masks keep each field within its own bits, so an odd value cannot spill into its
    // neighbour; a wlPulseRec of 2 is written as 0.
    return (status.value() & 15) | ((conLocal.value() & 7) << 4) | ((conRemote.value() & 7) << 7) |
           ((wlPulseRec & 1) << 10) | (near ? 2048 : 0);
}

QString SensorState2::toStringFa() const {
    // This test comes before the status, so a remote quality of 0 hides even OK or an error. An NA
    // remote link does not count as one.
    if (conRemote == SensorState_ConnectionQuality::sensorStateConnectionQuality0) return tr("Remote Err");
    switch (status.value()) {
    case SensorState_Status::sensorStateStatusNA: return tr("Unknown");
    case SensorState_Status::sensorStateStatusOK: return {};
    case SensorState_Status::sensorStateStatusError: return tr("Error");
    case SensorState_Status::sensorStateStatusNotConnected: return tr("Disconnected");
    case SensorState_Status::sensorStateStatusNotFound: return tr("Not Found");
    case SensorState_Status::sensorStateStatusBoardError: return tr("Board Error");
    }
    return {};
}

QString SensorState2::toString() const {
    return QStringLiteral("{status:%1, conLocal:%2, conRemote:%3, wlPulseRec:%4, near:%5}")
        .arg(status.shortText(), conLocal.name(), conRemote.name())
        .arg(wlPulseRec)
        .arg(near ? QStringLiteral("true") : QStringLiteral("false"));
}

// Equal states pack to the same word, so they hash alike. States that differ only in bits pack
// masks off share a hash, and equality still tells them apart.
size_t qHash(const SensorState2& state, size_t seed) { return qHash(state.pack(), seed); }
