#pragma once

#include "platform/instant.h"
#include "platform/json.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <exception>
#include <optional>

// Severity of a log entry; lower codes are more severe. `off` is a threshold only.
enum class Level { fatal = 0, error = 1, warning = 2, info = 3, debug = 4, trace = 5, off = 7 };

// One kept log entry: its text (already redacted), when it was made and the code of its level.
struct LogM {
    QString msg;
    Instant ts;
    int level = 0;

    // {"msg", "ts" (UTC, ISO-8601 with a closing "Z"), "level"}.
    Json toMap() const;
    // "{l: <code>, msg: <text>, ts: <local time>}".
    QString toString() const;
};

// The app's one logging facade. An entry is kept when its level passes the threshold; its text is
// redacted first (tokens, passwords and the other secrets this system handles, phone numbers, raw RF
// codes) and goes into an in-memory ring of at most 1000 entries. Nothing is written to a file. In
// debug builds each kept entry is echoed on standard error for the developer.
class LogA {
public:
    // The text of an entry is the message, then the error and the stack trace on lines of their own
    // when they are given.
    static void e(const QString& message, const std::optional<QString>& error = std::nullopt,
                  const std::optional<QString>& stackTrace = std::nullopt);
    static void w(const QString& message, const std::optional<QString>& error = std::nullopt,
                  const std::optional<QString>& stackTrace = std::nullopt);
    static void i(const QString& message, const std::optional<QString>& error = std::nullopt);
    static void d(const QString& message);
    static void log(Level level, const QString& message);

    static void configure(Level threshold);
    static Level threshold();
    // Whether an entry of `level` would be kept: a message that costs something to build is built
    // only then.
    static bool enabled(Level level);
    // "off", "trace", "debug", "info", "warn"/"warning", "error", "fatal" (blanks around and case
    // ignored); anything else gives none.
    static std::optional<Level> levelFromName(const QString& name);

    // A copy of the ring, oldest first.
    static QList<LogM> getLogs();
    // Empties the ring and forgets the values `_logIfChanged` last logged.
    static void clear();

    // Logs `message` at debug level when `value` differs from the value last logged under `key`.
    static void _logIfChanged(const QString& key, const QString& value, const QString& message);

    // The text with the log's redaction rules applied (Redaction::sanitizeLogText).
    static QString sanitize(QStringView text);

    static constexpr qsizetype kMaxEntries = 1000;
    static constexpr qsizetype kTrimBy = 50;

private:
    static void make(Level level, const QString& message, const std::optional<QString>& error,
                     const std::optional<QString>& stackTrace);
};

// What an exception says: the text of what() and the name of its type ("unknown error" and an empty
// name for something that is not a std::exception).
struct ErrorDescription {
    QString text;
    QString typeName;
};
ErrorDescription describeError(std::exception_ptr error);
// The text alone, for a log line.
QString describeErrorText(std::exception_ptr error);
