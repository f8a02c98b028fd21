// The settings' "News and offers" switch over the real inbox service and FakeCloud's notification
// preferences: locked while its save runs, and back at the stored value when the cloud refuses it.

#include "wids/w_toggle.h"
#include "update_gate_world.h"

#include "kept_notices.h"
#include "services/notification_inbox_service.h"
#include "utils/app_notice.h"
#include "views/settings/settings_tiles.h"

#include <QCheckBox>

namespace detail_news_and_offers_test {

using namespace update_gate_world;

class NewsAndOffers : public UpdateGateWorld {
protected:
    void TearDown() override {
        AppNotice::messengerKey().install(nullptr);
        drain();
        UpdateGateWorld::TearDown();
    }
};

TEST_F(NewsAndOffers, TheSwitchIsLockedWhileSavingAndRestoredWhenTheCloudRefuses) {
    signIn();
    auto& inbox = Registry::put(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(),
                                                                           RPC_Remote_Service::I()));
    runTask(inbox.init(), 10s);
    ASSERT_TRUE(settle([&inbox] { return !inbox.loading() && !inbox.preferencesBusy(); }));
    KeptNotices notices;
    AppNotice::messengerKey().install(&notices);
    MarketingNotificationsTile tile;
    ASSERT_TRUE(tile.toggle()->isChecked());
    ASSERT_TRUE(tile.toggle()->isEnabled());

    // An accepted change: locked while the cloud has it, then the new value.
    rest().hold(Path::kNotifications, true);
    tile.toggle()->click();
    ASSERT_TRUE(settle([this] { return rest().heldCount(Path::kNotifications) == 1; }));
    EXPECT_FALSE(tile.toggle()->isEnabled());
    tile.toggle()->click();  // a locked switch takes no second change
    rest().hold(Path::kNotifications, false);
    ASSERT_TRUE(settle([&tile] { return tile.toggle()->isEnabled(); }));
    EXPECT_FALSE(tile.toggle()->isChecked());
    EXPECT_FALSE(rest().marketingEnabled());
    EXPECT_EQ(rest().receivedAt(Path::kNotifications, "PUT").size(), 1);

    // A refused change: back at the stored value, with the notice.
    rest().hold(Path::kNotifications, true);
    tile.toggle()->click();
    ASSERT_TRUE(settle([this] { return rest().heldCount(Path::kNotifications) == 1; }));
    EXPECT_FALSE(tile.toggle()->isEnabled());
    rest().failNext(Path::kNotifications, 500);
    rest().hold(Path::kNotifications, false);
    ASSERT_TRUE(settle([&notices] { return !notices.texts().isEmpty(); }));
    // In the account's language (German for this one).
    EXPECT_EQ(notices.texts(), QStringList{QStringLiteral("Benachrichtigungseinstellung konnte nicht gespeichert werden.")});
    EXPECT_TRUE(tile.toggle()->isEnabled());
    EXPECT_FALSE(tile.toggle()->isChecked());
    EXPECT_FALSE(rest().marketingEnabled());
}

}  // namespace detail_news_and_offers_test
