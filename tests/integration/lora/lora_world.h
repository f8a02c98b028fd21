#pragma once

// A LoRa base L1 at 127.0.0.6 (verified unless told otherwise) with three links, the hub's cloud
// relaying to it, and a page host; the process clock is a FakeClock.

#include "../routing/routing_world.h"

#include "page_host.h"

#include <QCoreApplication>
#include <QEvent>
#include "wids/pull_to_refresh.h"

#include <nlohmann/json.hpp>

namespace lora_world {

using namespace routing_world;
using namespace std::chrono_literals;

class LoRaWorld : public RoutingWorld {
protected:
    // `firmware` and `flags` of the module view; the module answers as FakeModule's radio.
    ModuleVM addBase(bool verified = true, const char* firmware = "4.105+510", qint64 flags = 0x20000 | 0x40000) {
        fake_ = &module(kMid, 6, verified);
        Json config = fake_->config().document();
        config["rg"] = Json::object({{"p", 0}, {"c", 0}});
        fake_->config().setDocument(config);
        fake_->lora().links = parseJson(R"([
            {"ln":3,"en":1,"rd":0,"hl":"no route","ts":1},
            {"ln":1,"en":1,"rd":1,"ts":1,"lk":{"r":-100,"sn":7},"lr":100000},
            {"ln":2,"en":0,"rd":1,"ts":1}])");
        ModuleVM vm;
        vm.mid = kMid;
        vm.name = QStringLiteral("Pump house");
        vm.type = ModuleType::TZ5;
        vm.schema = 1;
        vm.v = QString::fromLatin1(firmware);
        vm.config_flags = ConfigFlags(flags);
        vm.localIp = address(6);
        vm.network = NetworkConnection_t::Local_Remote;
        return vm;
    }

    int requests(const char* method) const { return int(fake_->rpc().receivedParams(method).size()); }

    // Lets replies over loopback arrive.
    void settle() { waitUntil([] { return false; }, 60ms); }
    // Advances the clock in one-second steps; after each, waits (in real time) until `screen` has no
    // request in flight, so no reply is overtaken by the clock and timed out.
    template <typename Screen>
    void advance(std::chrono::seconds by, Screen* screen) {
        for (auto i = by.count(); i > 0; --i) {
            clock_.advance(1s);
            EXPECT_TRUE(waitUntil([&] { return !screen->isWaiting(); }));
        }
    }

    const QString kMid = QStringLiteral("L1");
    FakeModule* fake_ = nullptr;
};

// Shows what the last redraw added and deletes what it took away.
inline void flushRedraw() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The shown widget of that name.
template <typename Widget>
Widget* shown(QWidget* root, const QString& name) {
    flushRedraw();
    for (Widget* widget : root->findChildren<Widget*>(name))
        if (widget->isVisibleTo(root)) return widget;
    return nullptr;
}

}  // namespace lora_world
