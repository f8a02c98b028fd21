#pragma once

// LAN discovery against FakeModules that answer multicast DNS on 127.0.0.N inside the test's own
// network namespace, with the app's channels on a messenger of the test's and a FakeClock: the scan's
// windows pass on the fake clock while the datagrams travel in real time on loopback.

#include "engine/binary_messenger.h"
#include "fake_module.h"
#include "platform/channel_client.h"
#include "fake_clock.h"
#include "run_task.h"
#include "started.h"
#include "wait_until.h"
#include "test_world.h"
#include "print_qstring.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <optional>

namespace discovery_world {

using namespace std::chrono_literals;

// Lets datagrams on loopback arrive and be answered: a short slice of real time.
inline void letDatagramsTravel() { waitUntil([] { return false; }, 30ms); }

// Moves the fake clock in steps, letting datagrams travel between them, until `done` holds or `limit`
// of fake time has passed.
inline bool driveUntil(FakeClock& clock, const std::function<bool()>& done, std::chrono::milliseconds limit = 30s,
                       std::chrono::milliseconds step = 250ms) {
    for (std::chrono::milliseconds passed{0}; !done() && passed < limit; passed += step) {
        letDatagramsTravel();
        clock.advance(step);
    }
    letDatagramsTravel();
    return done();
}

// Runs `task` to its end while the clock moves.
template <typename T>
auto drive(FakeClock& clock, Task<T> task, std::chrono::milliseconds limit = 30s) {
    Started<T> started(std::move(task));
    if (!driveUntil(clock, [&] { return started.done(); }, limit)) throw std::runtime_error("the task did not end in time");
    return started.result();
}

inline QString address(int n) { return QStringLiteral("127.0.0.%1").arg(n); }

class DiscoveryWorld : public testing::Test {
protected:
    void SetUp() override { Channels::install(&messenger_); }
    void TearDown() override {
        modules_.clear();
        Channels::install(nullptr);
    }

    // A module `id` serving HTTP at 127.0.0.<n>:80 and, unless told otherwise, answering multicast
    // DNS as "ivra-<id>" from that address.
    FakeModule& module(const QString& id, int n, bool announced = true) {
        auto fake = std::make_unique<FakeModule>(id);
        fake->start(address(n), 80);
        if (announced) fake->announce();
        modules_.push_back(std::move(fake));
        return *modules_.back();
    }

    FakeClock clock_;
    ScopedClock scopedClock_{clock_};
    BinaryMessenger messenger_;
    std::vector<std::unique_ptr<FakeModule>> modules_;
};

}  // namespace discovery_world
