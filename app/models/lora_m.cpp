/*
 * Parses loosely typed LoRa JSON into link, test, diagnostics and range records, builds the
 * requests that go back, and rates link quality. Values are found by field and converted by _int,
 * _double, _bool or _map, which answer none or false where the type doesn't fit.
 * LoRaDiagM::fromParams runs the profile, link and test readers; its profile is what signal and
 * remoteSignal need to reach loraSignal. LoRaRangeM keeps the map it was read from, and rangeSet
 * sends that map back with the new choice. loraTestVerdict takes packet counts and such scores as
 * arguments.
 */
#include "models/lora_m.h"

#include "platform/checked_number.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lora_read {

std::optional<qint64> _int(const Json& value) {
    if (value.is_number_integer()) {
        // Past this limit the conversion to qint64 would wrap to a negative number.
        if (value.is_number_unsigned() && value.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) return std::nullopt;
        return value.get<qint64>();
    }
    if (value.is_number_float()) {
        return truncatedInt(value.get<double>());
    }
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        qint64 parsed = 0;
        const char* end = text.data() + text.size();
        // from_chars refuses a leading plus, so one is stepped over. A lone "+" is left in place
        // and fails.
        const char* begin = text.data() + (text.size() > 1 && text[0] == '+' ? 1 : 0);
        const auto result = std::from_chars(begin, end, parsed, 10);
        // Requiring the parse to reach the end rejects "7a"; blanks fail too, since from_chars
        // doesn't skip them.
        if (result.ec != std::errc() || result.ptr != end || text.empty()) return std::nullopt;
        return parsed;
    }
    return std::nullopt;
}

std::optional<double> _double(const Json& value) {
    double real = 0;
    if (value.is_number()) {
        real = value.get<double>();
    } else if (value.is_string()) {
        bool ok = false;
        real = QString::fromStdString(value.get<std::string>()).toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(real)) return std::nullopt;
    return real;
}

// Texts read as false, even "true" or "1", and so does a missing key.
bool _bool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number()) return value.get<double>() != 0;
    return false;
}

std::optional<Json> _map(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    return value;
}

}  // namespace lora_read

using namespace lora_read;

namespace {
// A missing key or a non-map gives a reference to a shared null, so lookups can be chained through
// absent parents without checks. Otherwise the reference points into map and must not outlive it.
const Json& field(const Json& map, const char* key) {
    static const Json none;
    if (!map.is_object()) return none;
    const auto it = map.find(key);
    return it == map.end() ? none : *it;
}
}  // namespace

int loraChannelCode(LoRaChannel channel) { return channel == LoRaChannel::a ? 0 : 1; }
QString loraChannelMhz(LoRaChannel channel) { return channel == LoRaChannel::a ? QStringLiteral("434.500") : QStringLiteral("433.300"); }
std::optional<LoRaChannel> loraChannelFromValue(qint64 code) {
    if (code == 0) return LoRaChannel::a;
    if (code == 1) return LoRaChannel::b;
    return std::nullopt;
}

int loraPresetCode(LoRaPreset preset) { return static_cast<int>(preset); }
std::optional<LoRaPreset> loraPresetFromValue(qint64 code) {
    // The cast itself checks nothing, so the range must be tested first and must follow the
    // enumerators if presets are added.
    if (code < 0 || code > 3) return std::nullopt;
    return static_cast<LoRaPreset>(code);
}
QString loraPresetName(LoRaPreset preset) {
    switch (preset) {
    case LoRaPreset::standard: return QStringLiteral("standard");
    case LoRaPreset::long_: return QStringLiteral("long");
    case LoRaPreset::max: return QStringLiteral("max");
    case LoRaPreset::ultra: return QStringLiteral("ultra");
    }
    return {};
}

std::optional<LoRaProfileM> LoRaProfileM::fromMap(const std::optional<Json>& map) {
    if (!map) return std::nullopt;
    // A map lacking "sf" or "bw" still gives a profile; signalFor then refuses to rate with it.
    return LoRaProfileM{_int(field(*map, "sf")), _int(field(*map, "bw"))};
}

std::optional<LoRaLinkM> LoRaLinkM::fromMap(const Json& map) {
    const std::optional<qint64> node = _int(field(map, "ln"));
    // Without a node number the link could not be looked up, so fromParams leaves the entry out.
    if (!node) return std::nullopt;
    LoRaLinkM link;
    link.nodeNumber = *node;
    link.isBase = _bool(field(map, "ow"));
    link.enabled = _bool(field(map, "en"));
    link.connected = _bool(field(map, "rd"));
    const Json& reason = field(map, "hl");
    if (reason.is_string() && !reason.get_ref<const std::string&>().empty()) link.reason = QString::fromStdString(reason.get<std::string>());
    // Held by value because value_or returns a temporary, and field hands out references into its
    // argument.
    const Json lk = _map(field(map, "lk")).value_or(Json::object());
    link.rssi = _int(field(lk, "r"));
    link.snr = _double(field(lk, "sn"));
    // A time since last heard below zero is out of range: it reads as none, as not heard.
    link.heardAgoMs = _int(field(map, "lr"));
    if (link.heardAgoMs && *link.heardAgoMs < 0) link.heardAgoMs.reset();
    const Json& ts = field(map, "ts");
    // Stricter than _bool: a number counts only when it is exactly 1, so 2 gives false here.
    link.testable = (ts.is_boolean() && ts.get<bool>()) || (ts.is_number() && ts.get<double>() == 1);
    return link;
}

namespace {
std::optional<int> signalFor(const std::optional<LoRaProfileM>& profile, std::optional<qint64> rssi, std::optional<double> snr) {
    // None means not measurable, which is different from a score of 0.
    if (!rssi || !snr || !profile || !profile->spreadingFactor || !profile->bandwidthIndex) return std::nullopt;
    return loraSignal(*profile->bandwidthIndex, *rssi, *profile->spreadingFactor, *snr);
}
}  // namespace

std::optional<int> LoRaLinkM::signal(const std::optional<LoRaProfileM>& profile) const { return signalFor(profile, rssi, snr); }

std::optional<LoRaTestM> LoRaTestM::fromMap(const std::optional<Json>& map) {
    if (!map) return std::nullopt;
    const std::optional<qint64> id = _int(field(*map, "id"));
    const std::optional<qint64> node = _int(field(*map, "ln"));
    if (!id || !node) return std::nullopt;
    LoRaTestM test;
    test.id = *id;
    test.nodeNumber = *node;
    const Json& state = field(*map, "st");
    if (state.is_string()) test.state = QString::fromStdString(state.get<std::string>());
    test.running = _bool(field(*map, "on"));
    // Counts and durations below zero are out of range: they read as none, that is 0.
    const auto count = [&](const char* key) { return std::max<qint64>(_int(field(*map, key)).value_or(0), 0); };
    test.durationMs = count("du");
    test.elapsedMs = count("el");
    test.answered = count("rx");
    test.timeouts = count("tm");
    test.remoteRssi = _int(field(*map, "rs"));
    test.remoteSnr = _double(field(*map, "sn"));
    return test;
}

// Each count may be as large as qint64 allows, so a plain sum could overflow.
qint64 LoRaTestM::sent() const { return saturatingAdd(answered, timeouts); }

std::optional<int> LoRaTestM::remoteSignal(const std::optional<LoRaProfileM>& profile) const {
    return signalFor(profile, remoteRssi, remoteSnr);
}

LoRaDiagM LoRaDiagM::fromParams(const std::optional<Json>& params) {
    LoRaDiagM diag;
    if (!params) return diag;
    diag.profile = LoRaProfileM::fromMap(_map(field(*params, "lr")));
    const Json& pe = field(*params, "pe");
    const Json& list = field(pe, "pr");
    if (list.is_array())
        for (const Json& entry : list)
            if (entry.is_object())
                if (std::optional<LoRaLinkM> link = LoRaLinkM::fromMap(entry)) diag.links.append(*link);
    // Being stable, the sort keeps links with the same node number in the order received, and
    // link() returns the first of them.
    std::stable_sort(diag.links.begin(), diag.links.end(),
                     [](const LoRaLinkM& a, const LoRaLinkM& b) { return a.nodeNumber < b.nodeNumber; });
    const Json& mid = field(*params, "mid");
    if (mid.is_string()) diag.mid = QString::fromStdString(mid.get<std::string>());
    else if (mid.is_number()) diag.mid = QString::fromUtf8(printJson(mid));
    diag.bt = _int(field(*params, "bt"));
    // This "ts" sits beside the link list and holds the test map; the "ts" within a link is its
    // testable flag.
    diag.test = LoRaTestM::fromMap(_map(field(pe, "ts")));
    return diag;
}

// The pointer refers into links, so it is invalid once the list changes or the record is gone.
const LoRaLinkM* LoRaDiagM::link(qint64 nodeNumber) const {
    for (const LoRaLinkM& each : links)
        if (each.nodeNumber == nodeNumber) return &each;
    return nullptr;
}

std::optional<LoRaRangeM> LoRaRangeM::fromConfigParams(const std::optional<Json>& params) {
    if (!params) return std::nullopt;
    const std::optional<Json> rg = _map(field(*params, "rg"));
    if (!rg) return std::nullopt;
    LoRaRangeM range;
    // -1 is no preset or channel code, so the lookups by value give none for it and rangeSet sees
    // a difference and writes the key.
    range.presetCode = _int(field(*rg, "p")).value_or(-1);
    range.channelCode = _int(field(*rg, "c")).value_or(-1);
    switch (_int(field(*rg, "st")).value_or(0)) {
    case 1: range.state = LoRaRangeState::switching; break;
    case 2: range.state = LoRaRangeState::done; break;
    case 3: range.state = LoRaRangeState::failed; break;
    default: range.state = LoRaRangeState::none; break;
    }
    range.failedNode = _int(field(*rg, "fn"));
    // The whole map is kept, including keys not read here, for rangeSet to start from.
    range.held = *rg;
    return range;
}

namespace LoRaRequests {
Json diagConnections() { return Json::object({{"method", "diag.connections_get"}}); }

Json testStart(qint64 bt, qint64 testId, qint64 nodeNumber, const QString& mid) {
    // "id" and "ln" come back under the same keys in LoRaTestM, as does "du", read there as
    // durationMs.
    return Json::object({{"method", "diag.connection_test"},
                         {"params", Json::object({{"ac", "start"}, {"id", testId}, {"ln", nodeNumber}, {"du", 60000},
                                                  {"mid", mid.toStdString()}, {"bt", bt}})}});
}

Json testStop(qint64 bt, qint64 testId, const QString& mid) {
    return Json::object({{"method", "diag.connection_test"},
                         {"params", Json::object({{"ac", "stop"}, {"id", testId}, {"mid", mid.toStdString()}, {"bt", bt}})}});
}

Json rangeSet(const LoRaRangeM& current, LoRaPreset preset, LoRaChannel channel) {
    Json rg = current.held.is_object() ? current.held : Json::object();
    // Only a changed or missing choice is written, so an unchanged one goes back just as it was
    // received. With {"p":1,"c":0,"x":5} held, preset code 2 and channel a give
    // {"p":2,"c":0,"x":5}.
    if (loraPresetCode(preset) != current.presetCode || !rg.contains("p")) rg["p"] = loraPresetCode(preset);
    if (loraChannelCode(channel) != current.channelCode || !rg.contains("c")) rg["c"] = loraChannelCode(channel);
    return Json::object({{"method", "config.set"}, {"params", Json::object({{"rg", std::move(rg)}})}});
}
}  // namespace LoRaRequests

// For times from 0 up, the result lies between 1 and 2000000000: never 0, and within a signed
// 32-bit integer. 1700000000123 gives 124. Ids start over after 2000000000 ms, about 23 days.
qint64 loraTestId(qint64 epochMs) { return epochMs % 2000000000 + 1; }

int loraSignal(qint64 bandwidthIndex, qint64 rssi, qint64 spreadingFactor, double snr) {
    static constexpr double kBandwidthHz[] = {7800, 10400, 15600, 20800, 31250, 41700, 62500, 125000, 250000, 500000};
    // An unknown profile scores 0, the same as the worst link; the bandwidth check also keeps the
    // table index in bounds.
    if (spreadingFactor < 7 || spreadingFactor > 12 || bandwidthIndex < 0 || bandwidthIndex > 9) return 0;
    // Falls by 2.5 for each step of spreading factor: -7.5 at 7, -20 at 12.
    const double requiredSnr = -7.5 - 2.5 * double(spreadingFactor - 7);
    const double noiseFloor = 10 * std::log10(kBandwidthHz[bandwidthIndex]) - 174 + 6;
    const double rssiMargin = double(rssi) - (noiseFloor + requiredSnr);
    // Below an snr of 5 the smaller margin counts; from 5 up only the rssi one does. With index 7,
    // factor 7 and rssi -100, the noise floor is about -117.0 and the rssi margin about 24.5. An
    // snr of 0 leaves a margin of 7.5 and a score of 13; an snr of 10 gives 41.
    const double margin = snr < 5 ? std::min(rssiMargin, snr - requiredSnr) : rssiMargin;
    // Any margin beyond ±1000 dB already sits at an end of the scale: clamping first keeps the
    // rounding inside the integer range for every finite input.
    const qint64 nearest = std::llround(std::clamp(margin, -1000.0, 1000.0));
    // A margin of 60 or more is 100 and one of 0 or less is 0; the integer division drops the
    // fraction, so 8 gives 800 / 60 = 13.
    return int(std::clamp<qint64>(nearest * 100 / 60, 0, 100));
}

LoRaTestVerdict loraTestVerdict(qint64 received, qint64 sent, std::optional<int> here, std::optional<int> remote) {
    // Must come first, as it also keeps the division below away from zero.
    if (sent < 5) return LoRaTestVerdict::tooFew;
    const double loss = (double(sent) - double(received)) / double(sent);
    // The limits are exclusive: 16 of 20 received is a loss of 0.20 and goes on to weak, while 15
    // of 20 is unreliable.
    if (loss > 0.20) return LoRaTestVerdict::unreliable;
    int worst = 100;
    // An unknown signal doesn't lower the verdict; with both unknown, the loss alone decides.
    if (here) worst = std::min(worst, *here);
    if (remote) worst = std::min(worst, *remote);
    if (loss > 0.05 || worst < 40) return LoRaTestVerdict::weak;
    return LoRaTestVerdict::good;
}
