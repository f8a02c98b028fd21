/*
 * Runs the device list page in a real window on top of the hub fixture, so tests can act as a user
 * and then look at the page, the storage and the modules. A test normally announces modules and
 * scans, calls open(), and then works through clicks and dialogs. Opening, clicking and answering
 * a dialog each end in settle(), so their effects can be checked straight afterwards. The helpers
 * that read or click the page rely on open() having been called.
 */
#pragma once

// The device list over the real hub: FakeModules announcing over multicast DNS on 127.0.0.N inside
// the test's namespace, the stores a removal clears, and a window that is the root navigator.

#include "../discovery/hub_world.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "services/auth.h"
#include "services/packet_router.h"
#include "dialogs/d_confirmation.h"
#include "dialogs/d_edit_name2.h"
#include "l10n/app_localizations.h"
#include "page_host.h"
#include "theme/app_theme.h"
#include "wids/app_button.h"
#include "views/devices/device_list_card.h"
#include "views/devices/devices_v.h"
#include "wids/lazy_rows.h"
#include "wids/w_toggle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

namespace devices_world {

using namespace discovery_world;

class DevicesList : public HubWorld {
protected:
    void SetUp() override {
        HubWorld::SetUp();
        // The stores a removal clears.
        PreferenceContainer* defaults = runTask(PreferenceStore::I().open(PreferenceStore::kDefault), 5s);
        // Must come before the three DAOs below, which are built from IDb::I().
        Registry::put<IDb>(runTask(DocumentDb::open(testFolder()), 5s));
        Registry::put(std::make_unique<StateDao>(IDb::I()));
        Registry::put(std::make_unique<ConfigDao>(IDb::I()));
        Registry::put(std::make_unique<DataDao>(IDb::I()));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        Registry::put(std::make_unique<HomeLocationsPrefsDao>(*defaults, &Auth::registeredUserId));
        host_ = std::make_unique<PageHost>(1200, 900);
    }
    void TearDown() override {
        // The window goes first, so no page is left using the hub or the stores while the base
        // class takes them down.
        host_.reset();
        HubWorld::TearDown();
    }

    // Three announced modules (one named, one with a part number) and the first scan done.
    void threeModules() {
        named(module(QStringLiteral("AB12"), 11), "nodeName", "Garden Pump");
        named(module(QStringLiteral("CD34"), 12), "pn", "PN-77");
        module(QStringLiteral("EF56"), 23);
        // Scanning starts after the names are set, so the first configuration read already
        // contains them.
        startScanning();
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(configured(QStringLiteral("AB12")) && configured(QStringLiteral("CD34")) && configured(QStringLiteral("EF56")));
    }

    static void named(FakeModule& m, const char* key, const char* value) {
        Json doc = m.config().document();
        // Changes a copy, which is why the document has to be set again afterwards.
        doc[key] = value;
        m.config().setDocument(doc);
    }
    DevicesV* open(DevicesV::OpenDevice onOpen = {}) {
        page_ = host_->hold(new DevicesV(std::move(onOpen)));
        settle();
        return page_;
    }
    // The condition is never true, so this always runs for the full 500 ms.
    void settle() { driveUntil(clock_, [] { return false; }, 500ms, 100ms); }
    QStringList shown() const {
        QStringList ids;
        for (const WsListEntry& e : page_->view().shown) ids << e.mid;
        return ids;
    }
    // Searches the page unless another widget is given, as is needed for a button inside a dialog.
    void click(const QString& name, QWidget* in = nullptr) {
        auto* w = (in ? in : static_cast<QWidget*>(page_))->findChild<QAbstractButton*>(name);
        ASSERT_TRUE(w) << name.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    // Reads what was saved, not what the hub holds in memory. No value can mean either that the
    // module has no entry or that its entry has no yes or no yet.
    std::optional<bool> storedShow(const QString& mid) {
        const Json stored = StorageService::I().readOr(QStringLiteral("ws_hub"), QStringLiteral("ws_devices_v1"), Json());
        for (const Json& e : stored)
            if (e["mid"] == mid.toStdString()) return e["show"].is_boolean() ? std::optional<bool>(e["show"].get<bool>()) : std::nullopt;
        return std::nullopt;
    }
    // Answers the open address dialog with `text`; true when the dialog closed.
    bool answerIp(const QString& text) {
        auto* dialog = host_->dialog<TextDialog>();
        // False therefore also covers the case where no dialog was open, not just a rejected text.
        if (!dialog) return false;
        dialog->field()->setText(text);
        dialog->submit();
        settle();
        return host_->dialog<TextDialog>() == nullptr;
    }
    // A running total, so compare a count taken before an action with one taken after it.
    qsizetype requestsTo(FakeModule& m) { return m.rpc().received().size(); }

    std::unique_ptr<PageHost> host_;
    DevicesV* page_ = nullptr;
};

}  // namespace devices_world
