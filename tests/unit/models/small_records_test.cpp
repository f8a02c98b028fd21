// Model tables, Wi-Fi scan replies and the flow calibration bound.

#include "models/flow_calibration.h"
#include "models/module_type.h"
#include "models/qelvo_data_flag.h"
#include "models/qelvo_type.h"
#include "models/wifi_network.h"
#include "record_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace detail_small_records_test {

using namespace detail_record_test_support;

// Checks small lookups and parsers against fixed inputs. The model tables turn numbers into
// constants, and differ in how they treat an unknown number: ModuleType throws, the other two
// return an empty optional. Wi-Fi replies pass through one function that cleans, merges and sorts
// the entries, and that tells an empty result, a failed scan and a malformed reply apart. The
// calibration check is a plain range test on an optional number.
TEST(ModelTables, LookUpByNumber) {
    QStringList codes;
    for (const ModuleType type : ModuleType::values()) {
        codes.append(type.code());
        EXPECT_EQ(ModuleType::fromInt(type.number()), type);
    }
    EXPECT_EQ(codes, QStringList({"SMX", "K7R", "QELVO", "QD6M", "END", "QELVOPRO", "RN3", "TZ5"}));
    EXPECT_EQ(ModuleType::fromInt(255).code(), "END");
    // The large and negative numbers catch narrowing before the lookup: -1 cut to eight bits would
    // be 255, which is END, and 4294967298 is 2^32 + 2, which cut to 32 bits would be 2.
    for (const qint64 unknown : {0LL, 3LL, 256LL, -1LL, 4294967298LL}) {
        EXPECT_EQ(formatErrorOf([&] { ModuleType::fromInt(unknown); }), "type") << unknown;
    }

    EXPECT_EQ(QELvoType::fromInt(2), QELvoType::CYL_VER);
    EXPECT_EQ(QELvoType::fromInt(2)->toString(), "CYL_VER");
    EXPECT_EQ(QELvoType::fromInt(0)->code(), "NA");
    EXPECT_EQ(QELvoType::fromInt(4), std::nullopt);
    EXPECT_EQ(QELvoType::fromInt(-1), std::nullopt);
    EXPECT_EQ(QELvoType::fromInt(std::nullopt), std::nullopt);
    EXPECT_EQ(qHash(QELvoType(QELvoType::CUBIC)), qHash(*QELvoType::fromInt(1)));

    EXPECT_EQ(QELvoDataFlag_t::fromInt(8)->code(), "Modbus_err");
    EXPECT_EQ(QELvoDataFlag_t::fromInt(0), QELvoDataFlag_t::Init);
    EXPECT_EQ(QELvoDataFlag_t::fromInt(9), std::nullopt);
    EXPECT_EQ(QELvoDataFlag_t::fromInt(-1), std::nullopt);
}

// Names lose surrounding spaces and control characters, and entries left without a name, or that
// are no map, are skipped. Strength may be text, even hexadecimal: "-0x50" is -80. Fractions are
// cut, so -60.9 ties with -60.
TEST(WifiNetworkM, ScanReplyBecomesOneNetworkPerNameStrongestFirst) {
    const QList<WifiNetworkM> networks = WifiNetworkM::fromRpcResponse(json(R"({"status":"ok","params":{"items":[
        {"ssid":"Home","rssi":-70,"channel":6,"encryption":3},
        {"ssid":"Cafe","rssi":"-55","encryption":0},
        "not a map",
        {"ssid":"Home","rssi":-60,"channel":11,"encryption":3},
        {"ssid":" \t\u0001\u007f ","rssi":-10},
        {"rssi":-5},
        {"ssid":"Shed\n","rssi":"-0x50","channel":"x","encryption":"wpa"},
        {"ssid":"Barn","rssi":-60.9,"channel":" 1 "},
        {"ssid":"Barn","rssi":-60},
        {"ssid":42,"rssi":null},
        {"ssid":"Loft","rssi":true}
    ]}})"));
    QStringList names;
    for (const WifiNetworkM& network : networks) names.append(network.ssid);
    // Ties keep the order of first appearance: Home and Barn both end at -60, and Home was seen
    // first, though its stronger entry came later.
    EXPECT_EQ(names, QStringList({"Cafe", "Home", "Barn", "Shed", "42", "Loft"}));
    EXPECT_EQ(networks[1], (WifiNetworkM{"Home", -60, 11, 3}));  // the stronger one, at its first place
    EXPECT_EQ(networks[2], (WifiNetworkM{"Barn", -60, 1, std::nullopt}));  // of equals, the first
    EXPECT_EQ(networks[3], (WifiNetworkM{"Shed", -80, std::nullopt, std::nullopt}));
    // A strength that is null or a boolean falls back to -100, which sorts the network behind the
    // readable ones here.
    EXPECT_EQ(networks[4].rssi, -100);
    EXPECT_EQ(networks[5].rssi, -100);

    EXPECT_FALSE(networks[0].requiresPassword());
    EXPECT_TRUE(networks[1].requiresPassword());
    EXPECT_TRUE(networks[3].requiresPassword());  // an unreadable code needs a password
}

// Missing or null "params" or "items" means no networks, and a null "error" is no failure. Any
// other "error" tried here, even false, throws WifiScanFailed, as does the status "error" despite
// a valid list. A container of the wrong type raises a format error instead, with a message that
// tells the outer level from the items.
TEST(WifiNetworkM, EmptyAndFailedReplies) {
    for (const char* reply : {R"({})", R"({"params":null})", R"({"params":{}})", R"({"params":{"items":null}})",
                              R"({"params":{"items":[]}})", R"({"error":null,"params":{"items":[{"ssid":""}]}})"}) {
        EXPECT_TRUE(WifiNetworkM::fromRpcResponse(json(reply)).isEmpty()) << reply;
    }
    for (const char* reply :
         {R"({"status":"error","params":{"items":[]}})", R"({"error":{"code":-1}})", R"({"error":false})"}) {
        EXPECT_THROW(WifiNetworkM::fromRpcResponse(json(reply)), WifiScanFailed) << reply;
    }
    const struct {
        const char* reply;
        const char* message;
    } malformed[] = {
        {R"({"params":[]})", "Invalid Wi-Fi scan response"},
        {R"({"params":"items"})", "Invalid Wi-Fi scan response"},
        {R"([{"ssid":"Home"}])", "Invalid Wi-Fi scan response"},
        {R"({"params":{"items":{}}})", "Invalid Wi-Fi scan items"},
        {R"({"params":{"items":"Home"}})", "Invalid Wi-Fi scan items"},
    };
    for (const auto& c : malformed) {
        EXPECT_EQ(formatErrorOf([&] { WifiNetworkM::fromRpcResponse(json(c.reply)); }), c.message) << c.reply;
    }
}

// Both ends of the range are included. Infinities, not-a-number and a missing value are refused.
TEST(FlowCalibration, AcceptsCorrectionsWithinFiftyPercent) {
    const struct {
        std::optional<double> value;
        bool valid;
    } cases[] = {
        {-50.0, true},
        {50.0, true},
        {0.0, true},
        {50.0001, false},
        {50.5, false},
        {-50.5, false},
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::nan(""), false},
        {std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The -1.0 only stands in for a missing value in the failure message; the check itself
        // receives the empty optional.
        EXPECT_EQ(flowCalibrationValid(c.value), c.valid) << (c.value ? *c.value : -1.0);
    }
}

}  // namespace detail_small_records_test
