// A bounded soak: six modules appear, vanish and move to other addresses 200 times while the clock
// runs. The hub's state stays consistent throughout, every module that is on the network ends up
// verified at its address, and closing local links leaves no socket and no timer behind.

#include "local_links_world.h"

#include <random>

namespace detail_local_links_soak_test {

using namespace local_links_world;

class LocalLinksSoak : public LocalLinksWorld {
protected:
    // A socket notices that its module went only when the drop reaches it over loopback.
    bool dropsNoticed() {
        return waitUntil([this] {
            for (const std::shared_ptr<_LocalClient>& client : hub().localClients())
                if (client->status() == WSReconnectStatus::connected &&
                    !modules_.contains(client->ip.section(QLatin1Char('.'), 3).toInt()))
                    return false;
            return true;
        });
    }

    // Every client is its module's one client; a verified one sits at the address its module has now.
    void expectConsistent(int event) {
        QSet<QString> mids;
        for (const std::shared_ptr<_LocalClient>& client : hub().localClients()) {
            EXPECT_FALSE(mids.contains(client->mid())) << "event " << event;
            mids.insert(client->mid());
            EXPECT_EQ(hub()._localClientFor(client->mid()), client) << "event " << event;
            if (!client->identityVerified || client->status() != WSReconnectStatus::connected) continue;
            const int n = client->ip.section(QLatin1Char('.'), 3).toInt();
            const auto at = modules_.find(n);
            ASSERT_NE(at, modules_.end()) << "event " << event << ": verified at an empty address " << client->ip.toStdString();
            EXPECT_EQ(at->second->id(), client->mid()) << "event " << event;
        }
    }
};

TEST_F(LocalLinksSoak, ModulesAppearVanishAndMoveTwoHundredTimes) {
    std::mt19937 random(20261214);
    const QStringList ids = {"S1", "S2", "S3", "S4", "S5", "S6"};
    QHash<QString, int> addressOf;  // the module's address while it is on the network
    const auto freeAddress = [&] {
        for (;;) {
            const int n = 80 + int(random() % 12);
            if (!modules_.contains(n)) return n;
        }
    };
    const auto appear = [&](const QString& id) {
        const int n = freeAddress();
        module(id, n);
        addressOf.insert(id, n);
        list(id, n);
    };

    for (int event = 0; event < 200; ++event) {
        const QString id = ids[int(random() % ids.size())];
        if (!addressOf.contains(id)) {
            appear(id);
        } else if (random() % 2 == 0) {
            vanish(addressOf.take(id));
        } else {
            vanish(addressOf.take(id));
            appear(id);
        }
        runTask(hub()._reconcile(), 10s);
        runFor(std::chrono::milliseconds(250 * int(random() % 12)), 250ms);
        ASSERT_TRUE(dropsNoticed()) << "event " << event;
        expectConsistent(event);
    }

    // Given time, every module on the network is verified at its address and the others are not.
    runFor(60s);
    for (const QString& id : ids) {
        if (addressOf.contains(id)) {
            EXPECT_TRUE(waitVerified(id)) << id.toStdString();
            EXPECT_EQ(hub().verifiedLocalIpFor(id), address(addressOf[id])) << id.toStdString();
        } else {
            EXPECT_FALSE(verified(id)) << id.toStdString();
        }
    }
    expectConsistent(200);

    // Closing leaves no socket, no local client and, once the leases ran out, no timer.
    runTask(hub().closeLocal(), 5s);
    EXPECT_TRUE(hub().localClients().isEmpty());
    runFor(25s);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& [n, module] : modules_)
            if (module->socket().openSockets() > 0) return false;
        return true;
    }));
    EXPECT_EQ(clock_.pendingTimers(), 0);
}

}  // namespace detail_local_links_soak_test
