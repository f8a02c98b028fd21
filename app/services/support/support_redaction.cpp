/*
 * Removes credentials and radio codes from JSON values and free text meant for support.
 * _sanitizeValue walks structured data and decides by key name and by the kind of entry a code
 * sits in; sanitizeSupportText applies patterns to text. The two call each other: text holding a
 * JSON map or list is parsed and walked, and strings met on the walk go back through the text
 * rules. Verdicts on keys are cached in a table that lives as long as the process.
 */
#include "services/support/support_redaction.h"

#include "platform/json_read.h"
#include "utils/log_a.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cmath>

namespace support_redaction {

namespace detail {

const QSet<QString>& secretKeys() {
    // Compared as whole keys in lower case; longer names that merely contain such a word are left
    // to the patterns in isSecretKeyUncached.
    static const QSet<QString> keys = {"wp", "mqu", "mqp", "token", "tokenb", "tokenm", "tokenh", "sk", "sms_pin", "psk", "claim",
                                       // also redacted by the app's log, so never let through here
                                       "cookie"};
    return keys;
}

// These three sets hold compact keys, so "RF_Codes" and "rfCodes" both match "rfcodes". A new
// entry must be lower case without separators, or it can never match.
const QSet<QString> kRfCodeCollectionKeys = {"rfs", "rfcodes", "radiofrequencycodes"};
const QSet<QString> kSecuritySensorCollectionKeys = {"sss", "sssensors", "securitysensors", "securitysystemsensors"};
const QSet<QString> kSecurityCodeKeys = {"c", "code", "rfcode", "securitycode"};

bool inSecretSet(const QString& key) { return secretKeys().contains(key) || LogA::isSecretKey(key); }

// Camel case has to be split before lower-casing, which would erase the boundary. "apiKey" becomes
// "api_Key" and then "api_key"; "Claim Code" becomes "claim_code".
QString normalisedKey(const QString& key) {
    static const QRegularExpression camel(QStringLiteral("([a-z0-9])([A-Z])"));
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    QString text = key.trimmed();
    text.replace(camel, QStringLiteral("\\1_\\2"));
    text.replace(separators, QStringLiteral("_"));
    return text.toLower();
}

// A value as a key or type text: texts as they are, null as the empty text, anything else encoded.
QString textOf(const Json& value) {
    if (value.is_null()) return QString();
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// The value of the first member whose compact key is one of `names`, or null.
Json firstMember(const Json& map, std::initializer_list<const char*> names) {
    // When several members match, the map's own order decides, not the order of `names`.
    for (auto it = map.begin(); it != map.end(); ++it) {
        const QString compact = _compactKey(QString::fromStdString(it.key()));
        for (const char* name : names)
            if (compact == QLatin1String(name)) return it.value();
    }
    return Json();
}

// The positions matter, as sanitizeSupportText uses the two separately: first the scheme words
// with their value, then assignments such as password=abc. In the second, \1 demands the same
// quote after the key as before it. A quoted value is taken whole, spaces included, while a bare
// one ends at white space, a comma, a semicolon or a closing brace.
const std::array<QRegularExpression, 2>& secretTextPatterns() {
    static const std::array<QRegularExpression, 2> patterns = {
        QRegularExpression(QStringLiteral(R"(\b(?:bearer|basic)\s+[A-Za-z0-9._~+/=-]+)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(
            QStringLiteral(R"((["']?)\b(?:[A-Za-z_-]*(?:password|passwd|passphrase|secret|token[a-z0-9]?|private[_-]?key|api[_-]?key|claim[_-]?code)|authorization|pwd|psk|wp|mqp|mqu|sk|sms_pin|claim)\1\s*[:=]\s*(?:"(?:[^"\\]|\\.)*"|'[^']*'|[^\s,;}]+))"),
            QRegularExpression::CaseInsensitiveOption)};
    return patterns;
}

// The first pattern has no capturing group, so "rf=123" is replaced whole. The second captures its
// label, so "code: 1234" keeps "code: " in front of the marker.
const std::array<QRegularExpression, 2>& rfTextPatterns() {
    static const std::array<QRegularExpression, 2> patterns = {
        QRegularExpression(QStringLiteral(R"(\brf(?:_?code)?\s*[:=]\s*["']?(?:0x[0-9a-f]+|\d+)["']?)"), QRegularExpression::CaseInsensitiveOption),
        QRegularExpression(QStringLiteral(R"((["']?(?:rfcode|rf_code|code|c)["']?\s*[:=]\s*)["']?(?:0x[0-9a-f]+|\d+)["']?)"),
                           QRegularExpression::CaseInsensitiveOption)};
    return patterns;
}

// Every match of `pattern` replaced by its first group (when it has one that matched) and `marker`.
QString replaceAll(const QString& text, const QRegularExpression& pattern, const QString& marker, bool keepFirstGroup) {
    QString out;
    qsizetype from = 0;
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += QStringView(text).mid(from, match.capturedStart() - from);
        // The group's start is negative when it took no part in the match, so nothing is kept
        // then.
        if (keepFirstGroup && pattern.captureCount() >= 1 && match.capturedStart(1) >= 0) out += match.captured(1);
        out += marker;
        from = match.capturedEnd();
    }
    // The patterns used here cannot match empty text, so an end of 0 means there was no match and
    // the text is returned unchanged.
    if (from == 0) return text;
    out += QStringView(text).mid(from);
    return out;
}

// Goes from exact to loose: the key as given, its normalised form, then the patterns.
// "wifiPassword" is caught by the first pattern as "wifi_password". The shorter words need
// boundaries in the second, so "upskill" does not match through "psk", nor "tokenizer" through
// "token".
bool isSecretKeyUncached(const QString& key) {
    if (inSecretSet(key)) return true;
    const QString normalised = normalisedKey(key);
    if (inSecretSet(normalised)) return true;
    static const QRegularExpression word(QStringLiteral("password|passwd|passphrase|secret|private_?key|api_?key|authorization|claim_?code"));
    static const QRegularExpression segment(QStringLiteral("(^|_)(pwd|psk)($|_)|token[a-z0-9]?($|_)"));
    return word.match(normalised).hasMatch() || segment.match(normalised).hasMatch();
}

}  // namespace detail

using namespace detail;

// Drops everything except ASCII letters and digits, so "RF-Code 2" becomes "rfcode2". A key
// written wholly in another script becomes empty.
QString _compactKey(const QString& key) {
    QString compact;
    compact.reserve(key.size());
    for (const QChar c : key.toLower())
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) compact += c;
    return compact;
}

bool _isSecretKey(const QString& key) {
    // A snapshot asks about the same few hundred keys thousands of times (on the event loop only).
    static QHash<QString, bool> known;
    if (const auto it = known.constFind(key); it != known.cend()) return *it;
    // Bounds the cache by starting afresh; the cost is working out the dropped answers again.
    if (known.size() > 4096) known.clear();
    const bool secret = isSecretKeyUncached(key);
    known.insert(key, secret);
    return secret;
}


bool _isRfIfttCondition(const Json& value) {
    if (!value.is_object()) return false;
    const Json type = firstMember(value, {"t", "type"});
    // Matches the number 60, also when stored as 60.0. Text is judged by the line below instead,
    // where "RF_Trigger" matches and "60" does not.
    if (type.is_number() && type.get<double>() == 60.0) return true;
    return _compactKey(textOf(type)) == QLatin1String("rftrigger");
}

bool _isRfSecurityEntry(const Json& value) {
    if (!value.is_object()) return false;
    const Json type = firstMember(value, {"t", "type", "sensortype"});
    const std::optional<qint64> number = jsonLooseInt(type);
    // An empty optional equals neither number, so a type without a number goes on to the text
    // comparison.
    if (number == 1 || number == 10) return true;
    const QString compact = _compactKey(textOf(type));
    return compact == QLatin1String("rf") || compact == QLatin1String("wirelessrf") || compact == QLatin1String("wirelessrfsensor") ||
           compact == QLatin1String("rfremote");
}

Json _sanitizeValue(const Json& value, const SanitizeOptions& options) {
    // Checked before the type of the value, so a whole map or list under a secret key is replaced
    // at once. Null and booleans are left as they are.
    if (options.key && _isSecretKey(*options.key) && !value.is_null() && !value.is_boolean()) return Json(kRemovedCredential);
    if (value.is_object()) {
        const bool rfCondition = _isRfIfttCondition(value);
        Json map = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            const QString name = QString::fromStdString(it.key());
            const QString compact = _compactKey(name);
            // The member is left out, not marked. rfCondition affects this map's own members,
            // whereas omitSecurityCode also reaches everything nested below.
            if ((options.omitSecurityCode || rfCondition) && kSecurityCodeKeys.contains(compact)) continue;
            SanitizeOptions inner;
            inner.key = name;
            inner.omitSecurityCode = options.omitSecurityCode;
            // The two collection flags describe the value directly under this key and are consumed
            // by the list branch. In {"rfs":[{"name":"Gate","c":123}]}, "rfs" sets the first flag,
            // the list turns it into omitSecurityCode for its elements, and the element loses "c"
            // but keeps its name.
            inner.rfCodeCollection = kRfCodeCollectionKeys.contains(compact);
            inner.securitySensorCollection = kSecuritySensorCollectionKeys.contains(compact);
            map[it.key()] = _sanitizeValue(it.value(), inner);
        }
        return map;
    }
    if (value.is_array()) {
        Json list = Json::array();
        for (const Json& element : value) {
            SanitizeOptions inner;
            // Sensors are judged one by one: in {"sss":[{"t":1,"c":55},{"t":2,"c":66}]} this rule
            // drops "c" from the first element and not from the second.
            inner.omitSecurityCode = options.omitSecurityCode || options.rfCodeCollection ||
                                     (options.securitySensorCollection && _isRfSecurityEntry(element));
            list.push_back(_sanitizeValue(element, inner));
        }
        return list;
    }
    // A string may itself contain encoded JSON, which is unpacked and redacted in turn. Each round
    // works on the shorter text inside, so the recursion ends.
    if (value.is_string()) return Json(sanitizeSupportText(QString::fromStdString(value.get<std::string>())));
    return value;
}

}  // namespace support_redaction

QString sanitizeSupportText(const QString& text) {
    using namespace support_redaction;
    QString out = text;
    // A JSON map or list is redacted as a value first; anything else stays plain text.
    const QString trimmed = text.trimmed();
    const bool mayBeJson = trimmed.startsWith(QLatin1Char('{')) || trimmed.startsWith(QLatin1Char('['));
    // With exceptions turned off, malformed JSON comes back as discarded, and the text is then
    // handled as plain text.
    const Json parsed = mayBeJson ? Json::parse(text.toStdString(), nullptr, false) : Json();
    if (mayBeJson && !parsed.is_discarded() && (parsed.is_object() || parsed.is_array())) {
        try {
            // The replace handler substitutes invalid UTF-8 instead of throwing. The result is
            // compact JSON, so the white space between the original's members is not kept. Should
            // an exception still occur, the untouched text goes on to the patterns below.
            out = QString::fromStdString(_sanitizeValue(parsed).dump(-1, ' ', false, Json::error_handler_t::replace));
        } catch (const std::exception&) {
            out = text;
        }
    }
    // Every rule but the first needs a ":" or "=", and the first a scheme word: most texts (names,
    // addresses) need no pattern at all.
    const bool assigns = out.contains(QLatin1Char(':')) || out.contains(QLatin1Char('='));
    const bool scheme = out.contains(QLatin1String("bearer"), Qt::CaseInsensitive) || out.contains(QLatin1String("basic"), Qt::CaseInsensitive);
    // Has to run before the assignment rule. In "Authorization: Bearer abc" that rule would take
    // "Bearer" as the whole value, stop at the space and leave "abc" standing.
    if (scheme) out = replaceAll(out, secretTextPatterns()[0], kRemovedCredential, false);
    if (!assigns) return out;
    out = replaceAll(out, secretTextPatterns()[1], kRemovedCredential, false);
    // Runs last and keeps the captured label, so a reader can still see that a code was present.
    for (const QRegularExpression& pattern : rfTextPatterns()) out = replaceAll(out, pattern, kRemovedRfCode, true);
    return out;
}
