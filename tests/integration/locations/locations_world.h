#pragma once

// The locations screens as the app runs them, offscreen: the classic-home world (real hub against
// FakeCloud, modules in the SQLite store, the preferences in the test's folder, the signed-in user in
// the real keyring) with the cloud REST client for the location sync, notices kept for reading, and a
// window that serves as the root navigator, so the screens' dialogs and sheets open over it.

#include "../../ui/home/home_world.h"

#include "dialogs/modal_frame.h"
#include "kept_notices.h"
#include "page_host.h"
#include "runner/plugins/url_launcher_plugin.h"
#include "services/backend_service.h"
#include "utils/app_notice.h"
#include "wids/app_button.h"

#include <QPushButton>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace locations_world {

using namespace std::chrono_literals;
using home_world::ModuleFixture;

// A root navigator that also records the pages that asked to close.
class LocationsHost : public PageHost {
public:
    using PageHost::PageHost;
    void closePage(QObject* page) override { closed.append(page); }
    QList<QObject*> closed;
};

class LocationsWorld : public home_world::HomeWorld {
protected:
    void SetUp() override {
        HomeWorld::SetUp();
        Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
        AppNotice::messengerKey().install(&notices_);
    }
    void TearDown() override {
        host_.reset();
        AppNotice::messengerKey().install(nullptr);
        HomeWorld::TearDown();
    }

    // Three modules: "Pump house" (A1), "Greenhouse" (B2), and C3 without a name of its own.
    void addThreeModules() {
        addModule({QStringLiteral("A1"), QStringLiteral("Pump house")});
        addModule({QStringLiteral("B2"), QStringLiteral("Greenhouse")});
        addModule({QStringLiteral("C3"), QString(), 20, QStringLiteral("TZ5-R")});
    }

    // `page` in a window `width` wide that is the root navigator.
    template <typename Page>
    Page* show(Page* page, int width = 900, int height = 800) {
        host_ = std::make_unique<LocationsHost>(width, height);
        host_->hold(page);
        settle(30ms);
        return page;
    }

    static HomeLocationsPrefs stored() { return HomeLocationsPrefsDao::I().get(); }
    bool pending() const { return HomeLocationsPrefsDao::I().hasPendingSync(QStringLiteral("u-1")); }
    void clearPending() { runTask(defaults_->write(HomeLocationsPrefsDao::pendingKey(QStringLiteral("u-1")), Json(false)), 2s); }

    // Three locations "Home", "Office", "Farm", in that order, made at fixed times.
    static HomeLocationsPrefs threeLocations() {
        HomeLocationsPrefs prefs;
        prefs.locations = {HomeLocation(QStringLiteral("loc-1"), QStringLiteral("Home"), 0, 1, 1),
                           HomeLocation(QStringLiteral("loc-2"), QStringLiteral("Office"), 1, 2, 2),
                           HomeLocation(QStringLiteral("loc-3"), QStringLiteral("Farm"), 2, 3, 3)};
        return prefs;
    }
    static QStringList names(const HomeLocationsPrefs& prefs) {
        QStringList out;
        for (const HomeLocation& location : prefs.orderedLocations()) out.append(location.name());
        return out;
    }

    // The open dialog or sheet's card of type `Card`, once it shows.
    template <typename Card>
    Card* waitCard() {
        Card* card = nullptr;
        waitUntil([&] { return (card = host_->dialog<Card>()) != nullptr; }, 5s);
        return card;
    }
    bool noDialog() {
        settle(20ms);
        for (ModalFrame* frame : host_->findChildren<ModalFrame*>())
            if (frame->isVisible()) return false;
        return true;
    }
    // Types `name` into the open name dialog and saves it.
    void answerName(const QString& name) {
        auto* dialog = waitCard<QWidget>();
        ASSERT_TRUE(dialog);
        auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("locationNameField"));
        ASSERT_TRUE(field);
        field->setText(name);
        QTest::mouseClick(dialog->findChild<QWidget*>(QStringLiteral("locationNameSave")), Qt::LeftButton);
        settle(30ms);
    }
    // Clicks the child `name` of `parent`.
    static void click(QWidget* parent, const QString& name) {
        auto* target = parent->findChild<QWidget*>(name);
        ASSERT_TRUE(target) << name.toStdString();
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    // Drags the handle of `card` by `dy` pixels and lets go.
    static void drag(QWidget* card, int dy) {
        auto* handle = card->findChild<QWidget*>(QStringLiteral("dragHandle"));
        ASSERT_TRUE(handle);
        const QPoint local = handle->rect().center();
        const QPoint global = handle->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &press);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = global + QPoint(0, dy * step / 4);
            QMouseEvent move(QEvent::MouseMove, handle->mapFromGlobal(at), at, Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(handle, &move);
        }
        const QPoint end = global + QPoint(0, dy);
        QMouseEvent release(QEvent::MouseButtonRelease, handle->mapFromGlobal(end), end, Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &release);
        settle(30ms);
    }

    KeptNotices notices_;
    UrlLauncherPlugin launcher_{messenger_};  // its opener records the address (the test main's)
    std::unique_ptr<LocationsHost> host_;
};

}  // namespace locations_world
