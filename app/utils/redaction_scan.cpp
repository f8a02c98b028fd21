#include "utils/redaction_scan.h"

#include <array>
#include <string_view>
#include <vector>

namespace detail_redaction_scan {

// The blanks of the text rules: tab, line feed, vertical tab, form feed, carriage return and space.
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool isHex(char16_t c) { return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }
bool isLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
// Word characters as a word boundary sees them: ASCII letters, digits and "_".
bool isWord(char16_t c) { return isLetter(c) || isDigit(c) || c == u'_'; }
// The characters a key is made of.
bool isKeyChar(char16_t c) { return isWord(c) || c == u'-'; }
bool isQuote(char16_t c) { return c == u'"' || c == u'\''; }
bool isSeparator(char16_t c) { return c == u':' || c == u'='; }
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

struct View {
    const char16_t* s;
    qsizetype n;
    char16_t at(qsizetype i) const { return i >= 0 && i < n ? s[i] : u'\0'; }
    bool wordAt(qsizetype i) const { return i >= 0 && i < n && isWord(s[i]); }
    // A word boundary before position i.
    bool boundaryAt(qsizetype i) const { return wordAt(i - 1) != wordAt(i); }
    // Whether s[from .. from + word.size()) is `word`, letters in any case.
    bool is(qsizetype from, std::string_view word) const {
        if (from < 0 || from + qsizetype(word.size()) > n) return false;
        for (std::size_t k = 0; k < word.size(); ++k)
            if (lower(s[from + qsizetype(k)]) != char16_t(word[k])) return false;
        return true;
    }
};

View viewOf(const QString& text) { return {reinterpret_cast<const char16_t*>(text.constData()), text.size()}; }

// The closing double quote of a quoted value read from position i on, with backslash escapes (a
// backslash takes any one character but a line feed), for every i at once: each scan would otherwise
// run to the end of the text again for every opening quote that is never closed.
class ClosingQuotes {
public:
    explicit ClosingQuotes(View text) : text_(text) {}
    qsizetype from(qsizetype i) {
        if (close_.empty()) build();
        return close_[std::size_t(i)];
    }

private:
    void build() {
        const qsizetype n = text_.n;
        close_.assign(std::size_t(n) + 1, -1);
        for (qsizetype i = n - 1; i >= 0; --i) {
            const char16_t c = text_.s[i];
            if (c == u'"') close_[std::size_t(i)] = i;
            else if (c == u'\\') close_[std::size_t(i)] = i + 1 < n && text_.s[i + 1] != u'\n' ? close_[std::size_t(i + 2)] : -1;
            else close_[std::size_t(i)] = close_[std::size_t(i + 1)];
        }
    }
    View text_;
    std::vector<qsizetype> close_;
};

// The next single quote at or after i. Asked with a growing i, so one answer serves until i passes it.
class NextSingleQuote {
public:
    explicit NextSingleQuote(const QString& text) : text_(text) {}
    qsizetype from(qsizetype i) {
        const bool known = askedFrom_ >= 0 && i >= askedFrom_ && (found_ < 0 || found_ >= i);
        if (!known) {
            found_ = text_.indexOf(QLatin1Char('\''), i);
            askedFrom_ = i;
        }
        return found_;
    }

private:
    const QString& text_;
    qsizetype askedFrom_ = -1;
    qsizetype found_ = -1;
};

// The end of a secret's value that starts at v (after the blanks), or -1 when none starts there.
qsizetype secretValueEnd(View t, qsizetype v, ClosingQuotes& doubles, NextSingleQuote& singles) {
    if (v >= t.n) return -1;
    const char16_t first = t.s[v];
    if (first == u'"') {
        const qsizetype close = doubles.from(v + 1);
        if (close >= 0) return close + 1;
    }
    if (first == u'\'') {
        const qsizetype close = singles.from(v + 1);
        if (close >= 0) return close + 1;
    }
    const auto stops = [](char16_t c) { return isBlank(c) || c == u',' || c == u';' || c == u'}'; };
    if (stops(first)) return -1;
    qsizetype end = v;
    while (end < t.n && !stops(t.s[end])) ++end;
    return end;
}

constexpr std::array<std::string_view, 14> kSecretWords = {
    "password",  "passwd",     "passphrase", "secret",     "token",      "private_key", "private-key",
    "privatekey", "api_key",   "api-key",    "apikey",     "claim_code", "claim-code",  "claimcode"};
constexpr std::array<std::string_view, 9> kSecretKeys = {"authorization", "pwd", "psk", "wp", "mqp", "mqu", "sk", "sms_pin", "claim"};

// Where the secret's match starts for a key run [r, keyEnd) (its characters are key characters) that
// the separator follows, no earlier than `from`; -1 when no key there is a secret's. Without quotes
// the leftmost start wins: the key may be the run's tail from any word boundary on, made of letters,
// "_" and "-" before a secret word, or exactly one of the short keys.
qsizetype secretKeyStart(View t, qsizetype r, qsizetype keyEnd, qsizetype from) {
    const qsizetype lo = std::max(r, from);
    qsizetype best = -1;
    // The secret words the key ends with; the latest start of one leaves the most room before it.
    qsizetype wordStart = -1;
    for (const std::string_view word : kSecretWords) {
        const qsizetype at = keyEnd - qsizetype(word.size());
        if (at >= lo && t.is(at, word)) wordStart = std::max(wordStart, at);
    }
    if (keyEnd - 6 >= lo && t.is(keyEnd - 6, "token") && (isLetter(t.s[keyEnd - 1]) || isDigit(t.s[keyEnd - 1])))
        wordStart = std::max(wordStart, keyEnd - 6);
    if (wordStart >= 0) {
        qsizetype start = lo;
        for (qsizetype i = wordStart - 1; i >= lo; --i)
            if (isDigit(t.s[i])) {
                start = i + 1;
                break;
            }
        while (start <= wordStart && !t.boundaryAt(start)) ++start;
        if (start <= wordStart) best = start;
    }
    for (const std::string_view key : kSecretKeys) {
        const qsizetype at = keyEnd - qsizetype(key.size());
        if (at >= lo && (best < 0 || at < best) && t.is(at, key) && t.boundaryAt(at)) best = at;
    }
    return best;
}

// The end of a raw RF code that starts at v (after the blanks), or -1 when none does: an optional
// quote (plain or escaped), blanks, a sign, a decimal or "0x" hexadecimal number, blanks and an
// optional quote.
qsizetype rfValueEnd(View t, qsizetype v) {
    qsizetype i = v;
    const auto quoteAt = [&t](qsizetype at) {
        while (at < t.n && t.s[at] == u'\\') ++at;
        return at < t.n && isQuote(t.s[at]) ? at + 1 : qsizetype(-1);
    };
    // Blanks inside quotes, also written as JSON escapes (a JSON text inside a text).
    const auto skipBlanks = [&t](qsizetype at) {
        for (;;) {
            if (at < t.n && isBlank(t.s[at])) {
                ++at;
                continue;
            }
            qsizetype k = at;
            while (k < t.n && t.s[k] == u'\\') ++k;
            if (k > at && k < t.n && (t.s[k] == u't' || t.s[k] == u'n' || t.s[k] == u'r' || t.s[k] == u'f')) {
                at = k + 1;
                continue;
            }
            return at;
        }
    };
    const qsizetype opened = quoteAt(i);
    if (opened >= 0) i = skipBlanks(opened);
    else if (t.at(i) == u'\\') return -1;
    if (t.at(i) == u'+' || t.at(i) == u'-') ++i;
    if (t.at(i) == u'0' && lower(t.at(i + 1)) == u'x' && isHex(t.at(i + 2))) {
        i += 2;
        while (i < t.n && isHex(t.s[i])) ++i;
    } else {
        const qsizetype digits = i;
        while (i < t.n && isDigit(t.s[i])) ++i;
        if (t.at(i) == u'.' && isDigit(t.at(i + 1))) {
            i += 2;
            while (i < t.n && isDigit(t.s[i])) ++i;
        }
        if (i == digits) return -1;
        if (lower(t.at(i)) == u'e') {
            qsizetype k = i + 1;
            if (t.at(k) == u'+' || t.at(k) == u'-') ++k;
            if (isDigit(t.at(k))) {
                i = k;
                while (i < t.n && isDigit(t.s[i])) ++i;
            }
        }
    }
    if (opened >= 0) i = skipBlanks(i);
    const qsizetype closed = quoteAt(i);
    return closed >= 0 ? closed : i;
}

// Whether the key run [r, keyEnd) is one of the RF code keys of the log: lower case, "_" and "-"
// left out.
bool isLogRfKey(View t, qsizetype r, qsizetype keyEnd) {
    QString compact;
    for (qsizetype i = r; i < keyEnd && compact.size() <= 12; ++i)
        if (t.s[i] != u'_' && t.s[i] != u'-') compact += QChar(lower(t.s[i]));
    static const std::array<QLatin1String, 5> keys = {QLatin1String("c"), QLatin1String("code"), QLatin1String("rfcode"),
                                                      QLatin1String("securitycode"), QLatin1String("rf")};
    for (const QLatin1String key : keys)
        if (compact == key) return true;
    return false;
}

// A match of a rule: the text from `start` to `end` goes; none when `start` is -1.
struct Match {
    qsizetype start = -1;
    qsizetype end = -1;
};

qsizetype afterBlanks(View t, qsizetype i) {
    while (i < t.n && isBlank(t.s[i])) ++i;
    return i;
}

// Every separator of the text, left to right, offered to `matchAt` with the earliest place a match
// may start (the end of the last one); each match it gives is replaced by `marker`.
template <typename MatchAt>
QString replaceAtSeparators(const QString& text, const QString& marker, MatchAt&& matchAt) {
    const View t = viewOf(text);
    QString out;
    qsizetype copied = 0;
    for (qsizetype p = 0; p < t.n; ++p) {
        if (!isSeparator(t.s[p])) continue;
        const Match match = matchAt(t, p, copied);
        if (match.start < 0) continue;
        if (out.isEmpty()) out.reserve(text.size());
        out.append(QStringView(text).mid(copied, match.start - copied));
        out.append(marker);
        copied = match.end;
        p = match.end - 1;
    }
    if (copied == 0) return text;
    out.append(QStringView(text).mid(copied));
    return out;
}

}  // namespace detail_redaction_scan

namespace RedactionScan {

using namespace detail_redaction_scan;

QString removeKeyedSecrets(const QString& text, const QString& marker) {
    ClosingQuotes doubles(viewOf(text));
    NextSingleQuote singles(text);
    return replaceAtSeparators(text, marker, [&](View t, qsizetype p, qsizetype from) -> Match {
        qsizetype keyEnd = p;
        while (keyEnd > 0 && isBlank(t.s[keyEnd - 1])) --keyEnd;
        char16_t quote = 0;
        if (keyEnd > 0 && isQuote(t.s[keyEnd - 1])) quote = t.s[--keyEnd];
        qsizetype r = keyEnd;
        while (r > 0 && isKeyChar(t.s[r - 1])) --r;
        if (r == keyEnd) return {};
        qsizetype start = -1;
        if (quote) {
            // Between like quotes the key is the whole run, and the match starts at its quote.
            if (r - 1 >= from && t.at(r - 1) == quote && secretKeyStart(t, r, keyEnd, r) == r) start = r - 1;
        } else {
            start = secretKeyStart(t, r, keyEnd, from);
        }
        if (start < 0) return {};
        const qsizetype end = secretValueEnd(t, afterBlanks(t, p + 1), doubles, singles);
        if (end < 0) return {};
        return {start, end};
    });
}

QString removeRfCodes(const QString& text, const QString& marker, RfKeys keys) {
    return replaceAtSeparators(text, marker, [keys](View t, qsizetype p, qsizetype from) -> Match {
        qsizetype keyEnd = p;
        while (keyEnd > from && isBlank(t.s[keyEnd - 1])) --keyEnd;
        bool quoted = false;
        if (keyEnd > from && isQuote(t.s[keyEnd - 1])) {
            --keyEnd;
            while (keyEnd > from && t.s[keyEnd - 1] == u'\\') --keyEnd;
            quoted = true;
        }
        qsizetype r = keyEnd;
        while (r > from && isKeyChar(t.s[r - 1])) --r;
        if (r == keyEnd) return {};
        // "rf", "rfcode" or "rf_code" standing as a word.
        qsizetype rfWord = -1;
        for (const std::string_view word : {std::string_view("rf"), std::string_view("rfcode"), std::string_view("rf_code")}) {
            const qsizetype at = keyEnd - qsizetype(word.size());
            if (at >= r && t.is(at, word) && !t.wordAt(at - 1)) rfWord = at;
        }
        const qsizetype v = afterBlanks(t, p + 1);
        qsizetype cut = -1;  // where the removed text starts
        if (keys == RfKeys::support) {
            const bool codeKey = lower(t.s[keyEnd - 1]) == u'c' || (keyEnd - 4 >= r && t.is(keyEnd - 4, "code")) ||
                                 (quoted && keyEnd - r == 2 && t.is(r, "rf"));
            if (rfWord >= 0 && !quoted) cut = rfWord;
            else if (codeKey) cut = v;
        } else {
            const bool wholeQuotedKey = quoted && isQuote(t.at(r - 1));
            if (rfWord >= 0 || (wholeQuotedKey && isLogRfKey(t, r, keyEnd))) cut = v;
        }
        if (cut < 0) return {};
        const qsizetype end = rfValueEnd(t, v);
        if (end < 0) return {};
        return {cut, end};
    });
}

}  // namespace RedactionScan
