#pragma once

// The text rules of the redaction that find a key, its separator (":" or "=") and its value, written
// as scans that visit each character a bounded number of times. Regular expressions that look for a
// key of any length before a separator backtrack over the whole run of key characters at every word
// start: a long text of hyphen-joined words took seconds to minutes, on the thread that redacts. Here
// each separator is read once, its key backwards and its value forwards, so a text of any length costs
// time in proportion to its length.

#include <QString>

namespace RedactionScan {

// A secret after its key, replaced whole (key, quotes, separator and value) by `marker`: keys that
// end in a secret word (password, passwd, passphrase, secret, token and one letter or digit, private
// key, api key, claim code) after letters, "_" or "-", and the keys authorization, pwd, psk, wp, mqp,
// mqu, sk, sms_pin and claim; the key bare or between like quotes; the value a quoted text (double
// quotes with backslash escapes, or single quotes) or a bare run up to a blank, ",", ";" or "}".
// Letters in any case.
QString removeKeyedSecrets(const QString& text, const QString& marker);

// Which keys announce a raw RF code.
enum class RfKeys {
    // The support rules: "rf", "rfcode" or "rf_code" standing as a word with no quote before its
    // separator (the key goes with the code), and any key ending in "c" or "code", bare or quoted
    // (the key stays), "rf" quoted too.
    support,
    // The log's: "rf", "rfcode" or "rf_code" as a word, and the JSON members whose whole quoted key
    // is one of c, code, rfCode, rf_code, securityCode or rf (in any case, "_" and "-" ignored); the
    // key stays. A bare "code=403" in a sentence of the app's own is no RF code.
    log,
};

// Every raw RF code written as the app's readers take one after such a key: a decimal or "0x"
// hexadecimal number, with a sign, a fraction or an exponent, bare or in quotes, the quotes plain or
// escaped (JSON inside a JSON text), blanks inside the quotes; replaced by `marker`.
QString removeRfCodes(const QString& text, const QString& marker, RfKeys keys);

}  // namespace RedactionScan
