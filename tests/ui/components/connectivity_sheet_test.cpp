// The connectivity sheet: the reach and its headline, the last reported reason, the transport rows,
// the reach rows, the cellular row and chain, and the sheet's sections as it opens over the shell.

#include "../dialogs/dialog_fixture.h"

#include "services/ws/ws_hub.h"
#include "views/home/components/connectivity_sheet.h"
#include "l10n/local_number.h"

#include <QLabel>
#include <QRegularExpression>

namespace detail_connectivity_sheet_test {

using namespace std::chrono_literals;

// Checks the connectivity sheet at two levels: most tests call its static functions with a
// hand-built module and link state and compare reach, texts and rows, and the last test opens the
// real dialog and reads its labels. module() gives the base device, withSim() puts SIM hardware
// and an optional SIM word on it, and link() describes the phone's own connections. Times are set
// relative to clock_, so a text that shows an age changes when a test advances that clock. kAllSim
// is the SIM word with which the cellular summary reads as data connected; the tables reach the
// earlier states by leaving bits out of it and the special ones by adding bits to it.
constexpr qint64 kAllSim = 16 | 32 | 64 | 128 | 4096;

class ConnectivitySheetTest : public DialogTest {
protected:
    // Both times lie 5 s back, which is later than the cloud connection 60 s back in link(), so a
    // presence set on this module counts as reported over the current socket. Presence itself is
    // left unset, and a test that needs one assigns it.
    ModuleVM module(qint64 status = 0) const {
        ModuleVM vm;
        vm.mid = QStringLiteral("ivra-C1");
        vm.schema = 1;
        vm.v = QStringLiteral("4.02+1");
        vm.status = StatusFlags(status);
        vm.network = NetworkConnection_t::Local_Remote;
        vm.observedAt = clock_.now() - 5s;
        vm.receivedAt = clock_.now() - 5s;
        return vm;
    }
    // Leaving sim empty is not the same as passing 0: the empty optional means the device has sent
    // no SIM word at all, which has its own text and no cellular chain.
    ModuleVM withSim(std::optional<qint64> sim, QString firmware = QStringLiteral("4.70+1")) const {
        ModuleVM vm = module(StatusFlags::SIM_PRESENT);
        vm.v = firmware;
        // Replaces the status given to module(). With cloud access marked in the status as well as
        // in the network setting, the newer firmware strings used here do not read as having it
        // turned off.
        vm.status = StatusFlags(StatusFlags::SIM_PRESENT | StatusFlags::REMOTE_ENABLED);
        if (sim) vm.sim_status = SimStatusFlags(*sim);
        return vm;
    }
    // A missing direct link is given as reconnecting, so the tests also require that an attempt in
    // progress does not count as direct. The connection time is set just when the cloud is up.
    LinkInputs link(bool direct, bool cloudUp) const {
        LinkInputs inputs;
        inputs.directState = direct ? PhoneDirectConnectionState::connected : PhoneDirectConnectionState::reconnecting;
        inputs.cloudConnected = cloudUp;
        if (cloudUp) inputs.cloudConnectedAt = clock_.now() - 60s;
        return inputs;
    }
    // Collects the texts of all labels with this object name, so a comparison checks how many
    // there are as well as what they say. With no frame open the list is empty.
    QStringList labels(const char* name) const {
        QStringList found;
        if (!frame()) return found;
        for (QLabel* label : frame()->findChildren<QLabel*>(QString::fromLatin1(name))) found.append(label->text());
        return found;
    }
};

// Runs one module and link pair through _reachFor, headline and _reachRows, so the three must
// agree on the same situation.
TEST_F(ConnectivitySheetTest, ReachAndHeadline) {
    struct Case {
        const char* what;
        ModuleVM vm;
        LinkInputs inputs;
        _Reach reach;
        QString headline;
        QString cloudRow;
    };
    ModuleVM online = module();
    online.presence = CloudPresence::connected;
    ModuleVM cut = module();
    cut.presence = CloudPresence::disconnected;
    // Still cut from the internet, but without cloud access configured. The cloud row keeps its
    // text, while the reach stays local instead of dropping to localOnly: losing the cloud lowers
    // the reach just where the cloud was expected.
    ModuleVM cutNotConfigured = cut;
    cutNotConfigured.network = NetworkConnection_t::NotSet;
    // Presence stays unset here, yet the row must say that access is turned off and not that it is
    // unknown. The network setting is therefore looked at before the presence.
    ModuleVM unknownOff = module();
    unknownOff.network = NetworkConnection_t::Local;
    // A direct link wins over the cloud for the headline. The stored presence counts only while
    // the phone's own cloud socket is up: the third case has a module marked as connected, but
    // with the socket down its cloud row reads as not known.
    const Case cases[] = {
        {"cloud only", online, link(false, true), _Reach::cloud, QStringLiteral("Connected over the internet"),
         QStringLiteral("Connected — reachable from anywhere")},
        {"direct and cloud", online, link(true, true), _Reach::local, QStringLiteral("Connected directly"),
         QStringLiteral("Connected — reachable from anywhere")},
        {"direct, cloud socket down: presence unknown", online, link(true, false), _Reach::local, QStringLiteral("Connected directly"),
         QStringLiteral("Not known right now")},
        {"direct, cloud access off", unknownOff, link(true, false), _Reach::local, QStringLiteral("Connected directly"),
         QStringLiteral("Turned off for this device")},
        {"direct, module cut from the internet", cut, link(true, true), _Reach::localOnly, QStringLiteral("Reachable on this network only"),
         QStringLiteral("Not connected — no access from outside this network")},
        {"cut but cloud access not configured", cutNotConfigured, link(true, true), _Reach::local, QStringLiteral("Connected directly"),
         QStringLiteral("Not connected — no access from outside this network")},
        {"neither", cut, link(false, true), _Reach::unreachable, QStringLiteral("Cannot reach this device"),
         QStringLiteral("Not connected — no access from outside this network")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(_ConnectivitySheet::_reachFor(c.vm, c.inputs), c.reach);
        EXPECT_EQ(_ConnectivitySheet::headline(c.reach), c.headline);
        const QList<_ReachRow> rows = _ConnectivitySheet::_reachRows(c.vm, c.inputs);
        // The rows are read by position below, the direct link first and the cloud second, so the
        // size is asserted before indexing.
        ASSERT_EQ(rows.size(), 2);
        EXPECT_EQ(rows[1].status, c.cloudRow);
        // The tone of the first row follows the direct link alone. In the cloud-only case it is a
        // warning although the device can be reached.
        EXPECT_EQ(rows[0].tone, c.inputs.direct() ? _ReachTone::working : _ReachTone::warning);
    }
}

// Each case asks for the unreachable explanation directly, without going through _reachFor, so the
// status word, the SIM word and the firmware alone decide the sentence.
TEST_F(ConnectivitySheetTest, LastReportedReason) {
    struct Case {
        const char* what;
        ModuleVM vm;
        QString explanation;
    };
    ModuleVM wifiFailing = module(StatusFlags::WIFI_STA_CONFIGURED);
    // 32 | 64 lacks 16, so the modem counts as silent even though bits of later steps are set. The
    // first missing step gives the reason, not the highest bit present.
    ModuleVM modemDownAndWifi = withSim(32 | 64);
    // Swaps the status so that two reasons apply at once, a silent modem and a saved Wi-Fi network
    // that is not joined. The cellular one has to win.
    modemDownAndWifi.status = StatusFlags(StatusFlags::SIM_PRESENT | StatusFlags::WIFI_STA_CONFIGURED);
    // The cellular cases add one bit at a time: 16 alone stops at the SIM card, 16 | 32 at
    // coverage, 16 | 32 | 64 at data. Bit 0x4000 is honoured on 4.67+153 and ignored on 4.67+152,
    // so the build number after the plus sign takes part in the comparison. Once it is ignored no
    // reason is left and the general sentence appears.
    const Case cases[] = {
        {"modem down wins over Wi-Fi", modemDownAndWifi, QStringLiteral("Last reported: The cellular modem is not responding.")},
        {"no SIM card", withSim(16), QStringLiteral("Last reported: No SIM card is detected.")},
        {"no coverage", withSim(16 | 32), QStringLiteral("Last reported: The SIM has no network coverage.")},
        {"no data", withSim(16 | 32 | 64), QStringLiteral("Last reported: The SIM has signal but no data connection — usually credit or APN.")},
        {"data failing", withSim(kAllSim | 0x4000, QStringLiteral("4.67+153")),
         QStringLiteral("Last reported: GPRS is connected, but internet data is failing — often the SIM is out of credit or its data package has expired.")},
        {"data failing on old firmware: no reason", withSim(kAllSim | 0x4000, QStringLiteral("4.67+152")),
         QStringLiteral("It is not answering over any connection.")},
        {"saved Wi-Fi not joined", wifiFailing, QStringLiteral("Last reported: The device cannot join its saved Wi-Fi network.")},
        {"SIM hardware without a word, Wi-Fi fine", withSim(std::nullopt), QStringLiteral("It is not answering over any connection.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(_ConnectivitySheet::explanation(_Reach::unreachable, c.vm), c.explanation);
    }
}

TEST_F(ConnectivitySheetTest, TransportRowsAndCellular) {
    // Three transports are on at once to fix the order of the rows: Ethernet, access point, Wi-Fi.
    // The checks below index by that order.
    ModuleVM vm = module(StatusFlags::WIRED | StatusFlags::AP_ON | StatusFlags::WIFI_STA_CONNECTED);
    vm.rssi = -60;
    QList<_TransportRow> rows = _ConnectivitySheet::_transportRows(vm, false);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].title, QStringLiteral("Ethernet"));
    EXPECT_EQ(rows[1].subtitle, QStringLiteral("Broadcasting its own setup network"));
    // The percentage and the reading each sit between U+2066 and U+2069, which isolate them as
    // left-to-right text. A translation or format change that drops the marks fails here.
    EXPECT_EQ(rows[2].subtitle, QStringLiteral("Connected · \u206650%\u2069 (\u2066-60 dBm\u2069)"));
    EXPECT_EQ(rows[2].glyph.level, 2);
    // An RSSI of 0 means that there is no reading. The row falls back to the bare word instead of
    // showing 0 dBm as a very strong signal.
    vm.rssi = 0;
    EXPECT_EQ(_ConnectivitySheet::_transportRows(vm, false)[2].subtitle, QStringLiteral("connected"));

    // Configured without connected gives a row of its own, with the warning tone and a slashed
    // glyph, instead of no Wi-Fi row.
    const QList<_TransportRow> saved = _ConnectivitySheet::_transportRows(module(StatusFlags::WIFI_STA_CONFIGURED), false);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].subtitle, QStringLiteral("Saved network not joined"));
    EXPECT_TRUE(saved[0].warningTone);
    EXPECT_EQ(saved[0].glyph.fault, GlyphFault::slash);

    struct Case {
        const char* what;
        std::optional<qint64> sim;
        QString firmware;
        QString summary;
        GlyphFault fault;
        bool warning;
    };
    // The low four bits of the SIM word are the signal out of 15: 9 gives 60%, 15 gives 100% and 6
    // gives 40%. Glyph fault and warning tone are separate: roaming marks the glyph without a
    // warning, and searching has neither. The last case shows 0x4000 being ignored on 4.60+1, so
    // the row stays a plain data connection.
    const Case cases[] = {
        {"no word", std::nullopt, QStringLiteral("4.70+1"), QStringLiteral("No status reported yet"), GlyphFault::none, false},
        {"modem", 32, QStringLiteral("4.70+1"), QStringLiteral("Modem not responding"), GlyphFault::alert, true},
        {"no SIM", 16, QStringLiteral("4.70+1"), QStringLiteral("No SIM card detected"), GlyphFault::slash, true},
        {"searching", 16 | 32, QStringLiteral("4.70+1"), QStringLiteral("Searching for a network"), GlyphFault::none, false},
        {"no data", 16 | 32 | 64 | 9, QStringLiteral("4.70+1"), QStringLiteral("Signal \u206660%\u2069 · no data connection"), GlyphFault::alert, true},
        {"roaming", kAllSim | 2048 | 15, QStringLiteral("4.70+1"), QStringLiteral("Data connected · \u2066100%\u2069 · roaming"), GlyphFault::roam, false},
        {"data failing ignored on old firmware", kAllSim | 0x4000 | 6, QStringLiteral("4.60+1"), QStringLiteral("Data connected · \u206640%\u2069"),
         GlyphFault::none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const _TransportRow row = _ConnectivitySheet::_cellularRows(withSim(c.sim, c.firmware));
        EXPECT_EQ(row.title, QStringLiteral("Cellular"));
        EXPECT_EQ(row.subtitle, c.summary);
        EXPECT_EQ(row.glyph.fault, c.fault);
        EXPECT_EQ(row.warningTone, c.warning);
    }
}

// In Persian and Arabic the reading with its unit and the percentages stay whole and left to right
// inside the translated sentence, written in the language's digits.
TEST_F(ConnectivitySheetTest, ReadingsKeepTheirOrderInRightToLeftText) {
    ModuleVM vm = module(StatusFlags::WIFI_STA_CONNECTED);
    vm.rssi = -60;
    struct Case {
        const char* language;
        const char* sixty;  // the reading's digits
        const char* percent;
        const char* full;
    };
    // Matches the ASCII digits alone, so Persian and Arabic digits do not count as a hit.
    static const QRegularExpression latinDigit(QStringLiteral("[0-9]"));
    for (const Case& c : {Case{"en", "60", "50%", "100%"}, Case{"fa", "\u06f6\u06f0", "\u06f5\u06f0\u066a", "\u06f1\u06f0\u06f0\u066a"},
                          Case{"ar", "\u0666\u0660", "\u0665\u0660\u066a", "\u0661\u0660\u0660\u066a"}}) {
        // The language is installed before the rows are built, because the subtitle is already
        // finished, translated text when it comes back.
        installAppLanguage(QString::fromLatin1(c.language));
        const QString isolate = QStringLiteral("\u2066%1\u2069");
        // value(0) yields an empty row if the list is empty, so a missing Wi-Fi row shows up as
        // failed expectations and not as an index out of range.
        const QString subtitle = _ConnectivitySheet::_transportRows(vm, false).value(0).subtitle;
        const QString reading = isolate.arg(localNumber(-60) + QStringLiteral(" dBm"));
        EXPECT_TRUE(subtitle.contains(reading)) << c.language << " " << subtitle.toStdString();
        // The expected reading is itself made with localNumber, so this checks it against digits
        // written out by hand. Otherwise a localNumber that left Latin digits could go unnoticed.
        EXPECT_TRUE(reading.contains(QString::fromUtf8(c.sixty))) << c.language << " " << reading.toStdString();
        EXPECT_TRUE(subtitle.contains(isolate.arg(QString::fromUtf8(c.percent)))) << c.language << " " << subtitle.toStdString();
        // 15 of 15 gives 100%, a number of three different positions, in which reversed digits
        // would show.
        const QString cellular = _ConnectivitySheet::_cellularRows(withSim(kAllSim | 15, QStringLiteral("4.70+1"))).subtitle;
        EXPECT_TRUE(cellular.contains(isolate.arg(QString::fromUtf8(c.full)))) << c.language << " " << cellular.toStdString();
        // English uses Latin digits, so the check that none are left applies to the other two
        // languages.
        if (QString::fromLatin1(c.language) != QLatin1String("en")) {
            EXPECT_FALSE(subtitle.contains(latinDigit)) << c.language << " " << subtitle.toStdString();
        }
    }
}

TEST_F(ConnectivitySheetTest, CellularChainStopsAtTheFirstFailure) {
    // Flattens each step to label=value/state so that a whole chain compares as one list. The
    // state is the enum's number: in the lists below 0 is passed, 1 is failed and 2 is not
    // reached, so reordering that enum changes the expected texts.
    const auto chain = [this](std::optional<qint64> sim) {
        QStringList steps;
        for (const _ChainStep& step : _ConnectivitySheet::_cellularChain(withSim(sim)))
            steps.append(step.label + QLatin1Char('=') + step.value + QLatin1Char('/') +
                         QString::number(static_cast<int>(step.state)));
        return steps;
    };
    EXPECT_TRUE(chain(std::nullopt).isEmpty());
    // With 16 alone the modem answers and the SIM card fails. The steps after it show a dash,
    // because their bits say nothing once an earlier step is missing.
    EXPECT_EQ(chain(16), (QStringList{QStringLiteral("Modem=Responding/0"), QStringLiteral("SIM card=Not detected/1"),
                                      QStringLiteral("Network=—/2"), QStringLiteral("Mobile data=—/2"), QStringLiteral("IP Address=—/2")}));
    // 2048 changes the wording of the network step but does not fail it. Without 4096 the chain
    // gets as far as the address and fails there.
    EXPECT_EQ(chain(16 | 32 | 64 | 128 | 2048),
              (QStringList{QStringLiteral("Modem=Responding/0"), QStringLiteral("SIM card=Ready/0"), QStringLiteral("Network=Registered (roaming)/0"),
                           QStringLiteral("Mobile data=connected/0"), QStringLiteral("IP Address=Not assigned/1")}));
}

TEST_F(ConnectivitySheetTest, TheSheetShowsItsSectionsAndCloses) {
    // 16 | 32 is a SIM that is ready but has no coverage, which gives the sheet a reason and a
    // cellular chain to show.
    ModuleVM lost = withSim(16 | 32);
    lost.name = QStringLiteral("Greenhouse");
    // The time line is counted from uat. The other two times are 5 s old and would not give 3
    // minutes.
    lost.uat = clock_.now() - 3min;
    auto closed = askVoid(showDeviceConnectivitySheet(lost));
    ASSERT_TRUE(frame());
    EXPECT_EQ(labels("moduleName"), QStringList{QStringLiteral("Greenhouse")});
    EXPECT_EQ(labels("headline"), QStringList{QStringLiteral("Cannot reach this device")});
    EXPECT_EQ(labels("lastReported"), QStringList{QStringLiteral("Last reported 3 minutes ago")});
    // No new module arrives here: moving the clock by a minute is enough to turn 3 minutes into 4
    // in the open sheet.
    clock_.advance(60s);
    EXPECT_EQ(labels("lastReported"), QStringList{QStringLiteral("Last reported 4 minutes ago")}) << "refreshed while open";
    // The first heading speaks of last reported connections because the device is unreachable; the
    // reachable device below gets the plain heading.
    EXPECT_EQ(labels("sectionLabel"), (QStringList{QStringLiteral("LAST REPORTED CONNECTIONS"), QStringLiteral("REACH"),
                                                   QStringLiteral("CELLULAR DETAIL"), QStringLiteral("THINGS TO CHECK")}));
    EXPECT_EQ(frame()->findChildren<QWidget*>(QStringLiteral("tip")).size(), 4);
    // Last known parts are dimmed; the reach rows are not.
    for (QWidget* row : frame()->findChildren<QWidget*>(QStringLiteral("transportRow"))) EXPECT_TRUE(row->property("lastKnown").toBool());
    for (QWidget* row : frame()->findChildren<QWidget*>(QStringLiteral("reachRow"))) EXPECT_FALSE(row->property("lastKnown").toBool());
    QTest::mouseClick(inFrame<QWidget>(QStringLiteral("sheetConfirm")), Qt::LeftButton);
    // Closing completes through the event loop, so the flag is waited for, up to 3 s, instead of
    // being read right after the click.
    ASSERT_TRUE(QTest::qWaitFor([&closed] { return *closed; }, 3000));

    // Reachable, without a SIM word: no time line, no chain, no tips.
    ModuleVM unnamed = module(StatusFlags::SIM_PRESENT);
    // A name made of blanks counts as no name, and the title falls back to the module id.
    unnamed.name = QStringLiteral("  ");
    unnamed.presence = CloudPresence::connected;
    unnamed.receivedAt = clock_.now();  // received since the socket connected
    // The hub is connected before the sheet opens, so the sheet finds the device reachable through
    // the cloud from its first build.
    Registry::put(std::make_unique<WsHub>()).testing_setStatus(WSReconnectStatus::connected);
    auto second = askVoid(showDeviceConnectivitySheet(unnamed));
    EXPECT_EQ(labels("moduleName"), QStringList{QStringLiteral("ivra-C1")});
    EXPECT_TRUE(labels("lastReported").isEmpty());
    EXPECT_EQ(labels("sectionLabel"), (QStringList{QStringLiteral("CONNECTIONS"), QStringLiteral("REACH")}));
    pressEscape();
    ASSERT_TRUE(QTest::qWaitFor([&second] { return *second; }, 3000));
}

}  // namespace detail_connectivity_sheet_test
