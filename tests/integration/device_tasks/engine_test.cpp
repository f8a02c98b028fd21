// One attempt of a device task against FakeModules: the steps in order with their gap, what settles a
// task and what leaves it open, a module that restarts in the middle of a task or never comes back,
// secrets kept out of the replies, steps that are never sent, and the bounded log.

#include "tasks_world.h"

namespace detail_engine_test {

using namespace tasks_world;

class Engine : public TasksWorld {
protected:
    DeviceTask task(const QString& mid, QList<Json> steps) {
        DeviceTask task;
        task.id = QStringLiteral("t-1");
        task.mid = mid;
        task.exp = clock_.now().secs() + 3600;
        task.steps = std::move(steps);
        return task;
    }
    DeviceTaskRun run(const DeviceTask& task, const QString& address, std::chrono::milliseconds step = 250ms) {
        DeviceTaskEngine engine(std::make_shared<_VerifiedRouteTransport>(task.mid));
        Started<DeviceTaskRun> started(engine.run(task, address));
        EXPECT_TRUE(drive([&] { return started.done(); }, step));
        return started.value();
    }
    static qsizetype sent(FakeModule& module, const char* method) {
        qsizetype count = 0;
        for (const ReceivedRequest& request : module.rpc().received())
            if (parseJson(request.body).value("method", std::string()) == method) ++count;
        return count;
    }
};

TEST_F(Engine, RunsEveryStepInOrderAndKeepsNoSecretInTheReplies) {
    FakeModule& module = this->module(QStringLiteral("M1"), 31);
    module.rpc().on(QStringLiteral("wifi.get"), [](const Json&) {
        return Json::object({{"src", ""}, {"params", Json::object({{"ssid", "garden"}, {"wp", "wifi-secret"},
                                                      {"mqtt", Json::array({Json::object({{"mqp", "m"}, {"host", "h"}})})},
                                                      {"Token", "t"}})}});
    });
    module.rpc().on(QStringLiteral("out.set"), [](const Json&) { return Json::object({{"src", "M1"}, {"params", Json::object()}}); });

    const DeviceTaskRun result = run(task(QStringLiteral("M1"), {call("wifi.get"), call("out.set")}), address(31));

    EXPECT_EQ(eventsOf(result.log), QStringList({"reach", "mid_ok", "step", "step", "end"})) << logText(result.log);
    EXPECT_EQ(field(result.log.front(), "ip"), "127.0.0.31");
    EXPECT_EQ(field(result.log.back(), "ok"), true);
    EXPECT_EQ(field(result.log[2], "http"), 200);
    EXPECT_EQ(field(result.log[2], "ok"), true);
    EXPECT_FALSE(result.log[2].contains("err"));
    // The second step waited the gap after the first.
    EXPECT_GE(field(result.log[3], "t").get<qint64>() - field(result.log[2], "t").get<qint64>(), 2500);
    EXPECT_TRUE(result.done);
    ASSERT_EQ(result.replies.size(), 2);
    EXPECT_EQ(printJson(result.replies[0]), R"({"src":"","params":{"ssid":"garden","mqtt":[{"host":"h"}]}})");
    EXPECT_EQ(field(result.replies[1], "src"), "M1");
}

// How one step's answer ends an attempt: the event of that step, whether the task is settled, and
// that the steps after it are never sent.
TEST_F(Engine, WhatEndsAnAttempt) {
    struct Case {
        const char* name;
        std::function<void(FakeModule&)> setUp;
        Json firstStep;
        QStringList events;
        bool stepOk;  // the module answered without an error
        bool done;
        bool keptReply;
    };
    const QList<Case> cases = {
        {"module refuses the step",
         [](FakeModule& m) { m.rpc().on("out.set", [](const Json&) { return rpcError(-1, "busy"); }); },
         call("out.set"), {"reach", "mid_ok", "step", "end"}, false, true, true},
        {"another module answers",
         [](FakeModule& m) { m.rpc().on("out.set", [](const Json&) { return Json::object({{"src", "OTHER"}}); }); },
         call("out.set"), {"reach", "mid_ok", "step", "mid_mismatch", "end"}, true, false, true},
        {"the module asks for a local password",
         [](FakeModule& m) { m.local().setPassword(QStringLiteral("pw")); },
         call("out.set"), {"reach", "mid_ok", "step", "end"}, false, true, false},
        {"a step that asks for credentials",
         [](FakeModule&) {}, call("local_auth.login", Json::object({{"password", "x"}})),
         {"reach", "mid_ok", "step", "end"}, false, true, false},
    };
    int n = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeModule& module = this->module(QStringLiteral("M%1").arg(n), n);
        c.setUp(module);
        module.rpc().on("later.step", [](const Json&) { return Json::object({{"params", Json::object()}}); });
        const DeviceTaskRun result = run(task(module.id(), {c.firstStep, call("later.step")}), address(n));
        EXPECT_EQ(eventsOf(result.log), c.events);
        EXPECT_EQ(field(result.log.back(), "ok"), false);
        EXPECT_EQ(field(result.log[2], "ok"), c.stepOk);
        EXPECT_EQ(result.done, c.done);
        EXPECT_EQ(!result.replies[0].is_null(), c.keptReply);
        EXPECT_EQ(sent(module, "later.step"), 0);
        ++n;
    }
    // The password case ended on "auth" with the module's status; the refused step was never sent.
    EXPECT_EQ(sent(*modules_[3], "local_auth.login"), 0);
}

// A module may name itself by its network name ("ivra-" and its id): that is still the task's module;
// another module under its network name is not.
TEST_F(Engine, AReplyNamingTheModuleByItsNetworkNameIsItsOwn) {
    FakeModule& module = this->module(QStringLiteral("M1"), 35);
    module.rpc().on("out.set", [](const Json&) { return Json::object({{"src", "ivra-M1"}, {"params", Json::object()}}); });
    module.rpc().on("out.get", [](const Json&) { return Json::object({{"src", "ivra-M7"}, {"params", Json::object()}}); });

    const DeviceTaskRun result = run(task(QStringLiteral("M1"), {call("out.set"), call("out.get")}), address(35));

    EXPECT_EQ(eventsOf(result.log), QStringList({"reach", "mid_ok", "step", "step", "mid_mismatch", "end"})) << logText(result.log);
    EXPECT_EQ(field(result.log[4], "seen"), "ivra-M7");
    EXPECT_FALSE(result.done);
}

TEST_F(Engine, AnAddressThatIsNotTheModulesVerifiedOneIsNeverContacted) {
    FakeModule& module = this->module(QStringLiteral("M1"), 32);
    module.rpc().on("out.set", [](const Json&) { return Json::object(); });
    this->module(QStringLiteral("M2"), 33);  // the address belongs to another module now

    const DeviceTaskRun result = run(task(QStringLiteral("M1"), {call("out.set")}), address(33));

    EXPECT_EQ(eventsOf(result.log), QStringList({"reach", "mid_mismatch", "end"}));
    EXPECT_FALSE(result.log[1].contains("seen"));
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(modules_[0]->rpc().received().isEmpty());
    EXPECT_TRUE(modules_[1]->rpc().received().isEmpty());
}

// A step restarts the module: it drops off the LAN and the hub withdraws its route, then gives it back
// 20 s later. The next step waits for it, polling every 3 s, and is sent once the route is back.
TEST_F(Engine, AModuleThatRestartsMidTaskIsWaitedForAndTheTaskGoesOn) {
    FakeModule& module = this->module(QStringLiteral("M1"), 34);
    module.rpc().on("sys.reboot", [](const Json&) { return Json::object({{"params", Json::object()}}); });
    module.rpc().on("out.set", [](const Json&) { return Json::object({{"params", Json::object({{"ok", 1}})}}); });
    DeviceTaskEngine engine(std::make_shared<_VerifiedRouteTransport>(QStringLiteral("M1")));
    Started<DeviceTaskRun> started(engine.run(task(QStringLiteral("M1"), {call("sys.reboot"), call("out.set")}), address(34)));

    ASSERT_TRUE(waitUntil([&] { return sent(module, "sys.reboot") == 1; }));
    waitUntil([] { return false; }, 100ms);  // the reply is on its way back
    module.firmware().restart();
    unverify(QStringLiteral("M1"));
    clock_.advance(2500ms);  // the gap: the second step finds no verified route
    waitUntil([] { return false; }, 50ms);
    clock_.advance(20000ms);
    EXPECT_FALSE(started.done());
    module.firmware().comeBack();
    verify(QStringLiteral("M1"), 34);
    finish(started);

    const DeviceTaskRun& result = started.value();
    EXPECT_EQ(eventsOf(result.log), QStringList({"reach", "mid_ok", "step", "step", "back", "step", "end"}));
    EXPECT_EQ(field(result.log[3], "err"), "refused");
    EXPECT_EQ(field(result.log[4], "ms"), 21000);  // the seventh poll, 3 s apart
    EXPECT_EQ(field(result.log[5], "ok"), true);
    EXPECT_EQ(field(result.log.back(), "ok"), true);
    EXPECT_TRUE(result.done);
    EXPECT_EQ(sent(module, "out.set"), 1);
    EXPECT_EQ(field(field(result.replies[1], "params"), "ok"), 1);
}

TEST_F(Engine, AModuleThatTimesOutTwiceAndNeverComesBackLeavesTheTaskOpen) {
    FakeModule& module = this->module(QStringLiteral("M1"), 35);
    module.local().setSilent(true);
    DeviceTaskEngine engine(std::make_shared<_VerifiedRouteTransport>(QStringLiteral("M1")));
    Started<DeviceTaskRun> started(engine.run(task(QStringLiteral("M1"), {call("out.set")}), address(35)));

    ASSERT_TRUE(waitUntil([&] { return module.local().heldRequests() == 1; }));
    clock_.advance(10000ms);
    ASSERT_TRUE(waitUntil([&] { return module.local().heldRequests() == 2; }));
    unverify(QStringLiteral("M1"));
    clock_.advance(10000ms);
    finish(started, 1000ms);

    const DeviceTaskRun& result = started.value();
    EXPECT_EQ(eventsOf(result.log), QStringList({"reach", "mid_ok", "step", "retry", "step", "back_timeout", "end"}));
    EXPECT_EQ(field(result.log[2], "err"), "timeout");
    EXPECT_EQ(field(result.log[2], "ms"), 10000);
    EXPECT_FALSE(result.done);
    EXPECT_TRUE(result.replies[0].is_null());
    module.local().setSilent(false);
    module.local().answerHeld();
}

TEST_F(Engine, TheLogOfALongTaskStopsAtNinetyNineEventsAndStillEnds) {
    FakeModule& module = this->module(QStringLiteral("M1"), 36);
    module.rpc().on("out.set", [](const Json&) { return Json::object({{"params", Json::object()}}); });
    DeviceTaskEngine engine(std::make_shared<_VerifiedRouteTransport>(QStringLiteral("M1")));
    Started<DeviceTaskRun> started(engine.run(task(QStringLiteral("M1"), QList<Json>(120, call("out.set"))), address(36)));
    // One gap at a time; when the next step has not come, the reply before it is still on its way,
    // and the clock moves on in small steps only, so that no request waits long enough to time out.
    while (!started.done()) {
        const qsizetype before = sent(module, "out.set");
        const auto moved = [&] { return started.done() || sent(module, "out.set") > before; };
        waitUntil([&] { return started.done(); }, 30ms);
        clock_.advance(2500ms);
        while (!waitUntil(moved, 300ms)) clock_.advance(500ms);
    }

    const DeviceTaskRun& result = started.value();
    ASSERT_EQ(result.log.size(), 100);
    EXPECT_EQ(eventsOf(result.log).mid(0, 99).count(QStringLiteral("end")), 0);
    EXPECT_EQ(eventsOf(result.log).count(QStringLiteral("retry")), 0);
    EXPECT_EQ(field(result.log.back(), "ev"), "end");
    EXPECT_EQ(field(result.log.back(), "ok"), true);
    EXPECT_EQ(sent(module, "out.set"), 120);
    EXPECT_FALSE(result.replies[119].is_null());
}

}  // namespace detail_engine_test
