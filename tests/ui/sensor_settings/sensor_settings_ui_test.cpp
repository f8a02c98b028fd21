// The virtual sensor and flow meter screens on widget state over a real store in the test's folder:
// the editor's columns as the window is resized, the flow readings and the bucket test's arithmetic,
// and the number parsers under a seeded run of random input.

#include "../../integration/packets/packet_store.h"
#include "flow_module_sample.h"
#include "page_host.h"
#include "wait_until.h"

#include "platform/registry.h"
#include "views/device_details/module_routes.h"
#include "views/device_details/device_details_routes.h"
#include "views/home/components/sensor_card.h"
#include "views/screen_routes.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/sensor_number_text.h"
#include "views/device_details/virtual_sensor_settings_v.h"
#include "views/device_details/width_columns.h"
#include "wids/app_button.h"
#include "wids/c_scaffold.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QRandomGenerator>

#include <cmath>
#include <limits>

namespace detail_sensor_settings_ui_test {

// A label's text without the isolates that keep numbers left to right.
inline QString shown(const QLabel* label) { return QString(label->text()).remove(QChar(0x2066)).remove(QChar(0x2069)); }


using namespace std::chrono_literals;

class SensorSettingsUi : public testing::Test {
protected:
    void SetUp() override { packet_store::putStore(); }
    void TearDown() override { Registry::reset(); }

    static ModuleVM module(std::optional<double> meter) { return flowModuleSample(QStringLiteral("U-1"), {2.5, meter, 4}); }
    static void storeSensors(const char* items) {
        runTask(DataDao::I().set(Json::object({{"t", "sensors"}, {"mid", "U-1"}, {"_c", 1}, {"items", parseJson(items)}})), 10s);
    }
};

TEST_F(SensorSettingsUi, TheVirtualEditorsColumnsFollowTheWindow) {
    storeSensors(R"([{"i":5,"p":50,"values":[{"n":"A"},{"n":"B"}]}])");
    PageHost host(600, 800);
    auto* page = host.hold(new VirtualSensorSettingsV(module(0), 5));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
    ASSERT_EQ(page->valueCards().size(), 2);
    struct Case {
        int window;
        int numbers;
        int flags;
    };
    // The editor is the window less its margins, at most 980 wide.
    for (const Case& c : {Case{600, 2, 1}, Case{800, 3, 4}, Case{1280, 6, 4}, Case{700, 3, 1}, Case{960, 6, 4}}) {
        SCOPED_TRACE(c.window);
        host.resize(c.window, 800);
        settle(30ms);
        const QWidget* editor = page->findChild<QWidget*>(QStringLiteral("virtualSensorEditor"));
        ASSERT_TRUE(editor);
        EXPECT_LE(editor->width(), VirtualSensorSettingsV::kMaxEditorWidth);
        for (const auto& card : page->valueCards()) EXPECT_EQ(card.numberGrid->columns(), c.numbers);
        EXPECT_EQ(static_cast<WidthColumns*>(page->runtimeFlags())->columns(), c.flags);
    }
}

TEST_F(SensorSettingsUi, FlowReadingsAndBucketArithmetic) {
    // The store holds other flow meters but not this one: the readings show, Save cannot.
    storeSensors(R"([{"i":7,"n":"","p":40,"cal":2.5},{"i":8,"p":40}])");
    PageHost host(760, 800);
    auto* nan = host.hold(new FlowSensorSettingsV(module(std::numeric_limits<double>::quiet_NaN()), 3));
    ASSERT_TRUE(waitUntil([&] { return nan->isLoaded(); }));
    EXPECT_EQ(shown(nan->meterReading()), QStringLiteral("— L"));
    EXPECT_EQ(shown(nan->flowReading()), QStringLiteral("2.5 L/min"));
    EXPECT_EQ(shown(nan->volumeReading()), QStringLiteral("4.0 L"));
    EXPECT_FALSE(nan->startButton()->isEnabled());
    EXPECT_EQ(nan->correctionField()->text(), QStringLiteral("0"));
    EXPECT_EQ(nan->scaffold()->appBar()->title(), QStringLiteral("Flow meter"));
    EXPECT_FALSE(nan->saveButton()->isEnabled());
    EXPECT_TRUE(nan->clearButton()->isEnabled());
    // Stored corrections of 2.5 and none read as 2.5 and 0; an empty name leaves the title.
    for (const auto& [id, shown] : {std::pair{7, "2.5"}, std::pair{8, "0"}}) {
        auto* page = host.hold(new FlowSensorSettingsV(module(10), id));
        ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }));
        EXPECT_EQ(page->correctionField()->text(), QString::fromLatin1(shown));
        EXPECT_TRUE(page->saveButton()->isEnabled());
        EXPECT_EQ(page->scaffold()->appBar()->title(), QStringLiteral("Flow meter"));
    }

    struct Bucket {
        double old;
        std::optional<double> litres, counted, result;
    };
    for (const Bucket& b : {Bucket{0, 10, 9.5, 5.3}, Bucket{10, 12, 10, 32}, Bucket{0, 10, 0, std::nullopt}, Bucket{0, 0, 5, std::nullopt},
                            Bucket{0, std::nullopt, 5, std::nullopt}, Bucket{0, 10, std::nullopt, std::nullopt}, Bucket{0, 15, 10, 50},
                            Bucket{0, 15.1, 10, std::nullopt}, Bucket{0, 5, 10, -50}, Bucket{-20, 10, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << b.old << " " << b.litres.value_or(-1) << " " << b.counted.value_or(-1));
        EXPECT_EQ(SensorNumberText::bucketCorrection(b.old, b.litres, b.counted), b.result);
    }
}

// A virtual sensor's card opens its editor, and a flow meter's card its settings from 4.105+466, by
// name with the module and the sensor id; the named routes build the screens.
TEST_F(SensorSettingsUi, SensorCardsOpenTheirSettingsByName) {
    DeviceDetailsRoutes::registerScreens();
    struct Case {
        qint64 p;
        const char* firmware;
        const char* opens;  // none: nothing opens
    };
    for (const Case& c : {Case{50, "4.00+1", "VirtualSensorSettingsV"}, Case{40, "4.105+466", "FlowSensorSettingsV"}, Case{40, "4.105+465", nullptr}}) {
        SCOPED_TRACE(c.firmware);
        ModuleVM vm = flowModuleSample(QStringLiteral("U-1"), {1, 2, 3});
        vm.v = QString::fromLatin1(c.firmware);
        (*vm.sensors_v1)[0].p = c.p;
        PageHost host(600, 400);
        auto* card = host.hold(new DeviceCard3(vm, vm.sensors_v1->first(), {}));
        card->longPress();
        if (!c.opens) {
            EXPECT_TRUE(host.opened.isEmpty());
            continue;
        }
        ASSERT_EQ(host.openedNames(), QStringList{QString::fromLatin1(c.opens)});
        const RouteArgs& args = host.opened.first().args;
        const std::optional<SensorArgs> given = SensorArgs::fromRoute(args);
        ASSERT_TRUE(given);
        EXPECT_EQ(given->sensorId, 3);
        EXPECT_EQ(given->module.mid, QStringLiteral("U-1"));
        std::unique_ptr<QWidget> page(ScreenRoutes::build(host.opened.first().name, args));
        EXPECT_TRUE(qobject_cast<VirtualSensorSettingsV*>(page.get()) || qobject_cast<FlowSensorSettingsV*>(page.get()));
    }
}

TEST(SensorNumberText, ReadsOnlyFiniteDecimalNumbers) {
    struct Case {
        const char* text;
        bool comma;
        std::optional<double> number;
    };
    for (const Case& c : {Case{"7,5", true, 7.5}, Case{"7,5", false, std::nullopt}, Case{" -50 ", false, -50}, Case{".5", false, 0.5},
                          Case{"+2e1", false, 20}, Case{"nan", false, std::nullopt}, Case{"inf", false, std::nullopt},
                          Case{"-Infinity", false, std::nullopt}, Case{"1e400", false, std::nullopt}, Case{"12abc", false, std::nullopt},
                          Case{"", false, std::nullopt}, Case{"1.2.3", false, std::nullopt}, Case{"0x10", false, std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SensorNumberText::parseDecimal(QString::fromLatin1(c.text), c.comma), c.number);
    }
    EXPECT_EQ(SensorNumberText::formatNumber(60), QStringLiteral("60"));
    EXPECT_EQ(SensorNumberText::formatNumber(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(SensorNumberText::formatNumber(std::nullopt), QString());
    EXPECT_EQ(SensorNumberText::formatPercent(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(SensorNumberText::formatPercent(-4), QStringLiteral("-4"));
    // A stored correction can be any number: whole ones past the 64-bit range print without a cast.
    EXPECT_EQ(SensorNumberText::formatPercent(9223372036854775808.0), QStringLiteral("9223372036854775808"));
    EXPECT_EQ(SensorNumberText::formatPercent(-9223372036854775808.0), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(SensorNumberText::formatPercent(-0.0), QStringLiteral("0"));
    EXPECT_EQ(SensorNumberText::formatLitres(1234.56), QStringLiteral("1234.6"));
}

// Random texts from the characters numbers are made of (and a few that they are not): every parse
// ends, and whatever is accepted is finite; a bucket result is always within ±50.
TEST(SensorNumberText, RandomInputGivesOnlyFiniteNumbers) {
    QRandomGenerator random(47);
    const QString alphabet = QStringLiteral("0123456789.,-+eEnaifINFx \t٫۵");
    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = int(random.bounded(24));
        for (int i = 0; i < length; ++i) text.append(alphabet.at(int(random.bounded(alphabet.size()))));
        if (random.bounded(4) == 0) text = QString::number(random.generateDouble() * std::pow(10.0, random.bounded(-5, 400)), 'g', 17);
        for (bool comma : {false, true}) {
            const std::optional<double> number = SensorNumberText::parseDecimal(text, comma);
            if (!number) continue;
            ++accepted;
            ASSERT_TRUE(std::isfinite(*number)) << text.toStdString();
            const std::optional<double> result = SensorNumberText::bucketCorrection(*number, number, random.generateDouble() * 100);
            if (result) {
                ASSERT_TRUE(std::isfinite(*result) && std::abs(*result) <= 50) << text.toStdString();
            }
        }
    }
    EXPECT_GT(accepted, 1000);
}

}  // namespace detail_sensor_settings_ui_test
