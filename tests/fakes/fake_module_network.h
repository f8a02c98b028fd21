#pragma once

// The network area of a FakeModule: its local configuration ("lconfig.get", and "lconfig.set" that
// merges a partial configuration, top-level keys replaced, "reset" taken as an instruction) and its
// Wi-Fi scan ("sys.wifi_scan_sync", answering what the test set). A test can make the module refuse
// every "lconfig.set" with a reply of its choice.

#include "platform/json.h"

#include <QObject>

#include <memory>
#include <optional>

class RpcEndpoint;

class ModuleNetwork : public QObject {
    Q_OBJECT
public:
    ModuleNetwork();
    ~ModuleNetwork() override;
    void install(RpcEndpoint& rpc);

    const Json& document() const { return *document_; }
    void setDocument(Json document);
    // Every "lconfig.set" is answered `reply` and changes nothing; none takes them again.
    void refuseSets(std::optional<Json> reply);
    // What "sys.wifi_scan_sync" answers; at first {"params": {"items": []}}.
    void setScanReply(Json reply);

private:
    std::unique_ptr<Json> document_;
    std::unique_ptr<Json> scanReply_;
    std::unique_ptr<Json> refusal_;  // null: sets are taken
};
