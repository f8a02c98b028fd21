// What the app costs while nobody touches it, run as a user runs it: the app's shell (its navigator,
// the drawer, notices) with each home (classic, dashboard style, device workspace), under the app's
// theme, in a window of 1280x720 and of 1920x1080 on the display it is given, the hub against FakeCloud
// on loopback. Each home is measured twice: with 200 stored modules like the demo's (tank gauges,
// climate, flow, siren, outputs, scenes, rules, schedules; online, as the cloud reports them), and in the demo mode with its two sample
// modules ("demo" is its device workspace). For each home: CPU time and resident memory over a quiet
// span after it settles, the same after one scroll through its longest scroll area, and the same after
// ten screens were opened and closed. Every home and size runs in a fresh process (the probe starts
// itself again), so no home starts from another's memory. Prints one table; scripts/idle-probe runs it
// under a virtual display, fenced off the network.
//
// The "bare" row is the toolkit's own floor, to read the others against: a plain window of the same size
// whose two small opaque widgets (the size of a gauge's band and of the siren's circle) are filled anew
// at each frame beat, nothing else in it; its three cells are three quiet spans in a row.
//
//   idle_probe [seconds per span, 60] [homes: bare,classic,dashboard,workspace,demo,demo-classic,demo-dashboard]
//              [sizes: 1280x720,1920x1080] [events,split,snapshot]

#include "views/workspace/device_workspace_v.h"
#include "views/workspace/workspace_shell.h"

#include "app_look.h"
#include "home_world.h"
#include "memory_split.h"
#include "shell_world.h"

#include "wids/shown_gate.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <cstdio>
#include <cstdlib>

namespace detail_idle_probe {

using bench::finish;
using bench::waitFor;


double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Resident memory in MiB, and the part of it that is the process's own (heap, stacks, other anonymous
// pages): the rest are pages of files shared with other processes (the program's and the libraries'
// code, fonts) and the window's shared picture on the display.
struct Resident {
    double all = 0;
    double own = 0;
};

Resident resident() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 3) return {};
    const double page = double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    return {double(fields[1].toLongLong()) * page, double(fields[1].toLongLong() - fields[2].toLongLong()) * page};
}

double residentMiB() { return resident().all; }

void runFor(std::chrono::milliseconds span) {
    QEventLoop loop;
    QTimer::singleShot(span, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Span {
    double cpuPercent = 0;
    double startMiB = 0;
    double endMiB = 0;
    double ownMiB = 0;  // at the end
};

// With "events" after the homes: which objects take paint and timer events in each quiet span, so that a
// figure above zero can be traced to what ticks, how many pixels each paint covers, and how often the
// event loop wakes. Off by default: the filter sees every event.
struct EventCounts : QObject, QAbstractNativeEventFilter {
    EventCounts() {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, this, [this] { ++wakes; });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~EventCounts() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    int wakes = 0;
    QMap<int, int> displayEvents;  // the display's events, by their X type (the first byte of each)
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
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == "xcb_generic_event_t") ++displayEvents[static_cast<const unsigned char*>(message)[0] & 0x7f];
        return false;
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
        // What each wake-up goes over: the open files the loop may poll, and the live objects.
        std::printf("  %s, %s: open files %lld, objects under the app %lld\n", home, when,
                    qlonglong(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs).size()),
                    qlonglong(qApp->findChildren<QObject*>().size()));
        for (QObject* object : qApp->findChildren<QObject*>()) std::printf("  %s, %s:     %s\n", home, when, qPrintable(name(object)));
        for (auto at = displayEvents.begin(); at != displayEvents.end(); ++at)
            std::printf("  %s, %s: display events of X type %d %.1f/s\n", home, when, at.key(), double(at.value()) / seconds);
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
bool snapshotAtRest = false;
bool printSplit = false;  // "split": where the resident memory is, at rest and after ten screens

// With "events": the widgets of each window, and for every widget that paints at a beat the siblings on
// the way down to it (the repaint walks each level's siblings, hidden ones included).
void printWidgets(const char* home, const char* when, const QMap<QString, int>& painters) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible()) continue;
        const QList<QWidget*> all = top->findChildren<QWidget*>();
        qsizetype shown = 0;
        for (QWidget* w : all) shown += w->isVisible() ? 1 : 0;
        std::printf("  %s, %s: widgets %lld, shown %lld\n", home, when, qlonglong(all.size()), qlonglong(shown));
        for (QWidget* w : all) {
            if (!painters.contains(EventCounts::name(w))) continue;
            qsizetype siblings = 0;
            for (QWidget* up = w; up->parentWidget(); up = up->parentWidget())
                siblings += up->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
            std::printf("  %s, %s: siblings on the way down %lld  %s\n", home, when, qlonglong(siblings), qPrintable(EventCounts::name(w)));
            // The way down, each level with what the repaint has to walk there: its shown children, whether
            // it is opaque, and any graphics effect or mask, which send the walk through another picture.
            for (QWidget* up = w; up; up = up->parentWidget()) {
                qsizetype shownChildren = 0;
                for (QWidget* child : up->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) shownChildren += child->isVisible() ? 1 : 0;
                std::printf("  %s, %s:     %s %dx%d, shown children %lld%s%s%s%s\n", home, when, qPrintable(EventCounts::name(up)), up->width(),
                            up->height(), qlonglong(shownChildren), up->testAttribute(Qt::WA_OpaquePaintEvent) ? ", opaque" : "",
                            up->autoFillBackground() ? ", fills" : "", up->graphicsEffect() ? ", effect" : "", up->mask().isEmpty() ? "" : ", mask");
            }
        }
    }
}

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
    const Resident end = resident();
    result.endMiB = end.all;
    result.ownMiB = end.own;
    if (counts) {
        qApp->removeEventFilter(&*counts);
        counts->print(home, when, wall);
        printWidgets(home, when, counts->paints);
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

// Objects let go (deleteLater) while the set-up waited outside an event loop are deleted at once by the
// app's own loop; the probe's loops, of the same level, would keep them pending for good, and with them
// one more wake-up of the event loop per frame, which the app does not pay. Deleted before the spans settle.
void letGo() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

Span span(std::chrono::seconds length, const QString& name, const char* when) {
    letGo();
    runFor(std::chrono::seconds(5));  // first frames, the gauges' first slosh (3.2 s from their first show) and fades run out
    return quiet(length, qPrintable(name), when);
}

QString figures(const Span& s) {
    return QStringLiteral("%1 % | %2 -> %3 MiB (%4), own %5")
        .arg(s.cpuPercent, 5, 'f', 2)
        .arg(s.startMiB, 6, 'f', 1)
        .arg(s.endMiB, 6, 'f', 1)
        .arg(QString::asprintf("%+.1f", s.endMiB - s.startMiB))
        .arg(s.ownMiB, 5, 'f', 1);
}

// A widget that fills itself in one of two colours, the other at each frame beat.
class BeatBox : public QWidget {
public:
    BeatBox(QWidget* parent, QRect at) : QWidget(parent) {
        setGeometry(at);
        setAttribute(Qt::WA_OpaquePaintEvent);
        beat_ = FrameBeat::listen(this, [this] {
            odd_ = !odd_;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), odd_ ? QColor(0x2468C4) : QColor(0x5AA0EC)); }

private:
    ClockTimer beat_;
    bool odd_ = false;
};

void probeBare(QSize size, std::chrono::seconds length) {
    QWidget window;
    window.resize(size);
    new BeatBox(&window, QRect(200, 300, 160, 24));
    new BeatBox(&window, QRect(size.width() - 300, 120, 32, 32));
    window.show();
    const QString name = QStringLiteral("bare %1x%2").arg(size.width()).arg(size.height());
    const Span first = span(length, name, "at rest");
    const Span second = span(length, name, "at rest, again");
    const Span third = span(length, name, "at rest, a third time");
    std::printf("| %-24s | %s | %s | %s |\n", qPrintable(name), qPrintable(figures(first)), qPrintable(figures(second)),
                qPrintable(figures(third)));
    std::fflush(stdout);
}

// One home at one size, in this process: prints its row of the table.
void probe(const QString& home, QSize size, std::chrono::seconds length) {
    if (home == QStringLiteral("bare")) return probeBare(size, length);
    const bool demo = home.startsWith(QStringLiteral("demo"));
    const bool workspace = home == QStringLiteral("workspace") || home == QStringLiteral("demo");
    const int uiMode = home.endsWith(QStringLiteral("dashboard")) ? 1 : 0;
    bench::ShellWorld world(uiMode, workspace, demo);
    MyApp* app = world.open(size);
    const QString name = QStringLiteral("%1 %2x%3").arg(home).arg(size.width()).arg(size.height());
    const Span rest = span(length, name, "at rest");
    // IDLE_PROBE_SHOT=folder: a picture of the window at rest, to see what lies over what.
    if (const QByteArray folder = qgetenv("IDLE_PROBE_SHOT"); !folder.isEmpty())
        world.window->grab().save(QStringLiteral("%1/%2-%3x%4.png").arg(QString::fromLocal8Bit(folder), home).arg(size.width()).arg(size.height()));
    // "snapshot": ends here, at rest, without freeing anything, so that a heap profiler run over the
    // probe lists what is allocated at rest as never freed.
    if (snapshotAtRest) std::_Exit(0);
    const bench::MemorySplit restSplit = bench::memorySplit();
    if (printSplit) {
        // Every widget under the app's style sheet keeps the rules it matched; one with a sheet of its
        // own also keeps that sheet parsed.
        QMap<QString, int> ownSheets;
        const QList<QWidget*> all = app->window()->findChildren<QWidget*>();
        int withSheet = 0;
        for (QWidget* w : all) {
            if (w->styleSheet().isEmpty()) continue;
            ++withSheet;
            ++ownSheets[QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName()];
        }
        QList<std::pair<int, QString>> largest;
        for (auto at = ownSheets.begin(); at != ownSheets.end(); ++at) largest.append({at.value(), at.key()});
        std::sort(largest.begin(), largest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList top;
        for (const auto& [count, who] : largest.mid(0, 8)) top << QStringLiteral("%1 %2").arg(count).arg(who);
        std::printf("  %s, at rest: widgets %lld, with a sheet of their own %d (%s)\n", qPrintable(name), qlonglong(all.size()), withSheet,
                    qPrintable(top.join(QStringLiteral(", "))));
    }
    scrollThrough(app->currentPage());
    const Span scrolled = span(length, name, "after a scroll through");
    bench::openAndCloseTenScreens(app, runFor);
    const Span screens = span(length, name, "after ten screens");
    std::printf("| %-24s | %s | %s | %s |\n", qPrintable(name), qPrintable(figures(rest)), qPrintable(figures(scrolled)),
                qPrintable(figures(screens)));
    if (printSplit) {
        std::printf("  %s, at rest: %s\n", qPrintable(name), qPrintable(bench::describe(restSplit)));
        const bench::MemorySplit afterScreens = bench::memorySplit();
        std::printf("  %s, after ten screens: %s\n", qPrintable(name), qPrintable(bench::describe(afterScreens)));
        std::printf("  %s, pages copied per library (MiB): %s\n", qPrintable(name), qPrintable(bench::largestCopied(afterScreens, 12)));
        QStringList threads;
        for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            if (comm.open(QIODevice::ReadOnly)) threads << QString::fromUtf8(comm.readAll().trimmed());
        }
        std::printf("  %s: threads %s\n", qPrintable(name), qPrintable(threads.join(QStringLiteral(", "))));
        // What the C library still keeps free in the heap's pages: the drop when it is trimmed now.
        const double untrimmed = residentMiB();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        std::printf("  %s: a trim now gives back %.1f MiB\n", qPrintable(name), untrimmed - residentMiB());
        // What the toolkit's picture cache holds: the drop when it is emptied and the heap trimmed.
        const double held = residentMiB();
        QPixmapCache::clear();
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
        std::printf("  %s: pixmap cache limit %d KiB, emptying it gives back %.1f MiB\n", qPrintable(name), QPixmapCache::cacheLimit(),
                    held - residentMiB());
    }
    std::fflush(stdout);
}

}  // namespace detail_idle_probe

int main(int argc, char** argv) {
    using namespace detail_idle_probe;
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // A child: one home at one size.
    if (args.size() >= 4 && args[0] == QStringLiteral("--one")) {
        if (args[1] != QStringLiteral("bare")) bench::useAppLook();
        countEvents = args.size() > 4 && args[4].split(u',').contains(QStringLiteral("events"));
        printSplit = args.size() > 4 && args[4].split(u',').contains(QStringLiteral("split"));
        snapshotAtRest = args.size() > 4 && args[4].split(u',').contains(QStringLiteral("snapshot"));
        const QStringList size = args[2].split(u'x');
        probe(args[1], QSize(size.value(0).toInt(), size.value(1).toInt()), std::chrono::seconds(std::max(1, args[3].toInt())));
        return 0;
    }
    const QString seconds = args.value(0, QStringLiteral("60"));
    const QStringList homes = args.value(1, QStringLiteral("bare,classic,dashboard,workspace,demo,demo-classic,demo-dashboard")).split(u',');
    const QStringList sizes = args.value(2, QStringLiteral("1280x720,1920x1080")).split(u',');
    const QString events = args.value(3);
    std::printf("%d demo-like modules (the demo homes: its two samples), %s s per span; idle CPU of the process and its resident memory "
                "(own: its heap and other private pages; the rest is shared code and the window's picture)\n",
                bench::kDemoLikeModules, qPrintable(seconds));
    std::printf("| home, window | at rest: CPU | memory | after a scroll through: CPU | memory | after ten screens: CPU | memory |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    std::fflush(stdout);
    int failed = 0;
    for (const QString& home : homes) {
        for (const QString& size : sizes) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), home, size, seconds, events});
            child.waitForFinished(-1);
            const QByteArray out = child.readAllStandardOutput();
            std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
            std::fflush(stdout);
            if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
                std::fprintf(stderr, "idle_probe: %s at %s failed\n", qPrintable(home), qPrintable(size));
                ++failed;
            }
        }
    }
    return failed ? 1 : 0;
}
