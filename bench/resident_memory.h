#pragma once

// residentMiB(): the process's resident memory (VmRSS of /proc/self/status) in MiB. heapInUseMiB(): what
// the program holds of the C library's heap, without the freed pages the library keeps for later. settle():
// runs the event loop a little while, so deferred work (lazy rows, deleted widgets) is done before a
// reading.

#include <QCoreApplication>
#include <QFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bench {

inline double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

inline double heapInUseMiB() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
#else
    return 0;
#endif
}

inline void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace bench
