#include "platform/memory_trim.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace detail_memory_trim {

constexpr qsizetype kWidgetsWorthAPass = 100;

bool pending = false;
qsizetype freedSincePass = 0;
int passes = 0;

void pass() {
#if defined(__GLIBC__)
    ++passes;
    malloc_trim(0);
#endif
}

// The pass at the next moment the event loop has nothing to do (it is about to wait for events):
// never inside the handling of an event, a layout or a paint.
void passWhenIdle() {
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) return pass();
    static QMetaObject::Connection waiting;
    if (waiting) return;
    waiting = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        QObject::disconnect(waiting);
        waiting = {};
        pass();
    });
}

// One idle pass kSettledTrimMs after the last call: a burst of closed screens, or a start with its
// first frames, shares one pass once it is over.
void passOnceSettled() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    static QPointer<QTimer> settled;
    if (!settled) {
        settled = new QTimer(app);
        settled->setSingleShot(true);
        settled->setInterval(kSettledTrimMs);
        QObject::connect(settled, &QTimer::timeout, app, &passWhenIdle);
    }
    settled->start();  // again from now
}

}  // namespace detail_memory_trim

void trimFreedMemorySoon(qsizetype widgetsFreed) {
#if defined(__GLIBC__)
    using namespace detail_memory_trim;
    freedSincePass += widgetsFreed;
    QCoreApplication* app = QCoreApplication::instance();
    if (pending || !app || freedSincePass < kWidgetsWorthAPass) return;
    pending = true;
    freedSincePass = 0;
    QTimer::singleShot(0, app, [] {
        pending = false;
        pass();
    });
#else
    Q_UNUSED(widgetsFreed);
#endif
}

void trimFreedMemoryOnceSettled(qsizetype widgetsFreed) {
#if defined(__GLIBC__)
    using namespace detail_memory_trim;
    if (widgetsFreed < kWidgetsWorthAPass) return;
    passOnceSettled();
#else
    Q_UNUSED(widgetsFreed);
#endif
}

void trimFreedMemoryAfterStart() {
#if defined(__GLIBC__)
    detail_memory_trim::passOnceSettled();
#endif
}

int memoryTrimPasses() { return detail_memory_trim::passes; }
