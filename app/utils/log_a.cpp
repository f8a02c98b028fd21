#include "utils/log_a.h"

#include "platform/clock.h"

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

// Keys whose values are secrets of this system: passwords (Wi-Fi, MQTT, the module's local password),
// tokens, claim codes, signatures, pre-shared keys, the app-lock PIN's hash and salt and the module's
// local token header.
constexpr std::array<const char*, 20> kSecretKeys = {
    "password", "pass", "pwd", "secret", "wp", "mqp", "tokenm", "tokenb", "tokenh", "newToken", "tempToken",
    "claimCode", "claim", "sig", "sk", "psk", "sms_pin", "pinHash", "pinSalt", "X-VXN-Local-Token"};
// Keys of the first rules whose values are secrets as well; the packet log drops them too.
constexpr std::array<const char*, 4> kTokenKeys = {"token", "fcmToken", "authorization", "refreshToken"};

struct RedactionRule {
    QRegularExpression pattern;
    std::function<QString(const QRegularExpressionMatch&)> replacement;
};

QString keyAlternatives(const auto& keys) {
    QStringList escaped;
    for (const char* key : keys) escaped.append(QRegularExpression::escape(QString::fromLatin1(key)));
    return escaped.join(QLatin1Char('|'));
}

// Group 1 kept, the value replaced by `marker`. A quoted value keeps its quotes (plain or escaped, as
// inside JSON that was itself put into a JSON text), so redacted JSON stays JSON.
std::function<QString(const QRegularExpressionMatch&)> keepKey(QString marker) {
    return [marker](const QRegularExpressionMatch& m) {
        const QStringView value = m.capturedView(2);
        if (value.startsWith(u"\\\"")) return m.captured(1) + QStringLiteral("\\\"") + marker + QStringLiteral("\\\"");
        if (value.startsWith(u'"') && value.size() > 1 && value.endsWith(u'"'))
            return m.captured(1) + QLatin1Char('"') + marker + QLatin1Char('"');
        return m.captured(1) + marker;
    };
}

std::function<QString(const QRegularExpressionMatch&)> keepKeyBare(QString marker) {
    return [marker](const QRegularExpressionMatch& m) { return m.captured(1) + marker; };
}

const std::vector<RedactionRule>& rules() {
    static const std::vector<RedactionRule> all = [] {
        const auto i = QRegularExpression::CaseInsensitiveOption;
        const QString redacted = QStringLiteral("<REDACTED>");
        // A JSON string value, plain or with escaped quotes, or a bare value up to a comma or a blank.
        const QString anyValue = QStringLiteral(R"(("(?:[^"\\]|\\.)*"|\\"(?:[^\\]|\\[^"])*?\\"|[^,\s]+))");
        const QString quotedValue = QStringLiteral(R"(("(?:[^"\\]|\\.)*"|\\"(?:[^\\]|\\[^"])*?\\"))");
        std::vector<RedactionRule> list;
        // 1. JSON web tokens, wherever they stand.
        list.push_back({QRegularExpression(QStringLiteral(R"(\beyJ[a-zA-Z0-9_-]+\.[a-zA-Z0-9_-]+\.[a-zA-Z0-9_-]+\b)")),
                        [](const QRegularExpressionMatch&) { return QStringLiteral("<JWT>"); }});
        // 2-7. Tokens, the authorization header, device ids and phone numbers after their key.
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\btoken\b"?\s*[:=]\s*)([A-Za-z0-9._-]{10,}))"), i),
                        keepKeyBare(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bfcmToken\b"?\s*[:=]\s*)([^,\s]+))"), i),
                        keepKeyBare(redacted)});
        // The scheme word of an authorization value ("Bearer", "Basic", ...) stays, the credential after
        // it goes.
        list.push_back({QRegularExpression(
                            QStringLiteral(R"(("?\bauthorization\b"?\s*[:=]\s*(?:"?(?:Bearer|Basic|Digest|Token)\s+)?)([^,\s]+))"), i),
                        keepKeyBare(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\brefreshToken\b"?\s*[:=]\s*)([A-Za-z0-9._-]{10,}))"), i),
                        keepKeyBare(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bdeviceId\b"?\s*[:=]\s*)([A-Za-z0-9-]{6,}))"), i),
                        keepKeyBare(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bphone\b"?\s*[:=]\s*)(\+?\d{8,15}))"), i),
                        keepKeyBare(redacted)});
        // 8. Raw RF codes; quotes around the value go with it.
        list.push_back({QRegularExpression(QStringLiteral(R"((\brf(?:_?code)?\s*[:=]\s*)["']?(?:0x[0-9a-f]+|\d+)["']?)"), i),
                        keepKeyBare(QStringLiteral("<RF_CODE>"))});
        // 9. Passwords and the other secrets, bare or as quoted JSON.
        list.push_back({QRegularExpression(QStringLiteral(R"(((?:\\?")?\b(?:%1)\b(?:\\?")?\s*[:=]\s*)%2)")
                                               .arg(keyAlternatives(kSecretKeys), anyValue),
                                           i),
                        keepKey(redacted)});
        // 10. Token values written as quoted JSON, which rules 2 and 5 leave alone.
        list.push_back({QRegularExpression(QStringLiteral(R"(((?:\\?")\b(?:token|refreshToken)\b(?:\\?")\s*:\s*)%1)").arg(quotedValue),
                                           i),
                        keepKey(redacted)});
        return list;
    }();
    return all;
}

QString apply(const RedactionRule& rule, const QString& text) {
    QRegularExpressionMatchIterator matches = rule.pattern.globalMatch(text);
    if (!matches.hasNext()) return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch m = matches.next();
        result.append(QStringView(text).mid(copied, m.capturedStart() - copied));
        result.append(rule.replacement(m));
        copied = m.capturedEnd();
    }
    result.append(QStringView(text).mid(copied));
    return result;
}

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

void LogA::_logIfChanged(const QString& key, const QString& value, const QString& message) {
    {
        auto& state = detail_log_a::state();
        QMutexLocker lock(&state.mutex);
        if (!detail_log_a::passes(state.threshold, Level::debug)) return;
        const auto it = state.lastValues.constFind(key);
        if (it != state.lastValues.constEnd() && *it == value) return;
        state.lastValues.insert(key, value);
    }
    d(message);
}

QString LogA::sanitize(QStringView text) {
    QString result = text.toString();
    for (const auto& rule : detail_log_a::rules()) result = detail_log_a::apply(rule, result);
    return result;
}

bool LogA::isSecretKey(QStringView key) {
    const auto same = [key](const char* name) { return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    return std::any_of(detail_log_a::kSecretKeys.begin(), detail_log_a::kSecretKeys.end(), same) ||
           std::any_of(detail_log_a::kTokenKeys.begin(), detail_log_a::kTokenKeys.end(), same);
}

void LogA::make(Level level, const QString& message, const std::optional<QString>& error,
                const std::optional<QString>& stackTrace) {
    auto& state = detail_log_a::state();
    QMutexLocker lock(&state.mutex);
    if (!detail_log_a::passes(state.threshold, level)) return;  // nothing built for a dropped entry
    QString text = message;
    if (error) text += QLatin1Char('\n') + *error;
    if (stackTrace) text += QLatin1Char('\n') + *stackTrace;
    LogM entry{sanitize(text), Clock::I().now(), int(level)};
#ifndef NDEBUG
    // The developer's echo; straight to stderr, since Qt's own output would come back here.
    std::fprintf(stderr, "[LogA] %d: %s\n", entry.level, entry.msg.toLocal8Bit().constData());
#endif
    state.ring.append(std::move(entry));
    if (state.ring.size() > kMaxEntries) state.ring.remove(0, kTrimBy);
}

ErrorDescription describeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString type = QString::fromUtf8(status == 0 && demangled ? demangled : typeid(e).name());
        std::free(demangled);
        return {QString::fromUtf8(e.what()), type};
    } catch (...) {
        return {QStringLiteral("unknown error"), QString()};
    }
}
