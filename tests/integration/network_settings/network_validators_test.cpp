// The network form rules over the cases that decide them, and a seeded random run through the
// address parser, the Wi-Fi text cleaner and the scan reply reader.

#include "print_qstring.h"

#include "models/wifi_network.h"
#include "platform/json.h"
#include "utils/network_validators.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <random>

namespace detail_network_validators_test {

namespace NV = NetworkValidators;

// Checks the address, gateway and Wi-Fi text rules against tables of cases, then feeds random
// input to the parser, the cleaner and the scan reader and checks properties of whatever comes
// out. The form checks return no value when the input is acceptable and a message otherwise, while
// for parseIpv4Host no value means a refusal. These constants are handed to the checks as their
// messages, so that a result shows which rule answered.
const QString kLong = QStringLiteral("too long");
const QString kShort = QStringLiteral("too short");
const QString kEmpty = QStringLiteral("empty");
const QString kMissing = QStringLiteral("missing address");

TEST(NetworkValidators, HostAddresses) {
    struct Case {
        const char* text;
        std::optional<QList<int>> parsed;
    };
    // The ends of the ranges are covered from both sides: 223 passes as the first number and 224
    // fails, 254 passes as the last and 255 fails. Leading zeros are allowed up to three digits
    // and read as decimal, so 010 gives 10 and not an octal 8.
    const Case cases[] = {
        {"192.168.1.20", QList<int>{192, 168, 1, 20}},
        {"010.1.1.1", QList<int>{10, 1, 1, 1}},
        {"223.255.255.254", QList<int>{223, 255, 255, 254}},
        {"0001.1.1.1", std::nullopt},   // four digits
        {"0.1.2.3", std::nullopt},      // first number 0
        {"224.0.0.1", std::nullopt},    // multicast
        {"255.1.1.1", std::nullopt},
        {"10.0.0.0", std::nullopt},     // last number 0
        {"10.0.0.255", std::nullopt},   // last number 255
        {"1.2.3.256", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.4.", std::nullopt},
        {"+1.2.3.4", std::nullopt},     // a sign
        {"1.-2.3.4", std::nullopt},
        {"1.2 .3.4", std::nullopt},     // an inner space
        {"1..3.4", std::nullopt},       // an empty part
        {" 192.168.1.20 ", std::nullopt},  // surrounding spaces: the caller trims
        {"١٩٢.168.1.20", std::nullopt},  // digits of another script
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The table holds UTF-8 bytes, and the case with digits of another script reaches the
        // parser as digits only when decoded as such.
        EXPECT_EQ(NV::parseIpv4Host(QString::fromUtf8(c.text)), c.parsed);
    }
    // The optional check trims first, and takes an empty value.
    EXPECT_EQ(NV::optionalIpv4Host(QStringLiteral(" 192.168.1.20 ")), std::nullopt);
    EXPECT_EQ(NV::optionalIpv4Host(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(NV::optionalIpv4Host(QStringLiteral("10.0.0.255")), std::optional<QString>("Invalid IP address"));
    // The second argument replaces the built-in message.
    EXPECT_EQ(NV::optionalIpv4Host(QStringLiteral("x"), QStringLiteral("bad")), std::optional<QString>("bad"));
    // The first three numbers are kept and the last becomes 1, so 57 turns into 1.
    EXPECT_EQ(NV::defaultGatewayFor(QStringLiteral("192.168.10.57")), "192.168.10.1");
    EXPECT_TRUE(NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.1")));
    // Only the first three numbers are compared: here 1 and 2 differ in the third place.
    EXPECT_FALSE(NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.2.1")));
    // An address that cannot be parsed belongs to no subnet, so the answer is false and not an
    // error.
    EXPECT_FALSE(NV::isSameSubnet24(QStringLiteral("192.168.1.20"), QStringLiteral("192.168.1.x")));
}

TEST(NetworkValidators, Gateways) {
    struct Case {
        const char* gateway;
        const char* address;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"192.168.1.1", "192.168.1.20", std::nullopt},
        {"", "192.168.1.20", std::nullopt},
        {"", "", std::nullopt},
        {" 192.168.1.1 ", " 192.168.1.20 ", std::nullopt},
        {"192.168.2.1", "192.168.1.20", QStringLiteral("Gateway must be in the same subnet")},
        {"192.168.1.1", "", kMissing},                      // gateway without address
        {"192.168.1.1", "192.168.1", QStringLiteral("Gateway must be in the same subnet")},
        {"192.168.1.0", "192.168.1.20", QStringLiteral("Invalid IP address")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gateway) + " / " + c.address);
        // The message for a missing address comes before the address itself. Both are strings, so
        // swapping them would still compile.
        EXPECT_EQ(NV::gatewayIpv4Host(QString::fromUtf8(c.gateway), kMissing, QString::fromUtf8(c.address)), c.message);
    }
}

TEST(NetworkValidators, WifiNamesAndPasswords) {
    // U+0645 takes two bytes in UTF-8. The length limit counts bytes, so 15 letters fit and 16 do
    // not, although 16 Latin letters would.
    const QString persian15 = QString(15, QChar(0x0645));  // 30 bytes
    const QString persian16 = QString(16, QChar(0x0645));  // 32 bytes
    struct Case {
        const char* name;
        QString value;
        std::optional<QString> ssid;
        std::optional<QString> station;
        std::optional<QString> hotspot;
    };
    // Names and passwords share the upper limit of 31 bytes; the minimum of eight UTF-16 units
    // applies to the hotspot password alone. Eight spaces are reported as empty, not as long
    // enough, because the value is cleaned before it is measured.
    const Case cases[] = {
        {"31 Latin letters", QString(31, QLatin1Char('a')), std::nullopt, std::nullopt, std::nullopt},
        {"32 Latin letters", QString(32, QLatin1Char('a')), kLong, kLong, kLong},
        {"15 Persian letters", persian15, std::nullopt, std::nullopt, std::nullopt},
        {"16 Persian letters", persian16, kLong, kLong, kLong},
        {"eight spaces", QString(8, QLatin1Char(' ')), kEmpty, kEmpty, kEmpty},
        {"seven letters", QStringLiteral("abcdefg"), std::nullopt, std::nullopt, kShort},
        {"a tab counts for nothing", QStringLiteral("abcdefg\t"), std::nullopt, std::nullopt, kShort},
        {"eight letters", QStringLiteral("abcdefgh"), std::nullopt, std::nullopt, std::nullopt},
        // Four letters outside the BMP: eight UTF-16 units (the minimum), 16 bytes.
        {"astral letters", QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80"), std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NV::wifiSsid(c.value, kLong, kEmpty), c.ssid);
        EXPECT_EQ(NV::wifiPassword(c.value, false, kLong, kShort, kEmpty), c.station);
        // With the flag set to true the password is checked for a hotspot, which adds the minimum
        // length.
        EXPECT_EQ(NV::wifiPassword(c.value, true, kLong, kShort, kEmpty), c.hotspot);
    }
    // Control characters go anywhere, white space only at the ends; other scripts stay.
    EXPECT_EQ(NV::sanitizeWifiText(QStringLiteral("Home\tNet")), "HomeNet");
    // The no-break space counts as white space at the start, and the space between the words
    // stays. At the end, 0x7F is no white space, so trimming without removing control characters
    // would leave it there.
    EXPECT_EQ(NV::sanitizeWifiText(QStringLiteral(" \u00A0My Home\x7F\n ")), "My Home");
    EXPECT_EQ(NV::sanitizeWifiText(QStringLiteral("خانه ۱")), "خانه ۱");
    EXPECT_EQ(NV::sanitizeWifiText(std::nullopt), "");
    // 31 letters plus a tab inside are measured without the tab.
    EXPECT_EQ(NV::wifiSsid(QString(15, QLatin1Char('a')) + QLatin1Char('\t') + QString(16, QLatin1Char('b')), kLong, kEmpty), std::nullopt);
}

// Random texts over the characters that matter (digits, points, signs, blanks, controls, letters of
// two scripts): the parser answers only for what its rules allow, the cleaner leaves no control
// character and no blank at the ends, and the scan reader either fails with its own error or gives
// networks with clean, distinct names, strongest first.
TEST(NetworkValidators, SeededRandomInput) {
    // The seed is fixed and the standard defines the sequence of mt19937, so a failing round comes
    // back on every run. The plain remainders below keep that true, since the standard
    // distributions may differ between libraries.
    std::mt19937 random(20261215);
    // The point appears four times among the 26 characters, which makes address-like texts
    // likelier. The literal is split after \x7F because the following "a" would otherwise be read
    // as part of the hex escape.
    const QString alphabet = QStringLiteral("0123456789....+- \t\n\x01\x7F" "aZ") + QChar(0x0645) + QChar(0x06F1) + QChar(0x00A0);
    const auto text = [&](int maxLength) {
        QString out;
        // The length runs from 0 to maxLength inclusive, so empty texts occur too.
        const int length = int(random() % (maxLength + 1));
        for (int i = 0; i < length; ++i) out.append(alphabet[int(random() % alphabet.size())]);
        return out;
    };
    for (int round = 0; round < 4000; ++round) {
        const QString candidate = text(18);
        if (const std::optional<QList<int>> parsed = NV::parseIpv4Host(candidate)) {
            // This one is an ASSERT because the checks below index the list up to 3.
            ASSERT_EQ(parsed->size(), 4) << candidate.toStdString();
            EXPECT_TRUE((*parsed)[0] >= 1 && (*parsed)[0] <= 223) << candidate.toStdString();
            EXPECT_TRUE((*parsed)[3] >= 1 && (*parsed)[3] <= 254) << candidate.toStdString();
            // isDigit() also accepts digits of other scripts, such as U+06F1 from the alphabet, so
            // the code must be below 128 as well.
            for (const QChar c : candidate) EXPECT_TRUE((c.isDigit() && c.unicode() < 128) || c == QLatin1Char('.')) << candidate.toStdString();
        }
        const QString cleaned = NV::sanitizeWifiText(candidate);
        for (const QChar c : cleaned) EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F) << candidate.toStdString();
        // front() and back() need a non-empty string, and cleaning can leave nothing.
        if (!cleaned.isEmpty()) {
            EXPECT_FALSE(cleaned.front().isSpace()) << candidate.toStdString();
            EXPECT_FALSE(cleaned.back().isSpace()) << candidate.toStdString();
        }
    }
    // Gives a JSON value of a random kind, used wherever the reader may meet a type it does not
    // expect.
    const auto value = [&]() -> Json {
        switch (random() % 7) {
        case 0: return Json(text(6).toStdString());
        // The cast comes before the subtraction, which would wrap around if done unsigned. The
        // range is -150 to 49.
        case 1: return Json(int(random() % 200) - 150);
        case 2: return Json();
        case 3: return Json::array();
        case 4: return Json(true);
        case 5: return Json(double(random() % 1000) / 7.0);
        default: return Json::object();
        }
    };
    for (int round = 0; round < 1500; ++round) {
        Json items = Json::array();
        const int count = int(random() % 6);
        for (int i = 0; i < count; ++i) {
            // About one entry in five is an arbitrary value instead of a built network object.
            if (random() % 5 == 0) {
                items.push_back(value());
                continue;
            }
            Json item = Json::object({{"ssid", random() % 4 ? Json(text(5).toStdString()) : value()}});
            // Each of these fields is left out about one time in three, and its value can be of
            // any kind that value() makes.
            if (random() % 3) item["rssi"] = value();
            if (random() % 3) item["encryption"] = value();
            if (random() % 3) item["channel"] = value();
            items.push_back(item);
        }
        Json reply = Json::object();
        // One reply in five has arbitrary params, one has an error and no params, and the other
        // three carry items, which are themselves replaced by an arbitrary value one time in six.
        switch (random() % 5) {
        case 0: reply["params"] = value(); break;
        case 1: reply["error"] = value(); break;
        default: reply["params"] = Json::object({{"items", random() % 6 ? items : value()}});
        }
        // Refusing a reply is allowed, but only with AppError. Another exception, such as a type
        // error from the JSON library, is not caught here and fails the test.
        try {
            const QList<WifiNetworkM> networks = WifiNetworkM::fromRpcResponse(reply);
            QStringList names;
            for (qsizetype i = 0; i < networks.size(); ++i) {
                const WifiNetworkM& n = networks[i];
                EXPECT_FALSE(n.ssid.isEmpty());
                // Cleaning a clean name changes nothing, so equality shows that the reader has
                // already cleaned it.
                EXPECT_EQ(NV::sanitizeWifiText(n.ssid), n.ssid);
                // Names are compared after cleaning, so two entries that differ only in a control
                // character must not both appear.
                EXPECT_FALSE(names.contains(n.ssid));
                names.append(n.ssid);
                if (i > 0) {
                    // Equal strengths may stand next to each other in either order.
                    EXPECT_GE(networks[i - 1].rssi, n.rssi);
                }
            }
        } catch (const AppError&) {
            // "Wi-Fi scan failed", "Invalid Wi-Fi scan response" or "Invalid Wi-Fi scan items"
        }
    }
}

}  // namespace detail_network_validators_test
