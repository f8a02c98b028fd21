// End to end over a real local link: FakeModule's "/ws" socket, prepared and verified by the hub,
// pushes its state; the hub hands each text to the packet router, which stores the module's own
// state and refuses a cloud status authored by the module.

#include "../local_links/local_links_world.h"

#include "daos/data_dao.h"
#include "daos/state_dao.h"
#include "packet_store.h"

namespace detail_local_link_push_test {

using namespace local_links_world;

class LocalLinkPushes : public LocalLinksWorld {
protected:
    void SetUp() override {
        LocalLinksWorld::SetUp();
        packet_store::putStore();
    }

    // Polls the store until the module's stored status word is `s`.
    bool waitStatusWord(const QString& mid, qint64 s) {
        for (int i = 0; i < 200; ++i) {
            const std::optional<StateM> state = runTask(StateDao::I().get(mid), 5s);
            if (state && state->s == s) return true;
            settle(20ms);
        }
        return false;
    }
};

TEST_F(LocalLinkPushes, AModulesOwnSocketStoresItsStateAndNoCloudStatus) {
    FakeModule& fake = module(QStringLiteral("E1"), 51);
    list(QStringLiteral("E1"), 51);
    reconcile();
    ASSERT_TRUE(waitVerified(QStringLiteral("E1")));

    clock_.advance(1s);
    fake.socket().pushState(5);
    ASSERT_TRUE(waitStatusWord(QStringLiteral("E1"), 5));

    fake.socket().push(parseJson(R"({"method":"NotifyDatas","params":[{"t":"bstat","mid":"E1","online":true}]})"));
    fake.socket().push(parseJson(R"({"header":{"src":"E1","type":"NOTIFY"},"payload":{"params":{"t":"bstat","online":true}}})"));
    clock_.advance(1s);
    fake.socket().pushState(6);  // the marker: every earlier push has been handled
    ASSERT_TRUE(waitStatusWord(QStringLiteral("E1"), 6));
    EXPECT_FALSE(runTask(IDb::I().doc(QStringLiteral("datas"), QStringLiteral("E1-bstat")), 5s));
}

}  // namespace detail_local_link_push_test
