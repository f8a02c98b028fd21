#include "platform/memory_trim.h"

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
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || widgetsFreed < kWidgetsWorthAPass) return;
    static QPointer<QTimer> settled;
    if (!settled) {
        settled = new QTimer(app);
        settled->setSingleShot(true);
        settled->setInterval(kSettledTrimMs);
        QObject::connect(settled, &QTimer::timeout, app, &pass);
    }
    settled->start();  // again from now: a burst of closed screens shares one pass
#else
    Q_UNUSED(widgetsFreed);
#endif
}

void trimFreedMemoryAfterStart() { trimFreedMemorySoon(detail_memory_trim::kWidgetsWorthAPass); }

int memoryTrimPasses() { return detail_memory_trim::passes; }
