/*
 * Turns JSON values into typed results in two manners. The readers that take a ReadRule give none
 * for null and throw FormatError naming the field for a value the rule does not admit, while the
 * loose readers and jsonNameText give none or false for a value that does not fit. jsonField folds
 * an absent key into null, so one null test in a reader covers both cases. Types are tested before
 * get or get_ref, because on a mismatch those throw the library's own exceptions instead of
 * FormatError.
 */
#include "platform/json_read.h"

#include "platform/checked_number.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace detail_json_read {

[[noreturn]] void fail(std::string_view field) { throw FormatError(std::string(field)); }

std::optional<double> numberInText(const Json& value) {
    const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Makes a none from truncatedInt the field's error; jsonLooseInt calls truncatedInt directly
// because it must give none instead.
qint64 truncated(double real, std::string_view field) {
    const std::optional<qint64> whole = truncatedInt(real);
    if (!whole) fail(field);
    return *whole;
}

// A decimal integer with an optional sign, or "0x"/"0X" and hexadecimal digits after the sign; blanks
// around it are ignored. None when the text is anything else or the value does not fit qint64.
std::optional<qint64> looseIntInText(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        // One sign at most is removed, so "--5" and "- 5" both fail at the digit loop.
        text = text.mid(1);
    }
    int base = 10;
    // The size test leaves a bare "0x" in base 10, where the "x" is then refused as a digit.
    if (text.size() > 2 && text.front() == u'0' && (text[1] == u'x' || text[1] == u'X')) {
        base = 16;
        text = text.mid(2);
    }
    // Without this, an empty text or a lone sign would read as 0.
    if (text.isEmpty()) return std::nullopt;
    // The magnitude may reach 2^63, one above the largest qint64, since the smallest qint64 has
    // that magnitude.
    constexpr quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + 1;  // |min|
    quint64 magnitude = 0;
    for (const QChar c : text) {
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c.unicode() - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f') digit = c.unicode() - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F') digit = c.unicode() - u'A' + 10;
        if (digit < 0) return std::nullopt;
        // Tested before multiplying, so the product cannot wrap. In base 10 with magnitude
        // 922337203685477580, a next digit 8 gives a bound of the same number and passes, reaching
        // the limit exactly; a 9 lowers the bound by one and gives none.
        if (magnitude > (limit - static_cast<quint64>(digit)) / static_cast<quint64>(base)) return std::nullopt;
        magnitude = magnitude * static_cast<quint64>(base) + static_cast<quint64>(digit);
    }
    // The limit itself has no positive qint64 to negate, so the minimum is returned directly.
    if (negative) return magnitude == limit ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
    if (magnitude == limit) return std::nullopt;
    return static_cast<qint64>(magnitude);
}

}  // namespace detail_json_read

const Json& jsonField(const Json& map, std::string_view key) {
    // Callers receive a reference, so the null for an absent key must outlive the call. A found
    // value is referenced inside the map and lasts no longer than it does there.
    static const Json null;
    if (!map.is_object()) detail_json_read::fail(key);
    const auto it = map.find(key);
    return it == map.end() ? null : *it;
}

const Json& jsonField(const Json& map, std::string_view key, std::string_view alias) {
    const Json& value = jsonField(map, key);
    // Only null or absence leads to the alias: a 0, false or empty text under the key is kept.
    return value.is_null() ? jsonField(map, alias) : value;
}

std::optional<qint64> jsonInt(const Json& value, std::string_view field, ReadRule rule) {
    using namespace detail_json_read;
    if (value.is_null()) return std::nullopt;
    // Must come before the is_number_integer test, which is also true for unsigned numbers; a
    // value above the qint64 maximum would wrap there instead of failing.
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        if (number > static_cast<quint64>(std::numeric_limits<qint64>::max())) fail(field);
        return static_cast<qint64>(number);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float() && rule.realAsInt) return truncated(value.get<double>(), field);
    if (value.is_string() && rule.textAsNumber) {
        const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed();
        bool ok = false;
        // Whole numbers are tried first because a double would round large ones:
        // "9007199254740993" stays exact here.
        const qint64 whole = text.toLongLong(&ok);
        if (ok) return whole;
        const std::optional<double> real = numberInText(value);
        // A text such as "3.0" or "1e3" is whole and needs no realAsInt. "3.7" gives 3 with
        // realAsInt and fails without it.
        if (real && (rule.realAsInt || std::trunc(*real) == *real)) return truncated(*real, field);
    }
    fail(field);
}

std::optional<qint64> jsonLooseInt(const Json& value) {
    if (value.is_number_unsigned()) {
        const quint64 number = value.get<quint64>();
        if (number > static_cast<quint64>(std::numeric_limits<qint64>::max())) return std::nullopt;
        return static_cast<qint64>(number);
    }
    if (value.is_number_integer()) return value.get<qint64>();
    if (value.is_number_float()) {
        return truncatedInt(value.get<double>());
    }
    if (value.is_string()) {
        // A text must be an integer as written: "0x1F" gives 31, but "3.0" gives none, although
        // the real 3.0 gives 3.
        return detail_json_read::looseIntInText(QString::fromStdString(value.get_ref<const std::string&>()));
    }
    return std::nullopt;  // null, a flag, a list or a map: their JSON texts never hold an integer
}

std::optional<double> jsonNum(const Json& value, std::string_view field, ReadRule rule) {
    if (value.is_null()) return std::nullopt;
    // Integers are taken under any rule; those beyond 2^53 may be rounded.
    if (value.is_number()) return value.get<double>();
    if (value.is_string() && rule.textAsNumber) {
        if (const auto number = detail_json_read::numberInText(value)) return number;
    }
    detail_json_read::fail(field);
}

std::optional<QString> jsonText(const Json& value, std::string_view field, ReadRule rule) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    if (value.is_number() && rule.numberAsText) return QString::fromUtf8(printJson(value));
    detail_json_read::fail(field);
}

std::optional<bool> jsonBool(const Json& value, std::string_view field, ReadRule rule) {
    if (value.is_null()) return std::nullopt;
    if (value.is_boolean()) return value.get<bool>();
    // Numbers other than 0 and 1 fall through to the failure below. Texts are matched exactly, so
    // "True" or " 1" fails here, while jsonLooseBool accepts both.
    if (rule.flagForms) {
        if (value.is_number_unsigned()) {
            const quint64 number = value.get<quint64>();
            if (number <= 1) return number == 1;
        } else if (value.is_number_integer()) {
            const qint64 number = value.get<qint64>();
            if (number == 0 || number == 1) return number == 1;
        } else if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (text == "true" || text == "1") return true;
            if (text == "false" || text == "0") return false;
        }
    }
    detail_json_read::fail(field);
}

// The pointer leads into the map and is valid only as long as the map keeps that value.
const Json* jsonList(const Json& map, std::string_view key) {
    const Json& value = jsonField(map, key);
    if (value.is_null()) return nullptr;
    if (!value.is_array()) detail_json_read::fail(key);
    return &value;
}

const Json& jsonMap(const Json& value, std::string_view field) {
    if (!value.is_object()) detail_json_read::fail(field);
    return value;
}

// This and jsonAt let the readList template in the header walk a list while Json is only
// forward-declared there.
std::size_t jsonSize(const Json& list) { return list.size(); }

const Json& jsonAt(const Json& list, std::size_t index) { return list.at(index); }

std::optional<QString> jsonLooseText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    const QString text = jsonTextForm(value);
    // Only an empty text gets here empty; an empty list, for one, has the text "[]".
    if (text.isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> jsonNameText(const Json& map, std::string_view key) {
    // jsonField would throw for a value that is not an object, so the lookup is done here.
    if (!map.is_object()) return std::nullopt;
    const auto found = map.find(key);
    if (found == map.end() || !found->is_string()) return std::nullopt;
    const QString text = QString::fromStdString(found->get_ref<const std::string&>()).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

bool jsonLooseBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_float()) return value.get<double>() != 0.0;
    // Reads the number in the kind it is stored as, so a negative one is compared as signed and
    // counts as true.
    if (value.is_number()) return !(value.is_number_unsigned() ? value.get<quint64>() == 0 : value.get<qint64>() == 0);
    if (value.is_string()) {
        const QString text = QString::fromStdString(value.get_ref<const std::string&>()).trimmed().toLower();
        // Texts are not read as numbers: "2" is false, although the number 2 is true.
        return text == u"true" || text == u"1";
    }
    return false;
}
