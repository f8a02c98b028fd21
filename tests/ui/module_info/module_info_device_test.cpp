// The device information screen against FakeModules on loopback, the real store and the hub's
// verified local routes, on a FakeClock: live reads with a slow module keep one "status.get" in
// flight; the reboot hold on the "Last reset" row, its confirmation, the request for a current and a
// legacy module, and a refusal shown in the module's words.

#include "../../integration/packets/packet_world.h"
#include "kept_notices.h"
#include "page_host.h"
#include "picture_dir.h"

#include "dialogs/d_confirmation.h"
#include "utils/app_notice.h"
#include "utils/refresh_notifier.h"
#include "views/device_details/module_info_v.h"
#include "wids/app_button.h"
#include "wids/key_activation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace detail_module_info_device_test {

using namespace packet_world;

constexpr qint64 kSoftwareReset = qint64(1) << 28;

class ModuleInfoDevice : public PacketWorld {
protected:
    void SetUp() override {
        PacketWorld::SetUp();
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        host_ = std::make_unique<PageHost>(900, 1200);
    }
    void TearDown() override {
        host_.reset();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        drain();
        PacketWorld::TearDown();
    }

    // A current module at 127.0.0.<n> with a verified route and the given status word; it answers
    // "status.get" with its state.
    FakeModule& current(const QString& mid, int n, qint64 s) {
        FakeModule& fake = module(mid, n);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1},
                                                        {"v", "4.105+600"}}),
                                          ConfigTransport::local),
                10s);
        const Json state = Json::object({{"ip", address(n).toStdString()}, {"s", s}});
        storeState(mid, state);
        fake.rpc().on(QStringLiteral("status.get"), [mid, state, this](const Json&) {
            Json params = state;
            params["mid"] = mid.toStdString();
            params["uat"] = clock_.now().toIsoUtc().toStdString();
            return Json::object({{"params", params}});
        });
        fake.rpc().on(QStringLiteral("reboot"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
        return fake;
    }
    // The page once its first re-read has drawn it.
    ModuleInfoV* open(const QString& mid) { return hold(vmOf(mid)); }
    ModuleInfoV* hold(const ModuleVM& vm) {
        ModuleInfoV* page = host_->hold(new ModuleInfoV(vm));
        settle(100ms);
        return page;
    }

    ConfirmationDialog* confirmation() const { return host_->dialog<ConfirmationDialog>(); }
    int confirmations() const {
        int count = 0;
        for (ModalFrame* frame : host_->findChildren<ModalFrame*>())
            if (frame->isVisible() && qobject_cast<ConfirmationDialog*>(frame->card())) ++count;
        return count;
    }
    void press(QWidget* row) { QTest::mousePress(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2)); }
    void release(QWidget* row) { QTest::mouseRelease(row, Qt::LeftButton, {}, QPoint(10, row->height() / 2)); }

    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
};

TEST_F(ModuleInfoDevice, LiveReadsKeepOneRequestInFlight) {
    FakeModule& fake = current(QStringLiteral("L1"), 31, 0);
    int arrived = 0;
    fake.local().onRequest = [&arrived] { ++arrived; };
    ModuleInfoV* page = open(QStringLiteral("L1"));
    EXPECT_FALSE(page->liveBadgeShown());
    EXPECT_EQ(page->refreshTooltip(), "Refresh (long-press for live)");

    fake.local().setSilent(true);
    page->_toggleLive();
    EXPECT_TRUE(page->liveBadgeShown());
    EXPECT_EQ(page->refreshTooltip(), "Stop live updates");
    clock_.advance(1000ms);
    ASSERT_TRUE(waitUntil([&] { return fake.local().heldRequests() == 1; }));
    clock_.advance(1000ms);  // the first request still waits: this tick sends nothing
    settle(50ms);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(fake.local().heldRequests(), 1);

    fake.local().setSilent(false);
    fake.local().answerHeld();
    ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("status.get").size() == 1; }));
    settle(50ms);
    clock_.advance(1000ms);
    ASSERT_TRUE(waitUntil([&] { return arrived == 2; }));
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();

    page->_toggleLive();
    EXPECT_FALSE(page->liveBadgeShown());
    EXPECT_EQ(page->refreshTooltip(), "Refresh (long-press for live)");
    settle(50ms);
    const int before = arrived;
    clock_.advance(3000ms);
    settle(50ms);
    EXPECT_EQ(arrived, before);
}

// Held 2.9 s: nothing; held 3 s: one confirmation; "No" sends nothing; "Reboot" sends "reboot".
TEST_F(ModuleInfoDevice, RebootHold) {
    FakeModule& fake = current(QStringLiteral("R1"), 32, kSoftwareReset);
    ModuleInfoV* page = open(QStringLiteral("R1"));
    ASSERT_TRUE(page->rowWidget("Last reset"));
    QWidget* row = page->rowWidget("Last reset");
    press(row);
    clock_.advance(2900ms);
    release(row);
    clock_.advance(1000ms);
    settle(50ms);
    EXPECT_EQ(confirmations(), 0);

    press(row);
    clock_.advance(3000ms);
    ASSERT_TRUE(waitUntil([&] { return confirmation() != nullptr; }));
    clock_.advance(3000ms);
    settle(50ms);
    EXPECT_EQ(confirmations(), 1);
    EXPECT_EQ(confirmation()->confirmButton()->text(), "Reboot");
    QTest::mouseClick(confirmation()->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return confirmations() == 0; }));
    settle(100ms);
    EXPECT_TRUE(fake.rpc().receivedParams("reboot").isEmpty());

    // A re-read while the row is held does not redraw it from under the pointer: the hold goes on.
    row = page->rowWidget("Last reset");
    press(row);
    clock_.advance(1500ms);
    RefreshNotifier::notify();
    settle(100ms);
    EXPECT_EQ(page->rowWidget("Last reset"), row);
    clock_.advance(1500ms);
    ASSERT_TRUE(waitUntil([&] { return confirmation() != nullptr; }));
    QTest::mouseClick(confirmation()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("reboot").size() == 1; }));
    settle(100ms);
    EXPECT_TRUE(notices_.texts().isEmpty()) << notices_.texts().join('|').toStdString();
}

// The keyboard holds the row as the pointer does: Tab reaches it and rings it, Space held 2.9 s does
// nothing, held 3 s asks once, under the key's auto-repeat (every 33 ms) as the window system reports
// it: flagged repeats, or repeats that come as a plain release and press (a repeat must not start the
// 3 s again). Enter confirms and "reboot" goes.
TEST_F(ModuleInfoDevice, RebootHoldFromTheKeyboard) {
    FakeModule& fake = current(QStringLiteral("R3"), 34, kSoftwareReset);
    FocusRing::installWatcher();  // as the app does at start
    ModuleInfoV* page = open(QStringLiteral("R3"));
    QWidget* row = page->rowWidget("Last reset");
    ASSERT_TRUE(row);
    for (int i = 0; i < 40 && QApplication::focusWidget() != row; ++i) QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), row) << "Tab reaches the row";
    EXPECT_TRUE(FocusRing::on(row)) << "the row shows its focus";
    const auto key = [&row](QEvent::Type type, bool repeat) {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), repeat);
        QApplication::sendEvent(row, &event);
    };
    // Held for `ms` with flagged or plain repeats; let go at the end when `letGo`.
    const auto holdFor = [&](int ms, bool flagged, bool letGo) {
        key(QEvent::KeyPress, false);
        for (int at = 33; at <= ms; at += 33) {
            clock_.advance(33ms);
            key(QEvent::KeyRelease, flagged);
            key(QEvent::KeyPress, flagged);
        }
        if (letGo) key(QEvent::KeyRelease, false);
    };
    for (const bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "flagged repeats" : "repeats as release and press");
        holdFor(2900, flagged, true);
        clock_.advance(1000ms);
        settle(50ms);
        EXPECT_EQ(confirmations(), 0) << "let go at 2.9 s";

        holdFor(3000, flagged, false);
        clock_.advance(100ms);
        ASSERT_TRUE(waitUntil([&] { return confirmation() != nullptr; }));
        EXPECT_EQ(confirmations(), 1);
        key(QEvent::KeyRelease, false);
        if (!flagged) {
            EXPECT_TRUE(savePicture(*host_, QStringLiteral("module_info_reboot_hold_question"), {confirmation()}));
        }
        if (flagged) {
            QTest::mouseClick(confirmation()->cancelButton(), Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return confirmations() == 0; }));
            row = page->rowWidget("Last reset");
            row->setFocus(Qt::OtherFocusReason);
            settle(50ms);
        }
    }
    QTest::keyClick(confirmation()->parentWidget(), Qt::Key_Return);  // the dialog's frame, where it puts the focus
    ASSERT_TRUE(waitUntil([&] { return fake.rpc().receivedParams("reboot").size() == 1; }));
}

// Every stop of the Tab chain on the page shows where the focus is: the ring, or a text field's
// focused border.
TEST_F(ModuleInfoDevice, EveryTabStopShowsItsFocus) {
    current(QStringLiteral("R5"), 36, kSoftwareReset);
    FocusRing::installWatcher();
    ModuleInfoV* page = open(QStringLiteral("R5"));
    page->setFocus();
    QList<QWidget*> reached;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        if (reached.contains(focus)) break;
        reached.append(focus);
        const bool field = qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus);
        EXPECT_TRUE(field || FocusRing::on(focus)) << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    }
    EXPECT_GE(reached.size(), 4);
    EXPECT_TRUE(reached.contains(page->rowWidget("Last reset")));
}

TEST_F(ModuleInfoDevice, RebootRefusedLegacyAndNoRow) {
    FakeModule& refusing = current(QStringLiteral("R2"), 33, kSoftwareReset);
    refusing.rpc().on(QStringLiteral("reboot"), [](const Json&) { return rpcError(-32000, QStringLiteral("Update in progress")); });
    ModuleInfoV* page = open(QStringLiteral("R2"));
    press(page->rowWidget("Last reset"));
    clock_.advance(3000ms);
    ASSERT_TRUE(waitUntil([&] { return confirmation() != nullptr; }));
    QTest::mouseClick(confirmation()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices_.texts().contains("Update in progress"); })) << notices_.texts().join('|').toStdString();
    EXPECT_EQ(refusing.rpc().receivedParams("reboot").size(), 1);
    delete page;

    // A legacy module goes through the legacy sender, over its verified local route.
    FakeModule& legacy = module(QStringLiteral("R3"), 34);
    legacy.rpc().on(QStringLiteral("reboot"), [](const Json&) { return Json::object({{"params", Json::object()}}); });
    runTask(ConfigDao::I().set(ConfigM::fromMap2(Json::object({{"mid", "R3"}, {"type", 7}, {"v", "3.1+2"}}))), 10s);
    storeState(QStringLiteral("R3"), Json::object({{"ip", address(34).toStdString()}, {"s", kSoftwareReset}}));
    ModuleVM vm = vmOf(QStringLiteral("R3"));
    ASSERT_EQ(vm.schema, 0);
    page = hold(vm);
    press(page->rowWidget("Last reset"));
    clock_.advance(3000ms);
    ASSERT_TRUE(waitUntil([&] { return confirmation() != nullptr; }));
    QTest::mouseClick(confirmation()->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return legacy.rpc().receivedParams("reboot").size() == 1; }));
    delete page;

    // No reset reason: no row, so no reboot.
    current(QStringLiteral("R4"), 35, 0);
    page = open(QStringLiteral("R4"));
    EXPECT_EQ(page->rowWidget("Last reset"), nullptr);
}

}  // namespace detail_module_info_device_test
