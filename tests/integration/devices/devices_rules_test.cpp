// The device list's pure rules as tables: ordering, names, addresses, start times, card states, the
// column count, the computer's own address, and the dialogs' address check.

#include "services/module_http_client.h"
#include "views/devices/device_state.h"
#include "views/devices/devices_list.h"
#include "views/devices/devices_order.h"
#include "views/devices/devices_v.h"

#include "boundary_numbers.h"
#include "random_run.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <limits>
#include <random>

namespace detail_devices_rules_test {

using namespace std::chrono_literals;

// One row for the ordering tests, holding just the facts that the sort rules read. orderDevices
// reaches them through the callbacks filled in by ordered(), so the rules can be tested without
// hub entries.
struct Item {
    QString id;
    bool preferred = false;
    // No value means the start time is unknown, which is a different case from a start of 0.
    std::optional<qint64> start;  // seconds
    QString title;
    QString address;
};

// Sorts the rows with every key supplied and keeps just the ids, so a failed expectation prints a
// short list that can be compared by eye.
QStringList ordered(const QList<Item>& items, DeviceSort sort) {
    DeviceOrderKeys<Item> keys;
    keys.preferred = [](const Item& i) { return i.preferred; };
    keys.startTime = [](const Item& i) -> std::optional<Instant> {
        return i.start ? std::optional<Instant>(Instant::fromMicros(*i.start * 1'000'000)) : std::nullopt;
    };
    keys.title = [](const Item& i) { return i.title; };
    keys.address = [](const Item& i) { return i.address; };
    keys.id = [](const Item& i) { return i.id; };
    QStringList ids;
    for (const Item& i : orderDevices(items, sort, keys)) ids << i.id;
    return ids;
}

TEST(DeviceOrder, OrderDevicesTable) {
    const QList<Item> items = {
        {"A", false, 100, "Pump 10", "10.0.0.10"},
        {"B", true, std::nullopt, "pump 2", "10.0.0.9"},
        {"C", false, 300, "Pump", "bad"},
        {"D", false, std::nullopt, "PUMP 2", "10.0.0.9"},
        {"E", false, std::nullopt, "pump 2", ""},
    };
    const struct {
        DeviceSort sort;
        QStringList want;
    } cases[] = {
        // Preferred first; later start first; unknown starts after, by address then id.
        {DeviceSort::recent, {"B", "C", "A", "D", "E"}},
        // Natural names ignoring case ("2" before "10", a leading part first); equal names by address.
        {DeviceSort::name, {"B", "C", "D", "E", "A"}},
        // IPv4 numerically, non-addresses after (as text), then id.
        {DeviceSort::address, {"B", "D", "A", "E", "C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ordered(items, c.sort), c.want) << deviceSortName(c.sort).toStdString();
}

TEST(DeviceOrder, NamesAddressesAndSortNames) {
    const struct {
        const char* a;
        const char* b;
        // Zero means equal for sorting, not identical text: case is ignored, and so are leading
        // zeros, as in x007 and x7. The long run of nines is too large for a signed 64-bit
        // integer, so digit runs must still compare correctly past that range.
        int sign;
    } names[] = {{"pump 2", "pump 10", -1}, {"Pump", "pump", 0}, {"pump", "pump 1", -1}, {"x007", "x7", 0},
                 {"b", "a", 1}, {"n99999999999999999999", "n1", 1}, {"", "", 0}};
    for (const auto& n : names) {
        const int got = compareDeviceName(QString::fromUtf8(n.a), QString::fromUtf8(n.b));
        // Reduces the result to -1, 0 or 1, because the comparison promises a sign and not a
        // particular magnitude.
        EXPECT_EQ((got > 0) - (got < 0), n.sign) << n.a << " vs " << n.b;
    }
    const struct {
        const char* text;
        std::optional<quint32> value;
    } ips[] = {{"10.0.0.9", 0x0A000009u}, {" 192.168.1.50 ", 0xC0A80132u}, {"1.2.3.256", std::nullopt}, {"1.2.3", std::nullopt},
               {"", std::nullopt}, {"001.002.003.004", 0x01020304u}, {"1.2.3.-4", std::nullopt}, {"1.2.3.0x4", std::nullopt},
               {"1.2.3.4.5", std::nullopt}, {"255.255.255.255", 0xFFFFFFFFu}, {"1. 2.3.4", std::nullopt}};
    for (const auto& i : ips) EXPECT_EQ(_ipv4(QString::fromUtf8(i.text)), i.value) << i.text;
    EXPECT_LT(compareDeviceAddress("10.0.0.9", "10.0.0.10"), 0);
    EXPECT_LT(compareDeviceAddress("10.0.0.9", "a"), 0);
    EXPECT_GT(compareDeviceAddress("", "1.1.1.1"), 0);
    EXPECT_LT(compareDeviceAddress("a", "b"), 0);
    EXPECT_EQ(deviceSortFromName(QStringLiteral("name")), DeviceSort::name);
    // The match is case-sensitive. An unknown name falls back to recent, just as a missing one
    // does, so a bad stored value still gives a usable order.
    EXPECT_EQ(deviceSortFromName(QStringLiteral("Name")), DeviceSort::recent);
    EXPECT_EQ(deviceSortFromName(QStringLiteral("address")), DeviceSort::address);
    EXPECT_EQ(deviceSortFromName(std::nullopt), DeviceSort::recent);
}

// The limit is inclusive in both directions: exactly 30 s of drift is not a move, and one
// microsecond more is. A module that appears, or one id replaced by another, counts as moved
// whatever the times are.
TEST(DeviceOrder, StartTimesMovedOnlyBeyondThirtySeconds) {
    const Instant t = Instant::fromMicros(1'700'000'000'000'000);
    const struct {
        StartTimes previous, next;
        bool moved;
    } cases[] = {
        {{}, {}, false},
        {{}, {{"A", t}}, true},
        {{{"A", t}}, {{"B", t}}, true},
        {{{"A", t}}, {{"A", t + 30s}}, false},
        {{{"A", t}}, {{"A", Instant::fromMicros(t.micros() - 30'000'000)}}, false},
        {{{"A", t}}, {{"A", Instant::fromMicros(t.micros() + 30'000'001)}}, true},
        {{{"A", t}}, {{"A", Instant::fromMicros(t.micros() - 30'000'001)}}, true},
        // Times at the two ends of the range are far apart: their difference does not fit, and still moved.
        {{{"A", Instant::fromMicros(std::numeric_limits<qint64>::min())}}, {{"A", Instant::fromMicros(std::numeric_limits<qint64>::max())}}, true},
        {{{"A", Instant::fromMicros(std::numeric_limits<qint64>::max())}}, {{"A", Instant::fromMicros(std::numeric_limits<qint64>::min())}}, true},
        {{{"A", Instant::fromMicros(std::numeric_limits<qint64>::min())}}, {{"A", Instant::fromMicros(std::numeric_limits<qint64>::min())}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(startTimesMoved(c.previous, c.next), c.moved);
}

// A start time needs both the update time and an uptime that is not negative, and a difference that
// is a time; an absurd uptime gives none, as a missing one does.
TEST(DeviceOrder, StartTimeOfAState) {
    const struct {
        const char* state;
        // The expected start is the update time minus the uptime, in microseconds:
        // 2026-03-14T20:00:00Z is 1773518400000000, and 3600 s takes off 3600000000. The largest
        // uptime that still works is 9223372036854 s, because one second more no longer fits a
        // signed 64-bit count of microseconds. The 2147483648 row is one past the signed 32-bit
        // range and must not wrap.
        std::optional<qint64> startMicros;
    } cases[] = {
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":3600})", 1773518400000000 - 3600000000},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":0})", 1773518400000000},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":-1})", std::nullopt},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z"})", std::nullopt},
        {R"({"mid":"A","uptime":3600})", std::nullopt},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":9223372036854775807})", std::nullopt},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":9223372036854})", 1773518400000000 - 9223372036854000000},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":9223372036855})", std::nullopt},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":9007199254740992})", std::nullopt},
        {R"({"mid":"A","uat":"2026-03-14T20:00:00Z","uptime":2147483648})", 1773518400000000 - 2147483648000000},
    };
    for (const auto& c : cases) {
        // Goes through the JSON parser and StateM::fromMap, so the table covers how the fields are
        // read as well as the subtraction.
        const std::optional<Instant> start = moduleStartTime(StateM::fromMap(parseJson(c.state)));
        EXPECT_EQ(start ? std::optional<qint64>(start->micros()) : std::nullopt, c.startMicros) << c.state;
    }
}

// States with boundary numbers in their time fields: a start time or none, and the map's rule.
TEST(DeviceOrder, RandomBoundaryStatesGiveStartTimesOrNone) {
    const RandomRun run = randomRun("devices", 7305, 4000);
    // All random choices come from this one generator, so the same seed and number of rounds give
    // the same maps again.
    std::mt19937 random(run.seed);
    StartTimes previous;
    for (int round = 0; round < run.rounds; ++round) {
        Json map = Json::object({{"mid", "A"}, {"uat", "2026-03-14T20:00:00Z"}, {"uptime", boundaryNumber(random)}});
        // Each field has a one in four chance of being overwritten. With uat, that puts a number
        // where a date text is expected.
        for (const char* key : {"time", "rssi", "s", "douts", "dins", "uat"})
            if (random() % 4 == 0) map[key] = boundaryNumber(random);
        // A FormatError is an accepted outcome for a malformed state, and previous then keeps the
        // last state that parsed. Any other exception leaves the test body and fails it.
        try {
            const StateM state = StateM::fromMap(map);
            // Holds one entry or none, so across the rounds the comparison meets added, missing
            // and changed start times at the extremes.
            StartTimes next;
            if (const std::optional<Instant> start = moduleStartTime(state)) next.insert(state.mid, *start);
            // The answer is not checked, since any is valid for random input; what matters is that
            // the call copes with the pair.
            startTimesMoved(previous, next);
            previous = next;
        } catch (const FormatError&) {
        }
    }
}

TEST(DeviceCardState, ResolveStateTable) {
    const Instant now = Instant::fromMicros(1'700'000'000'000'000);
    // These two instants sit on either side of the sighting limit: 20 s ago still counts as
    // reachable, one microsecond older is offline.
    const Instant twentyAgo = Instant::fromMicros(now.micros() - 20'000'000);
    const Instant justOver = Instant::fromMicros(now.micros() - 20'000'001);
    const struct {
        // False hides the card even while the module is connected. With no value the module is not
        // yet accepted, so the card shows discovered or offline, and a connecting status does not
        // change that, as the last row shows. A module with a manual address needs no sighting to
        // count as reachable.
        std::optional<bool> show;
        std::optional<Instant> seen;
        Detection detection;
        bool connected;
        std::optional<WSReconnectStatus> status;
        _StateKind kind;
        ColorRole colour;
    } cases[] = {
        {false, twentyAgo, Detection::mdns, true, WSReconnectStatus::connected, _StateKind::hidden, ColorRole::onSurfaceVariant},
        {true, std::nullopt, Detection::mdns, true, WSReconnectStatus::connected, _StateKind::connected, ColorRole::primary},
        {true, twentyAgo, Detection::mdns, false, WSReconnectStatus::connecting, _StateKind::connecting, ColorRole::tertiary},
        {true, twentyAgo, Detection::mdns, false, std::nullopt, _StateKind::reachable, ColorRole::tertiary},
        {true, justOver, Detection::mdns, false, std::nullopt, _StateKind::offline, ColorRole::error},
        {true, std::nullopt, Detection::manualIp, false, std::nullopt, _StateKind::reachable, ColorRole::tertiary},
        {std::nullopt, std::nullopt, Detection::manualIp, false, std::nullopt, _StateKind::discovered, ColorRole::secondary},
        {std::nullopt, justOver, Detection::mdns, false, WSReconnectStatus::connecting, _StateKind::offline, ColorRole::outline},
    };
    for (const auto& c : cases) {
        WsListEntry e;
        e.mid = QStringLiteral("M1");
        e.show = c.show;
        e.lastMdnsSeen = c.seen;
        e.detection = c.detection;
        e.lastUpdated = now;
        const _DeviceState s = DeviceStateTexts::_resolveState(e, now, c.connected, c.status);
        EXPECT_EQ(s.kind, c.kind) << int(c.kind);
        EXPECT_EQ(s.colour, c.colour) << int(c.kind);
    }
    // Age text of a never-sighted module counts from its last update.
    WsListEntry e;
    e.lastUpdated = now;
    // Units round down: 3599 s is 59 whole minutes and gives 59m. A negative age, where the update
    // lies ahead of the clock, reads as now.
    const struct {
        qint64 secs;
        const char* text;
    } ages[] = {{59, "now"}, {60, "1m"}, {3599, "59m"}, {3600, "1h"}, {86400, "1d"}, {-5, "now"}};
    for (const auto& a : ages)
        EXPECT_EQ(DeviceStateTexts::_agoText(e, Instant::fromMicros(now.micros() + a.secs * 1'000'000)), QString::fromUtf8(a.text)) << a.secs;
}

// The third column starts exactly at 1500. The second starts somewhere above 720 and no later than
// 1100; the table does not pin that point.
TEST(DevicesLayout, ColumnsByWindowWidth) {
    const struct {
        double width;
        int columns;
    } cases[] = {{400, 1}, {719, 1}, {720, 1}, {1100, 2}, {1499, 2}, {1500, 3}, {2400, 3}};
    for (const auto& c : cases) EXPECT_EQ(deviceColumns(c.width), c.columns) << c.width;
}

TEST(DevicesMyIp, WirelessThenWiredNeverBridgesOrLoopback) {
    using T = QNetworkInterface;
    const MyIpCandidate lo{"lo", T::Loopback, true, true, {"127.0.0.1"}};
    // Has the same type and flags as eth0 below, so only its name or address can rule it out.
    const MyIpCandidate docker{"docker0", T::Ethernet, true, false, {"172.17.0.1"}};
    const MyIpCandidate eth{"eth0", T::Ethernet, true, false, {"192.168.1.20"}};
    // The link-local 169.254 address comes first and must be skipped, so the search has to go on
    // to the next address of the same interface.
    const MyIpCandidate wlan{"wlan0", T::Wifi, true, false, {"169.254.3.3", "192.168.1.30"}};
    const MyIpCandidate wlDown{"wlp2s0", T::Wifi, false, false, {"10.0.0.5"}};
    const MyIpCandidate enLinkLocal{"enp3s0", T::Ethernet, true, false, {"169.254.9.9"}};
    // List order does not decide: wlan0 comes last in the fourth row and still wins over eth0.
    // When no interface qualifies the result is no value, not a loopback or link-local address.
    const struct {
        QList<MyIpCandidate> interfaces;
        std::optional<QString> ip;
    } cases[] = {
        {{}, std::nullopt},
        {{lo}, std::nullopt},
        {{docker, lo}, std::nullopt},
        {{docker, eth, wlan}, QStringLiteral("192.168.1.30")},
        {{wlDown, eth}, QStringLiteral("192.168.1.20")},
        {{enLinkLocal, docker}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DevicesV::pickMyIp(c.interfaces), c.ip);
}

TEST(DevicesIpCheck, TheDialogsAcceptOnlyIpv4Literals) {
    // Several of these would change the meaning of a URL if pasted in as the host: a path, a user
    // part or a port. The others are a host name, a short address, IPv6 and a hexadecimal part.
    for (const char* bad : {"192.168.1.50/x", "user@host", "host:80", "module.local", "1.2.3", "::1", "1.2.3.4:80", "0x7f.0.0.1"})
        EXPECT_EQ(DevicesV::ipFieldError(QString::fromUtf8(bad)), QStringLiteral("Enter an IPv4 address such as 192.168.1.50")) << bad;
    for (const char* good : {"192.168.1.50", " 127.0.0.21 ", "0.0.0.0"}) EXPECT_FALSE(DevicesV::ipFieldError(QString::fromUtf8(good))) << good;
    // Seeded random texts over the address alphabet: whatever the dialog lets through is an address
    // the hub may put into a URL, and it has a value for the ordering.
    QRandomGenerator random(4901);
    // The dot is listed twice so that it is drawn more often, which makes address-like texts more
    // likely.
    const QString alphabet = QStringLiteral("0123456789.. /:@x-+");
    for (int i = 0; i < 5000; ++i) {
        QString text;
        // Lengths run from 0 to 15, and 15 is the length of the longest plain address,
        // 255.255.255.255.
        for (int n = int(random.bounded(16)); n > 0; --n) text += alphabet[int(random.bounded(int(alphabet.size())))];
        // No value means the dialog accepts the text. Both parsers must then accept it too, or an
        // address could be saved that the hub or the sort order cannot use.
        if (!DevicesV::ipFieldError(text)) {
            EXPECT_TRUE(moduleIpv4(text).has_value()) << text.toStdString();
            EXPECT_TRUE(_ipv4(text).has_value()) << text.toStdString();
        }
        // The same rule from the other side. Few random texts are valid addresses, so this branch
        // does most of the checking.
        if (!_ipv4(text)) {
            EXPECT_TRUE(DevicesV::ipFieldError(text).has_value()) << text.toStdString();
        }
    }
}

}  // namespace detail_devices_rules_test
