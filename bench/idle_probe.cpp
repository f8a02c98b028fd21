// What the app costs while nobody touches it: each home (classic, dashboard style, device workspace)
// with 200 stored modules, and the same three homes in the demo mode with its sample devices ("demo" is its
// device workspace), under the app's theme, in a window on the display it is given, the hub
// against FakeCloud on loopback. For each home: CPU time and resident memory over a quiet span after
// it settles, then the same after one scroll through its longest scroll area from top to bottom and
// back. Prints one table; scripts/idle-probe runs it under a virtual display, fenced off the network.
//
//   idle_probe [seconds per span, 60] [homes: classic,dashboard,workspace,demo,demo-classic,demo-dashboard] [events]

#include "daos/dashboard_prefs_dao.h"
#include "services/demo_mode_service.h"
#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_shell.h"

#include "app_look.h"
#include "home_world.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <cstdio>

namespace detail_idle_probe {

using bench::finish;
using bench::waitFor;

constexpr int kModules = 200;

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double residentMiB() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? double(fields[1].toLongLong()) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

void runFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Span {
    double cpuPercent = 0;
    double startMiB = 0;
    double endMiB = 0;
};

// With "events" after the homes: which objects take paint and timer events in each quiet span, so that a
// figure above zero can be traced to what ticks, how many pixels each paint covers, and how often the
// event loop wakes. Off by default: the filter sees every event.
struct EventCounts : QObject {
    EventCounts() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { ++wakes; });
    }
    int wakes = 0;
    QMap<QString, int> paints;
    QMap<QString, qint64> painted;  // pixels painted, by object
    QMap<QString, int> timers;
    QMap<QString, int> animations;  // animations started, by the object that owns them
    QMap<QString, int> others;      // every other event, by type and object

    void watchAnimations() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QAbstractAnimation* animation : top->findChildren<QAbstractAnimation*>()) {
                connect(animation, &QAbstractAnimation::stateChanged, this, [this, animation](QAbstractAnimation::State state) {
                    if (state == QAbstractAnimation::Running) ++animations[name(animation->parent() ? animation->parent() : animation)];
                });
            }
        }
    }

    static QString name(const QObject* object) {
        QString text = QString::fromLatin1(object->metaObject()->className());
        if (!object->objectName().isEmpty()) text += QStringLiteral(" \"%1\"").arg(object->objectName());
        if (const QObject* parent = object->parent())
            text += QStringLiteral(" in %1").arg(QString::fromLatin1(parent->metaObject()->className()));
        return text;
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const QString who = name(watched);
            ++paints[who];
            const QRect r = static_cast<QPaintEvent*>(event)->rect();
            painted[who] += qint64(r.width()) * r.height();
        } else if (event->type() == QEvent::Timer) {
            ++timers[name(watched)];
            // Qt's animation timer: which of the window's animations it moves on.
            if (watched->inherits("QAnimationDriver")) {
                for (QWidget* top : QApplication::topLevelWidgets()) {
                    for (QAbstractAnimation* animation : top->findChildren<QAbstractAnimation*>()) {
                        if (animation->state() == QAbstractAnimation::Running)
                            ++animations[QStringLiteral("ticking: ") + name(animation->parent() ? animation->parent() : animation)];
                    }
                }
            }
        }
        else {
            ++others[QStringLiteral("%1 to %2").arg(int(event->type())).arg(name(watched))];
        }
        return false;
    }
    void print(const char* home, const char* when, double seconds) const {
        std::printf("  %s, %s: event loop wake-ups %.1f/s\n", home, when, double(wakes) / seconds);
        for (auto at = painted.begin(); at != painted.end(); ++at)
            std::printf("  %s, %s: pixels a paint %lld  %s\n", home, when, at.value() / std::max(1, paints.value(at.key())), qPrintable(at.key()));
        for (const auto& [what, counts] :
             {std::pair{"paints", &paints}, std::pair{"timer events", &timers}, std::pair{"animation starts", &animations}, std::pair{"other events", &others}}) {
            for (auto at = counts->begin(); at != counts->end(); ++at)
                std::printf("  %s, %s: %s %.1f/s  %s\n", home, when, what, double(at.value()) / seconds, qPrintable(at.key()));
        }
    }
};

bool countEvents = false;

Span quiet(std::chrono::seconds span, const char* home = "", const char* when = "") {
    std::optional<EventCounts> counts;
    if (countEvents) {
        counts.emplace();
        qApp->installEventFilter(&*counts);
        counts->watchAnimations();
    }
    Span result;
    result.startMiB = residentMiB();
    const double cpu = cpuSeconds();
    const auto started = std::chrono::steady_clock::now();
    runFor(span);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    result.cpuPercent = 100.0 * (cpuSeconds() - cpu) / wall;
    result.endMiB = residentMiB();
    if (counts) {
        qApp->removeEventFilter(&*counts);
        counts->print(home, when, wall);
    }
    return result;
}

// The tallest scroll area below `root`, moved to the bottom a page at a time and back to the top.
void scrollThrough(QWidget* root) {
    QScrollArea* longest = nullptr;
    for (QScrollArea* area : root->findChildren<QScrollArea*>()) {
        if (!area->isVisible()) continue;
        if (!longest || area->verticalScrollBar()->maximum() > longest->verticalScrollBar()->maximum()) longest = area;
    }
    if (!longest) return;
    QScrollBar* bar = longest->verticalScrollBar();
    for (int value = 0; value < bar->maximum(); value += std::max(1, bar->pageStep() / 2)) {
        bar->setValue(value);
        runFor(std::chrono::milliseconds(16));
    }
    bar->setValue(bar->maximum());
    runFor(std::chrono::milliseconds(200));
    bar->setValue(0);
    runFor(std::chrono::milliseconds(200));
}

Task<bool> write(PreferenceContainer* prefs, QString key, Json value) {
    co_await prefs->write(std::move(key), std::move(value));
    co_return true;
}

Task<bool> enableDemo() {
    co_await DemoModeService::I().init();
    co_await DemoModeService::I().enableDemoMode();
    co_return true;
}

struct World : bench::HomeWorld {
    World(int homeUiMode, bool demo) : HomeWorld(kModules) {
        PreferenceContainer* defaults = finish(PreferenceStore::I().open(PreferenceStore::kDefault));
        Registry::put(std::make_unique<DashboardPrefsDao>(*defaults));
        finish(write(defaults, QStringLiteral("app_state"), Json::object({{"home_ui_mode", homeUiMode}})));
        if (demo) {
            Registry::put(std::make_unique<DemoModeService>());
            finish(enableDemo());
        }
    }

    QWidget* open(bool workspace) {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        window->resize(1280, 900);
        if (workspace) {
            auto* page = new DeviceWorkspaceV;
            layout->addWidget(page);
            window->show();
            // The demo mode keeps the cloud socket closed.
            const bool demo = Registry::isRegistered<DemoModeService>();
            waitFor([page, demo] { return page->isReady() && (demo || WsHub::I().isBackendConnected()); });
            return page;
        }
        auto* home = new HomeView;
        layout->addWidget(home);
        window->show();
        const bool demo = Registry::isRegistered<DemoModeService>();
        waitFor([home, demo] { return home->modulesLoaded() && (demo || WsHub::I().isBackendConnected()); });
        return home;
    }
};

// Objects let go (deleteLater) while the set-up waited outside an event loop are deleted at once by the
// app's own loop; the probe's loops, of the same level, would keep them pending for good, and with them
// one more wake-up of the event loop per frame, which the app does not pay. Deleted before the spans settle.
void letGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

void probe(const char* name, int homeUiMode, bool workspace, std::chrono::seconds span, bool demo = false) {
    World world(homeUiMode, demo);
    QWidget* page = world.open(workspace);
    letGo();
    runFor(std::chrono::seconds(5));  // first frames, the gauges' first slosh (3.2 s from their first show) and fades run out
    const Span before = quiet(span, name, "before");
    scrollThrough(page);
    letGo();
    runFor(std::chrono::seconds(5));
    const Span after = quiet(span, name, "after a scroll through");
    std::printf("| %-14s | %5.2f %% | %6.1f -> %6.1f MiB (%+.1f) | %5.2f %% | %6.1f -> %6.1f MiB (%+.1f) |\n", name,
                before.cpuPercent, before.startMiB, before.endMiB, before.endMiB - before.startMiB, after.cpuPercent,
                after.startMiB, after.endMiB, after.endMiB - after.startMiB);
    std::fflush(stdout);
}

}  // namespace detail_idle_probe

int main(int argc, char** argv) {
    using namespace detail_idle_probe;
    QApplication application(argc, argv);
    bench::useAppLook();
    const std::chrono::seconds span(argc > 1 ? std::max(1, atoi(argv[1])) : 60);
    const QStringList homes = (argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("classic,dashboard,workspace,demo,demo-classic,demo-dashboard")).split(u',');
    countEvents = argc > 3 && QString::fromLocal8Bit(argv[3]) == QStringLiteral("events");
    std::printf("%d modules, %lld s per span; idle CPU of the process and its resident memory\n", kModules, static_cast<long long>(span.count()));
    std::printf("| home           | idle CPU | memory while idle              | after a scroll through: CPU | memory while idle |\n");
    std::printf("|---|---|---|---|---|\n");
    std::fflush(stdout);
    if (homes.contains(QStringLiteral("classic"))) probe("classic", 0, false, span);
    if (homes.contains(QStringLiteral("dashboard"))) probe("dashboard", 1, false, span);
    if (homes.contains(QStringLiteral("workspace"))) probe("workspace", 0, true, span);
    if (homes.contains(QStringLiteral("demo"))) probe("demo", 0, true, span, true);
    if (homes.contains(QStringLiteral("demo-classic"))) probe("demo-classic", 0, false, span, true);
    if (homes.contains(QStringLiteral("demo-dashboard"))) probe("demo-dashboard", 1, false, span, true);
    return 0;
}
