#include "utils/log_a.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstdio>

namespace detail_log_a {

constexpr qsizetype kMaxEntries = 1000;

struct Ring {
    QMutex mutex;  // Qt may report from its own threads
    QList<LogEntry> entries;
};

Ring& ring() {
    static Ring instance;
    return instance;
}

const char* tag(Level level) {
    switch (level) {
    case Level::fatal: return "F";
    case Level::error: return "E";
    case Level::warning: return "W";
    case Level::info: return "I";
    case Level::debug: return "D";
    case Level::trace: return "T";
    case Level::off: break;
    }
    return "?";
}

}  // namespace detail_log_a

void LogA::log(Level level, const QString& message) {
    if (level == Level::off) return;
    auto& ring = detail_log_a::ring();
    {
        QMutexLocker lock(&ring.mutex);
        ring.entries.append(LogEntry{level, message});
        if (ring.entries.size() > detail_log_a::kMaxEntries) ring.entries.remove(0, 50);
    }
    // Straight to stderr: Qt's own output functions would come back here through the message handler.
    std::fprintf(stderr, "[LogA %s] %s\n", detail_log_a::tag(level), message.toLocal8Bit().constData());
}

QList<LogEntry> LogA::getLogs() {
    auto& ring = detail_log_a::ring();
    QMutexLocker lock(&ring.mutex);
    return ring.entries;
}
