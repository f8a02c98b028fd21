// Pictures for people to look at: the virtual sensor editor at 600 and 1280 wide and the flow meter
// settings, in English and Persian.

#include "../../integration/packets/packet_store.h"
#include "picture_dir.h"
#include "flow_module_sample.h"
#include "page_host.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "platform/registry.h"
#include "views/device_details/flow_sensor_settings_v.h"
#include "views/device_details/virtual_sensor_settings_v.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>

namespace detail_sensor_settings_grabs_test {

using namespace std::chrono_literals;

// Fills a store, builds the settings pages over it and saves a picture of each, failing when a
// page does not load or a picture is not saved. The store is filled once; then for each language
// the virtual sensor page is built at two widths and the flow meter page at one, each in a fresh
// window. A page is not ready as soon as it is built, so its picture waits until it says it has
// loaded. Language and registry are process-wide and are put back at the end.
class SensorSettingsGrabs : public testing::Test {
protected:
    void SetUp() override { packet_store::putStore(); }
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        Registry::reset();
    }
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        // A failed ASSERT here leaves only save(), so the test goes on to the next picture.
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
};

TEST_F(SensorSettingsGrabs, VirtualSensorAndFlowMeterInEnglishAndPersian) {
    runTask(DataDao::I().set(parseJson(R"({"t":"sensors","mid":"G-1","_c":1,"items":[)"
                                       R"({"i":12,"n":"Bench","p":50,"s":1,"cl":6,"cr":4,"pe":0,"values":[)"
                                       R"({"n":"Heat","v":21.5,"t":2,"m":1,"lo":10,"hi":30,"d":0.5,"p":60,"j":0},)"
                                       R"({"n":"Damp","v":40,"t":3,"m":2,"lo":20,"hi":80,"d":1,"p":30,"j":2}]},)"
                                       R"({"i":3,"n":"Garden meter","p":40,"cal":4}]})")),
            10s);
    // The ids have to agree with the store above: mid G-1, and the sample's flow meter is sensor
    // 3, the same as the stored Garden meter.
    const ModuleVM vm = flowModuleSample(QStringLiteral("G-1"), {12.4, 1532.7, 86.2});
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        installAppLanguage(language);
        const Qt::LayoutDirection direction = language == QLatin1String("fa") ? Qt::RightToLeft : Qt::LeftToRight;
        for (int width : {600, 1280}) {
            PageHost host(width, 900);
            host.setLayoutDirection(direction);
            auto* page = host.hold(new VirtualSensorSettingsV(vm, 12));
            ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }));
            save(&host, QStringLiteral("virtual-sensor-%1-%2").arg(width).arg(language), {page, pageTitle(page)});
        }
        PageHost host(760, 900);
        host.setLayoutDirection(direction);
        auto* page = host.hold(new FlowSensorSettingsV(vm, 3));
        ASSERT_TRUE(waitUntil([&] { return page->isLoaded(); }));
        page->_startBucket();
        save(&host, QStringLiteral("flow-meter-%1").arg(language), {page, pageTitle(page)});
    }
}

}  // namespace detail_sensor_settings_grabs_test
