// The tank sensor settings page against FakeModule's sensor list over the local HTTP road, the sensor
// list stored in SQLite: what it loads, what it refuses without sending, what a save sends and what
// the page does with the module's answer, and the install guide's callback.

#include "picture_dir.h"
#include "../packets/packet_world.h"

#include "kept_notices.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "services/home_modules.h"
#include "theme/app_theme.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "daos/config_dao.h"
#include "views/device_details/module_details_v.h"
#include "views/home/components/legacy_sensor_card.h"
#include "views/qelvo/level_lookup_editor.h"
#include "views/qelvo/water_level_gauge.h"
#include "views/qelvo/qelvo_install_guide_v.h"
#include "views/qelvo/qelvo_settings_v.h"
#include "views/qelvo/qelvo_signal_quality.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace detail_qelvo_settings_test {

using namespace packet_world;

class ClosingHost : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page); }
    void pushPage(QObject* page) override { pushed.emplace_back(page); }
    QList<QObject*> closed;
    std::vector<std::unique_ptr<QObject>> pushed;
};

// A level sensor with a percent value and, when given, its tank and table.
std::string sensor(qint64 id, const char* extra = "") {
    return std::string(R"({"i":)") + std::to_string(id) + R"(,"n":"Tank","p":30,"values":[{"n":"Level","v":40,"t":5}])" + extra + "}";
}

class QelvoSettingsTest : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
    }
    void TearDown() override {
        HomeModules::setModules({});
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    // A current module on a verified local link; `stored` is its stored sensor list (none: nothing stored).
    ModuleVM addModule(const QString& mid, int n, std::optional<std::string> stored) {
        fake_ = &module(mid, n, true);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.105+600"}, {"network", 1}}),
                                        ConfigTransport::local),
                10s);
        storeState(mid, Json::object({{"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        if (stored)
            runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", mid.toStdString()}, {"_c", 3}, {"items", parseJson(*stored)}})), 10s);
        runTask(HomeModules::rebuild(), 10s);
        return vmOf(mid);
    }
    QELvoSettingsV* open(PageHost& host, const ModuleVM& vm, qint64 id) {
        auto* page = host.hold(new QELvoSettingsV(vm, id));
        EXPECT_TRUE(waitUntil([&] { return page->isLoaded(); }));
        return page;
    }
    QList<Json> upserts() {
        settle(30ms);
        return fake_->sensors().upserts;  // as the module read them, without the local road's actor
    }
    QStringList takeNotices() {
        settle(30ms);
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }
    // Types `text` over the field's text, key by key (Persian and Arabic digits too).
    static void type(QLineEdit* edit, const QString& text) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }
    static void choose(QComboBox* box, qint64 code) {
        const int index = box->findData(code);
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    KeptNotices notices_;
    FakeModule* fake_ = nullptr;
};

TEST_F(QelvoSettingsTest, LoadsWhatTheStoreHolds) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        bool tank;
        bool save;
        QString type, full, empty, volume;
        bool editor;
    };
    const Case cases[] = {
        {"nothing stored", std::nullopt, false, false, {}, {}, {}, {}, false},
        {"no such sensor", "[" + sensor(2) + "]", false, false, {}, {}, {}, {}, false},
        {"a level percent without tank data", "[" + sensor(7) + "]", true, true, QStringLiteral("Cubic"), QStringLiteral("0.00"),
         QStringLiteral("0.00"), QStringLiteral("0.0"), false},
        {"a stored tank", "[" + sensor(7, R"(,"qelvo":{"t":3,"max":2.4,"min":0.3,"vol":1500})") + "]", true, true,
         QStringLiteral("Horizontal cylinder"), QStringLiteral("0.30"), QStringLiteral("2.40"), QStringLiteral("1500.0"), false},
        {"a lookup table", "[" + sensor(7, R"(,"qelvo":{"t":4,"max":0,"min":0,"vol":10},"lut":{"x":[0.2,1.5],"y":[100,0]})") + "]", true, true,
         QStringLiteral("Lookup table"), {}, {}, QStringLiteral("10.0"), true},
        {"neither tank nor level", R"([{"i":7,"p":30,"values":[{"t":4,"v":1.2}]}])", false, true, {}, {}, {}, {}, false},
    };
    int n = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString mid = QStringLiteral("Q%1").arg(n);
        const ModuleVM vm = addModule(mid, n++, c.stored);
        ClosingHost host(700, 900);
        QELvoSettingsV* page = open(host, vm, 7);
        EXPECT_EQ(page->tankSection()->isVisible(), c.tank);
        EXPECT_EQ(page->saveButton()->isEnabled(), c.save);
        EXPECT_TRUE(page->guideButton()->isEnabled());
        EXPECT_TRUE(page->quality()->isVisible());
        if (!c.tank) continue;
        EXPECT_EQ(page->typeBox()->currentText(), c.type);
        EXPECT_EQ(page->fullField()->isVisible(), !c.editor);
        if (!c.editor) {
            EXPECT_EQ(page->fullField()->text(), c.full);
            EXPECT_EQ(page->emptyField()->text(), c.empty);
            EXPECT_EQ(page->fullField()->layoutDirection(), Qt::LeftToRight);
        }
        EXPECT_EQ(page->volumeField()->text(), c.volume);
        EXPECT_EQ(page->lookupEditor() != nullptr && page->lookupEditor()->isVisible(), c.editor);
    }
    EXPECT_TRUE(upserts().isEmpty());
}

TEST_F(QelvoSettingsTest, RefusalsShowTheirMessageAndSendNothing) {
    struct Case {
        const char* what;
        const char* tank;
        QString full, empty;  // typed when not empty
        QLabel* (QELvoSettingsV::*label)() const;
        QString message;
    };
    const QString reversed = QStringLiteral("The distance when full must be smaller than the distance when empty.");
    const QString table = QStringLiteral("Add at least two points with unique distances in metres and percentages from 0 to 100.");
    const QString number = QStringLiteral("Enter a number of zero or more.");
    const Case cases[] = {
        {"full equals empty", R"(,"qelvo":{"t":1})", QStringLiteral("2.5"), QStringLiteral("2.5"), &QELvoSettingsV::distanceErrorLabel, reversed},
        {"full beyond empty", R"(,"qelvo":{"t":1})", QStringLiteral("3"), QStringLiteral("2"), &QELvoSettingsV::distanceErrorLabel, reversed},
        {"a table of one point", R"(,"qelvo":{"t":4},"lut":{"x":[0.5],"y":[50]})", {}, {}, &QELvoSettingsV::lutErrorLabel, table},
        {"no table", R"(,"qelvo":{"t":4})", {}, {}, &QELvoSettingsV::lutErrorLabel, table},
        {"a table with a missing level", R"(,"qelvo":{"t":4},"lut":{"x":[0.5,1],"y":[50]})", {}, {}, &QELvoSettingsV::lutErrorLabel, table},
        {"letters", R"(,"qelvo":{"t":1})", QStringLiteral("abc"), {}, &QELvoSettingsV::fullError, number},
        {"a negative distance", R"(,"qelvo":{"t":1})", {}, QStringLiteral("-1"), &QELvoSettingsV::emptyError, number},
        {"not finite", R"(,"qelvo":{"t":1})", QStringLiteral("1e400"), {}, &QELvoSettingsV::fullError, number},
        {"emptied", R"(,"qelvo":{"t":1,"min":0.4})", QStringLiteral(""), {}, &QELvoSettingsV::fullError, number},
    };
    int n = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModuleVM vm = addModule(QStringLiteral("R%1").arg(n), n, "[" + sensor(7, c.tank) + "]");
        ++n;
        ClosingHost host(700, 900);
        QELvoSettingsV* page = open(host, vm, 7);
        if (!c.full.isEmpty() || c.label == &QELvoSettingsV::fullError) type(page->fullField(), c.full);
        if (!c.empty.isEmpty()) type(page->emptyField(), c.empty);
        page->saveButton()->click();
        settle(30ms);
        QLabel* label = (page->*c.label)();
        EXPECT_TRUE(label->isVisible());
        EXPECT_EQ(label->text(), c.message);
        EXPECT_TRUE(upserts().isEmpty());
        EXPECT_TRUE(host.closed.isEmpty());
        EXPECT_TRUE(page->saveButton()->isEnabled());
    }
}

TEST_F(QelvoSettingsTest, DistancesReadPersianAndArabicDigitsAndEitherDecimalMark) {
    const ModuleVM vm = addModule(QStringLiteral("D1"), 30, "[" + sensor(7, R"(,"qelvo":{"t":1,"min":0.1,"max":3})") + "]");
    ClosingHost host(700, 900);
    QELvoSettingsV* page = open(host, vm, 7);
    struct Case {
        QString typed;
        double read;
    };
    for (const Case& c : {Case{QStringLiteral("۱٫۵"), 1.5}, Case{QStringLiteral("١٫٢٥"), 1.25}, Case{QStringLiteral("1,5"), 1.5},
                          Case{QStringLiteral("1.75"), 1.75}, Case{QStringLiteral("0"), 0}}) {
        SCOPED_TRACE(c.typed.toStdString());
        type(page->fullField(), c.typed);
        EXPECT_EQ(page->config()->qelvo->min, c.read);
        EXPECT_FALSE(page->fullError()->isVisible());
    }
    // A distance error goes away when either field changes.
    type(page->fullField(), QStringLiteral("3"));
    page->saveButton()->click();
    EXPECT_TRUE(page->distanceErrorLabel()->isVisible());
    type(page->emptyField(), QStringLiteral("۴"));
    EXPECT_FALSE(page->distanceErrorLabel()->isVisible());
    EXPECT_EQ(page->config()->qelvo->max, 4.0);
    EXPECT_TRUE(upserts().isEmpty());
}

TEST_F(QelvoSettingsTest, ASaveSendsTheWholeSensorOnceAndCloses) {
    struct Case {
        const char* what;
        const char* tank;
        std::function<void(QELvoSettingsV*)> edit;
        const char* sentTank;  // the "qelvo" and "lut" the module gets
    };
    const Case cases[] = {
        {"a level percent left as it opened", "", [](QELvoSettingsV*) {}, R"({"t":1,"max":0.0,"min":0.0,"vol":0.0})"},
        {"full 2.5 with no empty distance", R"(,"qelvo":{"t":2,"ts":5,"te":9})",
         [](QELvoSettingsV* page) { type(page->fullField(), QStringLiteral("2.5")); }, R"({"t":2,"min":2.5,"ts":5.0,"te":9.0})"},
        {"full 0.3 and empty 2.3", R"(,"qelvo":{"t":1,"vol":800})",
         [](QELvoSettingsV* page) {
             type(page->fullField(), QStringLiteral("0.3"));
             type(page->emptyField(), QStringLiteral("2.3"));
             type(page->volumeField(), QStringLiteral("1200"));
         },
         R"({"t":1,"max":2.3,"min":0.3,"vol":1200.0})"},
        {"a table with no empty distance", R"(,"qelvo":{"t":4,"max":0,"min":0.1},"lut":{"x":[0.2,1.8],"y":[100,0]})", [](QELvoSettingsV*) {},
         R"({"t":4,"max":1.8,"min":0.1})"},
        {"back from a table to a shape", R"(,"qelvo":{"t":4,"max":2,"min":0.5},"lut":{"x":[0.2,1.8],"y":[100,0]})",
         [](QELvoSettingsV* page) {
             choose(page->typeBox(), 3);
             EXPECT_EQ(page->fullField()->text(), QStringLiteral("0.50"));
             EXPECT_EQ(page->emptyField()->text(), QStringLiteral("2.00"));
         },
         R"({"t":3,"max":2.0,"min":0.5})"},
    };
    int n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ModuleVM vm = addModule(QStringLiteral("S%1").arg(n), n, "[" + sensor(7, c.tank) + "]");
        ++n;
        ClosingHost host(700, 900);
        QELvoSettingsV* page = open(host, vm, 7);
        c.edit(page);
        const SensorCM1 before = *page->config();
        page->saveButton()->click();
        page->saveButton()->click();  // a double click sends once
        QTest::keyClick(page->volumeField(), Qt::Key_Return);  // so does Enter while the save runs
        ASSERT_TRUE(waitUntil([&] { return !host.closed.isEmpty(); }));
        EXPECT_EQ(host.closed, QList<QObject*>{page});
        const QList<Json> sent = upserts();
        ASSERT_EQ(sent.size(), 1);
        Json expected = before.toMap();
        expected["qelvo"] = parseJson(c.sentTank);
        EXPECT_TRUE(sameJson(sent[0], expected)) << printJson(sent[0]).toStdString() << "\n" << printJson(expected).toStdString();
        EXPECT_TRUE(takeNotices().isEmpty());
    }
}

TEST_F(QelvoSettingsTest, ARefusedOrUnansweredSaveKeepsThePageAndItsEdits) {
    const ModuleVM vm = addModule(QStringLiteral("F1"), 60, "[" + sensor(7, R"(,"qelvo":{"t":1})") + "]");
    ClosingHost host(700, 900);
    QELvoSettingsV* page = open(host, vm, 7);
    type(page->fullField(), QStringLiteral("0.4"));
    type(page->emptyField(), QStringLiteral("1.9"));

    fake_->sensors().refuseChanges = true;
    page->saveButton()->click();
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_TRUE(page->scaffold()->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }));
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("refused")});
    EXPECT_EQ(upserts().size(), 1);

    // Unanswered: the local road gives up after 2 s; the router's time-out text, nothing more.
    fake_->sensors().refuseChanges = false;
    fake_->local().setSilent(true);
    page->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return fake_->local().heldRequests() == 1; }));
    clock_.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !page->isBusy(); }));
    EXPECT_EQ(takeNotices(), QStringList{QStringLiteral("Request timed out.")});

    EXPECT_TRUE(host.closed.isEmpty());
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_FALSE(page->scaffold()->isLoading());
    EXPECT_EQ(page->fullField()->text(), QStringLiteral("0.4"));
    EXPECT_EQ(page->config()->qelvo->max, 1.9);
    fake_->local().setSilent(false);
    fake_->local().answerHeld();
    settle(200ms);  // the abandoned request ends before the world does
}

TEST_F(QelvoSettingsTest, TheGuideOpensWithTheNewestModuleAndItsCallbackFillsTheDistances) {
    const ModuleVM vm = addModule(QStringLiteral("G1"), 70, "[" + sensor(7, R"(,"qelvo":{"t":2,"min":1,"max":1})") + "]");
    ClosingHost host(700, 900);
    QELvoSettingsV* page = open(host, vm, 7);
    page->saveButton()->click();
    EXPECT_TRUE(page->distanceErrorLabel()->isVisible());

    page->guideButton()->click();
    ASSERT_EQ(host.pushed.size(), 1u);
    auto* guide = qobject_cast<QELvoInstallGuideV*>(host.pushed[0].get());
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->startLive());
    EXPECT_EQ(guide->sensorId(), 7);
    EXPECT_EQ(guide->module().mid, vm.mid);

    page->_onTankSaved(0.3, 2.3);
    EXPECT_EQ(page->fullField()->text(), QStringLiteral("0.30"));
    EXPECT_EQ(page->emptyField()->text(), QStringLiteral("2.30"));
    EXPECT_FALSE(page->distanceErrorLabel()->isVisible());
    EXPECT_EQ(page->config()->qelvo->min, 0.3);
    EXPECT_EQ(page->config()->qelvo->max, 2.3);
    EXPECT_TRUE(upserts().isEmpty());  // the callback sends nothing
}

TEST_F(QelvoSettingsTest, TheQualityRowFollowsTheModuleOnEveryRefresh) {
    const ModuleVM vm = addModule(QStringLiteral("Y1"), 80, "[" + sensor(7) + "]");
    ClosingHost host(700, 900);
    QELvoSettingsV* page = open(host, vm, 7);
    ModuleVM live = vm;
    live.localStatus = WSReconnectStatus::connected;
    SensorVM1 reported;
    reported.id = 7;
    reported.qr = 1;
    SensorState2 state;
    state.status = SensorState_Status::sensorStateStatusOK;
    state.conLocal = SensorState_ConnectionQuality::fromValue(4);
    reported.state = state;
    live.sensors_v1 = QList<SensorVM1>{reported};
    HomeModules::setModules({live});
    RefreshNotifier::notify();
    ASSERT_TRUE(waitUntil([&] { return page->quality()->valueLabel()->text() == QLatin1String("60%"); }));
    EXPECT_EQ(page->qualityModule().localStatus, WSReconnectStatus::connected);
    // A list without the module leaves the row as it was.
    HomeModules::setModules({});
    RefreshNotifier::notify();
    settle(30ms);
    EXPECT_EQ(page->quality()->valueLabel()->text(), QStringLiteral("60%"));
}

// Pictures for people to look at: the shape form and the table form, in English and Persian.
TEST_F(QelvoSettingsTest, Grabs) {
    const ModuleVM vm = addModule(QStringLiteral("P1"), 90,
                                  "[" + sensor(7, R"(,"qelvo":{"t":2,"min":0.35,"max":2.4,"vol":3000})") + "," +
                                      sensor(8, R"(,"qelvo":{"t":4,"vol":1000},"lut":{"x":[0.2,0.9,1.6,2.2],"y":[100,70,30,0]})") + "]");
    AppTheme::apply(ThemeMode::light);  // the app's look, as the app starts with
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        for (const qint64 id : {7, 8}) {
            ClosingHost host(620, 980);
            host.setLayoutDirection(language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight);
            open(host, vm, id);
            if (id == 7) {
                type(host.findChild<QLineEdit*>(QStringLiteral("qelvo_min")), QStringLiteral("2.5"));
                host.findChild<QELvoSettingsV*>()->saveButton()->click();  // the distance message shows
            }
            settle(50ms);
            const QString name = QStringLiteral("qelvo_settings_%1_%2").arg(id == 7 ? QStringLiteral("shape") : QStringLiteral("table"), language);
            auto* page = host.findChild<QELvoSettingsV*>();
            ASSERT_TRUE(savePicture(host, name, {page, pageTitle(page), page->saveButton()}));
            // "Save" is the app's filled button, as on the other editors, not bare text.
            const QImage button = page->saveButton()->grab().toImage();
            EXPECT_EQ(button.pixelColor(int(10 * button.devicePixelRatio()), button.height() / 2), AppTheme::current()[ColorRole::primary]);
        }
    }
    installAppLanguage(QStringLiteral("en"));
}


// A legacy tank module pushes its configuration and its reading on its verified local link, as the
// module holds them. Only the four shapes the tank table knows give a fill percent on the module page;
// an absent shape or a number the table lacks is not read as NA: no percent, the hint to enter the
// tank, and the store holds the module's tank as far as the app can read it.
TEST_F(QelvoSettingsTest, ALegacyTanksPercentOnItsPageComesOnlyFromAShapeTheModuleHoldsAndTheTableKnows) {
    const QString mid = QStringLiteral("TK1");
    FakeModule& fake = module(mid, 21);
    const struct {
        const char* name;
        std::optional<int> shape;  // "qelvo_type" as the module holds it; none: absent
        std::optional<double> percent;
    } cases[] = {
        {"NA", 0, 75.0},
        {"cube", 1, 75.0},
        {"standing cylinder", 2, 75.0},
        {"lying cylinder", 3, 80.4523},
        {"absent", std::nullopt, std::nullopt},
        {"a number the table lacks", 7, std::nullopt},
        {"a negative number", -1, std::nullopt},
    };
    int revision = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json config = Json::object({{"mid", mid.toStdString()}, {"type", 5}, {"nodeName", "Tank"}, {"qelvo_min", 30}, {"qelvo_max", 230},
                                    {"qelvo_vol", 2000}, {"_c", ++revision}});
        if (c.shape) config["qelvo_type"] = *c.shape;
        fake.config().setDocument(config);
        receiveLocal(Json::object({{"method", "NotifyConfig"}, {"params", fake.config().document()}}), 21);
        receiveLocal(Json::object({{"method", "NotifyStatus"}, {"params", Json::object({{"mid", mid.toStdString()}, {"sensor0", 80}})}}), 21);
        runTask(HomeModules::afterPacket(), 10s);

        // The store: the module's tank, its shape where the table has it.
        const std::optional<ConfigM> stored = runTask(ConfigDao::I().getByMid(mid), 10s);
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->qelvo_min, 30);
        EXPECT_EQ(stored->qelvo_max, 230);
        const Json& held = fake.config().document();
        EXPECT_EQ(stored->qelvo_type, QELvoType::fromInt(held.contains("qelvo_type") ? std::optional<qint64>(held["qelvo_type"].get<qint64>()) : std::nullopt));
        EXPECT_EQ(stored->qelvo_type.has_value(), c.percent.has_value());

        // The page.
        const ModuleVM vm = vmOf(mid);
        ASSERT_EQ(vm.schema, 0);
        ASSERT_TRUE(vm.sensors && vm.sensors->size() == 1);
        PageHost host(480, 900);
        auto* page = host.hold(new ModuleDetailsV(vm, [] {}));
        auto* card = page->findChild<LegacySensorCard*>(QStringLiteral("legacy-sensor-card-1"));
        ASSERT_TRUE(card);
        auto* gauge = card->findChild<WaterLevelGauge*>();
        ASSERT_TRUE(gauge);
        if (c.percent) {
            ASSERT_TRUE(gauge->percent());
            EXPECT_NEAR(*gauge->percent(), *c.percent, 0.001);
        } else {
            EXPECT_FALSE(gauge->percent()) << *gauge->percent();
        }
        EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("reservoirHint")) != nullptr, !c.percent.has_value());
    }
}

}  // namespace detail_qelvo_settings_test
