// The transport row: which glyphs and which chip a module gets from its status and SIM words and the
// hub's link state (a table), the row following the hub live, the empty row taking no space, and the
// glyph painter's layer that erases only the glyph's own pixels.

#include "components_fixture.h"

#include "services/ws/ws_hub.h"
#include "views/home/components/device_link_status.h"
#include "views/home/components/transport_glyph.h"

#include <QImage>
#include <QPainter>

namespace detail_link_status_test {

using namespace components_fixture;

// Checks the transport row at three levels: the static functions that turn a module's words and
// the link state into glyph slots and a chip, the live widget that rebuilds itself from the hub,
// and the painter, whose output is rendered to an image and read pixel by pixel. reachable(),
// cloudUp() and directOnly() supply the inputs of the tables. glyph() writes an expected slot, and
// since it defaults to active and without fault, a table entry names just what differs.
constexpr qint64 kStaConfigured = StatusFlags::WIFI_STA_CONFIGURED;
constexpr qint64 kStaConnected = StatusFlags::WIFI_STA_CONNECTED;
constexpr qint64 kAp = StatusFlags::AP_ON;
constexpr qint64 kWired = StatusFlags::WIRED;
constexpr qint64 kSim = StatusFlags::SIM_PRESENT;
// Without the low four bits, which carry the signal, so a test ORs the strength it wants onto
// these words.
constexpr qint64 kRegistered = 16 | 32 | 64;
constexpr qint64 kData = kRegistered | 128;

// Fills GlyphSlot by position, so the order of its fields matters here: active and warning are
// both bool, and swapping them in the struct would still compile.
GlyphSlot glyph(_GlyphKind kind, int level = 0, bool active = true, GlyphFault fault = GlyphFault::none, bool warning = false) {
    return GlyphSlot{kind, level, active, fault, warning};
}

const GlyphSlot kCloud = glyph(_GlyphKind::cloud);

class LinkStatusTest : public ComponentsTest {
protected:
    // A module with cloud access configured whose stored presence is `presence`.
    ModuleVM reachable(qint64 status, CloudPresence presence = CloudPresence::connected) const {
        ModuleVM vm = module();
        vm.status = StatusFlags(status);
        vm.network = NetworkConnection_t::Local_Remote;
        vm.v = QStringLiteral("4.02+1");  // before the remote-enabled bit: the network setting decides
        vm.presence = presence;
        return vm;
    }
    // The socket connected 60 s ago. A status received 120 s ago, as in the stale case, is older
    // than that, and its presence then counts as unknown.
    LinkInputs cloudUp(bool direct = false) const {
        LinkInputs link;
        link.cloudConnected = true;
        link.cloudConnectedAt = clock_.now() - 60s;
        link.directState = direct ? PhoneDirectConnectionState::connected : PhoneDirectConnectionState::unavailable;
        return link;
    }
    // Leaves the cloud fields at their defaults, which stand for the phone's own cloud socket
    // being down. No clock is needed, so it can be static.
    static LinkInputs directOnly() {
        LinkInputs link;
        link.directState = PhoneDirectConnectionState::connected;
        return link;
    }
};

TEST_F(LinkStatusTest, GlyphsAndChipFromTheWordsAndTheLink) {
    struct Case {
        const char* what;
        ModuleVM vm;
        LinkInputs link;
        QList<GlyphSlot> glyphs;
        LinkChip chip;
    };
    // The device has working Ethernet and Wi-Fi but is cut from the cloud. The table uses it with
    // three links, so that the link alone decides between the pill, a slashed cloud and a dimmed
    // one.
    ModuleVM offline = reachable(kWired | kStaConnected, CloudPresence::disconnected);
    ModuleVM station = reachable(kStaConnected);
    station.rssi = -60;
    // A saved station that is not joined would normally give a slashed Wi-Fi glyph. With the
    // access point on, that glyph is left out.
    ModuleVM apAndSaved = reachable(kAp | kStaConfigured);
    ModuleVM savedNotJoined = reachable(kStaConfigured);
    // The same unjoined station as above, but on 4.40+1 the expected Wi-Fi glyph is just dimmed,
    // without the slash and the warning.
    ModuleVM oldFirmware = reachable(kStaConfigured | StatusFlags::REMOTE_ENABLED, CloudPresence::unknown);
    oldFirmware.v = QStringLiteral("4.40+1");
    // An unknown presence alone would leave a dimmed cloud; with the network set to Local there is
    // no cloud glyph at all.
    ModuleVM noCloudConfig = reachable(kStaConnected, CloudPresence::unknown);
    noCloudConfig.network = NetworkConnection_t::Local;
    ModuleVM stale = reachable(kStaConnected);
    stale.receivedAt = clock_.now() - 120s;  // before the socket connected
    // The cloud glyph has three forms: full when connected, slashed with a warning when a live
    // socket reports the device cut, and dimmed when the presence cannot be known. A disconnected
    // presence therefore gives no slash once the phone's own socket is down. The chip is
    // localPeers with a direct link, none through the cloud alone, and unreachable without either,
    // in which case the glyphs are dropped too.
    const Case cases[] = {
        {"unreachable: only the pill, whatever the words say", offline, cloudUp(false), {}, LinkChip::unreachable},
        {"through the cloud only: transports, no chip", station, cloudUp(false), {glyph(_GlyphKind::wifi, 2), kCloud}, LinkChip::none},
        {"direct and cloud", station, cloudUp(true), {glyph(_GlyphKind::wifi, 2), kCloud}, LinkChip::localPeers},
        {"direct, cloud cut: slashed cloud in the warning colour", offline, cloudUp(true),
         {glyph(_GlyphKind::ethernet), glyph(_GlyphKind::wifi, 0), glyph(_GlyphKind::cloud, 0, true, GlyphFault::slash, true)},
         LinkChip::localPeers},
        {"own cloud socket down: cloud dimmed, no slash", offline, directOnly(),
         {glyph(_GlyphKind::ethernet), glyph(_GlyphKind::wifi, 0), glyph(_GlyphKind::cloud, 0, false)}, LinkChip::localPeers},
        {"own cloud socket down and no direct link", station, LinkInputs{}, {}, LinkChip::unreachable},
        {"status older than the socket: unknown", stale, cloudUp(true), {glyph(_GlyphKind::wifi, 0), glyph(_GlyphKind::cloud, 0, false)},
         LinkChip::localPeers},
        {"access point on beside a saved station: no slashed Wi-Fi", apAndSaved, cloudUp(true), {glyph(_GlyphKind::accessPoint), kCloud},
         LinkChip::localPeers},
        {"saved station not joined", savedNotJoined, cloudUp(false),
         {glyph(_GlyphKind::wifi, 0, false, GlyphFault::slash, true), kCloud}, LinkChip::none},
        {"old firmware misreporting its station", oldFirmware, directOnly(),
         {glyph(_GlyphKind::wifi, 0, false), glyph(_GlyphKind::cloud, 0, false)}, LinkChip::localPeers},
        {"cloud access not configured: no cloud glyph", noCloudConfig, directOnly(), {glyph(_GlyphKind::wifi, 0)}, LinkChip::localPeers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LinkRow row = DeviceLinkStatus::_build(c.vm, c.link);
        EXPECT_EQ(row.glyphs, c.glyphs);
        EXPECT_EQ(row.chip, c.chip);
    }
}

TEST_F(LinkStatusTest, WifiArcsFollowTheRssi) {
    // Both sides of each step are listed: 3 arcs down to -55, 2 down to -67, 1 down to -78 and 0
    // below that. A missing RSSI and an RSSI of 0 both mean no reading and give level 0; compared
    // as a plain number, 0 would rank as the strongest signal.
    const std::pair<std::optional<qint64>, int> cases[] = {{std::nullopt, 0}, {0, 0},   {-40, 3}, {-55, 3}, {-56, 2}, {-67, 2},
                                                           {-68, 1},          {-78, 1}, {-79, 0}, {-95, 0}};
    for (const auto& [rssi, level] : cases) {
        ModuleVM vm = reachable(kStaConnected);
        vm.rssi = rssi;
        const QList<GlyphSlot> found = DeviceLinkStatus::_wifiSlot(vm, false);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0], glyph(_GlyphKind::wifi, level)) << "rssi " << rssi.value_or(-1);
    }
}

TEST_F(LinkStatusTest, CellularFromTheSimWord) {
    struct Case {
        const char* what;
        std::optional<qint64> sim;
        QString firmware;
        std::optional<GlyphSlot> slot;
    };
    // Bits are judged in order: without 16 the modem is silent, without 32 there is no card,
    // without 64 there is no registration, and until then the signal is not drawn, so 16 | 32 | 9
    // has level 0. After that the low four bits set the bars: 12 gives four, 11 and 9 three, 4
    // two, 3 one and 0 none. Missing data keeps the bars and adds the alert. Bit 0x4000 does the
    // same on 4.67+153 and is ignored on 4.67+152.
    const Case cases[] = {
        {"no SIM word yet", std::nullopt, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 0, false)},
        {"modem silent", 32 | 64, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 0, false, GlyphFault::alert, true)},
        {"no SIM card", 16, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 0, false, GlyphFault::slash, true)},
        {"not registered", 16 | 32 | 9, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 0, false)},
        {"CSQ 12: four bars", kData | 12, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 4)},
        {"CSQ 11: three", kData | 11, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 3)},
        {"CSQ 4: two", kData | 4, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 2)},
        {"CSQ 3: one", kData | 3, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 1)},
        {"CSQ 0: none", kData, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 0)},
        {"roaming with data: the ring", kData | 2048 | 9, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 3, true, GlyphFault::roam)},
        {"registered, no data", kRegistered | 9, QStringLiteral("4.70+1"), glyph(_GlyphKind::cellular, 3, true, GlyphFault::alert, true)},
        {"data failing", kData | 0x4000 | 9, QStringLiteral("4.67+153"), glyph(_GlyphKind::cellular, 3, true, GlyphFault::alert, true)},
        {"data failing on older firmware: ignored", kData | 0x4000 | 9, QStringLiteral("4.67+152"), glyph(_GlyphKind::cellular, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModuleVM vm = reachable(kSim);
        vm.v = c.firmware;
        if (c.sim) vm.sim_status = SimStatusFlags(*c.sim);
        EXPECT_EQ(DeviceLinkStatus::_cellularSlot(vm), c.slot);
    }
    EXPECT_EQ(DeviceLinkStatus::_cellularSlot(reachable(kStaConnected)), std::nullopt) << "no SIM hardware: no cellular glyph";
}

TEST_F(LinkStatusTest, TheRowFollowsTheHubAndAnEmptyRowTakesNoSpace) {
    // The hub is registered before the row is created, so the row has it to follow. The Registry
    // owns it, and this pointer is just for driving it.
    auto* hub = &Registry::put(std::make_unique<WsHub>());
    ModuleVM vm = reachable(kStaConnected);
    vm.network = NetworkConnection_t::Local;  // no cloud glyph
    vm.presence = CloudPresence::unknown;
    // No transport flags are left, so the row has nothing but its pill or chip to show.
    vm.status = StatusFlags(0);
    auto* row = place(new DeviceLinkStatus(vm, false));
    EXPECT_EQ(row->row().chip, LinkChip::unreachable);
    EXPECT_TRUE(row->findChild<QWidget*>(QStringLiteral("unreachablePill")));

    // Gives the hub a direct connection to the module. The widget that already exists has to swap
    // its pill for the local chip, without being created again.
    hub->testing_putLocalClient(QStringLiteral("M1"), QStringLiteral("127.0.0.9"), WSReconnectStatus::connected, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(row->row().chip, LinkChip::localPeers);
    QWidget* chip = row->findChild<QWidget*>(QStringLiteral("localConnectionChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->accessibleName(), QStringLiteral("Local connection"));

    // Nothing to show at all: a row reached through the cloud only, with no transport of its own.
    LinkInputs cloudOnly = cloudUp(false);
    // Reachable, so no pill; not direct, so no chip; without cloud access configured, so no cloud
    // glyph. This leaves nothing to draw.
    ModuleVM bare = module(QStringLiteral("M9"));
    bare.presence = CloudPresence::connected;
    bare.network = NetworkConnection_t::Local;
    EXPECT_TRUE(DeviceLinkStatus::_build(bare, cloudOnly).isEmpty());
    hub->testing_setStatus(WSReconnectStatus::connected);
    auto* empty = place(new DeviceLinkStatus(bare, true));
    EXPECT_TRUE(empty->row().isEmpty());
    // An empty row has to shrink to zero, or it would leave a gap where it is placed.
    EXPECT_EQ(empty->size(), QSize(0, 0));
}

TEST_F(LinkStatusTest, GlyphsThatEraseLeaveTheBackgroundShowing) {
    // Paints on an opaque white image. If a glyph erased straight on the image and not in a layer
    // of its own, the erased pixels would turn transparent and no longer equal white.
    const auto render = [](_TransportGlyphPainter glyph) {
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        glyph.paint(painter, QRectF(0, 0, 64, 64));
        painter.end();
        return image;
    };
    const QColor ink(Qt::black);
    // The alert badge's exclamation mark is cut out of its disc: white shows through at its bar.
    const QImage alert = render({_GlyphKind::cellular, 4, true, GlyphFault::alert, ink});
    // The glyph is laid out on 16 units, which makes 4 px each at 64 px. The point 12.8, 12.0 is
    // therefore pixel 51, 48.
    EXPECT_EQ(alert.pixelColor(int(12.8 * 4), int(12.0 * 4)), QColor(Qt::white));
    // The counterpart to the white pixel: without it a badge that was not drawn at all would pass
    // too.
    EXPECT_EQ(alert.pixelColor(int(11.0 * 4), int(13.5 * 4)).value(), 0) << "the disc around it is inked";
    // Ethernet's contact slots are cut out of the plug body.
    const QImage plug = render({_GlyphKind::ethernet, 0, true, GlyphFault::none, ink});
    // Unit point 5.85, 10 is pixel 23, 40, inside a slot, and the next check takes pixel 16, 24 on
    // the body beside it.
    EXPECT_EQ(plug.pixelColor(int(5.85 * 4), int(10 * 4)), QColor(Qt::white));
    EXPECT_EQ(plug.pixelColor(int(4.2 * 4), int(6 * 4)).value(), 0);
    // A painter that changed nothing does not repaint.
    const _TransportGlyphPainter a{_GlyphKind::wifi, 2, true, GlyphFault::none, ink};
    _TransportGlyphPainter b = a;
    EXPECT_FALSE(b.shouldRepaint(a));
    // A different level is enough to need a repaint, with all other fields equal.
    b.level = 3;
    EXPECT_TRUE(b.shouldRepaint(a));
}

}  // namespace detail_link_status_test
