#pragma once

// The configuration area of a FakeModule: one document that "config.get" answers, into which a
// partial "config.set" merges (top-level keys replaced, "reset" taken as an instruction, not a
// field) and whose merged form the reply carries under "params". "mid" always stays the module's,
// as the local link's identity check reads it. A "config.set" that arrives as a text frame on the
// local websocket merges the same way; the module answers it nothing. A legacy module's
// "config.dout_set" or "config.din_set" frame ({"i": k, "data": item}) replaces item k of "relays" or
// "inputs" with the data as sent.

#include "platform/json.h"

#include <QObject>
#include <QString>

#include <memory>

class ModuleLocalSocket;
class RpcEndpoint;

class ModuleConfig : public QObject {
    Q_OBJECT
public:
    ModuleConfig();
    ~ModuleConfig() override;
    void install(RpcEndpoint& rpc, ModuleLocalSocket& socket, QString id);

    const Json& document() const { return *document_; }
    // Replaces the document; "mid" is set to the module's own.
    void setDocument(Json document);
    // The "config.set", "config.dout_set" and "config.din_set" frames taken from the local websocket.
    int socketSets() const { return socketSets_; }
    // Merges a "config.set" patch as the module does.
    void merge(const Json& patch);

private:
    void setItem(const char* key, const Json& params);

    QString id_;
    std::unique_ptr<Json> document_;  // the full JSON header stays out of this header
    int socketSets_ = 0;
};
