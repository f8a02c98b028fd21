#pragma once

// Redaction of what support snapshots carry out of the app: values under keys that name a secret,
// the code members of RF code lists, of RF security entries and of RF-trigger rule conditions, and
// credentials or RF codes written inside free text. Stateless; no input makes it fail: whatever does
// not parse is treated as plain text.

#include "platform/json.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The text with credentials and RF codes removed. A text holding a JSON map or list is redacted as
// that value and encoded again (compact, member order kept) before the text rules run over it.
QString sanitizeSupportText(const QString& text);

namespace support_redaction {

inline const QString kRemovedCredential = QStringLiteral("[removed credential]");
inline const QString kRemovedRfCode = QStringLiteral("[removed RF code]");

struct SanitizeOptions {
    std::optional<QString> key;  // the map key the value was found under
    bool omitSecurityCode = false;
    bool rfCodeCollection = false;
    bool securitySensorCollection = false;
};

// A redacted copy of `value`. Callers outside this file pass only the value.
Json _sanitizeValue(const Json& value, const SanitizeOptions& options = {});

// Whether a map key names a secret: the fixed set (with every key the app's log redacts, and
// "cookie"), exactly or after normalising camel case, blanks and hyphens to snake case, or a secret
// word or segment anywhere in the normalised key.
bool _isSecretKey(const QString& key);
// Lower case with every character outside a-z and 0-9 removed ("Security-Code" → "securitycode").
QString _compactKey(const QString& key);
// A rule condition that triggers on a raw RF code (type 60, or "rf_trigger" in any spelling).
bool _isRfIfttCondition(const Json& value);
// A security-system entry of an RF sensor or remote (type 1 or 10, or an RF type name).
bool _isRfSecurityEntry(const Json& value);

}  // namespace support_redaction
