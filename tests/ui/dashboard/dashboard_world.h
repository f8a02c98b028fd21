#pragma once

// The dashboard offscreen as the classic home runs it: the home's world (the real hub against
// FakeCloud on loopback, the store and the preference files in the test's folder, the signed-in user
// in the real keyring), the dashboard's record under "dashboard_prefs", modules written to the store
// in their stored forms and read back as the home reads them, and a window that is the root
// navigator, so the sheets and dialogs open over it as they do over the shell.

#include "../home/home_world.h"

#include "daos/dashboard_prefs_dao.h"
#include "daos/module_changes.h"
#include "kept_notices.h"
#include "page_host.h"
#include "views/dashboard/dashboard_parts.h"
#include "views/dashboard/dashboard_sheets.h"
#include "views/dashboard/home_dashboard_v.h"

#include <QTest>

#include <memory>

namespace dashboard_world {

using namespace home_world;

// A current module as the store keeps it: its configuration, collections and state.
struct StoredModule {
    QString mid;
    QString name;
    int type = 6;                   // no dashboard purpose of its own
    std::optional<qint64> dp;       // dashboard purpose bits
    std::optional<qint64> cf;       // capability flags
    Json douts = Json::array();     // output items ("i", "n", "hd", "ul")
    qint64 outputBits = 0;          // the state's output bits
    Json dins = Json::array();
    qint64 inputBits = 0;
    Json scenes = Json::array();
    Json scheds = Json::array();
    Json sensors = Json::array();   // sensor configurations
    Json config = Json::object();   // more configuration keys
    Json state = Json::object();    // more state keys
};

inline Json item(qint64 id, const char* name, Json more = Json::object()) {
    more["i"] = id;
    more["n"] = name;
    return more;
}

class DashboardWorld : public HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        AppNotice::messengerKey().install(&notices_);
        HomeDashboardV::setRoomIdSource({});
    }
    void TearDown() override {
        dashboard_ = nullptr;
        host_.reset();
        HomeDashboardV::setRoomIdSource({});
        AppNotice::messengerKey().install(nullptr);
        HomeWorld::TearDown();
    }

    void store(const StoredModule& m) {
        const std::string mid = m.mid.toStdString();
        Json config = m.config;
        config.update(Json::object({{"t", "config"}, {"mid", mid}, {"type", m.type}, {"_c", 1}, {"v", "4.110+500"}, {"network", 1}}));
        if (!m.name.isNull()) config["nodeName"] = m.name.toStdString();
        if (m.dp) config["dp"] = *m.dp;
        if (m.cf) config["cf"] = *m.cf;
        runTask(DataDao::I().upsertConfig(config, ConfigTransport::local), 10s);
        const auto collection = [&](const char* type, const Json& items) {
            runTask(DataDao::I().set(Json::object({{"t", type}, {"mid", mid}, {"_c", 1}, {"items", items}})), 10s);
        };
        collection("douts", m.douts);
        collection("dins", m.dins);
        collection("scenes", m.scenes);
        collection("scheds", m.scheds);
        collection("sensors", m.sensors);
        Json state = m.state;
        state.update(Json::object({{"mid", mid}, {"douts", m.outputBits}, {"dins", m.inputBits},
                                   {"uat", (clock_.now() - 1min).toIsoUtc().toStdString()}}));
        if (!runTask(PacketRouter::storeIncomingStateMap(state, false, m.mid), 10s)) throw std::runtime_error("state not stored");
    }

    // The modules as the home reads them from the store.
    QList<ModuleVM> modules() {
        runTask(HomeModules::rebuild(), 10s);
        ModuleChanges::take();
        return HomeModules::modules();
    }
    static ModuleVM find(const QList<ModuleVM>& modules, const QString& mid) {
        for (const ModuleVM& vm : modules)
            if (vm.mid == mid) return vm;
        throw std::runtime_error("no module " + mid.toStdString());
    }

    void writePrefs(const Json& map) { runTask(defaults_->write(QStringLiteral("dashboard_prefs"), map), 2s); }
    DashboardPrefs storedPrefs() const { return DashboardPrefsDao::I().get(); }
    // The record as the preference file on disk holds it.
    Json prefsOnDisk() const {
        PreferenceContainer fresh(QStringLiteral("check"), prefsFile());
        return fresh.read(QStringLiteral("dashboard_prefs")).value_or(Json());
    }

    static QString prefsFile() { return PreferenceStore::I().fileOf(PreferenceStore::kDefault); }

    // The dashboard over `modules`, alone in a window `width` wide that is the root navigator.
    HomeDashboardV* open(const QList<ModuleVM>& modules, int width = 1000, int height = 900, QList<HomeBodyPart> topCards = {}) {
        // The old window gives the navigator back before the new one takes it.
        dashboard_ = nullptr;
        host_.reset();
        host_ = std::make_unique<PageHost>(width, height);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        HomeDashboardInputs inputs;
        inputs.modules = modules;
        inputs.topCards = std::move(topCards);
        inputs.onRefresh = [this] { ++refreshes_; };
        dashboard_ = new HomeDashboardV(inputs);
        scroll->setWidget(dashboard_);
        host_->hold(scroll);
        settle(30ms);
        settleTiles();
        return dashboard_;
    }
    void setModules(const QList<ModuleVM>& modules) {
        HomeDashboardInputs inputs = dashboard_->inputs();
        inputs.modules = modules;
        dashboard_->setInputs(inputs);
        settle(10ms);
        settleTiles();
    }
    // The sections take their data and the grids build their tiles in view a slice of time per turn:
    // until none waits for another turn.
    void settleTiles() {
        waitUntil([this] {
            if (dashboard_->sectionsWaiting()) return false;
            for (const _ResponsiveGrid* grid : dashboard_->findChildren<_ResponsiveGrid*>())
                if (grid->buildPending()) return false;
            return true;
        });
    }

    template <typename W>
    W* section(const QString& key) const {
        return static_cast<W*>(dashboard_->sectionWidget(key));
    }
    // The item tiles of a section (or of the whole page), in order.
    QList<_DashboardItemTile*> tilesOf(const QString& key) const {
        QList<_DashboardItemTile*> tiles;
        for (auto* grid : dashboard_->sectionWidget(key)->findChildren<_ResponsiveGrid*>())
            for (QWidget* tile : grid->tiles())
                if (auto* t = qobject_cast<_DashboardItemTile*>(tile)) tiles.append(t);
        return tiles;
    }
    static QStringList titles(const QList<_DashboardItemTile*>& tiles) {
        QStringList list;
        for (const _DashboardItemTile* tile : tiles) list.append(tile->shown().title);
        return list;
    }

    // The card of the open sheet or dialog of type `Card`, or null.
    template <typename Card>
    Card* sheet() const {
        QCoreApplication::processEvents();
        return host_->dialog<Card>();
    }
    static void click(QWidget* widget) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }

    QStringList notices() const { return notices_.texts(); }

    KeptNotices notices_;
    std::unique_ptr<PageHost> host_;
    HomeDashboardV* dashboard_ = nullptr;
    int refreshes_ = 0;
};

}  // namespace dashboard_world
