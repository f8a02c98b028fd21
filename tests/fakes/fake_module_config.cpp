/*
 * Holds one configuration document that two roads change: the RPC handlers and the text messages
 * of the local websocket. A "config.set" from either goes through merge(), while the two legacy
 * item frames go through setItem(). Socket frames are counted in socketSets_.
 */
#include "fake_module_config.h"

#include "fake_module_socket.h"
#include "rpc_endpoint.h"

#include <nlohmann/json.hpp>

ModuleConfig::ModuleConfig() : document_(std::make_unique<Json>(Json::object())) {}

ModuleConfig::~ModuleConfig() = default;

void ModuleConfig::install(RpcEndpoint& rpc, ModuleLocalSocket& socket, QString id) {
    id_ = std::move(id);
    // Needs id_ set first, because setDocument() writes it into "mid".
    setDocument(Json::object({{"type", 20}}));
    rpc.on(QStringLiteral("config.get"), [this](const Json&) { return Json::object({{"params", *document_}}); });
    rpc.on(QStringLiteral("config.set"), [this](const Json& params) {
        merge(params);
        return Json::object({{"result", "ok"}, {"params", *document_}});
    });
    connect(&socket, &ModuleLocalSocket::messageReceived, this, [this](const QString& message) {
        Json packet;
        try {
            packet = parseJson(message.toUtf8());
        } catch (const std::exception&) {
            return;  // a ping or any other text
        }
        if (!packet.is_object()) return;
        const Json method = packet.value("method", Json());
        if (method == Json("config.set")) {
            ++socketSets_;
            merge(packet.value("params", Json::object()));
        } else if (method == Json("config.dout_set") || method == Json("config.din_set")) {
            // Counted before setItem() checks the frame, so one that changes nothing still counts.
            ++socketSets_;
            setItem(method == Json("config.dout_set") ? "relays" : "inputs", packet.value("params", Json::object()));
        }
    });
}

void ModuleConfig::setDocument(Json document) {
    *document_ = Json::object({{"mid", id_.toStdString()}});
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "mid") (*document_)[it.key()] = it.value();
}

void ModuleConfig::merge(const Json& patch) {
    if (!patch.is_object()) return;
    // Values are replaced whole, not merged deeper: {"a": {"x": 1, "y": 2}} patched with {"a":
    // {"x": 3}} becomes {"a": {"x": 3}}.
    for (auto it = patch.begin(); it != patch.end(); ++it)
        if (it.key() != "mid" && it.key() != "reset") (*document_)[it.key()] = it.value();
}

void ModuleConfig::setItem(const char* key, const Json& params) {
    // The key is tested before it is indexed, since operator[] on a mutable object would insert a
    // missing key as null.
    if (!params.is_object() || !document_->contains(key) || !(*document_)[key].is_array()) return;
    const Json index = params.value("i", Json());
    Json& list = (*document_)[key];
    // With two items, 0 and 1 pass while -1 and 2 are ignored; indexing past the end would
    // otherwise pad the array with nulls.
    if (!index.is_number_integer() || index.get<qint64>() < 0 || index.get<qint64>() >= qint64(list.size())) return;
    list[index.get<std::size_t>()] = params.value("data", Json::object());
}
