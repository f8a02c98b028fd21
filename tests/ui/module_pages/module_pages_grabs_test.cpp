// Pictures for people to look at: the page of a current module, the classic page and the settings
// hub (reachable, local only, unreachable), in English and Persian.

#include "picture_dir.h"
#include "page_host.h"
#include "wait_until.h"

#include "l10n/app_localizations.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "services/home_modules.h"
#include "services/ws/ws_hub.h"
#include "views/device_details/module_details_v.h"
#include "views/device_details/module_details_v2.h"
#include "views/device_details/module_settings_v.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace detail_module_pages_grabs_test {

using namespace std::chrono_literals;

// Draws the module screens and saves them as pictures; the test fails only if a picture can't be
// saved, and the look is left to a person. sample() builds the same module in either language and
// for either schema, and the test takes it through the current page, the classic page and three
// states of the settings hub. Language, module list and Registry are shared by the whole process,
// so they are set before a page is built and put back in TearDown.
ModuleVM sample(bool persian, int schema) {
    ModuleVM vm;
    vm.mid = QStringLiteral("G-7");
    vm.name = persian ? QStringLiteral("گلخانه") : QStringLiteral("Greenhouse");
    vm.type = schema == 1 ? ModuleType::TZ5 : ModuleType::RN3;
    vm.schema = schema;
    vm.v = QStringLiteral("4.105+600");
    vm.ip = QStringLiteral("192.168.1.40");
    vm.localIp = vm.ip;
    vm.config_flags = ConfigFlags(8 | 16 | 32 | 64 | 128 | 4 | 1024);
    const auto out = [](qint64 id, const QString& name, int state) {
        ModuleDOut o;
        o.id = id;
        o.name = name;
        o.state = state;
        return o;
    };
    // The first output is on and the other two are off, so one picture shows both looks. The relay
    // count below has to be kept equal to the length of this list by hand.
    vm.douts = QList<ModuleDOut>{out(0, persian ? QStringLiteral("پمپ آب") : QStringLiteral("Water pump"), 1),
                                 out(1, persian ? QStringLiteral("چراغ حیاط") : QStringLiteral("Yard light"), 0),
                                 out(2, persian ? QStringLiteral("شیر برقی") : QStringLiteral("Valve"), 0)};
    vm.relayCount = 3;
    vm.tmpr = 23.4;
    vm.hmdt = 48;
    // Scenes and groups are filled for schema 1 only; for schema 0 they stay unset.
    if (schema == 1) {
        SceneM night;
        night.i = 1;
        night.n = persian ? QStringLiteral("شب") : QStringLiteral("Night");
        SceneM away;
        away.i = 2;
        away.n = persian ? QStringLiteral("خروج") : QStringLiteral("Away");
        vm.scenes = QList<SceneM>{night, away};
        GroupM garden;
        garden.i = 1;
        garden.n = persian ? QStringLiteral("باغ") : QStringLiteral("Garden");
        GroupItemM a;
        a.t = 1;
        a.i = 0;
        GroupItemM b;
        b.t = 1;
        b.i = 2;
        // Holds outputs 0 and 2. The yard light, output 1, is left in no group.
        garden.items = {a, b};
        vm.groups = QList<GroupM>{garden};
    }
    return vm;
}

class ModulePagesGrabs : public testing::Test {
protected:
    void TearDown() override {
        // The loop ends in Persian, so without this later tests in the same process would run in
        // that language.
        installAppLanguage(QStringLiteral("en"));
        HomeModules::setModules({});
        Registry::reset();
    }
    // The settle gives layout and painting time to finish before the picture is taken. A failed
    // ASSERT here leaves only this helper, so the test goes on and still saves the remaining
    // pictures.
    static void save(QWidget* window, const QString& name, const QList<const QWidget*>& shows) {
        settle(50ms);
        ASSERT_TRUE(savePicture(*window, name, shows));
    }
    FakeClock clock_;
    // Declared after the clock it refers to, so it is destroyed first and the installed clock is
    // still alive until then.
    ScopedClock installed_{clock_};
};

TEST_F(ModulePagesGrabs, PagesAndHubInEnglishAndPersian) {
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        // Comes before any page of this round is built, so that their texts are made in this
        // language.
        installAppLanguage(language);
        {
            ModuleVM vm = sample(persian, 1);
            HomeModules::setModules({vm});
            PageHost host(1000, 760);
            // Set on the host before the page goes in; child widgets take their direction from the
            // parent.
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new ModuleDetailsV2(vm));
            save(&host, QStringLiteral("module-details-%1").arg(language), {screen, pageTitle(screen)});
            // The classic page below shows a schema 0 module with the same mid, so the schema 1
            // entry must not stay in the list.
            HomeModules::setModules({});
        }
        {
            PageHost host(1000, 900);
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new ModuleDetailsV(sample(persian, 0), [] {}));
            save(&host, QStringLiteral("module-classic-%1").arg(language), {screen, pageTitle(screen)});
        }
        // cloud is the hub's own cloud session, presence is what the cloud says of the module, and
        // direct is a verified local connection.
        struct State {
            const char* name;
            bool cloud;
            CloudPresence presence;
            bool direct;
        };
        for (const State& s : {State{"reachable", true, CloudPresence::connected, true}, State{"local-only", true, CloudPresence::disconnected, true},
                               State{"unreachable", false, CloudPresence::unknown, false}}) {
            // Each state starts with a new hub. Otherwise the cloud session and local client of
            // "reachable" would carry over into "unreachable".
            Registry::reset();
            WsHub& hub = Registry::put(std::make_unique<WsHub>());
            ModuleVM vm = sample(persian, 1);
            if (s.cloud) {
                hub.testing_setStatus(WSReconnectStatus::connected);
                hub.testing_setBackendSessionStartedAt(clock_.now());
            }
            vm.presence = s.presence;
            // One second after the session start set above, so the presence counts as heard during
            // this session and not before it.
            vm.observedAt = clock_.now() + 1s;
            vm.receivedAt = vm.observedAt;
            if (s.direct) {
                // The local link is kept in two places, the hub's client and the module's
                // localStatus, and both are set so that they agree.
                hub.testing_putLocalClient(vm.mid, *vm.ip, WSReconnectStatus::connected, true);
                vm.localStatus = WSReconnectStatus::connected;
            }
            PageHost host(1000, 1100);
            host.setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
            auto* screen = host.hold(new ModuleSettingsV(vm));
            save(&host, QStringLiteral("module-settings-%1-%2").arg(QString::fromLatin1(s.name), language), {screen, pageTitle(screen)});
        }
    }
}

}  // namespace detail_module_pages_grabs_test
