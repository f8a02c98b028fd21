// The virtual sensor and flow meter screens against FakeModule's sensor list over the local HTTP road
// and, for a module with no verified local route, FakeCloud's user socket relaying to the same module:
// what each screen sends, what the stored "<mid>-sensors" list in SQLite becomes, and what the user
// is told.

#include "../packets/packet_world.h"

#include "dialogs/d_confirmation.h"
#include "kept_notices.h"
#include "page_host.h"
#include "services/handlers.h"
#include "services/home_modules.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/form_drop_down.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace detail_sensor_settings_test {

// A label's text without the isolates that keep numbers left to right.
inline QString shown(const QLabel* label) { return QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069)); }


using namespace packet_world;

// How a test module can be reached. addModule turns the value into three settings: whether the
// fake has a verified local route, whether the cloud user socket relays to it, and the "network"
// number in its stored config. With `none` it has neither route, so a screen that must ask the
// module gets no answer.
enum class Road { local, cloud, none };

// Host that notes which pages asked to be closed and does nothing more with them, so a test can
// wait for the request and compare page pointers afterwards.
class ClosingHost : public PageHost {
public:
    using PageHost::PageHost;
    // Replaces the base behaviour without calling it; a page asking twice would appear twice,
    // which is why a test can compare the whole list with one page.
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

// A complete virtual sensor: id 12, "p" 50, and two values in which every field the editor works
// with is present. Because nothing is missing, saving it adds no defaults. The numbers differ from
// field to field, so a card that shows the wrong one is noticed.
const char* const kVirtual12 =
    R"({"i":12,"n":"Bench","p":50,"s":2,"cl":3,"cr":4,"pe":1,"values":[)"
    R"({"n":"Heat","v":21.5,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0},)"
    R"({"n":"Damp","v":40,"t":3,"m":2,"lo":20,"hi":80,"d":1,"p":30,"j":2}]})";

// Fixture shared by both screens. A test usually calls addModule, optionally storeSensors, then
// opens a page and compares takeSent, takeNotices and stored with literal texts. The two take
// helpers consume what they return, so calling one and ignoring its result marks the point from
// which the next assertion counts.
class SensorSettingsTest : public PacketWorld {
protected:
    // The notice receiver is installed before the base set-up, so a notice raised during it
    // already has somewhere to go. The duplicate guard is static and outlives a test; without the
    // reset a text shown by the previous test could be swallowed here.
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
        // Counts every refresh whatever page it names, so tests compare with a count noted just
        // before the action, not with a fixed total.
        refreshes_ = RefreshNotifier::listen([this](PageToRefresh) { ++refreshCount_; });
    }
    // Undoes SetUp in roughly the reverse order: the listener, which captures `this`, is cancelled
    // first, and the notice receiver is uninstalled after the base tear-down but before the
    // fixture, and notices_ with it, is destroyed.
    void TearDown() override {
        refreshes_.cancel();
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module `mid` reached on `road` (none: no verified local route and no cloud access),
    // whose sensor list holds `sensors`.
    ModuleVM addModule(const QString& mid, Road road, int n, const char* sensors = "[]", const char* firmware = "4.105+600") {
        // The third argument decides whether the fake gets a verified local route; the cloud and
        // none roads both pass false.
        FakeModule& fake = module(mid, n, road == Road::local);
        fake.sensors().items = parseJson(sensors);
        // The request and notice helpers look at the module added last. The counter restarts with
        // it because it indexes that fake's own request list; a count left from an earlier module
        // would hide the first requests of this one.
        fake_ = &fake;
        sentBefore_ = 0;
        if (road == Road::cloud) {
            cloudConnected();
            // The relay hands commands from the user socket to the same rpc object the local road
            // uses, so takeSent reads one list for both roads.
            RoutingWorld::cloud_.userSocket().relayTo(mid, fake.rpc());
        }
        // Config, state and rebuild come in this order because vmOf looks the module up after
        // HomeModules has been rebuilt from what was stored. The config goes in through the local
        // transport on every road; the road shows in "network" alone, 2 for cloud and 1 otherwise.
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", firmware}, {"network", road == Road::cloud ? 2 : 1}}),
                                        ConfigTransport::local),
                10s);
        // The state is stamped one minute before the test clock's present, so a state stored later
        // in a test is newer.
        storeState(mid, Json::object({{"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(mid);
    }
    // Writes the list straight into SQLite without involving the module. A screen opened
    // afterwards finds its sensor there and sends no read, and the fake's own list may differ on
    // purpose.
    void storeSensors(const QString& mid, const char* items) {
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", parseJson(items)}})), 10s);
    }
    // The stored list as printed text, so comparisons also cover field order and the way numbers
    // are written. "-" means there is no document at all, which keeps that case apart from a
    // stored empty list, "[]".
    std::string stored(const QString& mid) {
        const std::optional<Json> list = doc(QStringLiteral("datas"), mid + QStringLiteral("-sensors"));
        return list ? printJson((*list)["items"]).toStdString() : "-";
    }
    // The requests the module got since the last call (either road), as "method params".
    QStringList takeSent() {
        // One copy of the request list serves both the loop and the new counter, so a request
        // arriving meanwhile is left for the next call instead of being skipped.
        QStringList texts;
        const QList<ReceivedRequest> received = fake_->rpc().received();
        for (const ReceivedRequest& request : received.mid(sentBefore_)) {
            const Json parsed = parseJson(request.body);
            Json params = parsed.value("params", Json());
            // "_ac" is taken out so that expected texts hold just the parameters a test spells
            // out.
            if (params.is_object()) params.erase("_ac");
            const QString method = QString::fromStdString(parsed.value("method", std::string()));
            // Sign-in and config reads are left out of the result, so an expected list names the
            // sensor commands alone, however many of the others ran in between. They still count
            // towards sentBefore_.
            if (method.startsWith(QLatin1String("auth.")) || method == QLatin1String("config.get")) continue;
            // Absent, null and empty params all print as the bare method name, for example
            // "sensors.config_get_all" with no "{}" after it.
            const bool none = params.is_null() || (params.is_object() && params.empty());
            texts.append(none ? method : method + QLatin1Char(' ') + QString::fromUtf8(printJson(params)));
        }
        // Counts all requests received, including those filtered out above, because the value is a
        // position in the full list.
        sentBefore_ = int(received.size());
        return texts;
    }
    // Waits briefly for notices still on their way, then empties the record. Resetting the
    // duplicate guard lets the same text appear again, so two identical outcomes in a row are both
    // seen.
    QStringList takeNotices() {
        settle(30ms);
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    // Opens the screen and waits for loading to end. A failed load ends it too, so callers must
    // check sensor() or errorLabel() before they use the editor. EXPECT is used because a fatal
    // assertion cannot return from a function that yields a value.
    VirtualSensorSettingsV* openVirtual(PageHost& host, const ModuleVM& vm, qint64 id) {
        auto* page = host.hold(new VirtualSensorSettingsV(vm, id));
        EXPECT_TRUE(waitUntil([&] { return !page->isLoading(); }));
        return page;
    }
    // Waits for isLoaded rather than for loading to stop, so unlike openVirtual it expects the
    // meter to be found.
    FlowSensorSettingsV* openFlow(PageHost& host, const ModuleVM& vm, qint64 id) {
        auto* page = host.hold(new FlowSensorSettingsV(vm, id));
        EXPECT_TRUE(waitUntil([&] { return page->isLoaded(); }));
        return page;
    }
    // The dialog appears some time after the action that asks for it, so it is polled for. On
    // timeout the result is null; callers assert on it before clicking.
    template <typename Card>
    Card* waitDialog(PageHost& host) {
        Card* card = nullptr;
        waitUntil([&] { return (card = host.dialog<Card>()) != nullptr; });
        return card;
    }
    // Replaces a field's text with real key events, which QLineEdit reports as user edits
    // (textEdited), whereas setText would not. An empty text needs its own branch: keyClicks with
    // no characters sends nothing and would leave the old text selected but in place.
    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Backspace);
        else QTest::keyClicks(edit, text);
    }

    // Installed in SetUp by address, so it must be uninstalled before the fixture goes; TearDown
    // does that.
    KeptNotices notices_;
    // The module added last; the fixture does not own it. Null until addModule runs, so takeSent
    // needs a module first.
    FakeModule* fake_ = nullptr;
    // How many of fake_'s requests earlier takeSent calls have already consumed.
    int sentBefore_ = 0;
    RefreshSubscription refreshes_;
    int refreshCount_ = 0;
};

// ---- Virtual sensor ----

TEST_F(SensorSettingsTest, VirtualSensorLoadsFromTheStoreFirstAndElseFromTheModule) {
    // The module starts with sensor 3 and gets sensor 12 behind it, so 12 sits at index 1. Storing
    // the whole answer, not just the sensor asked for, is part of what is checked.
    const ModuleVM vm = addModule(QStringLiteral("V1"), Road::local, 91, "[{\"i\":3,\"p\":40}]");
    fake_->sensors().items.push_back(parseJson(kVirtual12));
    ClosingHost host(900, 700);

    // Nothing stored: the module is asked, and its list is stored as it came.
    auto* page = openVirtual(host, vm, 12);
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("sensors.config_get_all")});
    ASSERT_FALSE(page->error().has_value()) << page->errorLabel().toStdString();
    EXPECT_EQ(page->sensor()->n, QStringLiteral("Bench"));
    EXPECT_EQ(stored(vm.mid), printJson(fake_->sensors().items).toStdString());

    // Stored now: a second screen reads the store and sends nothing, even when the module has changed.
    fake_->sensors().items[1]["n"] = "Renamed";
    auto* again = openVirtual(host, vm, 12);
    // If this screen had asked the module, a read would be listed here and the name below would be
    // "Renamed".
    EXPECT_TRUE(takeSent().isEmpty());
    EXPECT_EQ(again->sensor()->n, QStringLiteral("Bench"));
    EXPECT_EQ(again->valueCards().size(), 2);
    EXPECT_EQ(again->valueCards()[1].name->text(), QStringLiteral("Damp"));
    // numbers[] follows the value's fields: index 0 is "v", 2 is "hi", 3 is "d" and 5 is "j". Here
    // Damp's "hi" is 80 and, on the next line, Heat's "d" is 0.5.
    EXPECT_EQ(again->valueCards()[1].numbers[2]->text(), QStringLiteral("80"));
    EXPECT_EQ(again->valueCards()[0].numbers[3]->text(), QStringLiteral("0.5"));
}

// Three answers are refused in turn: another module's mid, another document type, and no type at
// all. Each carries a list that does hold sensor 12, so "not found" can only come from the answer
// being rejected.
TEST_F(SensorSettingsTest, AForeignOrUnexpectedSensorListIsNeitherStoredNorUsed) {
    const ModuleVM vm = addModule(QStringLiteral("V2"), Road::local, 92);
    ClosingHost host(900, 700);
    const Json list = parseJson(std::string("[") + kVirtual12 + "]");
    for (const Json& answer : {Json::object({{"t", "sensors"}, {"mid", "OTHER"}, {"items", list}}),
                               Json::object({{"t", "scenes"}, {"mid", "V2"}, {"items", list}}),
                               Json::object({{"mid", "V2"}, {"items", list}})}) {
        // readReply takes the place of the fake's normal answer to a read. As nothing gets stored,
        // each round has to ask the module again.
        fake_->sensors().readReply = Json::object({{"params", answer}});
        auto* page = openVirtual(host, vm, 12);
        EXPECT_EQ(page->errorLabel(), QStringLiteral("Sensor 12 was not found.")) << printJson(answer).toStdString();
        EXPECT_EQ(stored(vm.mid), "-");
        // The foreign list must not land under the mid it claims either, or one module could
        // overwrite another's sensors.
        EXPECT_EQ(doc(QStringLiteral("datas"), QStringLiteral("OTHER-sensors")), std::nullopt);
    }
}

// A sensor this app cannot read hides none of the others, and their save and delete leave it in the
// store exactly as the module gave it.
TEST_F(SensorSettingsTest, AnUnreadableSensorStaysAsHeldWhileTheOthersAreEdited) {
    // Wrong kinds where numbers are expected ("p" and "v" are strings) plus a field outside the
    // record. Sensor 13, added below, has neither name nor values and yet must open.
    const char* odd = R"({"i":1,"n":"Odd","p":"fifty","values":[{"v":"NaN"}],"zz":[1e300]})";
    const std::string list = std::string("[") + odd + "," + kVirtual12 + R"(,{"i":13,"p":50}])";
    const ModuleVM vm = addModule(QStringLiteral("U1"), Road::local, 93, list.c_str());
    ClosingHost host(900, 700);

    // Nothing stored: the module's list is fetched and stored as it came, and sensor 12 opens.
    auto* page = openVirtual(host, vm, 12);
    ASSERT_TRUE(page->sensor().has_value()) << page->errorLabel().toStdString();
    EXPECT_EQ(stored(vm.mid), printJson(fake_->sensors().items).toStdString());
    type(page->nameField(), QStringLiteral("Renamed"));
    runTask(page->_savePersistent(), 10s);
    // Order is kept by the save: the odd sensor at 0, sensor 12 at 1 and sensor 13 at 2, which is
    // what the indexes below rely on.
    Json items = parseJson(QByteArray::fromStdString(stored(vm.mid)));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(sameJson(items[0], parseJson(odd), NumberMatch::byValueAndKind)) << printJson(items[0]).toStdString();
    EXPECT_EQ(items[1]["n"], "Renamed");

    // The unreadable sensor is not offered: the module's list does not read it either.
    EXPECT_EQ(openVirtual(host, vm, 1)->errorLabel(), QStringLiteral("Sensor 1 was not found."));

    auto* other = openVirtual(host, vm, 13);
    ASSERT_TRUE(other->sensor().has_value());
    // Deletion waits for the answer to its dialog, so running it with runTask would block before
    // the test could click. Detached, it stays pending while the test finds the dialog and answers
    // it.
    detach(other->_deleteSensor(), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return host.closed.contains(other); }));
    // The close request alone does not end the test's wait; a short settling time lets remaining
    // work finish before the store is read.
    settle(30ms);
    items = parseJson(QByteArray::fromStdString(stored(vm.mid)));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(sameJson(items[0], parseJson(odd), NumberMatch::byValueAndKind)) << printJson(items[0]).toStdString();
    EXPECT_EQ(items[1]["i"], 12);
}

// The module holds only sensor 3 with "p" 40, so id 99 is missing, id 3 exists but is the wrong
// kind, and id 12 on no road cannot be asked for at all. Each failure has its own message but the
// same controls.
TEST_F(SensorSettingsTest, NotFoundNotVirtualAndUnreachableEachOfferRetry) {
    struct Case {
        const char* name;
        Road road;
        qint64 id;
        QString label;
    };
    const Case cases[] = {
        {"no such id", Road::local, 99, QStringLiteral("Sensor 99 was not found.")},
        {"a flow meter", Road::local, 3, QStringLiteral("Sensor 3 is not a virtual sensor.")},
        {"no road", Road::none, 12, QStringLiteral("Could not reach the device")},
    };
    // Gives every case its own module id and number (E100, E101, E102), so no case is served from
    // the list an earlier one stored.
    int n = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mid = QStringLiteral("E%1").arg(n);
        const ModuleVM vm = addModule(mid, c.road, n++, "[{\"i\":3,\"p\":40}]");
        ClosingHost host(900, 700);
        auto* page = openVirtual(host, vm, c.id);
        EXPECT_EQ(page->errorLabel(), c.label);
        ASSERT_TRUE(page->retryButton());
        EXPECT_TRUE(page->retryButton()->isVisible());
        // Without a sensor the save button does not exist, so it must be checked for null before
        // use; the delete button does exist and is merely disabled.
        EXPECT_EQ(page->saveButton(), nullptr);
        EXPECT_FALSE(page->deleteButton()->isEnabled());
    }
    // Retry reads again: once the module holds the sensor, the editor opens.
    const ModuleVM vm = addModule(QStringLiteral("R1"), Road::local, 120);
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    EXPECT_EQ(page->errorLabel(), QStringLiteral("Sensor 12 was not found."));
    // The list read at first lacks sensor 12, so Retry has to ask the module again; whatever the
    // first load left behind could not satisfy it.
    fake_->sensors().items.push_back(parseJson(kVirtual12));
    page->retryButton()->click();
    // Both conditions are needed: just after the click loading may not have begun, and the first
    // half alone would then pass with the old error still showing.
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && page->sensor().has_value(); }));
    EXPECT_TRUE(page->saveButton()->isVisible());
}

// What a save sends for a stored sensor after an edit on the screen.
TEST_F(SensorSettingsTest, SavingNormalisesTheRecord) {
    // `stored` is the sensor as held, `edit` an optional action on the open screen, and `sent` the
    // exact params expected, including field order and number form.
    struct Case {
        const char* name;
        const char* stored;
        std::function<void(VirtualSensorSettingsV*)> edit;
        const char* sent;
    };
    // Missing fields are filled with defaults: at the top "s" 1, "cl" 6, "cr" 6, "pe" 0; per value
    // type 50, pattern 0, range 0 to 100, "d" 1, "p" 60, "j" 0. Defaults are written as doubles
    // while held numbers keep their form, so {"v":2} in second place becomes "Value 2" with "v":2
    // and "hi":100.0.
    const Case cases[] = {
        // The editor shows four values; those past them go back exactly as the module holds them,
        // whatever the user does to the four.
        {"a fifth value goes back as held", R"({"i":5,"n":"A","p":50,"values":[{"v":1},{"v":2},{"v":3},{"v":4},{"v":5,"t":999,"q":"x"}]})", nullptr,
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[)"
         R"({"n":"Value","v":1,"t":50,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0},)"
         R"({"n":"Value 2","v":2,"t":50,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0},)"
         R"({"n":"Value 3","v":3,"t":50,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0},)"
         R"({"n":"Value 4","v":4,"t":50,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0},{"v":5,"t":999,"q":"x"}]})"},
        {"an edited second value leaves the fifth as held",
         R"({"i":5,"n":"A","p":50,"values":[{"n":"a","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"n":"b","v":2,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},)"
         R"({"n":"c","v":3,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"n":"d","v":4,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"v":5,"t":999,"q":"x"}]})",
         [](VirtualSensorSettingsV* page) { type(page->valueCards()[1].numbers[2], QStringLiteral("90")); },
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"a","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},)"
         R"({"n":"b","v":2,"t":2,"m":0,"lo":0,"hi":90.0,"d":1,"p":5,"j":0},{"n":"c","v":3,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},)"
         R"({"n":"d","v":4,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"v":5,"t":999,"q":"x"}]})"},
        {"a removed value leaves the fifth as held",
         R"({"i":5,"n":"A","p":50,"values":[{"n":"a","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"n":"b","v":2,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},)"
         R"({"n":"c","v":3,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"n":"d","v":4,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"v":5,"t":999,"q":"x"}]})",
         [](VirtualSensorSettingsV* page) { page->_removeValue(1); },
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"a","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},)"
         R"({"n":"c","v":3,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"n":"d","v":4,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0},{"v":5,"t":999,"q":"x"}]})"},
        {"no values is one value with every default", R"({"i":5,"p":50,"values":[]})", nullptr,
         R"({"i":5,"n":"Virtual","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"Value","v":0.0,"t":50,"m":0,"lo":0.0,"hi":100.0,"d":1.0,"p":60.0,"j":0.0}]})"},
        {"a cleared High is saved as 100", R"({"i":5,"n":"A","p":50,"values":[{"n":"x","v":1,"t":2,"m":1,"lo":2,"hi":9,"d":1,"p":5,"j":0}]})",
         [](VirtualSensorSettingsV* page) { type(page->valueCards()[0].numbers[2], QString()); },
         // Only the field edited changes: the value's others go back as the module gave them.
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"x","v":1,"t":2,"m":1,"lo":2,"hi":100.0,"d":1,"p":5,"j":0}]})"},
        {"nan and inf count as empty", R"({"i":5,"n":"A","p":50,"values":[{"n":"x","v":1,"t":2,"m":1,"lo":2,"hi":9,"d":1,"p":5,"j":0}]})",
         [](VirtualSensorSettingsV* page) {
             // These words are ones a number parser may accept, yet they must count as empty. "v"
             // held 1, so it becomes the default 0.0. "j" already held 0, equal to its default, so
             // it goes back as the held integer 0 and not as 0.0.
             type(page->valueCards()[0].numbers[0], QStringLiteral("nan"));
             type(page->valueCards()[0].numbers[5], QStringLiteral("inf"));
         },
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"x","v":0.0,"t":2,"m":1,"lo":2,"hi":9,"d":1,"p":5,"j":0}]})"},
        {"an emptied name is saved as Virtual", R"({"i":5,"n":"A","p":50,"values":[{"n":"x","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})",
         [](VirtualSensorSettingsV* page) {
             type(page->nameField(), QString());
             // The fallback name is in the record as soon as the field is emptied, before any
             // save.
             EXPECT_EQ(page->sensor()->n, QStringLiteral("Virtual"));
         },
         // Values the form left as read go back as the module gave them.
         R"({"i":5,"n":"Virtual","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"x","v":1,"t":2,"m":0,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})"},
        {"an unknown pattern shows as Manual and is kept", R"({"i":5,"n":"A","p":50,"values":[{"n":"x","v":1,"t":2,"m":9,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})",
         [](VirtualSensorSettingsV* page) { EXPECT_EQ(page->valueCards()[0].pattern->currentLabel(), QStringLiteral("Manual")); },
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"x","v":1,"t":2,"m":9,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})"},
        {"a pattern chosen replaces it", R"({"i":5,"n":"A","p":50,"values":[{"n":"x","v":1,"t":2,"m":9,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})",
         [](VirtualSensorSettingsV* page) {
             // Choosing a known pattern overwrites the unknown 9 with "m":2; the case before shows
             // that merely displaying 9 as Manual changes nothing.
             page->valueCards()[0].pattern->choose(2);
             EXPECT_EQ(page->valueCards()[0].description->text(), QStringLiteral("Toggles between low and high using the period."));
         },
         R"({"i":5,"n":"A","p":50,"s":1,"cl":6,"cr":6,"pe":0,"values":[{"n":"x","v":1,"t":2,"m":2,"lo":0,"hi":9,"d":1,"p":5,"j":0}]})"},
    };
    int n = 130;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mid = QStringLiteral("N%1").arg(n);
        const ModuleVM vm = addModule(mid, Road::local, n++);
        // The sensor is put in the store while the module's own list stays empty, so the load
        // sends nothing and the save's upsert is the sole request expected.
        storeSensors(mid, (std::string("[") + c.stored + "]").c_str());
        ClosingHost host(900, 700);
        auto* page = openVirtual(host, vm, 5);
        ASSERT_TRUE(page->sensor().has_value()) << page->errorLabel().toStdString();
        // A case given nullptr holds an empty std::function, and calling that would throw.
        if (c.edit) c.edit(page);
        runTask(page->_savePersistent(), 10s);
        // Compared as text, so a changed field order, or 9 turned into 9.0, fails the case.
        EXPECT_EQ(takeSent(), QStringList{QStringLiteral("sensors.upsert ") + QString::fromLatin1(c.sent)});
        // The store merges the sent fields into the sensor it holds: the same fields, in the stored order.
        const std::string expected = std::string("[") + c.sent + "]";
        EXPECT_TRUE(sameJson(parseJson(stored(mid)), parseJson(expected), NumberMatch::byValueAndKind)) << stored(mid) << "\n" << expected;
    }
}

// Runtime values go out one request per value, apart from saving. The test covers one card's
// button, then all values, then all values with one refused.
TEST_F(SensorSettingsTest, ApplyingRuntimeValuesSendsEachValueInTurnAndCountsFailures) {
    const ModuleVM vm = addModule(QStringLiteral("T1"), Road::local, 140, (std::string("[") + kVirtual12 + "]").c_str());
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    // Both results are dropped on purpose: the load read the list from the module, and the
    // assertions below should start after it.
    takeSent();
    takeNotices();

    // Value 2 alone: the fifteen keys, in the module's order.
    page->valueCards()[1].apply->click();
    // Busy alone would not do, since the page may not be busy yet right after the click; the
    // module must also have received a value.
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy() && !fake_->sensors().testSets.isEmpty(); }));
    // "i2" is the value's zero-based index, so the second card sends 1. The sensor-wide "s", "cl",
    // "cr" and "pe" are repeated after the value's own fields, and numbers held as integers go out
    // as doubles, 40 as 40.0.
    EXPECT_EQ(printJson(fake_->sensors().testSets.last()),
              R"({"i":12,"i2":1,"n":"Damp","t":3,"v":40.0,"m":2,"lo":20.0,"hi":80.0,"d":1.0,"p":30.0,"j":2.0,"s":2,"cl":3,"cr":4,"pe":1})");
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Runtime value applied.")});

    // All: every value is sent; a refused one is counted.
    runTask(page->_applyAllRuntime(), 10s);
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Runtime values applied.")});
    // Refusing index 0 shows that a failure does not stop the run: value 1 is still sent, and the
    // notice counts 1 of 2 and adds the module's own reason.
    fake_->sensors().refuseTestSet = {0};
    // Emptied so that the size check below counts this round alone and not the values applied
    // before.
    fake_->sensors().testSets.clear();
    page->applyAllButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->sensors().testSets.size() == 2 && !page->isBusy(); }));
    EXPECT_EQ(fake_->sensors().testSets[0].value("i2", -1), 0);
    EXPECT_EQ(fake_->sensors().testSets[1].value("i2", -1), 1);
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("1 of 2 runtime values applied. value refused")});
}

TEST_F(SensorSettingsTest, SaveAndDeleteUpdateTheStoreAndFireTheRefresh) {
    const ModuleVM vm = addModule(QStringLiteral("S1"), Road::local, 150, "[{\"i\":3,\"p\":40,\"cal\":2.5}]");
    // The store knows sensor 12 while the module's list starts without it, so the screen opens
    // from the store. Sensor 3 is there to show that neither action touches a neighbour.
    storeSensors(vm.mid, (std::string("[{\"i\":3,\"p\":40,\"cal\":2.5},") + kVirtual12 + "]").c_str());
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    takeNotices();
    // The spaces around the name are trimmed on saving: the stored name below is "Bench 2".
    type(page->nameField(), QStringLiteral("  Bench 2 "));
    // Noted before the click, as refreshes from the set-up may already have been counted.
    const int before = refreshCount_;
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return refreshCount_ > before && !page->isBusy(); }));
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Virtual sensor saved.")});
    const Json storedList = parseJson(QByteArray::fromStdString(stored(vm.mid)));
    ASSERT_EQ(storedList.size(), 2u);
    EXPECT_EQ(storedList[0], parseJson(R"({"i":3,"p":40,"cal":2.5})"));
    EXPECT_EQ(storedList[1]["n"], "Bench 2");

    // Delete: "No" sends nothing; "Yes" deletes, stores, refreshes and closes the screen.
    detach(page->_deleteSensor(), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->cancelButton()->click();
    settle(30ms);
    // Drops the save's upsert from the record, so the list checked at the end covers what follows.
    takeSent();
    page->deleteButton()->click();
    ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    const int beforeDelete = refreshCount_;
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); }));
    EXPECT_EQ(host.closed, QList<QObject*>{page});
    // The refresh is waited for separately because it need not have arrived when the page asks to
    // close.
    EXPECT_TRUE(waitUntil([&] { return refreshCount_ > beforeDelete; }));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(sensors.del_by_id {"i":12})")});
    EXPECT_EQ(stored(vm.mid), R"([{"i":3,"p":40,"cal":2.5}])");
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Virtual sensor deleted.")});
}

// With every change refused, both save and delete must leave the store alone, keep the page open
// and keep what the user typed, so the user can try again without retyping.
TEST_F(SensorSettingsTest, ARefusedReplyKeepsTheEditsAndTheStore) {
    const ModuleVM vm = addModule(QStringLiteral("F1"), Road::local, 160);
    storeSensors(vm.mid, (std::string("[") + kVirtual12 + "]").c_str());
    const std::string before = stored(vm.mid);
    // Set before the page opens; loading still works because the list comes from the store.
    fake_->sensors().refuseChanges = true;
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    takeNotices();
    type(page->nameField(), QStringLiteral("Edited"));
    type(page->valueCards()[0].numbers[2], QString());
    runTask(page->_savePersistent(), 10s);
    // The text shown is the module's own refusal reason.
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("refused")});
    EXPECT_EQ(stored(vm.mid), before);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("Edited"));
    EXPECT_EQ(page->sensor()->n, QStringLiteral("Edited"));
    // The normalised record shows what an emptied field now holds.
    EXPECT_EQ(page->valueCards()[0].numbers[2]->text(), QStringLiteral("100"));

    detach(page->_deleteSensor(), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->confirmButton()->click();
    // The earlier takeNotices emptied the record, so anything in it now comes from the refused
    // deletion.
    ASSERT_TRUE(waitUntil([&] { return !notices_.shown.isEmpty() && !page->isBusy(); }));
    EXPECT_TRUE(host.closed.isEmpty());
    EXPECT_EQ(stored(vm.mid), before);
}

TEST_F(SensorSettingsTest, ValuesAreAddedAndRemovedWithinOneToFour) {
    const ModuleVM vm = addModule(QStringLiteral("A1"), Road::local, 170);
    storeSensors(vm.mid, (std::string("[") + kVirtual12 + "]").c_str());
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    EXPECT_EQ(page->addValueButton()->text(), QStringLiteral("2/4"));
    // The cards catch up with the record after the click, so each round waits for the new count
    // before clicking again.
    for (int expected : {3, 4}) {
        page->addValueButton()->click();
        ASSERT_TRUE(waitUntil([&] { return page->valueCards().size() == expected; }));
    }
    EXPECT_EQ(page->addValueButton()->text(), QStringLiteral("4/4"));
    EXPECT_FALSE(page->addValueButton()->isEnabled());
    // A new value is named after its position, so the one added at index 3 is "Value 4".
    EXPECT_EQ(page->sensor()->values->at(3).n, QStringLiteral("Value 4"));
    // The button is disabled at four, so the method is called directly to check that it keeps the
    // limit by itself.
    page->_addValue();
    settle(20ms);
    EXPECT_EQ(page->sensor()->values->size(), 4);
    for (int expected : {3, 2, 1}) {
        // The first card is looked up afresh each round because removal changes the list. Heat,
        // Damp and "Value 3" go in turn; what remains keeps its name "Value 4" although it is now
        // the first.
        page->valueCards()[0].remove->click();
        ASSERT_TRUE(waitUntil([&] { return page->valueCards().size() == expected; }));
    }
    EXPECT_FALSE(page->valueCards()[0].remove->isEnabled());
    EXPECT_EQ(page->sensor()->values->at(0).n, QStringLiteral("Value 4"));
    EXPECT_EQ(page->addValueButton()->text(), QStringLiteral("1/4"));
    // Adding and removing change the screen's record alone; nothing reaches the module without a
    // save or an apply.
    EXPECT_TRUE(takeSent().isEmpty());
}

// ---- Flow meter ----

class FlowRoads : public SensorSettingsTest, public testing::WithParamInterface<Road> {};

// "cal" stands last so that the merged list expected after a save can be built by joining text
// around the new number.
const char* const kFlowList = R"([{"i":3,"n":"Garden meter","p":40,"pi":4,"ppl":450.5,"cal":4}])";

// Runs once per road with the same expectations, apart from the notice for a refused save at the
// end. The correction 4 loaded here is replaced step by step by the accepted cases, and the final
// assertions depend on their order.
TEST_P(FlowRoads, TheCorrectionIsCheckedSentAsAMergeAndStored) {
    const ModuleVM vm = addModule(QStringLiteral("W1"), GetParam(), 180, kFlowList, "4.105+466");
    storeSensors(vm.mid, kFlowList);
    ClosingHost host(900, 700);
    auto* page = openFlow(host, vm, 3);
    EXPECT_EQ(page->correctionField()->text(), QStringLiteral("4"));
    EXPECT_EQ(page->scaffold()->appBar()->title(), QStringLiteral("Garden meter"));
    takeSent();

    struct Case {
        const char* typed;
        const char* sent;  // none: refused with the message
    };
    // A comma works as the decimal sign, and both limits are included: 50 passes, 50.1 does not.
    // Accepted numbers are sent as doubles. "-50" is the last accepted case, so -50 is the
    // correction in force when the loop ends.
    const Case cases[] = {{"7,5", "7.5"}, {"50", "50.0"}, {"-50", "-50.0"}, {"50.1", nullptr}, {"-51", nullptr}, {"nan", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(page->correctionField(), QString::fromLatin1(c.typed));
        runTask(page->_save(), 10s);
        if (!c.sent) {
            EXPECT_TRUE(page->correctionErrorLabel()->isVisible());
            EXPECT_EQ(page->correctionErrorLabel()->text(), QStringLiteral("Enter a correction between -50 and 50%"));
            EXPECT_TRUE(takeSent().isEmpty());
            // Any new typing takes the error away without a save. The text left in the field does
            // not matter, since the next case replaces it.
            type(page->correctionField(), QStringLiteral("1"));
            EXPECT_FALSE(page->correctionErrorLabel()->isVisible());
            continue;
        }
        EXPECT_FALSE(page->correctionErrorLabel()->isVisible());
        // Just the id and the correction are sent; the other fields stay as they are because the
        // module merges them. The two checks below confirm that for the store and for the module's
        // own list.
        EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(sensors.upsert {"i":3,"cal":%1})").arg(QLatin1String(c.sent))});
        const std::string merged = std::string(R"([{"i":3,"n":"Garden meter","p":40,"pi":4,"ppl":450.5,"cal":)") + c.sent + "}]";
        EXPECT_EQ(stored(vm.mid), merged);
        EXPECT_EQ(printJson(fake_->sensors().items).toStdString(), merged);
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Calibration saved")});
    }

    // Clearing the volume asks first.
    detach(page->_clearVolume(), "test");
    ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->confirmButton()->text(), QStringLiteral("Clear volume"));
    ask->cancelButton()->click();
    settle(30ms);
    EXPECT_TRUE(takeSent().isEmpty());
    // The second round goes through the visible button, while the first called the method; both
    // must ask before anything is sent.
    page->clearButton()->click();
    ask = waitDialog<ConfirmationDialog>(host);
    ASSERT_TRUE(ask);
    ask->confirmButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !fake_->sensors().flowClears.isEmpty() && !page->isBusy(); }));
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(sensors.flow_clear {"i":3})")});
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Volume cleared")});

    // A refused save keeps the correction in force and the store. (On the cloud road the router
    // itself tells of a refused command.)
    fake_->sensors().refuseChanges = true;
    const std::string before = stored(vm.mid);
    type(page->correctionField(), QStringLiteral("9"));
    runTask(page->_save(), 10s);
    EXPECT_EQ(takeNotices(), GetParam() == Road::local ? QStringList{QStringLiteral("refused")} : QStringList{});
    EXPECT_EQ(stored(vm.mid), before);
    // Still the -50 from the last accepted case: the typed 9 takes effect only when the module
    // accepts it.
    EXPECT_EQ(page->correction(), -50.0);
}

// Road::none is left out, as nothing could be sent on it. The names given here become part of the
// test names, so they must be unique and plain alphanumeric.
INSTANTIATE_TEST_SUITE_P(Roads, FlowRoads, testing::Values(Road::local, Road::cloud),
                         [](const testing::TestParamInfo<Road>& info) { return info.param == Road::local ? "Local" : "Cloud"; });

// The form reads a sensor through its record, which holds neither a field it does not know nor every
// number as sent: Save sends the sensor as the module holds it, with only the form's edits put in.
TEST_F(SensorSettingsTest, AVirtualSensorIsSavedAsTheModuleHoldsItWithOnlyTheEditsPutIn) {
    // Chosen to break a round trip through doubles or a fixed record: 9007199254740993 is 2^53 +
    // 1, which a double rounds to ...992; 5e-324 is the smallest positive double; and "x" is a
    // field the form does not know.
    const char* const held = R"({"i":12,"n":"Bench","p":50,"s":5e-324,"cl":3,"cr":4,"pe":1,"values":[)"
                             R"({"n":"Heat","v":9007199254740993,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0}],"x":1})";
    const std::string list = std::string("[") + held + "]";
    const ModuleVM vm = addModule(QStringLiteral("V1"), Road::local, 220, list.c_str());
    storeSensors(vm.mid, list.c_str());
    ClosingHost host(900, 700);
    auto* page = openVirtual(host, vm, 12);
    takeSent();
    runTask(page->_savePersistent(), 10s);
    // Nothing was edited, so the text sent must equal the held sensor digit for digit.
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("sensors.upsert ") + QString::fromUtf8(printJson(parseJson(held)))});
    EXPECT_TRUE(sameJson(parseJson(stored(vm.mid)), parseJson(list))) << stored(vm.mid);

    type(page->nameField(), QStringLiteral("Bench 2"));
    runTask(page->_savePersistent(), 10s);
    Json renamed = parseJson(held);
    // The expected record is the held one with a single field replaced, so any other difference in
    // what is sent fails.
    renamed["n"] = "Bench 2";
    EXPECT_EQ(takeSent(), QStringList{QStringLiteral("sensors.upsert ") + QString::fromUtf8(printJson(renamed))});
    EXPECT_TRUE(sameJson(parseJson(stored(vm.mid)), Json::array({renamed}))) << stored(vm.mid);
}

TEST_F(SensorSettingsTest, AnUnchangedCorrectionIsSavedAsStored) {
    // The field shows a correction shortened (or too large to send): Save without an edit sends the
    // stored value itself, or refuses it; an edited field is read as typed.
    struct Case {
        const char* cal;
        const char* shown;
        const char* sent;  // none: refused with the message
    };
    // 2.57 shows as 2.6 but is sent as 2.57; sending the field's text would change it unasked.
    // 5e-324 shows as 0.0. The last number, 2^63 - 1, is shown rounded up to 2^63 and lies far
    // above the limit of 50, so even an untouched save is refused.
    const Case cases[] = {{"2.57", "2.6", "2.57"}, {"5e-324", "0.0", "5e-324"}, {"9223372036854775807", "9223372036854775808", nullptr}};
    int n = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cal);
        const std::string list = std::string(R"([{"i":3,"p":40,"cal":)") + c.cal + "}]";
        const ModuleVM vm = addModule(QStringLiteral("U%1").arg(n), Road::local, n, list.c_str(), "4.105+466");
        ++n;
        storeSensors(vm.mid, list.c_str());
        ClosingHost host(900, 700);
        auto* page = openFlow(host, vm, 3);
        EXPECT_EQ(page->correctionField()->text(), QString::fromLatin1(c.shown));
        takeSent();
        runTask(page->_save(), 10s);
        if (c.sent) {
            EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(sensors.upsert {"i":3,"cal":%1})").arg(QLatin1String(c.sent))});
            EXPECT_TRUE(sameJson(parseJson(stored(vm.mid)), parseJson(list))) << stored(vm.mid);
        } else {
            EXPECT_TRUE(takeSent().isEmpty());
            EXPECT_EQ(page->correctionErrorLabel()->text(), QStringLiteral("Enter a correction between -50 and 50%"));
        }
        // One more digit makes the field differ from what it showed, so it counts as edited: "2.6"
        // becomes "2.61" and "0.0" becomes "0.01", and these are sent in place of the stored
        // value.
        type(page->correctionField(), QString::fromLatin1(c.shown) + QStringLiteral("1"));
        takeSent();
        runTask(page->_save(), 10s);
        if (c.sent) {
            EXPECT_EQ(takeSent(), QStringList{QStringLiteral(R"(sensors.upsert {"i":3,"cal":%1})").arg(QString::fromLatin1(c.shown) + QStringLiteral("1"))});
        }
    }
}

// A sensor as a module may send it: values without a reading, a field no record reads and a number
// no record holds.
const char* const kOddTank = R"({"i":15,"p":30,"n":"Tank","x":1,"values":[{"t":4}],"qelvo":{"t":1,"vol":18446744073709551615}})";

TEST_F(SensorSettingsTest, SavesAndDeletionsLeaveTheOtherStoredSensorsAsTheModuleSentThem) {
    // Parsed and printed once, so the text has the same form as what stored() returns and can be
    // compared directly. The comparison then catches a lost field as well as "vol", 2^64 - 1,
    // losing digits.
    const std::string tank = printJson(parseJson(kOddTank)).toStdString();
    {
        SCOPED_TRACE("a flow meter's correction: only its \"cal\" changes");
        const std::string list = std::string(R"([{"i":3,"n":"Garden meter","p":40,"pi":4,"ppl":450.5,"cal":4,"values":[{"t":8},{"t":9}]},)") + kOddTank + "]";
        const ModuleVM vm = addModule(QStringLiteral("K1"), Road::local, 185, list.c_str(), "4.105+466");
        storeSensors(vm.mid, list.c_str());
        ClosingHost host(900, 700);
        auto* page = openFlow(host, vm, 3);
        type(page->correctionField(), QStringLiteral("7"));
        runTask(page->_save(), 10s);
        EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Calibration saved")});
        Json expected = parseJson(list);
        // A double on purpose: the typed 7 is sent as 7.0, and the stored text must read the same.
        expected[0]["cal"] = 7.0;
        EXPECT_EQ(stored(vm.mid), printJson(expected).toStdString());
        EXPECT_EQ(page->correction(), 7.0);
    }
    // Shared by the save and the deletion; each block adds its own module, so the first block's
    // change does not reach the second.
    const std::string list = std::string("[") + kVirtual12 + "," + kOddTank + "]";
    {
        SCOPED_TRACE("a virtual sensor's save");
        const ModuleVM vm = addModule(QStringLiteral("K2"), Road::local, 186, list.c_str());
        storeSensors(vm.mid, list.c_str());
        ClosingHost host(900, 700);
        auto* page = openVirtual(host, vm, 12);
        type(page->nameField(), QStringLiteral("Bench 2"));
        runTask(page->_savePersistent(), 10s);
        const Json items = parseJson(stored(vm.mid));
        ASSERT_EQ(items.size(), 2u) << stored(vm.mid);
        EXPECT_EQ(items[0]["n"], "Bench 2");
        // Sensor 15 was neither opened nor edited, so its text must come through the rewrite of
        // the list unchanged.
        EXPECT_EQ(printJson(items[1]).toStdString(), tank);
    }
    {
        SCOPED_TRACE("a virtual sensor's deletion");
        const ModuleVM vm = addModule(QStringLiteral("K3"), Road::local, 187, list.c_str());
        storeSensors(vm.mid, list.c_str());
        ClosingHost host(900, 700);
        auto* page = openVirtual(host, vm, 12);
        detach(page->_deleteSensor(), "test");
        ConfirmationDialog* ask = waitDialog<ConfirmationDialog>(host);
        ASSERT_TRUE(ask);
        ask->confirmButton()->click();
        ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); }));
        EXPECT_EQ(stored(vm.mid), "[" + tank + "]");
    }
}

// The list supplies the value types and the correction; the pushed state supplies the numbers,
// matched by sensor id and position. The bucket test compares two meter readings with a measured
// volume to work out a new correction.
TEST_F(SensorSettingsTest, FlowReadingsFollowPushedStatesAndDriveTheBucketTest) {
    const ModuleVM vm = addModule(QStringLiteral("B1"), Road::local, 190, "[]", "4.105+466");
    storeSensors(vm.mid, R"([{"i":3,"p":40,"cal":10,"values":[{"t":8},{"t":9},{"t":10}]}])");
    storeState(vm.mid, parseJson(R"({"sensors":[{"i":3,"values":[1.25,100,7]}]})"));
    // The module returned by addModule was built before this state was stored, so the page is
    // given the rebuilt one from HomeModules instead.
    runTask(HomeModules::rebuild(), 10s);
    ClosingHost host(900, 700);
    auto* page = openFlow(host, HomeModules::modules().first(), 3);
    ASSERT_TRUE(page->isVisible());
    EXPECT_EQ(page->correctionField()->text(), QStringLiteral("10"));
    EXPECT_EQ(shown(page->flowReading()), QStringLiteral("1.3 L/min"));  // one decimal
    EXPECT_EQ(shown(page->meterReading()), QStringLiteral("100.0 L"));
    EXPECT_EQ(shown(page->volumeReading()), QStringLiteral("7.0 L"));

    page->startButton()->click();
    // Starting the test remembers the meter reading, 100, and "Counted" is the present reading
    // minus that.
    EXPECT_EQ(page->bucketStart(), 100.0);
    EXPECT_EQ(shown(page->countedLabel()), QStringLiteral("Counted: 0.0 L"));
    // Nothing counted yet: the test keeps running.
    type(page->litresField(), QStringLiteral("12"));
    // With 0 litres counted there is nothing to divide the 12 by, so the user is told what to do
    // and the starting point is kept.
    page->useResultButton()->click();
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Run some water first, and enter the litres the container holds (result within ±50%)")});
    EXPECT_EQ(page->bucketStart(), 100.0);

    // A pushed state moves the reading on: 10 litres counted, 12 in the container, 10% in force → 32.
    clock_.advance(1s);
    storeState(vm.mid, parseJson(R"({"sensors":[{"i":3,"values":[0,110,17]}]})"));
    // The open page picks up the new state through this call; it is not reopened.
    runTask(Handlers::_rebuildAndRefresh(), 10s);
    ASSERT_TRUE(waitUntil([&] { return shown(page->meterReading()) == QLatin1String("110.0 L"); }));
    EXPECT_EQ(shown(page->countedLabel()), QStringLiteral("Counted: 10.0 L"));
    page->useResultButton()->click();
    // The correction in force is already part of the counted litres, so the two are combined: 1.10
    // × 12 / 10 = 1.32, which is 32%.
    EXPECT_EQ(page->correctionField()->text(), QStringLiteral("32"));
    EXPECT_FALSE(page->bucketStart().has_value());
    EXPECT_TRUE(page->startButton()->isVisible());
    // Using the result fills in the correction field and ends the test; the module hears of it
    // only when the user saves.
    EXPECT_TRUE(takeSent().isEmpty());

    // A missing reading shows "—" and cannot start a test.
    clock_.advance(1s);
    storeState(vm.mid, parseJson(R"({"sensors":[{"i":3,"values":[0,null,17]}]})"));
    runTask(Handlers::_rebuildAndRefresh(), 10s);
    ASSERT_TRUE(waitUntil([&] { return shown(page->meterReading()) == QStringLiteral("— L"); }));
    // A null reading gives no starting point to count from, so the button is disabled instead of
    // taking the gap as 0.
    EXPECT_FALSE(page->startButton()->isEnabled());
}

}  // namespace detail_sensor_settings_test
