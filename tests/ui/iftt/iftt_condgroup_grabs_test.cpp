// Pictures for people to look at: the condition-group editor with every section switched on, in
// English and Persian.

#include "picture_dir.h"
#include "iftt/ift_if_v.h"
#include "iftt/ift_page_link.h"
#include "iftt/ift_routes.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

namespace detail_iftt_condgroup_grabs_test {

using namespace std::chrono_literals;

// Draws the condition-group editor twice, once in English and once in Persian, and saves a picture
// for each language. A builder makes a module whose names follow the language and whose flags
// bring up all the cards; the test hands it, with a group of eight conditions, to the page link
// and builds the page from the request the host recorded. The language has to be installed before
// the page is built, and the stored RF and IR codes go in after the page's own loading has ended,
// just before the picture.
ModuleVM gardenModule(bool persian) {
    const auto text = [persian](const char* en, const char* fa) { return QString::fromUtf8(persian ? fa : en); };
    ModuleVM m;
    m.mid = QStringLiteral("G1");
    m.schema = 1;
    m.v = QStringLiteral("4.105+600");
    m.sched_enabled = 1;
    // 32 brings the security card, 0x4000 and 2 together the RF card, and 2048 the IR card.
    m.config_flags = ConfigFlags(32 | 0x4000 | 2 | 2048);
    ModuleDIn motion;
    motion.id = 0;
    motion.name = text("Motion", "حرکت");
    // Left without a name, so its row shows the numbered label, "Input 2" in English.
    ModuleDIn spare;
    spare.id = 1;
    m.dins = {motion, spare};
    ModuleDOut pump;
    pump.id = 0;
    pump.name = text("Pump", "پمپ");
    ModuleDOut light;
    light.id = 1;
    light.name = text("Light", "چراغ");
    m.douts = QList<ModuleDOut>{pump, light};
    SensorVM1 tank;
    tank.id = 4;
    tank.name = text("Greenhouse", "گلخانه");
    // The position in this list is the i2 of a sensor condition: i2 0 in the group below means the
    // temperature.
    for (const auto& [type, reading] : {std::pair{SensorType_t::Temperature, 24.5}, std::pair{SensorType_t::Humidity, 61.0}}) {
        SensorValue value;
        value.t = type;
        value.v = reading;
        tank.values.append(value);
    }
    m.sensors_v1 = QList<SensorVM1>{tank};
    return m;
}

TEST(IftCondGrabs, EverySectionOnInEnglishAndPersian) {
    QObject opener;
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        const ModuleVM module = gardenModule(persian);
        QList<IfBase> group;
        for (const Json& map : parseJson(R"([{"t":1,"i":0,"v":1,"to":5},{"t":30,"i":4,"i2":0,"v":30,"c":1,"hy":0.5,"to":60},{"t":40,"v":1},
            {"t":50,"st":28800,"et":64800,"dw":31,"inv":0},{"t":70,"v":2},{"t":71,"v":7,"to":3},{"t":60,"rid":5},{"t":61,"irh":255,"irid":7}])"))
            group.append(IfBase::fromMap(map));
        PageHost host(460, 2600);
        IftPageLink::open(IftRoutes::kIFT_ifV, module, std::any(group), &opener, [](std::any) {});
        const PageHost::Opened opened = host.opened.takeLast();
        auto* page = qobject_cast<IFT_ifV*>(IftRoutes::build(opened.name, opened.args));
        ASSERT_NE(page, nullptr);
        host.hold(page);
        // The stored codes as a load would bring them (this page has no module to ask).
        ASSERT_TRUE(waitUntil([&] { return !page->state().ir.loading && !page->state().rf.loading; }));
        RFCodeM gate;
        // The ids match the group: rid 5 here, irid 7 and irh 255 for the TV code below.
        gate.rid = 5;
        gate.n = persian ? QStringLiteral("درب حیاط") : QStringLiteral("Yard gate");
        page->state().rfLoadStarted();
        page->state().rfLoaded({gate});
        IRCodeM tv;
        tv.id = 7;
        tv.n = persian ? QStringLiteral("تلویزیون روشن") : QStringLiteral("TV on");
        tv.hash = 255;
        page->state().irLoadStarted();
        page->state().irLoaded({tv});
        page->redraw(IFT_ifV::Section::rf);
        page->redraw(IFT_ifV::Section::ir);
        settle(80ms);
        ASSERT_TRUE(savePicture(host, QStringLiteral("iftt_condgroup_") + language, {page, pageTitle(page)}));
    }
    installAppLanguage(QStringLiteral("en"));
}

}  // namespace detail_iftt_condgroup_grabs_test
