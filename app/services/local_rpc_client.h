#pragma once

// Local HTTP JSON-RPC to one module: POST "http://<ip>/api/rpc" with the module's local token. A
// short-lived value made for each use. Before every post the address must be the hub's verified one
// for the module (when a module id is given); an HTTP 401 unlocks the route once (saved passwords,
// then the password dialog) and posts once more.

#include "platform/json.h"
#include "platform/task.h"
#include "services/cloud_http_client.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct ConfigM;
struct LConfigM;
struct WifiNetworkM;

// A module's public key and its 10-character claim code, both trimmed.
struct DeviceEnrollmentCredentials {
    QString publicKey;
    QString claimCode;
};

class RestService {
    Q_DECLARE_TR_FUNCTIONS(RestService)

public:
    // "(IP unset)" stands for the module's own access point, 192.168.4.1.
    RestService(QString ip, std::optional<QString> mid, std::optional<QString> authLabel = std::nullopt);

    const QString& ip() const { return ip_; }
    // Every post of this client from now on ends when `abort` is cancelled (its caller's time-out),
    // and none is sent after that.
    void setAbort(std::shared_ptr<CancelToken> abort) { abort_ = std::move(abort); }

    // `redactBody` marks a body that carries secrets (never logged). `abandoned`, when cancelled
    // while an unlock runs, stops the post from being sent again after the unlock: its caller has
    // already given up and told the user.
    Task<HttpResponse> _postRpc(Json request, bool promptOnUnauthorized = true, bool redactBody = false,
                                std::shared_ptr<CancelToken> abandoned = nullptr);
    // The decoded reply, which must be a JSON object (else FormatError).
    Task<Json> jrpc_post(Json request, bool promptOnUnauthorized = true, std::shared_ptr<CancelToken> abandoned = nullptr);
    // A device-task step: no unlock, body redacted.
    Task<HttpResponse> taskPost(Json request);

    Task<LConfigM> jrpc_lconfig_get();
    // The local configuration as the module gave it ("params" of "lconfig.get", a map).
    Task<Json> jrpc_lconfig_get_held();
    // "lconfig.set" with `params` as they stand; the reply is not judged.
    Task<> jrpc_lconfig_set(Json params);
    Task<std::optional<ConfigM>> jrpc_config_get();
    // "time.set" with the clock's now in whole seconds; a reply that refuses it fails with "Failed to
    // set time".
    Task<> jrpc_time_set();
    Task<QList<WifiNetworkM>> jrpc_wifi_scan_sync();
    Task<DeviceEnrollmentCredentials> jrpc_enrollment_get();
    Task<QString> legacyMigrationToken();
    Task<QString> signLegacyMigration(QString message);

    // Fails with StateError "Refusing unverified local HTTP route for <id> @ <ip>" when a module id is
    // given, the hub exists and its verified address of the module is not this IP.
    void _requireVerifiedEstablishedRoute() const;
    // The same test as a flag: false without an id or without the hub.
    bool _isVerifiedEstablishedRoute() const;

private:
    Task<HttpResponse> send(Json request, bool redactBody) const;

    QString ip_;
    std::optional<QString> mid_;
    std::optional<QString> authLabel_;
    std::shared_ptr<CancelToken> abort_;
};
