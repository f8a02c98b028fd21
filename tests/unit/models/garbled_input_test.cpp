// Garbled input through parseJson and every record reader: each either refuses it with FormatError
// (the Wi-Fi scan also with WifiScanFailed) or gives a record whose written form reads back the same.
// Any other exception fails the test; a crash or undefined behaviour stops it under the sanitizers.

#include "models/bstat.h"
#include "models/collection.h"
#include "models/din.h"
#include "models/dout.h"
#include "models/group.h"
#include "models/input.h"
#include "models/ir_code.h"
#include "models/module_config.h"
#include "models/module_state.h"
#include "models/raw_map.h"
#include "models/relay.h"
#include "models/rf_code.h"
#include "models/scene.h"
#include "models/security_sensor.h"
#include "models/security_system_config.h"
#include "models/sensor_config.h"
#include "models/sensor_state.h"
#include "models/wifi_network.h"
#include "record_test_support.h"

#include "random_run.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <random>

namespace detail_garbled_input_test {

using namespace detail_record_test_support;

// Keys of every reader, so random maps hit the fields and not only unknown keys.
constexpr std::array kKeys = {
    "mid", "t", "type", "pn", "mac", "nodeName", "qelvo_min", "qelvo_type", "_c", "v_c", "v", "hv", "rc", "ic", "cf",
    "network", "sc", "rs", "ss", "ssc", "is", "ad", "tc", "relays", "sss", "rfs", "rssi", "s", "douts", "sensor0",
    "sensor0_flag", "tmpr", "uat", "timedOut", "offline", "sensors", "v_groups", "online", "stale", "observedAt",
    "lastOnline", "_cnt", "items", "status", "error", "params", "ssid", "channel", "encryption",
    // outputs, inputs, security entries, codes, scenes, groups and sensors
    "i", "n", "ic", "thr", "hys", "ac", "inv", "d", "o", "ss", "hd", "ul", "z", "a", "c", "rid", "na", "si", "ch",
    "code", "id", "name", "hidden", "rh", "bt", "hash", "h", "bl", "raw", "rep", "p", "bits", "e", "i2", "values",
    "cd", "lut", "qelvo", "x", "y", "max", "qr", "cal", "imx", "m", "lo"};

constexpr std::array kTexts = {"", " 2 ", "0x1F", "-0x8000000000000000", "abc", "2024-05-01T10:00:00Z",
                               "2024-05-01T13:30:00", "+999999-01-01T00:00:00Z", "-0001-01-01", "\x01\x7f",
                               "error", "M1", "99999999999999999999"};

class Garbler {
public:
    explicit Garbler(std::uint32_t seed) : random_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    Json value(int depth) {
        switch (pick(depth > 0 ? 10 : 7)) {
        case 0: return nullptr;
        case 1: return pick(2) == 0;
        case 2: {
            constexpr std::array<qint64, 8> numbers = {0, 1, 2, 3, 255, -1, std::numeric_limits<qint64>::max(),
                                                       std::numeric_limits<qint64>::min()};
            return numbers[pick(numbers.size())];
        }
        case 3: return 18446744073709551615ULL;
        case 4: {
            constexpr std::array<double, 7> reals = {1.9, -61.7, 2.0, 1e300, -1e19, 9.3e18, -0.0};
            return reals[pick(reals.size())];
        }
        case 5:
        case 6: return kTexts[pick(kTexts.size())];
        case 7: {
            Json list = Json::array();
            for (int n = pick(4); n > 0; --n) list.push_back(value(depth - 1));
            return list;
        }
        default: return map(depth - 1);
        }
    }

    Json map(int depth) {
        Json result = Json::object();
        for (int n = pick(8); n > 0; --n) result[kKeys[pick(kKeys.size())]] = value(depth);
        return result;
    }

    // The printed map, sometimes with a byte changed, dropped or cut off.
    QByteArray bytes() {
        Json top = map(3);
        if (pick(2) == 0) top["mid"] = "M1";  // so that states get past their first check
        if (pick(3) == 0) {                    // so that sensor states and groups get past theirs
            top["i"] = pick(3);
            top["values"] = Json::array({1.5, nullptr, 3});
            top["n"] = "x";
        }
        QByteArray text = printJson(top);
        switch (pick(4)) {
        case 0: if (!text.isEmpty()) text[pick(text.size())] = static_cast<char>(pick(256)); break;
        case 1: if (!text.isEmpty()) text.remove(pick(text.size()), 1); break;
        case 2: text.truncate(pick(text.size() + 1)); break;
        default: break;
        }
        return text;
    }

private:
    std::mt19937 random_;
};

// Reads `map` with `read`; a record must write a form that reads back to the same written form.
// Counts the records read.
template <typename Read, typename Write>
void readBack(const Json& map, Read read, Write write, const char* what, int& records) {
    try {
        const Json written = write(read(map));
        EXPECT_EQ(written, write(read(written))) << what << ": " << printed(map);
        ++records;
    } catch (const FormatError&) {
        // refused
    }
}

// The readers of list items and codes: each reads a map into a record or refuses it with FormatError.
template <typename Record>
void readItemBack(const Json& map, const char* what, int& records) {
    readBack(map, [](const Json& m) { return Record::fromMap(m); }, [](const Record& r) { return r.toMap(); }, what,
             records);
}

TEST(GarbledInput, ItemAndCodeReadersRefuseWithFormatErrorOrGiveARecord) {
    const RandomRun run = randomRun("item-readers", 20261214, 4000);
    Garbler garbler(run.seed);
    std::array<int, 13> records{};
    for (int round = 0; round < run.rounds; ++round) {
        Json map;
        try {
            map = parseJson(garbler.bytes());
        } catch (const FormatError&) {
            continue;
        }
        readItemBack<RelayM>(map, "RelayM", records[0]);
        readItemBack<InputM>(map, "InputM", records[1]);
        readItemBack<DoutM1>(map, "DoutM1", records[2]);
        readItemBack<DinM1>(map, "DinM1", records[3]);
        readItemBack<SSSensor>(map, "SSSensor", records[4]);
        readItemBack<RFCodeM>(map, "RFCodeM", records[5]);
        readItemBack<IRCodeM>(map, "IRCodeM", records[6]);
        readItemBack<SceneM>(map, "SceneM", records[7]);
        readItemBack<GroupM>(map, "GroupM", records[8]);
        readItemBack<SensorCM1>(map, "SensorCM1", records[9]);
        readItemBack<SensorSM1>(map, "SensorSM1", records[10]);
        readItemBack<LutData>(map, "LutData", records[11]);
        readItemBack<QELvoData>(map, "QELvoData", records[12]);
    }
    // Every reader gave records as well as refusals.
    for (std::size_t n = 0; n < records.size(); ++n) EXPECT_GT(records[n], 50) << n;
}

TEST(GarbledInput, EveryReaderRefusesWithFormatErrorOrGivesARecord) {
    const RandomRun run = randomRun("record-readers", 20240501, 4000);
    Garbler garbler(run.seed);
    int parsed = 0;
    std::array<int, 6> records{};
    for (int round = 0; round < run.rounds; ++round) {
        const QByteArray bytes = garbler.bytes();
        Json map;
        try {
            map = parseJson(bytes);
        } catch (const FormatError&) {
            continue;
        }
        ++parsed;
        readBack(map, [](const Json& m) { return ConfigM::fromMap2(m); }, [](const ConfigM& r) { return r.toMap(); },
                 "ConfigM", records[0]);
        readBack(map, [](const Json& m) { return StateM::fromMap(m); }, [](const StateM& r) { return r.toMap(); },
                 "StateM", records[1]);
        readBack(map, [](const Json& m) { return BStatM::fromMap(m); }, [](const BStatM& r) { return r.toMap(); },
                 "BStatM", records[2]);
        readBack(map, [](const Json& m) { return Collection<RawMap>::fromMap(m); },
                 [](const Collection<RawMap>& r) { return r.toMap(); }, "Collection", records[3]);
        readBack(map, [](const Json& m) { return SecuritySystemConfig::fromMap(m); },
                 [](const SecuritySystemConfig& r) { return r.toMap(); }, "SecuritySystemConfig", records[4]);
        try {
            for (const WifiNetworkM& network : WifiNetworkM::fromRpcResponse(map)) EXPECT_FALSE(network.ssid.isEmpty());
            ++records[5];
        } catch (const FormatError&) {
        } catch (const WifiScanFailed&) {
        }
        // A value that is not a map is refused by every reader.
        if (map.is_object() && !map.empty() && !map.front().is_object()) {
            const Json& value = map.front();
            EXPECT_THROW(ConfigM::fromMap2(value), FormatError);
            EXPECT_THROW(StateM::fromMap(value), FormatError);
            EXPECT_THROW(BStatM::fromMap(value), FormatError);
            EXPECT_THROW(Collection<RawMap>::fromMap(value), FormatError);
            EXPECT_THROW(SecuritySystemConfig::fromMap(value), FormatError);
            EXPECT_THROW(WifiNetworkM::fromRpcResponse(value), FormatError);
        }
    }
    // Enough of the garbled texts got as far as the readers, and each reader gave records too.
    EXPECT_GT(parsed, 1000);
    for (const int count : records) EXPECT_GT(count, 100);
}

}  // namespace detail_garbled_input_test
