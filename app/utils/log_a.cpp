/*
 * Filters, redacts and keeps log entries in memory, and turns exceptions into text that can be
 * logged. The level shortcuts all end in make(), which tests the threshold, joins and redacts the
 * text and appends it to the ring. Threshold, ring and last values share one State behind one
 * mutex. That mutex is not recursive, so code running under it must not call back into LogA.
 */
#include "utils/log_a.h"

#include "platform/clock.h"
#include "utils/redaction.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <cxxabi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <typeinfo>
#include <vector>

namespace detail_log_a {

struct State {
    QMutex mutex;  // Qt reports its messages from its own threads too
    Level threshold = Level::info;
    QList<LogM> ring;
    QHash<QString, QString> lastValues;
};

State& state() {
    static State instance;
    return instance;
}

// Lower codes are more severe: with threshold info (3), warning (2) passes and debug (4) does not.
// `off` needs its own tests, since as a threshold its 7 would let every level through.
bool passes(Level threshold, Level level) {
    return threshold != Level::off && level != Level::off && int(level) <= int(threshold);
}

}  // namespace detail_log_a

Json LogM::toMap() const {
    Json map = Json::object();
    map["msg"] = msg;
    map["ts"] = ts.toIsoUtc();
    map["level"] = level;
    return map;
}

QString LogM::toString() const {
    // One call with three arguments fills the places in a single pass, so a "%3" inside the
    // message is kept as text.
    return QStringLiteral("{l: %1, msg: %2, ts: %3}").arg(QString::number(level), msg, ts.toLocalText());
}

void LogA::e(const QString& message, const std::optional<QString>& error, const std::optional<QString>& stackTrace) {
    make(Level::error, message, error, stackTrace);
}

void LogA::w(const QString& message, const std::optional<QString>& error, const std::optional<QString>& stackTrace) {
    make(Level::warning, message, error, stackTrace);
}

void LogA::i(const QString& message, const std::optional<QString>& error) { make(Level::info, message, error, std::nullopt); }

void LogA::d(const QString& message) { make(Level::debug, message, std::nullopt, std::nullopt); }

void LogA::log(Level level, const QString& message) { make(level, message, std::nullopt, std::nullopt); }

void LogA::configure(Level threshold) {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    state.threshold = threshold;
}

bool LogA::enabled(Level level) {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    return detail_log_a::passes(state.threshold, level);
}

Level LogA::threshold() {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    return state.threshold;
}

std::optional<Level> LogA::levelFromName(const QString& name) {
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("off")) return Level::off;
    if (key == QLatin1String("trace")) return Level::trace;
    if (key == QLatin1String("debug")) return Level::debug;
    if (key == QLatin1String("info")) return Level::info;
    if (key == QLatin1String("warn") || key == QLatin1String("warning")) return Level::warning;
    if (key == QLatin1String("error")) return Level::error;
    if (key == QLatin1String("fatal")) return Level::fatal;
    return std::nullopt;
}

QList<LogM> LogA::getLogs() {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    return state.ring;
}

void LogA::clear() {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    state.ring.clear();
    state.lastValues.clear();
}

void LogA::_logIfChanged(const QString& key, const QString& value, const QString& message) {
    {
        auto& state = detail_log_a::state();
        QMutexLocker lock(&state.mutex);
        if (!detail_log_a::passes(state.threshold, Level::debug)) return;
        const auto it = state.lastValues.constFind(key);
        if (it != state.lastValues.constEnd() && *it == value) return;
        // Stored only after the threshold test, so a value met while debug is off still counts as
        // new once debug is on. The block ends the lock before d(), which takes the same mutex in
        // make().
        state.lastValues.insert(key, value);
    }
    d(message);
}

QString LogA::sanitize(QStringView text) { return Redaction::sanitizeLogText(text); }

void LogA::make(Level level, const QString& message, const std::optional<QString>& error,
                const std::optional<QString>& stackTrace) {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    if (!detail_log_a::passes(state.threshold, level)) return;  // nothing built for a dropped entry
    QString text = message;
    if (error) text += QLatin1Char('\n') + *error;
    if (stackTrace) text += QLatin1Char('\n') + *stackTrace;
    // Redaction runs on the joined text, so it covers the error and the stack trace too, and the
    // ring and the echo get only its result.
    LogM entry{sanitize(text), Clock::I().now(), int(level)};
#ifndef NDEBUG
    // The developer's echo; straight to stderr, since Qt's own output would come back here.
    std::fprintf(stderr, "[LogA] %d: %s\n", entry.level, entry.msg.toLocal8Bit().constData());
#endif
    state.ring.append(std::move(entry));
    // Cuts in batches: entry 1001 drops the oldest 50 and leaves 951, so the next 49 need no trim.
    if (state.ring.size() > kMaxEntries) state.ring.remove(0, kTrimBy);
}

// `error` must hold an exception, as rethrowing a null pointer is undefined.
ErrorDescription describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        // typeid of the caught reference names the thrown type, not std::exception. The demangled
        // name is a malloc'd buffer, freed below once copied; when demangling fails the raw name
        // is used and free() gets null.
        char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString type = QString::fromUtf8(status == 0 && demangled ? demangled : typeid(e).name());
        std::free(demangled);
        return {QString::fromUtf8(e.what()), type};
    } catch (...) {
        return {QStringLiteral("unknown error"), QString()};
    }
}

QString describeErrorText(std::exception_ptr error) { return describeError(std::move(error)).text; }
