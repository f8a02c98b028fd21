/*
 * Parses, prints and compares JSON on top of nlohmann::json, reporting unreadable input as
 * FormatError. Both ways of parsing first run checkDepth over the raw bytes. parseJson then builds
 * the whole value, while parseJsonMembers feeds the parser's events to a MemberPicker, which
 * builds just the root members the caller wants and gives them up in take(). Comparison walks two
 * values side by side and has its own rules for numbers, whose stored kind can differ for the same
 * value.
 */
#include "platform/json.h"
#include "platform/json_members.h"

#include "platform/errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace detail_json {

// Counts brackets outside texts, so a deep nesting is refused before the parser builds anything.
void checkDepth(QByteArrayView bytes) {
    // Only depth is judged here; unmatched or mixed brackets are left to the parser.
    int depth = 0;
    bool inText = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inText) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inText = false;
            continue;
        }
        switch (c) {
        case '"': inText = true; break;
        case '[':
        case '{':
            if (++depth > kMaxJsonDepth) throw FormatError("JSON nested deeper than " + std::to_string(kMaxJsonDepth));
            break;
        case ']':
        case '}': --depth; break;
        default: break;
        }
    }
}

bool sameIntegers(const Json& a, const Json& b) {
    if (a.is_number_unsigned() && b.is_number_unsigned()) return a.get<quint64>() == b.get<quint64>();
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
        const Json& u = a.is_number_unsigned() ? a : b;
        const Json& s = a.is_number_unsigned() ? b : a;
        const qint64 signedValue = s.get<qint64>();
        // The sign is checked before the cast, or -1 would turn into 18446744073709551615 and
        // match it.
        return signedValue >= 0 && static_cast<quint64>(signedValue) == u.get<quint64>();
    }
    return a.get<qint64>() == b.get<qint64>();
}

bool sameIntegerAndReal(const Json& integer, double real) {
    // Infinities, NaN and numbers with a fractional part equal no integer.
    if (!std::isfinite(real) || std::trunc(real) != real) return false;
    if (integer.is_number_unsigned()) {
        // The range check must come before the cast, which is undefined for a real that does not
        // fit. Comparing as integers keeps large neighbours apart: 9007199254740993 as a double
        // would round to 9007199254740992.
        return real >= 0 && real < 18446744073709551616.0 && static_cast<quint64>(real) == integer.get<quint64>();
    }
    return real >= -9223372036854775808.0 && real < 9223372036854775808.0 &&
           static_cast<qint64>(real) == integer.get<qint64>();
}

bool sameNumbers(const Json& a, const Json& b, NumberMatch numbers) {
    const bool aReal = a.is_number_float(), bReal = b.is_number_float();
    if (aReal && bReal) return a.get<double>() == b.get<double>();
    if (!aReal && !bReal) return sameIntegers(a, b);
    // Here 1 and 1.0 differ; signed and unsigned integers were already compared by value above.
    if (numbers == NumberMatch::byValueAndKind) return false;
    return aReal ? sameIntegerAndReal(b, a.get<double>()) : sameIntegerAndReal(a, b.get<double>());
}

// The events of nlohmann's SAX parser, building only the wanted top-level members of the root object.
class MemberPicker {
public:
    // Keeps a reference, so the function must outlive the picker.
    explicit MemberPicker(const std::function<bool(const std::string&)>& wanted) : wanted_(wanted) {}

    bool null() { return value(Json()); }
    bool boolean(bool b) { return value(Json(b)); }
    bool number_integer(Json::number_integer_t n) { return value(Json(n)); }
    bool number_unsigned(Json::number_unsigned_t n) { return value(Json(n)); }
    bool number_float(Json::number_float_t n, const std::string&) { return value(Json(n)); }
    bool string(std::string& s) { return value(Json(std::move(s))); }
    bool binary(Json::binary_t&) { return true; }  // never in a JSON text
    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name) {
        // Inside a member being built the name waits beside its container for the value that
        // follows. At the root the caller is asked, and the answer holds until the next root name.
        // Names deeper in an unwanted member are ignored.
        if (!building_.empty()) building_.back().second = std::move(name);
        else if (depth_ == 1) {
            taking_ = wanted_(name);
            if (taking_) key_ = std::move(name);
        }
        return true;
    }
    bool parse_error(std::size_t at, const std::string&, const nlohmann::json::exception& e) {
        failure_ = e.id == 406 ? std::string("invalid JSON: a number out of range") : "invalid JSON at byte " + std::to_string(at);
        // False stops the parser; the text is kept for take() to throw.
        return false;
    }

    Json take() {
        if (!failure_.empty()) throw FormatError(failure_);
        if (!rootIsObject_) throw FormatError("not a JSON object");
        return std::move(result_);
    }

private:
    // Where a value of the current place goes: inside a member being built, as a wanted member, or nowhere.
    Json* place(Json v) {
        if (!building_.empty()) {
            Json& parent = *building_.back().first;
            if (parent.is_array()) {
                parent.push_back(std::move(v));
                return &parent.back();
            }
            // A repeated name replaces the earlier value, so the last one wins, as it does at the
            // root.
            return &(parent[building_.back().second] = std::move(v));
        }
        // In a root array taking_ is never set, so its elements go nowhere.
        if (depth_ == 1 && taking_) return &(result_[key_] = std::move(v));
        return nullptr;
    }
    bool value(Json v) {
        if (depth_ == 0) return true;  // a scalar text: not an object
        place(std::move(v));
        return true;
    }
    bool open(Json container) {
        // Only a container that found a place is pushed; inside an unwanted member building_ stays
        // empty and just the depth is counted.
        if (depth_ == 0) rootIsObject_ = container.is_object();
        else if (Json* made = place(std::move(container))) building_.emplace_back(made, std::string());
        ++depth_;
        return true;
    }
    bool close() {
        --depth_;
        // While building_ is not empty, every container opened is also pushed, so pushes and pops
        // pair up.
        if (!building_.empty()) building_.pop_back();
        return true;
    }

    const std::function<bool(const std::string&)>& wanted_;
    Json result_ = Json::object();
    // The pointers lead into result_ and stay valid because only the innermost container grows;
    // its parents do not change until it is closed.
    std::vector<std::pair<Json*, std::string>> building_;  // the containers of a wanted member being built
    std::string key_;
    int depth_ = 0;
    bool taking_ = false;
    bool rootIsObject_ = false;
    std::string failure_;
};

}  // namespace detail_json

void nlohmann::adl_serializer<QString>::to_json(Json& json, const QString& text) { json = text.toStdString(); }

Json parseJson(QByteArrayView bytes) {
    detail_json::checkDepth(bytes);
    try {
        return Json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's own text quotes the input, which may hold secrets: only the place is kept.
        throw FormatError("invalid JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::out_of_range&) {
        throw FormatError("invalid JSON: a number out of range");  // 1e400
    } catch (const nlohmann::json::exception&) {
        throw FormatError("invalid JSON");
    }
}

Json parseJsonMembers(QByteArrayView bytes, const std::function<bool(const std::string&)>& wanted) {
    detail_json::checkDepth(bytes);
    detail_json::MemberPicker picker(wanted);
    try {
        // The returned flag is not needed: a failed parse has left its text in the picker, and
        // take() throws it.
        Json::sax_parse(bytes.begin(), bytes.end(), &picker);
    } catch (const nlohmann::json::exception&) {
        throw FormatError("invalid JSON");
    }
    return picker.take();
}

QByteArray printJson(const Json& value, int indent) {
    try {
        // Bytes that are not valid UTF-8 are written as the replacement character instead of
        // throwing.
        const std::string text = value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
        return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } catch (const nlohmann::json::exception&) {
        return QByteArrayLiteral("null");  // not reached with the replacing handler; kept so printing never throws
    }
}

bool sameJson(const Json& a, const Json& b, NumberMatch numbers) {
    // Must come before the type check, since type() tells signed, unsigned and real numbers apart.
    if (a.is_number() && b.is_number()) return detail_json::sameNumbers(a, b, numbers);
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        // With equal sizes and unique names, finding each member of a in b is enough; their order
        // does not matter.
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            const auto other = b.find(it.key());
            if (other == b.end() || !sameJson(it.value(), *other, numbers)) return false;
        }
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameJson(a[i], b[i], numbers)) return false;
        return true;
    }
    return a == b;
}

QString jsonTextForm(const Json& value) {
    // A string is given bare, without quotes or escapes; other values are given as printed JSON.
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromUtf8(printJson(value));
}
