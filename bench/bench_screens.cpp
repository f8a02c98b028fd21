// How long each screen takes to open with a full account: 200 modules stored (the first with its 12
// rules and 6 schedules), 1,000 items in the inbox and 1,000 events in a module's history, under the
// app's look, the hub against FakeCloud on loopback. Each iteration builds the screen in a shown
// desktop-sized window and ends at the first paint that shows its content; the screen is closed
// outside the timed part. Reported: milliseconds to that paint.

#include "api/cloud_http_interceptor.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "iftt/iftt_home_v.h"
#include "schedule/views/sched_home_v.h"
#include "services/backend_service.h"
#include "services/cloud_http_client.h"
#include "services/event_history_state.h"
#include "services/home_modules.h"
#include "services/notification_inbox_service.h"
#include "services/rpc_remote_service.h"
#include "views/dashboard/home_dashboard_v.h"
#include "views/devices/devices_v.h"
#include "views/events/events_v.h"
#include "views/notification/notifications_v.h"
#include "views/workspace/device_workspace_v.h"

#include "app_look.h"
#include "world_main.h"
#include "device_entries.h"
#include "event_history.h"
#include "home_world.h"
#include "paint_watch.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace detail_bench_screens {

using bench::finish;
using bench::waitFor;

constexpr int kModules = 200;
constexpr int kRecords = 1000;

Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

Task<bool> storeLists(QString mid) {
    co_await DataDao::I().set(bench::rulesOf(mid));
    co_await DataDao::I().set(bench::schedulesOf(mid));
    co_return co_await HomeModules::rebuild();
}

// Item `i` of the inbox, newest first, every third one read.
InboxNotification inboxItem(int i) {
    InboxNotification item;
    item.nid = QStringLiteral("n%1").arg(i, 4, 10, QLatin1Char('0'));
    item.sourceKind = QStringLiteral("admin");
    item.category = QStringLiteral("device");
    item.title = QStringLiteral("Pump %1 stopped").arg(i % kModules);
    item.body = QStringLiteral("The output was switched off by a schedule.");
    item.createdAt = Instant::fromSecs(1714557600 - qint64(i) * 3600);
    if (i % 3 == 0) item.readAt = item.createdAt;
    return item;
}

Task<bool> fillInbox(QString account) {
    QList<InboxNotification> items;
    for (int i = 0; i < kRecords; ++i) items.append(inboxItem(i));
    co_await NotificationInboxDao::I().replace(std::move(account), std::move(items));
    co_return true;
}

// 1,000 events of one module in one page.
Task<EventHistoryPage> historyPage(std::optional<QString> before, std::optional<QList<QString>>) {
    static const std::shared_ptr<const QList<Json>> all = bench::eventHistory(kRecords);
    return bench::pageOf(all, std::move(before), kRecords);
}

// The account every screen opens in, built once for the whole program.
struct World : bench::HomeWorld {
    World() : HomeWorld(kModules) {
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        defaults_ = defaults;
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        finish(storeLists(bench::homeMid(0)));
        auto client = std::make_unique<CloudHttpClient>();
        client->addInterceptor(std::make_unique<CloudHttpInterceptor>());
        Registry::put(std::move(client));
        Registry::put(std::make_unique<RPC_Remote_Service>(CloudHttpClient::I()));
        Registry::put(std::make_unique<BackendService>(CloudHttpClient::I()));
        Registry::put(std::make_unique<NotificationInboxDao>(IDb::I()));
        finish(fillInbox(QStringLiteral("u-bench")));
        // The cloud's first page stays away: the inbox shows its cached 1,000 items, as on a slow line.
        cloud.rpc().hold(QStringLiteral("inbox.list"));
        Registry::put(std::make_unique<NotificationInboxService>(Auth::I(), BackendService::I(), NotificationInboxDao::I(),
                                                                 RPC_Remote_Service::I()));
        finish(NotificationInboxService::I().init());
        if (NotificationInboxService::I().items().size() != kRecords) throw std::runtime_error("the inbox is not filled");
        finish([]() -> Task<bool> {
            co_await WsHub::I().loadStored();
            co_return true;
        }());
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        window->resize(1280, 900);
        window->show();
        QApplication::processEvents();
    }

    void setHomeMode(int mode) { finish(write(defaults_, QStringLiteral("app_state"), Json::object({{"home_ui_mode", mode}}))); }

    ModuleVM firstModule() const {
        for (const ModuleVM& vm : HomeModules::modules())
            if (vm.mid == bench::homeMid(0)) return vm;
        throw std::runtime_error("no view model of the first module");
    }

    QVBoxLayout* layout = nullptr;

private:
    PreferenceContainer* defaults_ = nullptr;
};

World* world = nullptr;

using Make = std::function<QWidget*()>;
using Ready = std::function<bool(QWidget*)>;

// Builds the screen, shows it, and runs the event loop until a paint inside it comes while `ready`
// holds (a paint already due when it starts to hold counts, so the wait never outlasts one frame more
// than the screen needs). Gives the seconds from the start, none when the content has not been
// painted within a minute; the screen is closed afterwards.
std::optional<double> openOnce(const Make& make, const Ready& ready) {
    using Clock = std::chrono::steady_clock;
    bench::PaintWatch painted;
    const Clock::time_point started = Clock::now();
    QWidget* page = make();
    painted.watch(page);
    world->layout->addWidget(page);
    page->show();
    bool shown = false;
    while (!shown && Clock::now() - started < std::chrono::minutes(1)) {
        const bool wasReady = ready(page);
        const int seen = painted.paints();
        QApplication::processEvents();
        shown = wasReady && painted.paints() > seen;
        if (wasReady && !shown) page->update();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    delete page;
    QApplication::processEvents();
    if (!shown) return std::nullopt;
    return seconds;
}

void timeOpening(benchmark::State& state, const Make& make, const Ready& ready) {
    for (auto _ : state) {
        const std::optional<double> seconds = openOnce(make, ready);
        if (!seconds) {
            state.SkipWithError("the screen did not show its content within a minute");
            break;
        }
        state.SetIterationTime(*seconds);
    }
}

template <typename Page>
Page* as(QWidget* page) {
    auto* typed = qobject_cast<Page*>(page);
    if (!typed) throw std::runtime_error("the screen is of another type");
    return typed;
}

void ClassicHome(benchmark::State& state) {
    world->setHomeMode(0);
    timeOpening(
        state, [] { return new HomeView; },
        [](QWidget* page) {
            auto* home = as<HomeView>(page);
            return home->modulesLoaded() && home->sectionIds().size() == kModules;
        });
}

void Dashboard(benchmark::State& state) {
    world->setHomeMode(1);
    timeOpening(
        state, [] { return new HomeView; },
        [](QWidget* page) {
            QWidget* dashboard = as<HomeView>(page)->dashboard();
            auto* content = dashboard ? dashboard->findChild<QWidget*>(QStringLiteral("dashboardPage")) : nullptr;
            return content && content->isVisible();
        });
    world->setHomeMode(0);
}

void DeviceWorkspace(benchmark::State& state) {
    timeOpening(
        state, [] { return new DeviceWorkspaceV; }, [](QWidget* page) { return as<DeviceWorkspaceV>(page)->isReady(); });
}

// The hub lists what it has found or been told of: 200 entries put into it, as bench_devices does.
void DeviceList(benchmark::State& state) {
    for (const WsListEntry& entry : bench::deviceEntries(kModules)) WsHub::I().testing_putDevice(entry);
    timeOpening(
        state, [] { return new DevicesV; }, [](QWidget* page) { return !as<DevicesV>(page)->view().shown.isEmpty(); });
    state.counters["listed"] = double(WsHub::I().devices().size());
}

void Inbox(benchmark::State& state) {
    timeOpening(
        state, [] { return new NotificationsV; }, [](QWidget* page) { return as<NotificationsV>(page)->list()->isVisible(); });
}

void EventHistory(benchmark::State& state) {
    timeOpening(
        state, [] { return new EventsV(bench::homeMid(0), &historyPage); },
        [](QWidget* page) {
            auto* events = as<EventsV>(page);
            return !events->state()->loading() && !events->groups().isEmpty();
        });
}

void Schedules(benchmark::State& state) {
    const ModuleVM module = world->firstModule();
    timeOpening(
        state, [module] { return new SchedHomeV(module); }, [](QWidget* page) { return as<SchedHomeV>(page)->cards().size() == 6; });
}

void Rules(benchmark::State& state) {
    const ModuleVM module = world->firstModule();
    timeOpening(
        state, [module] { return new IFTTHomeV(module); },
        [](QWidget* page) { return as<IFTTHomeV>(page)->bodyState() == IFTTHomeV::BodyState::list; });
}

}  // namespace detail_bench_screens

BENCHMARK(detail_bench_screens::ClassicHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(detail_bench_screens::Dashboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(detail_bench_screens::DeviceWorkspace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(detail_bench_screens::DeviceList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(detail_bench_screens::Inbox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(detail_bench_screens::EventHistory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(detail_bench_screens::Schedules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(detail_bench_screens::Rules)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Its own main: the account is built once, before the first screen, and taken down after the last.
int main(int argc, char** argv) { return bench::runWithWorld(argc, argv, detail_bench_screens::world); }
