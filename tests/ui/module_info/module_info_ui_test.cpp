// The device information screen over module views: its texts as tables (uptime, hardware version,
// device time, signal, reset reasons, alerts, addresses), the badge and pills with and without the
// connection hub, a copy to the clipboard, the share text; and the update banner of the home section.

#include "picture_dir.h"
#include "../../integration/packets/packet_store.h"
#include "fake_clock.h"
#include "kept_notices.h"
#include "page_host.h"
#include "print_qstring.h"
#include "wait_until.h"

#include "globals.h"
#include "l10n/app_localizations.h"
#include "platform/registry.h"
#include "services/ws/ws_hub.h"
#include "utils/app_notice.h"
#include "views/device_details/module_info_text.h"
#include "views/device_details/module_info_v.h"
#include "views/home/components/transport_glyph.h"
#include "wids/app_card.h"
#include "wids/notification_card.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include <cstdlib>
#include <ctime>

namespace detail_module_info_ui_test {

using namespace std::chrono_literals;

// The base view that most tests start from and then change. Local and Wi-Fi address are equal on
// purpose, presence and module time stay unset, and the uptime 90061 is 86400 + 3600 + 60 + 1
// seconds, so every unit occurs once. Many expected texts below rest on these values.
ModuleVM sample() {
    ModuleVM vm;
    vm.mid = QStringLiteral("TZ-100");
    vm.name = QStringLiteral("Barn");
    vm.type = ModuleType::TZ5;
    vm.schema = 1;
    vm.part_number = QStringLiteral("TZ5-4R");
    vm.v = QStringLiteral("4.105+600");
    vm.hv = 12;
    vm.uptime = 90061;
    vm.mac = QStringLiteral("AA:BB:CC:00:11:22");
    vm.localIp = QStringLiteral("192.168.1.40");
    vm.ip = QStringLiteral("192.168.1.40");
    vm.rssi = -60;
    vm.status = StatusFlags(StatusFlags::WIFI_STA_CONFIGURED | StatusFlags::WIFI_STA_CONNECTED);
    return vm;
}

// Runs each test on a fake clock with its own store and a kept list of notices. No connection hub
// is registered here; a test that needs one puts it in the registry itself.
class ModuleInfoScreen : public testing::Test {
protected:
    void SetUp() override {
        packet_store::putStore();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        // The messenger points at notices_, a member of this fixture, so it must be taken out
        // before the fixture goes.
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        // Also drops a hub that a test has registered, so that the next test starts without one
        // again.
        Registry::reset();
    }
    // Remembers the page in page_, so a test can chain on the result and still delete the page
    // afterwards. The pointer is not cleared by that delete: open the next page before using page_
    // again.
    ModuleInfoV* open(const ModuleVM& vm) {
        page_ = host_.hold(new ModuleInfoV(vm));
        return page_;
    }
    static QString value(ModuleInfoV* page, const QString& label) {
        for (const auto& [l, v] : page->rows())
            if (l == label) return v;
        return QStringLiteral("<none>");
    }
    // Keeps the page's own order, so tests can compare the order of the rows as well as their
    // presence.
    static QStringList labels(ModuleInfoV* page) {
        QStringList out;
        for (const auto& row : page->rows()) out.append(row.first);
        return out;
    }

    FakeClock clock_;
    // Declared after clock_ because it is built from it. Members go in reverse order, so the clock
    // outlives its installation, and host_ below goes before both.
    ScopedClock installed_{clock_};
    KeptNotices notices_;
    PageHost host_{900, 1200};
    ModuleInfoV* page_ = nullptr;
};

TEST(ModuleInfoText, UptimeAndHardwareVersion) {
    // Zero counts as unknown, like a missing value. Seconds show only below one hour: 61 gives "1m
    // 1s", but 90061 gives "1d 1h 1m" and loses its last second.
    const QList<QPair<std::optional<qint64>, QString>> uptimes = {
        {std::nullopt, "N/A"}, {0, "N/A"}, {59, "59s"}, {61, "1m 1s"}, {3600, "1h 0m"}, {90061, "1d 1h 1m"}};
    for (const auto& [seconds, text] : uptimes) EXPECT_EQ(ModuleInfoText::formatUptime(seconds), text);
    // The number holds tenths: 12 is 12 / 10 = 1 and 12 % 10 = 2, so "1.2". A single digit gets a
    // leading zero, as 7 gives "0.7".
    EXPECT_EQ(ModuleInfoText::hardwareVersion(10), std::optional<QString>("1.0"));
    EXPECT_EQ(ModuleInfoText::hardwareVersion(12), std::optional<QString>("1.2"));
    EXPECT_EQ(ModuleInfoText::hardwareVersion(7), std::optional<QString>("0.7"));
    EXPECT_EQ(ModuleInfoText::hardwareVersion(std::nullopt), std::nullopt);
}

// The module clock in this computer's zone, without milliseconds, a space between date and time.
TEST(ModuleInfoText, DeviceTimeInTheLocalZone) {
    // Kept to be put back at the end, since the zone belongs to the whole process and later tests
    // would inherit it.
    const QByteArray before = qgetenv("TZ");
    qputenv("TZ", "Asia/Tehran");
    // The C library takes up a changed TZ for certain only after this call, so it follows each
    // change of the variable.
    tzset();
    // 22:13:20 UTC plus Tehran's 3:30 is 01:43:20, so the date moves on a day as well.
    EXPECT_EQ(ModuleInfoText::deviceTime(1700000000), std::optional<QString>("2023-11-15 01:43:20"));
    qputenv("TZ", "UTC");
    tzset();
    EXPECT_EQ(ModuleInfoText::deviceTime(1700000000), std::optional<QString>("2023-11-14 22:13:20"));
    // Zero means that the module has no time, not the first second of 1970.
    EXPECT_EQ(ModuleInfoText::deviceTime(0), std::nullopt);
    // An unset TZ means the system's zone while an empty one means UTC, so the two are restored
    // differently. The checks above are EXPECT, so this is reached even when one fails.
    if (before.isNull()) qunsetenv("TZ");
    else qputenv("TZ", before);
    tzset();
}

TEST_F(ModuleInfoScreen, SystemRowsAndResetReasons) {
    struct Case {
        int field;  // bits 28 to 30 of "s"
        QString label;
    };
    // All eight values of the three bits. 0 and 6 give no row at all, while 7 is shown as "Other".
    const QList<Case> cases = {{0, ""}, {1, "Software reset"}, {2, "Watchdog"}, {3, "Brownout"},
                               {4, "Exception"}, {5, "Stack overflow"}, {6, ""}, {7, "Other"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        ModuleVM vm = sample();
        // Replaces the whole status word, so the Wi-Fi bits of sample() are gone too. Field 5, for
        // example, becomes 0x50000000.
        vm.status = StatusFlags(qint64(c.field) << 28);
        ModuleInfoV* page = open(vm);
        const QStringList shown = labels(page);
        // Cuts the list from the firmware row to its end, so this checks the order and also that
        // nothing follows the last expected row.
        EXPECT_EQ(shown.mid(shown.indexOf("Firmware version")),
                  c.label.isEmpty() ? QStringList({"Firmware version", "Hardware version", "Uptime", "Device time"})
                                    : QStringList({"Firmware version", "Hardware version", "Uptime", "Device time", "Last reset"}));
        EXPECT_EQ(value(page, "Last reset"), c.label.isEmpty() ? QStringLiteral("<none>") : c.label);
        EXPECT_EQ(value(page, "Hardware version"), "1.2");
        EXPECT_EQ(value(page, "Uptime"), "1d 1h 1m");
        EXPECT_EQ(value(page, "Device time"), "N/A");
        delete page;
    }
    // Missing values keep their rows and read "N/A", unlike "Last reset", whose row disappears.
    ModuleVM bare = sample();
    bare.v.reset();
    bare.hv.reset();
    bare.uptime.reset();
    ModuleInfoV* page = open(bare);
    EXPECT_EQ(value(page, "Firmware version"), "N/A");
    EXPECT_EQ(value(page, "Hardware version"), "N/A");
    EXPECT_EQ(value(page, "Uptime"), "N/A");
}

TEST_F(ModuleInfoScreen, AlertsInTheirOrder) {
    ModuleVM vm = sample();
    // With no alert the container itself is absent, not just empty.
    EXPECT_FALSE(open(vm)->findChild<QWidget*>("infoAlerts"));
    delete page_;
    // Sets bits 24 to 27 and bit 31 together. The LL suffix makes the word a signed 64-bit value,
    // so bit 31 stays an ordinary positive flag.
    vm.status = StatusFlags(0x80000000LL | 0x2000000 | 0x4000000 | 0x1000000 | 0x8000000);
    QStringList texts;
    // findChildren goes through the children in their order, so the list compares the sequence of
    // the labels, not only their texts.
    for (QLabel* label : open(vm)->findChildren<QLabel*>("infoAlert")) texts.append(label->text());
    EXPECT_EQ(texts, QStringList({"Fatal error reported", "Storage error", "Firmware update error", "Low memory", "LoRa link down"}));
    EXPECT_EQ(ModuleInfoText::collectAlerts(StatusFlags(0x1000000)).size(), 1);
}

// The signal row's label and bars; no SIM; no status word at all; no SIM hardware: no card.
TEST_F(ModuleInfoScreen, CellularCard) {
    struct Case {
        std::optional<qint64> word;
        QString label;
        int bars;
    };
    // The low four bits are the level and 32 marks a SIM. Level 4 is 4 / 15 = 26.7 %, shown as 27
    // % with two bars. The last word has level 15 but lacks 32, so the level is ignored: "No SIM"
    // and no bars.
    const QList<Case> cases = {{32 | 0, "0/15 (Unknown)", 0}, {32 | 1, "1/15 (7%)", 1}, {32 | 4, "4/15 (27%)", 2},
                               {32 | 15, "15/15 (100%)", 4}, {15, "No SIM", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        ModuleVM vm = sample();
        vm.config_flags = ConfigFlags(1);
        vm.sim_status = SimStatusFlags(c.word);
        ModuleInfoV* page = open(vm);
        EXPECT_EQ(value(page, "Signal"), c.label);
        auto* glyph = page->findChild<TransportGlyph*>("infoSignalGlyph");
        ASSERT_TRUE(glyph);
        EXPECT_EQ(glyph->glyph().level, c.bars);
        delete page;
    }
    // The status word reports a SIM but no SIM status was received: the card still appears, with
    // its unavailable note.
    ModuleVM vm = sample();
    vm.status = StatusFlags(StatusFlags::SIM_PRESENT);
    ModuleInfoV* page = open(vm);
    ASSERT_TRUE(page->findChild<QWidget*>("infoCellular"));
    EXPECT_TRUE(page->findChild<QWidget*>("infoCellularUnavailable"));
    delete page;
    // Six bits are set besides 32, and six pills are expected. The comparison covers their order
    // too.
    vm.sim_status = SimStatusFlags(32 | 64 | 128 | 2048 | 256 | 512 | 0x4000);
    vm.v = QStringLiteral("4.67+153");
    QStringList keys;
    for (const ModuleInfoV::Pill& pill : open(vm)->_cellularPills()) keys.append(pill.key);
    EXPECT_EQ(keys, QStringList({"network", "data", "gprs", "roaming", "sms", "ringing"}));
    delete page_;
    EXPECT_FALSE(open(sample())->findChild<QWidget*>("infoCellular"));
}

TEST_F(ModuleInfoScreen, AddressRows) {
    ModuleVM vm = sample();
    QStringList shown = labels(open(vm));
    EXPECT_TRUE(shown.contains("Local IP"));
    EXPECT_FALSE(shown.contains("Wi-Fi IP"));  // the same address as the local one
    EXPECT_FALSE(shown.contains("Ethernet IP"));
    EXPECT_TRUE(shown.contains("MAC"));
    delete page_;
    // Only the wired bit is left in the word. The local address now equals the Ethernet one, so
    // the Ethernet row is the one left out, and the Wi-Fi address, now different, gets its own
    // row.
    vm.status = StatusFlags(StatusFlags::WIRED);
    vm.eip = QStringLiteral("10.0.0.7");
    vm.localIp = vm.eip;
    vm.mac.reset();
    ModuleInfoV* page = open(vm);
    EXPECT_EQ(value(page, "Local IP"), "10.0.0.7");
    EXPECT_EQ(value(page, "Wi-Fi IP"), "192.168.1.40");
    EXPECT_FALSE(labels(page).contains("Ethernet IP"));
    EXPECT_FALSE(labels(page).contains("MAC"));
    delete page;
    // This placeholder text is not an address, so the row is left out as if the value were
    // missing.
    vm.localIp = QStringLiteral("(IP unset)");
    vm.ip.reset();
    vm.eip.reset();
    EXPECT_FALSE(labels(open(vm)).contains("Local IP"));
}

// Without a hub nothing is known of the links; with one, the badge follows reachability and the
// pills their links.
TEST_F(ModuleInfoScreen, BadgeAndPillsWithAndWithoutHub) {
    ModuleVM vm = sample();
    // Configured without the connected bit: the network is set up but the link is down.
    vm.status = StatusFlags(StatusFlags::WIFI_STA_CONFIGURED);
    ModuleInfoV* page = open(vm);
    EXPECT_EQ(page->_connectionBadge().label, "Unreachable");
    QList<ModuleInfoV::Pill> pills = page->_connectivityPills();
    ASSERT_EQ(pills.size(), 3);
    EXPECT_EQ(pills[0].subtitle, "Not connected");
    EXPECT_TRUE(pills[0].active);  // configured but down: a warning, not a neutral pill
    EXPECT_EQ(pills[0].colour, ColorRole::tertiary);
    EXPECT_EQ(pills[1].subtitle, "Not known right now");
    EXPECT_EQ(pills[2].subtitle, "disconnected");
    delete page;

    // Registered only after the first page is gone, so that page was drawn wholly without a hub.
    // It stays registered until TearDown.
    WsHub& hub = Registry::put(std::make_unique<WsHub>());
    hub.testing_setStatus(WSReconnectStatus::connected);
    hub.testing_setBackendSessionStartedAt(clock_.now());
    // The module's local link is up in both cases below; only the cloud presence and the wired
    // bits change.
    hub.testing_putLocalClient(vm.mid, *vm.localIp, WSReconnectStatus::connected, true);
    struct Case {
        CloudPresence presence;
        bool wired;
        QString badge;
        QString internet;
    };
    for (const Case& c : {Case{CloudPresence::connected, true, "connected", "connected · LAN"},
                          Case{CloudPresence::disconnected, false, "Local only", "disconnected"}}) {
        vm.presence = c.presence;
        // One second after the session start set above, so the presence is newer than the session
        // and not a remnant from before it.
        vm.observedAt = clock_.now() + 1s;
        vm.receivedAt = vm.observedAt;
        vm.status = StatusFlags(StatusFlags::WIFI_STA_CONFIGURED | StatusFlags::WIFI_STA_CONNECTED |
                                (c.wired ? StatusFlags::WIRED | 0x2000 : 0));
        page = open(vm);
        EXPECT_EQ(page->_connectionBadge().label, c.badge);
        pills = page->_connectivityPills();
        EXPECT_EQ(pills[0].subtitle, "Connected · 50%");
        EXPECT_EQ(pills[1].subtitle, c.internet);
        EXPECT_EQ(pills[2].subtitle, "connected");
        // The wired module gets a fourth pill after Wi-Fi, internet and local connection.
        EXPECT_EQ(pills.size(), c.wired ? 4 : 3);
        delete page;
    }
}

TEST_F(ModuleInfoScreen, CopyAndShare) {
    ModuleInfoV* page = open(sample());
    QWidget* serial = page->findChild<QWidget*>("infoSerial");
    ASSERT_TRUE(serial);
    QTest::mouseClick(serial, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "TZ-100");
    // Compares the whole list, so one click must give exactly one notice.
    EXPECT_EQ(notices_.texts(), QStringList({"S/N copied"}));
    QTest::mouseClick(page->rowWidget("MAC"), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "AA:BB:CC:00:11:22");
    EXPECT_EQ(notices_.texts().last(), "MAC copied");

    const QString text = page->shareText();
    // No hub is registered here, hence "disconnected" for the local link and "Unknown" for the
    // internet.
    EXPECT_EQ(text, QStringLiteral("Serial number: TZ-100\nModel: TZ5-4R\nLocal IP: 192.168.1.40\nMAC: AA:BB:CC:00:11:22\n"
                                   "Wi-Fi: 50%\nFirmware version: 4.105+600\nHardware version: 1.2\nUptime: 1d 1h 1m\n"
                                   "Device time: N/A\nLocal connection: disconnected\nInternet connection: Unknown\n\nAPP: ") +
                        appVersion() + QLatin1Char('\n'));
    ModuleVM bare = sample();
    bare.mac.reset();
    bare.localIp.reset();
    bare.part_number.reset();
    // Called without a page: the link states and the app version are passed in, so the text can be
    // checked for any combination.
    const QStringList lines = ModuleInfoText::shareText(bare, {QStringLiteral("connected"), CloudPresence::disconnected}, "9+1").split('\n');
    // Eleven value lines, an empty line, the app line, and the empty piece that split leaves after
    // the final line break.
    ASSERT_EQ(lines.size(), 14);
    // Without a part number the model falls back to the name of the module type.
    EXPECT_EQ(lines[1], "Model: TZ5");
    EXPECT_EQ(lines[2], "Local IP: N/A");
    EXPECT_EQ(lines[3], "MAC: N/A");
    EXPECT_EQ(lines[10], "Internet connection: Disconnected");
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], "APP: 9+1");
}

// The banner: a long text wraps beside the icon, which stays centred on the whole text; one tap runs
// the action once.
TEST(NotificationCardTest, WrapsAndTapsOnce) {
    PageHost host(320, 400);
    int taps = 0;
    const QString text = QStringLiteral("Update device software now, because a newer version fixes several problems with the schedules");
    auto* card = host.hold(new NotificationCard([&taps] { ++taps; }, text));
    // Gives the layout time to run; the heights and positions read below depend on it.
    settle(20ms);
    QLabel* label = card->findChild<QLabel*>("notificationText");
    QWidget* icon = card->findChild<QWidget*>("notificationIcon");
    ASSERT_TRUE(label && icon);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_GT(label->height(), label->fontMetrics().height() * 3 / 2);  // wrapped onto several lines
    // Both centres are mapped into the card's coordinates, since each widget measures from its own
    // corner.
    const int labelCentre = label->mapTo(card, label->rect().center()).y();
    const int iconCentre = icon->mapTo(card, icon->rect().center()).y();
    // Two pixels are allowed for the rounding of the centres.
    EXPECT_LE(std::abs(labelCentre - iconCentre), 2);
    auto* surface = card->findChild<AppCard*>();
    ASSERT_TRUE(surface);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(surface->width() / 2, surface->height() / 2));
    EXPECT_EQ(taps, 1);
}

}  // namespace detail_module_info_ui_test

namespace detail_module_info_ui_test {

// Pictures for people: a module with alerts, a cellular card and a reset reason, English and Persian.
TEST_F(ModuleInfoScreen, Grabs) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        // Persian is read from right to left, so the host is mirrored before the page is built in
        // it.
        host_.setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
        ModuleVM vm = sample();
        vm.config_flags = ConfigFlags(1 | 512);
        vm.sim_status = SimStatusFlags(32 | 64 | 128 | 256 | 9);
        // Two alert bits plus reset field 2, which is "Watchdog" in the table of reset reasons
        // above.
        vm.status = StatusFlags(StatusFlags::WIFI_STA_CONFIGURED | StatusFlags::WIFI_STA_CONNECTED | 0x1000000 | 0x4000000 | (qint64(2) << 28));
        vm.time = 1700000000;
        ModuleInfoV* page = open(vm);
        settle(50ms);
        ASSERT_TRUE(savePicture(host_, QStringLiteral("module-info-") + language, {page, pageTitle(page)}));
        delete page;
    }
    // The language holds for the whole application, and the other tests compare English texts.
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_module_info_ui_test
