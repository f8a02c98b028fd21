// Pictures for people to look at: the network setup (with scan results and the static address), the
// MQTT form, the Modbus form and the SIM users, in English and Persian, written beside the program.

#include "network_world.h"
#include "picture_dir.h"

#include "l10n/app_localizations.h"
#include "views/settings/network/modbus_settings_v.h"
#include "views/settings/network/module_network_settings_v.h"
#include "views/settings/network/mqtt_ev.h"
#include "views/settings/network/sim_users_v.h"

#include <QCoreApplication>

namespace detail_network_grabs_test {

using namespace network_world;

// Builds each of four network screens once in English and once in Persian and saves a picture of
// each for a person to judge. One fake module holds the settings and scan reply for the current
// language. Each screen then takes the same path: a new host, the screen held in it, a wait where
// it has something to fetch, and save(). Only the waits and the result of savePicture are checked
// by the test itself.
class NetworkGrabs : public NetworkWorld {
protected:
    // The loop ends with Persian installed, so English is put back for the tests that follow. This
    // also runs when a failed assertion ends the test early.
    void TearDown() override {
        installAppLanguage(QStringLiteral("en"));
        NetworkWorld::TearDown();
    }
    // A failed ASSERT in here returns from this helper only: the failure is recorded and the test
    // body goes on to its next picture.
    void save(const QString& name, const QList<const QWidget*>& shows) {
        settle(250ms);
        ASSERT_TRUE(savePicture(*host_, name, shows));
    }
    void freshHost(bool persian, int height) {
        host_.reset();  // the old host puts back the navigator it replaced before the new one comes
        host_ = std::make_unique<NetworkHost>(900, height);
        // Qt hands the layout direction down from parent to child, so it is set on the host before
        // a screen is placed in it.
        host_->setLayoutDirection(persian ? Qt::RightToLeft : Qt::LeftToRight);
    }
};

TEST_F(NetworkGrabs, FourScreensInEnglishAndPersian) {
    FakeModule& fake = module(QStringLiteral("G-1"), 121);
    // The language code ends each file name, as in network-setup-fa, so the second pass does not
    // overwrite the pictures of the first.
    for (const char* code : {"en", "fa"}) {
        const QString language = QString::fromLatin1(code);
        const bool persian = language == QLatin1String("fa");
        installAppLanguage(language);
        // The same settings serve as the module's document and as the direct argument of the first
        // two screens. The second SIM user has no "n", so the list is also drawn with a nameless
        // entry.
        const Json lconfig = Json::object({{"ssid", persian ? "خانه" : "Home"}, {"password", "home-wifi-1"}, {"isAp", 0},
                                           {"ips", "192.168.1.50"}, {"mqe", 1}, {"mqs", "broker.lan"}, {"mqu", "pump"},
                                           {"mqp", "mqtt-pass-7"}, {"msi", 3}, {"msb", 19200},
                                           {"susers", Json::array({Json::object({{"ph", "989121111111"}, {"n", persian ? "علی" : "Ali"}}),
                                                                   Json::object({{"ph", "989122222222"}})})}});
        fake.network().setDocument(lconfig);
        fake.network().setScanReply(Json::object(
            {{"params", Json::object({{"items", Json::array({Json::object({{"ssid", persian ? "خانه" : "Home"}, {"rssi", -48}, {"encryption", 3}}),
                                                             Json::object({{"ssid", "Cafe"}, {"rssi", -63}, {"encryption", 0}}),
                                                             Json::object({{"ssid", "Office-5G"}, {"rssi", -75}, {"encryption", 4}}),
                                                             Json::object({{"ssid", "Far away"}, {"rssi", -88}, {"encryption", 4}})})}})}}));
        {
            freshHost(persian, 1250);
            auto* screen = host_->hold(new ModuleNetworkSettingsV(address(121), LConfigM::fromMap(lconfig), true, {}, fake.id(), QStringLiteral("Garden")));
            // The scan is started directly instead of by a click, and must be done before the
            // picture or its results would be missing.
            Started<> scan(screen->_scanForNetworks());
            ASSERT_TRUE(waitUntil([&] { return scan.done(); }));
            save(QStringLiteral("network-setup-%1").arg(language), {screen, pageTitle(screen)});
        }
        {
            freshHost(persian, 700);
            // Nothing submits the form here, so the save callback is only a stub that answers
            // false.
            auto* screen = host_->hold(new MQTTEV(LConfigM::fromMap(lconfig), [](LConfigM) -> Task<bool> { co_return false; }));
            save(QStringLiteral("network-mqtt-%1").arg(language), {screen, pageTitle(screen)});
        }
        {
            freshHost(persian, 600);
            auto* screen = host_->hold(new ModbusSettingsV(view(fake.id(), 121)));
            // This screen is given only a view of the module, so the wait keeps the picture from
            // showing it before its settings have loaded.
            ASSERT_TRUE(waitUntil([&] { return screen->isLoaded(); }));
            save(QStringLiteral("network-modbus-%1").arg(language), {screen, pageTitle(screen)});
        }
        {
            freshHost(persian, 600);
            auto* screen = host_->hold(new SimUsersV(view(fake.id(), 121)));
            ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
            save(QStringLiteral("network-sim-users-%1").arg(language), {screen, pageTitle(screen)});
        }
    }
}

}  // namespace detail_network_grabs_test
