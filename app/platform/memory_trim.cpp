#include "platform/memory_trim.h"

#include <QCoreApplication>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace detail_memory_trim {

bool pending = false;

}  // namespace detail_memory_trim

void trimFreedMemorySoon() {
#if defined(__GLIBC__)
    QCoreApplication* app = QCoreApplication::instance();
    if (detail_memory_trim::pending || !app) return;
    detail_memory_trim::pending = true;
    QTimer::singleShot(0, app, [] {
        detail_memory_trim::pending = false;
        malloc_trim(0);
    });
#endif
}
