#pragma once

// The LoRa radio of a module as its replies describe it: the links of "diag.connections_get", the
// link test it runs, the network's radio profile and its range setting ("rg" of the configuration),
// read leniently (a value of the wrong type or out of range reads as none and never fails the
// reading), the requests the LoRa screens send, and the rules that judge a link and a link test.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>

#include <optional>

namespace lora_read {
// A whole number: an integer; another number truncated when it is finite and fits 64 bits; a text
// that is a decimal integer. None for anything else.
std::optional<qint64> _int(const Json& value);
// A finite real: a number, or a text that reads as one. None for anything else (NaN, "inf").
std::optional<double> _double(const Json& value);
// True for the value true and for any number other than 0.
bool _bool(const Json& value);
// A copy of a map value; none for anything else.
std::optional<Json> _map(const Json& value);
}  // namespace lora_read

enum class LoRaChannel { a, b };
enum class LoRaPreset { standard, long_, max, ultra };
enum class LoRaRangeState { none, switching, done, failed };
enum class LoRaTestVerdict { tooFew, good, weak, unreliable };

// Wire codes and texts of the enumerations.
int loraChannelCode(LoRaChannel channel);
QString loraChannelMhz(LoRaChannel channel);  // "434.500" (A, the higher frequency) or "433.300"
std::optional<LoRaChannel> loraChannelFromValue(qint64 code);
int loraPresetCode(LoRaPreset preset);
std::optional<LoRaPreset> loraPresetFromValue(qint64 code);
// "standard", "long", "max", "ultra": the member name used in screen keys ("lora-preset-long").
QString loraPresetName(LoRaPreset preset);
inline constexpr LoRaPreset kLoRaPresets[] = {LoRaPreset::standard, LoRaPreset::long_, LoRaPreset::max, LoRaPreset::ultra};

struct LoRaProfileM {
    std::optional<qint64> spreadingFactor;  // "sf"
    std::optional<qint64> bandwidthIndex;   // "bw", an index into the LoRa bandwidth table
    static std::optional<LoRaProfileM> fromMap(const std::optional<Json>& map);
};

struct LoRaLinkM {
    qint64 nodeNumber = 0;  // "ln"; 0 is the base
    bool isBase = false;    // "ow"
    bool enabled = false;   // "en"
    bool connected = false; // "rd"
    std::optional<QString> reason;     // "hl", shown after "Not connected"
    std::optional<qint64> rssi;        // "lk"."r", dBm
    std::optional<double> snr;         // "lk"."sn", dB
    std::optional<qint64> heardAgoMs;  // "lr": since last heard, as of the reply; none: not since restart
    bool testable = false;             // "ts" true or 1

    // None without a readable "ln".
    static std::optional<LoRaLinkM> fromMap(const Json& map);
    std::optional<int> signal(const std::optional<LoRaProfileM>& profile) const;
};

struct LoRaTestM {
    qint64 id = 0;          // chosen by the app that started the test
    qint64 nodeNumber = 0;  // the node under test
    QString state;          // "negotiating", "running", "stopped", "capability_unconfirmed", else finished
    bool running = false;
    qint64 durationMs = 0;
    qint64 elapsedMs = 0;
    qint64 answered = 0;
    qint64 timeouts = 0;
    std::optional<qint64> remoteRssi;
    std::optional<double> remoteSnr;

    // None without a readable "id" and "ln".
    static std::optional<LoRaTestM> fromMap(const std::optional<Json>& map);
    std::optional<int> remoteSignal(const std::optional<LoRaProfileM>& profile) const;
    // answered + timeouts, held at the largest integer for absurd counts.
    qint64 sent() const;
};

struct LoRaDiagM {
    std::optional<LoRaProfileM> profile;  // "lr"
    QList<LoRaLinkM> links;               // "pe"."pr", by node number
    std::optional<QString> mid;
    std::optional<qint64> bt;
    std::optional<LoRaTestM> test;        // "pe"."ts"

    static LoRaDiagM fromParams(const std::optional<Json>& params);
    const LoRaLinkM* link(qint64 nodeNumber) const;
};

struct LoRaRangeM {
    qint64 presetCode = -1;   // "rg"."p"
    qint64 channelCode = -1;  // "rg"."c"
    LoRaRangeState state = LoRaRangeState::none;
    std::optional<qint64> failedNode;  // "rg"."fn"
    Json held = Json::object();        // the "rg" map as the module gave it

    // None without params or without an "rg" map.
    static std::optional<LoRaRangeM> fromConfigParams(const std::optional<Json>& params);
    std::optional<LoRaPreset> preset() const { return loraPresetFromValue(presetCode); }
    std::optional<LoRaChannel> channel() const { return loraChannelFromValue(channelCode); }
};

namespace LoRaRequests {
Json diagConnections();
// A test of one minute towards `nodeNumber`; `mid` and `bt` are the diagnostics' own, echoed back.
Json testStart(qint64 bt, qint64 testId, qint64 nodeNumber, const QString& mid);
Json testStop(qint64 bt, qint64 testId, const QString& mid);
// "config.set" with the range the module holds (`current.held`) with the chosen preset and channel
// put in, each only where it differs from the reading: every other field of "rg" goes back as held,
// since the module takes "rg" as a whole.
Json rangeSet(const LoRaRangeM& current, LoRaPreset preset, LoRaChannel channel);
}  // namespace LoRaRequests

// A new test id from the wall time: milliseconds since the epoch modulo 2,000,000,000, plus 1.
qint64 loraTestId(qint64 epochMs);

// Signal quality in percent (0-100) from the measured strength and signal-to-noise ratio against the
// sensitivity of the radio profile; 0 for a spreading factor outside 7-12 or a bandwidth index
// outside the table. Total for every finite input.
int loraSignal(qint64 bandwidthIndex, qint64 rssi, qint64 spreadingFactor, double snr);
LoRaTestVerdict loraTestVerdict(qint64 received, qint64 sent, std::optional<int> here, std::optional<int> remote);
