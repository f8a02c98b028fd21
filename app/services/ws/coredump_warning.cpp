/*
 * Reads a module's crash notice from JSON and writes it back. Only a missing or unreadable crash
 * time rejects the whole notice; the other fields fall back to a default or to none, each on its
 * own.
 */
#include "services/ws/coredump_warning.h"

#include "platform/json_read.h"

#include <nlohmann/json.hpp>

namespace detail_coredump_warning {

// An integer, a real (truncated) or a text holding a number; none for anything else.
std::optional<qint64> looseNumber(const Json& value) {
    if (value.is_number()) return jsonLooseInt(value);
    if (!value.is_string()) return std::nullopt;
    bool ok = false;
    const QString text = QString::fromStdString(value.get<std::string>()).trimmed();
    // The integer parse comes first so that long whole numbers keep all their digits, which a
    // double could not hold. A text such as "12.7" fails here and goes on as a real, giving 12.
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double real = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return jsonLooseInt(Json(real));
}

std::optional<QString> coredumpText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    // A value that is neither null nor text keeps its JSON form, so a status of 5 reads as "5".
    return QString::fromUtf8(printJson(value));
}

}  // namespace detail_coredump_warning

std::optional<CoredumpWarning> CoredumpWarning::fromJson(const Json& value) {
    using namespace detail_coredump_warning;
    if (!value.is_object()) return std::nullopt;
    const Json& crashAt = jsonField(value, "crashAt");
    if (!crashAt.is_string()) return std::nullopt;
    const std::optional<Instant> at = Instant::parseIso(QString::fromStdString(crashAt.get<std::string>()));
    if (!at) return std::nullopt;
    CoredumpWarning warning;
    warning.crashAt = *at;
    warning.status = coredumpText(jsonField(value, "status")).value_or(QStringLiteral("unknown"));
    // Only the JSON boolean true counts; the number 1 or the text "true" gives false.
    warning.valid = jsonField(value, "valid") == Json(true);
    warning.hasImage = jsonField(value, "hasImage") == Json(true);
    warning.imageSize = looseNumber(jsonField(value, "imageSize"));
    warning.module = coredumpText(jsonField(value, "module"));
    warning.line = looseNumber(jsonField(value, "line"));
    return warning;
}

Json CoredumpWarning::toJson() const {
    Json map = Json::object();
    map["crashAt"] = crashAt.toIsoUtc().toStdString();
    map["status"] = status.toStdString();
    map["valid"] = valid;
    map["hasImage"] = hasImage;
    // An absent value is written as null, so the map has the same seven keys for each notice, and
    // looseNumber and coredumpText read null back as none.
    map["imageSize"] = imageSize ? Json(*imageSize) : Json();
    map["module"] = module ? Json(module->toStdString()) : Json();
    map["line"] = line ? Json(*line) : Json();
    return map;
}

QString CoredumpWarning::toString() const { return QString::fromUtf8(printJson(toJson())); }
