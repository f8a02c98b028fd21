#pragma once

// The network screens over FakeModules on verified local routes (RoutingWorld), shown in a PageHost
// that records the pages it was asked to close and the information dialogs the core asked for, with
// the notices kept for the test to read.

#include "../routing/routing_world.h"
#include "kept_notices.h"
#include "logged.h"
#include "page_host.h"

#include "utils/app_notice.h"

#include <QLineEdit>
#include <QTest>

namespace network_world {

using namespace routing_world;

class NetworkHost : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page ? page->objectName() : QString()); }
    Task<> info(InfoRequest request) override {
        infos.append(request.message);
        co_return;
    }
    QStringList closed;
    QStringList infos;
};

class NetworkWorld : public RoutingWorld {
protected:
    void SetUp() override {
        RoutingWorld::SetUp();
        // Every line is kept, so that a search of the log sees what a debug build would write.
        previousLevel_ = LogA::threshold();
        LogA::configure(Level::trace);
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        host_ = std::make_unique<NetworkHost>(1000, 900);
    }
    void TearDown() override {
        host_.reset();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
        LogA::configure(previousLevel_);
        RoutingWorld::TearDown();
    }

    ModuleVM view(const QString& mid, int n, bool localLink = true) const {
        ModuleVM vm;
        vm.mid = mid;
        vm.name = QStringLiteral("Garden");
        vm.type = ModuleType::TZ5;
        vm.schema = 1;
        vm.v = QStringLiteral("4.105+600");
        vm.ip = address(n);
        vm.localIp = vm.ip;
        vm.localStatus = localLink ? WSReconnectStatus::connected : WSReconnectStatus::disconnected;
        return vm;
    }
    // Replaces the text of `edit` as typed keys do (its edit signals fire).
    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        if (!text.isEmpty()) QTest::keyClicks(edit, text);
    }
    void clearNotices() {
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
    }
    // The params of the newest "lconfig.set" the module received.
    static Json lastSet(FakeModule& fake) {
        const QList<Json> sets = fake.rpc().receivedParams("lconfig.set");
        return sets.isEmpty() ? Json() : sets.last();
    }

    // No line of the log holds any of `secrets`.
    static void expectNotLogged(const QStringList& secrets) {
        for (const QString& secret : secrets) EXPECT_EQ(logged(secret), 0) << secret.toStdString();
    }

    KeptNotices notices_;
    std::unique_ptr<NetworkHost> host_;
    Level previousLevel_ = Level::warning;
};

}  // namespace network_world
