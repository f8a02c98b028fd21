#pragma once

// The app's one redaction engine, for every place data leaves it: the log, the packet log, the
// command ring, device-task reports to the cloud, and the support snapshot and payload. It knows the
// secret keys, which entries carry raw RF codes (as the app's own readers of security entries and
// rule conditions decide), the value rules, the text rules and the Bearer credential. Stateless; no
// input makes it fail, and nothing in it recurses without a bound: values nested deeper than
// kMaxDepth are cut, and JSON found inside a text is read with the depth-limited parseJson.

#include "platform/json.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace Redaction {

// What redacted values become, per place.
struct Style {
    QString credential;             // a value under a secret key
    std::optional<QString> rfCode;  // a raw RF code member; none leaves the member out
    bool texts = false;             // texts pass the support text rules
    bool rfCodesInTexts = false;    // texts lose the RF code members written into them (with rfCode)
};
// "<REDACTED>" and "<RF_CODE>", texts keeping all but RF code members written into them: the packet
// log, the command ring, task reports.
const Style& logStyle();
// "[removed credential]", code members left out, texts redacted: support snapshots and payloads.
const Style& supportStyle();

inline const QString kRemovedCredential = QStringLiteral("[removed credential]");
inline const QString kRemovedRfCode = QStringLiteral("[removed RF code]");
inline const QString kRemovedPhone = QStringLiteral("[removed phone number]");
inline const QString kLogCredential = QStringLiteral("<REDACTED>");
inline const QString kLogRfCode = QStringLiteral("<RF_CODE>");
// Maps and lists are followed this deep; what lies below becomes kTooDeep.
inline constexpr int kMaxDepth = 128;
inline const QString kTooDeep = QStringLiteral("[removed: nested too deep]");

// Where a walk starts: the key the value stands under, and whether code members go at every depth
// (below an element of an RF code list or an RF security entry, or in an RF reply or push).
struct SanitizeOptions {
    std::optional<QString> key;
    bool omitSecurityCode = false;
    bool rfCodeCollection = false;
    bool securitySensorCollection = false;
};

// A redacted copy of `value` in `style`.
Json redactValue(const Json& value, const Style& style, const SanitizeOptions& options = {});
// The support form: supportStyle().
Json _sanitizeValue(const Json& value, const SanitizeOptions& options = {});

// The support text rules: a text holding a JSON map or list is redacted as that value and encoded
// again; then credentials (Bearer and Basic values, secrets after their key), raw RF codes after
// their key, phone numbers and six-digit codes after words such as "code" are removed.
QString sanitizeSupportText(const QString& text);
// The log's text rules: JSON web tokens, tokens, the authorization value, device ids, phone numbers
// and SMS codes, raw RF codes and the secrets after their key.
QString sanitizeLogText(QStringView text);

// Whether a map key names a secret: the fixed set, exactly (without case) or after normalising camel
// case, blanks and hyphens to snake case, or a secret word or segment anywhere in the normalised key.
bool _isSecretKey(QStringView key);
// Lower case with every character outside a-z and 0-9 removed ("Security-Code" → "securitycode").
QString _compactKey(QStringView key);
// A rule condition that triggers on a raw RF code: its type ("t", else "type") reads as 60 the way
// the rule reader reads it (60, 60.0, "60", " 0x3C "), or names the RF trigger.
bool _isRfIfttCondition(const Json& value);
// A security entry of an RF sensor or remote, as the entry reader decides: no type or a null one
// (read as RF), type 1 or 10 in any form, or an RF type name; a type the reader cannot read counts
// as RF too, so its code stays home.
bool _isRfSecurityEntry(const Json& value);
// A module's push of a code it heard ("NotifyRFCode") or an RF code method ("rf.*").
bool isRfCodePush(const Json& map);
// Whether `value` holds, at any depth (up to kMaxDepth), an RF-trigger condition with its code under
// "code", "rfCode" or "rf_code" (the cloud privacy filter of rules).
bool holdsRawRfCondition(const Json& value);

// A value's text form cut to `maxLength` characters, with every character outside A-Z, a-z, 0-9 and
// "_.:-" replaced by "_": the names of methods and modules that logs and payloads keep.
QString cleanName(const Json& value, qsizetype maxLength);

}  // namespace Redaction
