#include "utils/redaction.h"

#include "platform/errors.h"
#include "platform/json_read.h"
#include "utils/redaction_scan.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace detail_redaction {

// Keys whose values are secrets of this system: passwords (Wi-Fi, MQTT, the module's local password),
// tokens, claim codes, signatures, pre-shared keys, the SMS code, the app-lock PIN's hash and salt,
// the module's local token header, the push token and cookies. Compared in lower case.
const QSet<QString>& secretKeys() {
    static const QSet<QString> keys = {
        "wp",        "mqu",       "mqp",       "token",     "tokenb",  "tokenm",     "tokenh",       "sk",
        "sms_pin",   "psk",       "claim",     "password",  "pass",    "pwd",        "secret",       "newtoken",
        "temptoken", "claimcode", "sig",       "pinhash",   "pinsalt", "x-vxn-local-token", "fcmtoken",
        "authorization", "refreshtoken", "cookie", "smscode", "sms_code", "otp"};
    return keys;
}

const QSet<QString> kRfCodeCollectionKeys = {"rfs", "rfcodes", "radiofrequencycodes"};
const QSet<QString> kSecuritySensorCollectionKeys = {"sss", "sssensors", "securitysensors", "securitysystemsensors"};
const QSet<QString> kSecurityCodeKeys = {"c", "code", "rfcode", "securitycode"};
// Members that hold a raw RF code wherever they stand.
const QSet<QString> kRfCodeKeys = {"rf", "rfcode"};
// The members whose presence keeps a rule with an RF-trigger condition off the cloud: those the rule
// reader takes the condition's code from, and "rf_code". The condition's comparison "c" and a security
// code are no RF trigger's code, and a rule that holds them may be saved over the cloud.
const std::array<const char*, 3> kRfConditionCodeKeys = {"code", "rfCode", "rf_code"};

bool inSecretSet(const QString& key) { return secretKeys().contains(key.toLower()); }

QString normalisedKey(QStringView key) {
    static const QRegularExpression camel(QStringLiteral("([a-z0-9])([A-Z])"));
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    QString text = key.trimmed().toString();
    text.replace(camel, QStringLiteral("\\1_\\2"));
    text.replace(separators, QStringLiteral("_"));
    return text.toLower();
}

// A value as a key or type text: texts as they are, null as the empty text, anything else encoded.
QString textOf(const Json& value) {
    if (value.is_null()) return QString();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(printJson(value));
}

// What the walk asks of a member's key, worked out once per key text: a walk over the packet log
// meets the same few hundred keys thousands of times.
struct KeyFacts {
    QString compact;  // Redaction::_compactKey
    bool secret = false;
    bool rfCodeKey = false;
    bool securityCodeKey = false;
    bool rfCodeCollection = false;
    bool securitySensorCollection = false;
};

KeyFacts keyFacts(const std::string& key);

// The value of the first member whose compact key is one of `names`, or null when none is there.
const Json* firstMember(const Json& map, std::initializer_list<const char*> names) {
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString compact = keyFacts(it.key()).compact;
        for (const char* name : names)
            if (compact == QLatin1String(name)) return &it.value();
    }
    return nullptr;
}

bool isSecretKeyUncached(QStringView key) {
    if (inSecretSet(key.toString())) return true;
    const QString normalised = normalisedKey(key);
    if (inSecretSet(normalised)) return true;
    static const QRegularExpression word(QStringLiteral("password|passwd|passphrase|secret|private_?key|api_?key|authorization|claim_?code"));
    static const QRegularExpression segment(QStringLiteral("(^|_)(pwd|psk)($|_)|token[a-z0-9]?($|_)"));
    return word.match(normalised).hasMatch() || segment.match(normalised).hasMatch();
}

// Every match of `pattern` replaced by `replace(match)`.
QString replaceAll(const QString& text, const QRegularExpression& pattern,
                   const std::function<QString(const QRegularExpressionMatch&)>& replace) {
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    if (!matches.hasNext()) return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        out += replace(match);
        from = match.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

// The first group (when it took part) and the marker.
std::function<QString(const QRegularExpressionMatch&)> keepFirstGroup(QString marker) {
    return [marker](const QRegularExpressionMatch& m) { return (m.capturedStart(1) >= 0 ? m.captured(1) : QString()) + marker; };
}

std::function<QString(const QRegularExpressionMatch&)> whole(QString marker) {
    return [marker](const QRegularExpressionMatch&) { return marker; };
}

// Phone numbers in international form, and six-digit codes after a word that announces a code: the
// same in the support payload and the log.
const QRegularExpression& phonePattern() {
    static const QRegularExpression pattern(QStringLiteral(R"((?<![\w+])(?:\+|\b00)\d{8,15}\b)"));
    return pattern;
}
const QRegularExpression& announcedCodePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"((\b(?:code|pin|otp|passcode|verification|sms)\b[^\d\r\n]{0,20}?)\b\d{6}\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The credentials after a key and the raw RF codes are found by the linear scans of redaction_scan.
struct SupportTextRules {
    QRegularExpression bearer{QStringLiteral(R"(\b(?:bearer|basic)\s+[A-Za-z0-9._~+/=-]+)"), QRegularExpression::CaseInsensitiveOption};
};

const SupportTextRules& supportRules() {
    static const SupportTextRules rules;
    return rules;
}

struct LogRule {
    QRegularExpression pattern;
    std::function<QString(const QRegularExpressionMatch&)> replacement;
    std::function<QString(const QString&)> scan;  // instead of the pattern, when set
};

QString keyAlternatives(std::initializer_list<const char*> keys) {
    QStringList escaped;
    for (const char* key : keys) escaped.append(QRegularExpression::escape(QString::fromLatin1(key)));
    return escaped.join(QLatin1Char('|'));
}

// Group 1 kept, the value replaced by `marker`. A quoted value keeps its quotes (plain or escaped, as
// inside JSON that was itself put into a JSON text), so redacted JSON stays JSON.
std::function<QString(const QRegularExpressionMatch&)> keepKeyQuoted(QString marker) {
    return [marker](const QRegularExpressionMatch& m) {
        const QStringView value = m.capturedView(2);
        if (value.startsWith(u"\\\"")) return m.captured(1) + QStringLiteral("\\\"") + marker + QStringLiteral("\\\"");
        if (value.startsWith(u'"') && value.size() > 1 && value.endsWith(u'"'))
            return m.captured(1) + QLatin1Char('"') + marker + QLatin1Char('"');
        return m.captured(1) + marker;
    };
}

const std::vector<LogRule>& logRules() {
    static const std::vector<LogRule> all = [] {
        const auto i = QRegularExpression::CaseInsensitiveOption;
        const QString redacted = Redaction::kLogCredential;
        // A JSON string value, plain or with escaped quotes, or a bare value up to a comma or a blank.
        const QString anyValue = QStringLiteral(R"(("(?:[^"\\]|\\.)*"|\\"(?:[^\\]|\\[^"])*?\\"|[^,\s]+))");
        const QString quotedValue = QStringLiteral(R"(("(?:[^"\\]|\\.)*"|\\"(?:[^\\]|\\[^"])*?\\"))");
        std::vector<LogRule> list;
        // 1. JSON web tokens, wherever they stand.
        list.push_back({QRegularExpression(QStringLiteral(R"(\beyJ[a-zA-Z0-9_-]+\.[a-zA-Z0-9_-]+\.[a-zA-Z0-9_-]+\b)")),
                        whole(QStringLiteral("<JWT>"))});
        // 2-7. Tokens, the authorization header, device ids and phone numbers after their key.
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\btoken\b"?\s*[:=]\s*)([A-Za-z0-9._-]{10,}))"), i), keepFirstGroup(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bfcmToken\b"?\s*[:=]\s*)([^,\s]+))"), i), keepFirstGroup(redacted)});
        // The scheme word of an authorization value ("Bearer", "Basic", ...) stays, the credential after
        // it goes.
        list.push_back({QRegularExpression(
                            QStringLiteral(R"(("?\bauthorization\b"?\s*[:=]\s*(?:"?(?:Bearer|Basic|Digest|Token)\s+)?)([^,\s]+))"), i),
                        keepFirstGroup(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\brefreshToken\b"?\s*[:=]\s*)([A-Za-z0-9._-]{10,}))"), i),
                        keepFirstGroup(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bdeviceId\b"?\s*[:=]\s*)([A-Za-z0-9-]{6,}))"), i), keepFirstGroup(redacted)});
        list.push_back({QRegularExpression(QStringLiteral(R"(("?\bphone\b"?\s*[:=]\s*)(\+?\d{8,15}))"), i), keepFirstGroup(redacted)});
        // 8. Raw RF codes after "rf" or as a JSON code member (a module's reply printed into a line);
        // quotes around the value go with it.
        list.push_back({QRegularExpression(), {}, [](const QString& text) {
                            return RedactionScan::removeRfCodes(text, Redaction::kLogRfCode, RedactionScan::RfKeys::log);
                        }});
        // 9. Passwords and the other secrets, bare or as quoted JSON.
        list.push_back({QRegularExpression(QStringLiteral(R"(((?:\\?")?\b(?:%1)\b(?:\\?")?\s*[:=]\s*)%2)")
                                               .arg(keyAlternatives({"password", "pass", "pwd", "secret", "wp", "mqp", "tokenm", "tokenb",
                                                                     "tokenh", "newToken", "tempToken", "claimCode", "claim", "sig", "sk",
                                                                     "psk", "sms_pin", "pinHash", "pinSalt", "X-VXN-Local-Token"}),
                                                    anyValue),
                                           i),
                        keepKeyQuoted(redacted)});
        // 10. Token values written as quoted JSON, which rules 2 and 5 leave alone.
        list.push_back({QRegularExpression(QStringLiteral(R"(((?:\\?")\b(?:token|refreshToken)\b(?:\\?")\s*:\s*)%1)").arg(quotedValue), i),
                        keepKeyQuoted(redacted)});
        // 11-12. Phone numbers in free text, and six-digit codes after a word that announces one.
        list.push_back({phonePattern(), whole(redacted)});
        list.push_back({announcedCodePattern(), keepFirstGroup(redacted)});
        return list;
    }();
    return all;
}

QString sanitizeSupportTextAt(const QString& text, int depth);

KeyFacts keyFacts(const std::string& key) {
    // Per thread, as _isSecretKey's: the log asks from Qt's threads too. Handed out by value, since
    // a later call may clear the cache.
    thread_local std::unordered_map<std::string, KeyFacts> known;
    if (const auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() > 4096) known.clear();
    const QString name = QString::fromStdString(key);
    KeyFacts facts;
    facts.compact = Redaction::_compactKey(name);
    facts.secret = Redaction::_isSecretKey(name);
    facts.rfCodeKey = kRfCodeKeys.contains(facts.compact);
    facts.securityCodeKey = kSecurityCodeKeys.contains(facts.compact);
    facts.rfCodeCollection = kRfCodeCollectionKeys.contains(facts.compact);
    facts.securitySensorCollection = kSecuritySensorCollectionKeys.contains(facts.compact);
    known.emplace(key, facts);
    return facts;
}

// The redacting walk. Its depth is bounded by kMaxDepth: what lies deeper is replaced, so no input
// can exhaust the stack. `underSecretKey`: the value stands under a key that names a secret.
Json walk(const Json& value, const Redaction::Style& style, const Redaction::SanitizeOptions& options, int depth,
          bool underSecretKey) {
    using namespace Redaction;
    if (underSecretKey && !value.is_null() && !value.is_boolean()) return Json(style.credential);
    if ((value.is_object() || value.is_array()) && depth >= kMaxDepth) return Json(kTooDeep);
    if (value.is_object()) {
        const bool rfCondition = _isRfIfttCondition(value);
        const bool rfPush = isRfCodePush(value);
        Json map = Json::object();
        // The source's keys are distinct: each member is appended, not looked up first.
        auto& members = map.get_ref<Json::object_t&>();
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) {
            const KeyFacts facts = keyFacts(it.key());
            const bool codeMember = facts.rfCodeKey || ((options.omitSecurityCode || rfCondition) && facts.securityCodeKey);
            if (codeMember && !facts.secret) {
                if (!style.rfCode) continue;
                members.emplace_back(it.key(), it.value().is_null() ? Json() : Json(*style.rfCode));
                continue;
            }
            SanitizeOptions inner;
            inner.omitSecurityCode = options.omitSecurityCode || (rfPush && it.key() == "params");
            inner.rfCodeCollection = facts.rfCodeCollection;
            inner.securitySensorCollection = facts.securitySensorCollection;
            members.emplace_back(it.key(), walk(it.value(), style, inner, depth + 1, facts.secret));
        }
        return map;
    }
    if (value.is_array()) {
        Json list = Json::array();
        list.get_ref<Json::array_t&>().reserve(value.size());
        for (const Json& element : value) {
            SanitizeOptions inner;
            inner.omitSecurityCode = options.omitSecurityCode || options.rfCodeCollection ||
                                     (options.securitySensorCollection && _isRfSecurityEntry(element));
            list.push_back(walk(element, style, inner, depth + 1, false));
        }
        return list;
    }
    if (value.is_string() && style.texts) return Json(sanitizeSupportTextAt(QString::fromStdString(value.get<std::string>()), depth + 1));
    if (value.is_string() && style.rfCode && style.rfCodesInTexts) {
        // A code member of JSON written into a text (a module's message, a nested document).
        const std::string& text = value.get_ref<const std::string&>();
        if (text.find_first_of(":=") == std::string::npos) return value;
        return Json(RedactionScan::removeRfCodes(QString::fromStdString(text), *style.rfCode, RedactionScan::RfKeys::log));
    }
    return value;
}

QString sanitizeSupportTextAt(const QString& text, int depth) {
    using namespace Redaction;
    QString out = text;
    // A JSON map or list is redacted as a value first, read with the depth-limited reader; anything
    // else (or JSON nested too deep) stays plain text.
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['))) {
        try {
            const Json parsed = parseJson(text.toUtf8());
            if (parsed.is_object() || parsed.is_array())
                out = QString::fromUtf8(printJson(walk(parsed, supportStyle(), SanitizeOptions{}, depth, false)));
        } catch (const std::exception&) {
            out = text;
        }
    }
    const SupportTextRules& rules = supportRules();
    // Every rule but the first and the last two needs a ":" or "=": most texts (names, addresses)
    // need few patterns.
    if (out.contains(QLatin1String("bearer"), Qt::CaseInsensitive) || out.contains(QLatin1String("basic"), Qt::CaseInsensitive))
        out = replaceAll(out, rules.bearer, whole(kRemovedCredential));
    if (out.contains(QLatin1Char(':')) || out.contains(QLatin1Char('='))) {
        out = RedactionScan::removeKeyedSecrets(out, kRemovedCredential);
        out = RedactionScan::removeRfCodes(out, kRemovedRfCode, RedactionScan::RfKeys::support);
    }
    out = replaceAll(out, phonePattern(), whole(kRemovedPhone));
    out = replaceAll(out, announcedCodePattern(), keepFirstGroup(kRemovedCredential));
    return out;
}

// Whether a value reads as `wanted` the way the rule reader reads a type (loosely).
bool readsAs(const Json& value, qint64 wanted) { return jsonLooseInt(value) == std::optional<qint64>(wanted); }

}  // namespace detail_redaction

namespace Redaction {

using namespace detail_redaction;

const Style& logStyle() {
    static const Style style{kLogCredential, kLogRfCode, false, true};
    return style;
}

const Style& supportStyle() {
    static const Style style{kRemovedCredential, std::nullopt, true};
    return style;
}

Json redactValue(const Json& value, const Style& style, const SanitizeOptions& options) {
    return walk(value, style, options, 0, options.key && _isSecretKey(*options.key));
}

Json _sanitizeValue(const Json& value, const SanitizeOptions& options) { return redactValue(value, supportStyle(), options); }

QString sanitizeSupportText(const QString& text) { return sanitizeSupportTextAt(text, 0); }

QString sanitizeLogText(QStringView text) {
    QString result = text.toString();
    for (const LogRule& rule : logRules()) result = rule.scan ? rule.scan(result) : replaceAll(result, rule.pattern, rule.replacement);
    return result;
}

QString _compactKey(QStringView key) {
    QString compact;
    compact.reserve(key.size());
    for (const QChar c : key.toString().toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) compact += c;
    return compact;
}

bool _isSecretKey(QStringView key) {
    // A walk asks about the same few hundred keys thousands of times. The log asks from Qt's threads
    // too, so the cache is per thread.
    thread_local QHash<QString, bool> known;
    const QString text = key.toString();
    if (const auto it = known.constFind(text); it != known.cend()) return *it;
    if (known.size() > 4096) known.clear();
    const bool secret = isSecretKeyUncached(key);
    known.insert(text, secret);
    return secret;
}

bool _isRfIfttCondition(const Json& value) {
    if (!value.is_object()) return false;
    // The reader takes "t", and "type" when "t" is absent or null.
    const Json* type = firstMember(value, {"t"});
    if (!type || type->is_null()) type = firstMember(value, {"type"});
    if (!type) return false;
    if (readsAs(*type, 60)) return true;
    return _compactKey(textOf(*type)) == QLatin1String("rftrigger");
}

bool _isRfSecurityEntry(const Json& value) {
    if (!value.is_object()) return false;
    const Json* type = firstMember(value, {"t", "type", "sensortype"});
    if (!type || type->is_null()) return true;  // the reader takes an entry without a type for an RF one
    if (type->is_number()) {
        const std::optional<qint64> number = jsonLooseInt(*type);
        return !number || *number == 1 || *number == 10;
    }
    if (!type->is_string()) return true;  // unreadable: its code stays home all the same
    const std::optional<qint64> number = jsonLooseInt(*type);
    if (number) return *number != 0;
    const QString compact = _compactKey(textOf(*type));
    return compact != QLatin1String("wired");
}

bool isRfCodePush(const Json& map) {
    if (!map.is_object()) return false;
    const auto method = map.find("method");
    if (method == map.end() || !method->is_string()) return false;
    const std::string& name = method->get_ref<const std::string&>();
    return name == "NotifyRFCode" || name.rfind("rf.", 0) == 0;
}

bool holdsRawRfCondition(const Json& value) {
    // Breadth first over a bounded number of levels: a deeper value is refused as if it held one.
    std::vector<std::pair<const Json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [item, depth] = pending.back();
        pending.pop_back();
        if (!item->is_object() && !item->is_array()) continue;
        if (depth >= kMaxDepth) return true;
        if (item->is_object() && _isRfIfttCondition(*item)) {
            for (const char* key : kRfConditionCodeKeys)
                if (item->contains(key)) return true;
        }
        for (const Json& inner : *item) pending.emplace_back(&inner, depth + 1);
    }
    return false;
}

QString cleanName(const Json& value, qsizetype maxLength) {
    QString text = jsonTextForm(value);
    for (QChar& unit : text) {
        const char16_t c = unit.unicode();
        const bool allowed = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'_' ||
                             c == u'.' || c == u':' || c == u'-';
        if (!allowed) unit = QLatin1Char('_');
    }
    return text.left(maxLength);
}

}  // namespace Redaction
