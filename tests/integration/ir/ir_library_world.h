#pragma once

// The IR code library against FakeCloud's static files and FakeModule's IR code store, on FakeClock,
// with the module store in SQLite: a small library (AC brands with 3, 8 and 9 models, a TV brand, a
// fan) whose files the tests change, and a task runner that lets a test move the clock meanwhile.

#include "../packets/packet_world.h"

#include "kept_notices.h"
#include "services/home_modules.h"
#include "services/ir_catalog_service.h"
#include "utils/app_notice.h"

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>

namespace ir_library_world {

using namespace packet_world;

constexpr qint64 kIrTransmit = 1024 | 4096;

// A task the test watches while it moves the clock.
template <typename T>
struct Pending {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<> watchPending(Task<T> task, std::shared_ptr<Pending<T>> pending) {
    try {
        pending->value.emplace(co_await std::move(task));
    } catch (...) {
        pending->error = std::current_exception();
    }
    pending->done = true;
}

// The library's index: AC brands "Samsung" (3 models, one without names), "Gree" (8), "LG" (9) and
// " daikin " (1), a TV brand "Sony" (1) and a fan (1).
inline Json libraryIndex() {
    Json models = Json::array();
    models.push_back(Json::object({{"id", "sam-1"}, {"t", "ac"}, {"b", "Samsung"}, {"m", {"AR09", "AR12"}}, {"n", 20}, {"src", "smartir"}}));
    models.push_back(Json::object({{"id", "sam-2"}, {"t", "ac"}, {"b", "Samsung"}, {"m", {"AR18"}}, {"n", 1}}));
    models.push_back(Json::object({{"id", "sam/3"}, {"t", "ac"}, {"b", "Samsung"}, {"n", 4}}));
    for (int i = 1; i <= 8; ++i)
        models.push_back(Json::object({{"id", "gree-" + std::to_string(i)}, {"t", "ac"}, {"b", "Gree"}, {"m", {"G" + std::to_string(i)}}, {"n", i}}));
    for (int i = 1; i <= 9; ++i)
        models.push_back(Json::object({{"id", "lg-" + std::to_string(i)}, {"t", "ac"}, {"b", "LG"}, {"m", {(i == 9 ? "Artcool" : "S") + std::to_string(i)}}, {"n", 2}}));
    models.push_back(Json::object({{"id", "dk-1"}, {"t", "ac"}, {"b", " daikin "}, {"m", {"FTX"}}, {"n", 2}}));
    models.push_back(Json::object({{"id", "sony-1"}, {"t", "tv"}, {"b", "Sony"}, {"m", {"Bravia"}}, {"n", 5}}));
    models.push_back(Json::object({{"id", "fan-1"}, {"t", "fan"}, {"b", "Dyson"}, {"m", {"AM07"}}, {"n", 2}}));
    return Json::object({{"sources", Json::array({Json::object({{"name", "SmartIR"}, {"license", "MIT"}})})}, {"models", models}});
}

// A model file with a code per key, each {"k", "pt": "NEC", "v": its place}.
inline Json modelFile(const QStringList& keys, Json head = Json::object()) {
    Json codes = Json::array();
    int place = 0;
    for (const QString& key : keys) codes.push_back(Json::object({{"k", key}, {"pt", "NEC"}, {"v", ++place}}));
    head["codes"] = codes;
    return head;
}

inline QStringList acKeys(int count) {
    QStringList keys = {QStringLiteral("off")};
    for (int t = 16; keys.size() < count; ++t) keys.append(QStringLiteral("cool:%1").arg(t));
    return keys;
}

class IrLibraryWorld : public PacketWorld {
protected:
    void SetUp() override {
        AppNotice::resetDuplicateGuard();
        AppNotice::messengerKey().install(&notices_);
        PacketWorld::SetUp();
        catalog().setJson("index.json", libraryIndex());
        catalog().setJson("sam-1.json", modelFile(acKeys(20), Json::object({{"id", "sam-1"}, {"t", "ac"}, {"b", "Samsung"}, {"m", {"AR09", "AR12"}}, {"src", "smartir"}})));
        catalog().setJson("sony-1.json", modelFile({"power", "volumeUp", "mute", "menu", "sources/hdmi1"}));
    }
    void TearDown() override {
        HomeModules::setModules({});
        for (const auto& watcher : watchers_) waitUntil([&] { return watcher.isReady(); }, 2s);
        PacketWorld::TearDown();
        AppNotice::messengerKey().install(nullptr);
        AppNotice::resetDuplicateGuard();
    }

    FakeCloudIrCatalog& catalog() { return RoutingWorld::cloud_.irCatalog(); }

    template <typename T>
    std::shared_ptr<Pending<T>> start(Task<T> task) {
        auto pending = std::make_shared<Pending<T>>();
        watchers_.push_back(watchPending<T>(std::move(task), pending));
        return pending;
    }

    std::shared_ptr<Pending<int>> start(Task<> task) { return start(asValue(std::move(task))); }
    static Task<int> asValue(Task<> task) {
        co_await std::move(task);
        co_return 0;
    }

    // A current module at 127.0.0.<n> on the local road with IR transmit, firmware `v` and blasters `ib`.
    ModuleVM addModule(const QString& mid, int n, const char* v = "4.105+600", qint64 ib = 2 | 8) {
        fake_ = &module(mid, n, true);
        runTask(DataDao::I().upsertConfig(Json::object({{"t", "config"}, {"mid", mid.toStdString()}, {"type", 20}, {"_c", 1}, {"v", v},
                                                        {"cf", kIrTransmit}, {"ib", ib}, {"network", 1}}),
                                          ConfigTransport::local),
                10s);
        storeState(mid, Json::object({{"ip", address(n).toStdString()}, {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        return vmOf(mid);
    }

    QStringList takeNotices() {
        settle(30ms);
        QStringList texts = notices_.texts();
        notices_.shown.clear();
        AppNotice::resetDuplicateGuard();
        return texts;
    }

    // The params of every `method` the module got, without the local actor the app adds.
    QList<Json> paramsOf(const char* method) const {
        QList<Json> list = fake_->rpc().receivedParams(method);
        for (Json& params : list) params.erase("_ac");
        return list;
    }

    FakeModule* fake_ = nullptr;
    KeptNotices notices_;
    std::vector<QCoro::Task<>> watchers_;
};

}  // namespace ir_library_world
