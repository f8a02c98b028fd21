#pragma once

#include <QList>
#include <QString>

// Severity of a log entry; lower codes are more severe. `off` is a threshold only.
enum class Level { fatal = 0, error = 1, warning = 2, info = 3, debug = 4, trace = 5, off = 7 };

struct LogEntry {
    Level level;
    QString msg;
};

// The app's one logging facade. This is the plain form: it keeps the newest entries in memory and
// echoes them on stderr; thresholds and redaction come with the full facade.
class LogA {
public:
    static void e(const QString& message) { log(Level::error, message); }
    static void w(const QString& message) { log(Level::warning, message); }
    static void i(const QString& message) { log(Level::info, message); }
    static void d(const QString& message) { log(Level::debug, message); }
    static void log(Level level, const QString& message);

    // A copy of the kept entries, oldest first.
    static QList<LogEntry> getLogs();
};
