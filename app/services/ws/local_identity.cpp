/*
 * Finds out which module sits at the other end of a local socket from the packets it sends, and
 * builds the probe that asks for it. The three packet readers first go through _decodePacketMap,
 * so they take an object or its JSON text alike. They then look up fields that read as null when
 * missing, and pass candidates through _nonEmptyMid. A probe reply is tied to its probe by the id
 * alone.
 */
#include "services/ws/local_identity.h"

#include "platform/errors.h"

#include <nlohmann/json.hpp>

namespace detail_local_identity {

// The text form of a value: a text as it is, null as none, anything else as its JSON.
std::optional<QString> identityText(const Json& value) {
    if (value.is_null()) return std::nullopt;
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromUtf8(printJson(value));
}

const Json& field(const Json& map, const char* key) {
    // A shared null that outlives each call, so the returned reference stays valid and lookups can
    // be chained without checks. A reference to a found value lives only as long as `map`.
    static const Json absent;
    if (!map.is_object()) return absent;
    const auto it = map.find(key);
    return it == map.end() ? absent : *it;
}

bool isStateOrConfig(const Json& params) {
    const std::optional<QString> t = identityText(field(params, "t"));
    // A missing "t" is an empty optional, which equals neither text.
    return t == QLatin1String("state") || t == QLatin1String("config");
}

bool hasProbeId(const Json& map, std::optional<qint64> probeId) {
    if (!probeId) return false;
    const Json& id = field(map, "id");
    if (id.is_number_integer()) return id.get<qint64>() == *probeId;
    // Accepts an id sent back as a real: for probe 7 both 7 and 7.0 match, while the text "7" does
    // not.
    return id.is_number_float() && id.get<double>() == static_cast<double>(*probeId);
}

}  // namespace detail_local_identity

std::optional<Json> _decodePacketMap(const Json& value) {
    if (value.is_object()) return value;
    if (!value.is_string()) return std::nullopt;
    try {
        Json decoded = parseJson(QByteArray::fromStdString(value.get<std::string>()));
        // A text holding valid JSON of another kind, such as an array, gives none just like one
        // that does not parse.
        if (decoded.is_object()) return decoded;
    } catch (const FormatError&) {
    }
    return std::nullopt;
}

std::optional<QString> _nonEmptyMid(const Json& value) {
    // An id need not be text: the number 42 is taken as "42".
    std::optional<QString> text = detail_local_identity::identityText(value);
    if (!text) return std::nullopt;
    *text = text->trimmed();
    if (text->isEmpty()) return std::nullopt;
    return text;
}

std::optional<QString> localDeviceMidFromIdentityPacket(const Json& packet) {
    using namespace detail_local_identity;
    const std::optional<Json> map = _decodePacketMap(packet);
    if (!map) return std::nullopt;

    // The enveloped form: {"header": {"src"}, "payload": {"params": {"t", "mid"}}}.
    const Json& header = field(*map, "header");
    const Json& payload = field(*map, "payload");
    const Json& payloadParams = field(payload, "params");
    // Once the envelope is recognised its answer is final, even if that is none; the plain form
    // below is not tried.
    if (header.is_object() && payload.is_object() && payloadParams.is_object() && isStateOrConfig(payloadParams)) {
        if (auto mid = _nonEmptyMid(field(header, "src"))) return mid;
        return _nonEmptyMid(field(payloadParams, "mid"));
    }

    const std::optional<QString> method = identityText(field(*map, "method"));
    const Json& params = field(*map, "params");
    // NotifyData carries other content as well, so it counts only when its "t" says state or
    // config.
    const bool named = method == QLatin1String("NotifyStatus") || method == QLatin1String("NotifyConfig") ||
                       (method == QLatin1String("NotifyData") && isStateOrConfig(params));
    if (!named) return std::nullopt;
    // The plain form prefers the id inside "params" over the sender, the reverse of the enveloped
    // form above.
    if (auto mid = _nonEmptyMid(field(params, "mid"))) return mid;
    if (auto mid = _nonEmptyMid(field(*map, "src"))) return mid;
    return _nonEmptyMid(field(*map, "mid"));
}

std::optional<QString> localDeviceMidFromIdentityProbeResponse(const Json& packet, std::optional<qint64> probeId) {
    if (!probeId) return std::nullopt;
    const std::optional<Json> map = _decodePacketMap(packet);
    // The method is not looked at, so a reply carrying the right id names its module even when it
    // has no configuration.
    if (!map || !detail_local_identity::hasProbeId(*map, probeId)) return std::nullopt;
    return _nonEmptyMid(detail_local_identity::field(*map, "src"));
}

std::optional<QString> localIdentityProbeConfigNotification(const Json& packet, std::optional<qint64> probeId) {
    using namespace detail_local_identity;
    if (!probeId) return std::nullopt;
    const std::optional<Json> map = _decodePacketMap(packet);
    if (!map || !hasProbeId(*map, probeId)) return std::nullopt;
    const std::optional<QString> src = _nonEmptyMid(field(*map, "src"));
    const Json& params = field(*map, "params");
    // Here the reply must also have a "params" object, so one that only names its module gives
    // none.
    if (!src || !params.is_object()) return std::nullopt;
    Json config = params;
    // Works on a copy because the packet is const. A "mid" already present is kept as it is,
    // whatever its value.
    if (!config.contains("mid")) config["mid"] = src->toStdString();
    Json notification = Json::object();
    notification["method"] = "NotifyConfig";
    notification["src"] = src->toStdString();
    notification["id"] = *probeId;
    notification["params"] = std::move(config);
    return QString::fromUtf8(printJson(notification));
}

// The caller must keep `probeId` and pass it to the two reply readers above, which reject packets
// with another id.
QString localIdentityProbeText(qint64 probeId) {
    Json probe = Json::object();
    probe["method"] = "config.get";
    probe["id"] = probeId;
    return QString::fromUtf8(printJson(probe));
}
