// The service registry: by type and tag, init hooks, asynchronous builders, teardown order.

#include "emitter.h"
#include "platform/awaitables.h"
#include "platform/errors.h"
#include "fake_clock.h"
#include "platform/registry.h"
#include "platform/with_timeout.h"
#include "run_task.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QStringList>

#include <functional>

namespace detail_registry_test {

using namespace std::chrono_literals;

// Registers small services in the static Registry and judges it by a journal they write
// themselves. Service adds a line when it is destroyed and WithInit when its hook is called, both
// to this one list, so a test can compare the order of events as well as the entries found. The
// list and the Registry outlive a single test, so the fixture clears the one before a test and
// resets the other after it. The last test drives an asynchronous builder by hand, with a signal
// and a fake clock.
QStringList& events() {
    static QStringList all;
    return all;
}

struct Service {
    explicit Service(QString name) : name(std::move(name)) {}
    ~Service() { events().append(QStringLiteral("destroyed ") + name); }
    static Service& I() { return Registry::find<Service>(); }
    QString name;
};

struct WithInit {
    void onInit() { events().append(QStringLiteral("onInit")); }
};

class RegistryTest : public testing::Test {
protected:
    void SetUp() override { events().clear(); }
    // Services still registered are destroyed here and add their lines to the list once more; the
    // next SetUp clears them.
    void TearDown() override { Registry::reset(); }
};

TEST_F(RegistryTest, FindsByTypeAndTag) {
    Registry::put(std::make_unique<Service>(QStringLiteral("plain")));
    Registry::putValue(QStringLiteral("4.10.48+2219"), QStringLiteral("version"), true);
    Registry::put(std::make_unique<WithInit>());

    EXPECT_EQ(Service::I().name, "plain");
    EXPECT_EQ(Registry::find<QString>(QStringLiteral("version")), "4.10.48+2219");
    EXPECT_TRUE(Registry::isPermanent<QString>(QStringLiteral("version")));
    EXPECT_FALSE(Registry::isPermanent<Service>());
    EXPECT_FALSE(Registry::isRegistered<QString>());  // untagged is another entry
    EXPECT_EQ(Registry::tryFind<QString>(), nullptr);
    EXPECT_THROW(Registry::find<QString>(), AppError);
    EXPECT_EQ(events(), QStringList({"onInit"}));  // the hook ran at registration

    // The refused object does not outlive the call: it leaves "destroyed twice" in the list, while
    // the entry put first stays as it was.
    EXPECT_THROW(Registry::put(std::make_unique<Service>(QStringLiteral("twice"))), AppError);
    EXPECT_EQ(Service::I().name, "plain");
    EXPECT_EQ(events(), QStringList({"onInit", "destroyed twice"}));
}

TEST_F(RegistryTest, ResetDestroysTheNewestFirst) {
    Registry::put(std::make_unique<Service>(QStringLiteral("first")));
    // The tag makes this a separate entry; a second untagged Service would be refused with an
    // AppError.
    Registry::put(std::make_unique<Service>(QStringLiteral("second")), QStringLiteral("b"));
    Registry::reset();
    EXPECT_EQ(events(), QStringList({"destroyed second", "destroyed first"}));
    EXPECT_FALSE(Registry::isRegistered<Service>());
}

// Builds a Service once `ready` fires.
Task<std::unique_ptr<Service>> buildWhen(QPointer<Emitter> ready) {
    co_await nextSignal(ready.data(), &Emitter::fired);
    co_return std::make_unique<Service>(QStringLiteral("built"));
}

TEST_F(RegistryTest, AsyncBuilderRegistersWhenItEndsEvenAfterATimeOut) {
    FakeClock clock;
    ScopedClock installed(clock);
    Emitter ready;
    std::function<Task<std::unique_ptr<Service>>()> builder = [&ready] { return buildWhen(&ready); };
    Task<Service*> registering = withTimeout(Registry::putAsync<Service>(builder), 10s, QStringLiteral("the builder"),
                                             GiveUp::endsByItself("a registry builder"));

    // Ten seconds on the fake clock reach the limit exactly, while ready has not fired, so the
    // wait ends with a TimeoutError.
    clock.advance(10s);
    EXPECT_THROW(runTask(std::move(registering), 1s), TimeoutError);
    EXPECT_FALSE(Registry::isRegistered<Service>());

    emit ready.fired();  // the builder ends late
    // The time-out gave up the waiting, not the builder, which stayed suspended on the signal and
    // registers its Service when it ends.
    EXPECT_EQ(Service::I().name, "built");
}

}  // namespace detail_registry_test
