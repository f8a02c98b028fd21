#pragma once

// The command router: every device request goes to its module local first (local HTTP JSON-RPC, or
// the module's verified local socket) and to the cloud socket when the local road is not possible or
// gives nothing, after a filter that keeps raw RF codes off the cloud. Every reply it returns from a
// road carries "__vxnTransport" ("local" or "remote"). It also judges replies and explains refused
// cloud commands.

#include "daos/private_config_merge.h"
#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"
#include "platform/errors.h"
#include "services/ws/local_actor_access_policy.h"
#include "services/ws/remote_account_access.h"
#include "services/ws/websocket_auto.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

enum class LocalComMethodSelector { rest, ws };
// "LocalComMethodSelector.rest", "LocalComMethodSelector.ws".
QString localComMethodSelectorName(LocalComMethodSelector method);

// The named arguments of send_v2.
struct SendOptions {
    // With an id the local road uses only the module's verified IP and the cloud road is possible;
    // without one, only the given IP and the local road.
    std::optional<QString> mid;
    LocalComMethodSelector local_method = LocalComMethodSelector::rest;
    std::optional<QString> local_auth_label;  // the module name the password dialog shows
    bool prompt_local_auth = true;            // an HTTP 401 may open the password dialog
    bool prompt_connection_errors = true;     // road failures show a notice
    bool prompt_device_errors = true;         // a refused cloud command shows its message
    std::function<void(const Json& error)> on_device_error;
    bool journal = true;                      // the cloud request goes into the command log
};

class CommunicationService {
    Q_DECLARE_TR_FUNCTIONS(CommunicationService)

public:
    // The legacy sender of one module of API version 0.
    explicit CommunicationService(ModuleVM vm) : vm_(std::move(vm)) {}
    // Over local HTTP when the module has a verified IP (the reply is not read; errors reach the
    // caller), else as a legacy cloud packet without waiting for a reply; "Connection error" when
    // neither road exists.
    Task<> send_old(Json request);

    static constexpr std::chrono::milliseconds kLocalHttpLimit{2000};
    static constexpr std::chrono::milliseconds kLocalWebSocketTimeout{5000};
    static constexpr std::chrono::milliseconds kRemoteTimeout{10000};
    static inline const char* const kTransportKey = "__vxnTransport";

    // The module's reply, or none when no road gave one (the router has shown its notice then). A
    // reply that arrives after the account or the mode changed is dropped: the call fails with
    // AccountGeneration::Changed, which shows the user nothing.
    static Task<std::optional<Json>> send_v2(Json request, bool useLocal, bool useRemote, QString ip,
                                             SendOptions options = {});

    static bool rpcResultOk(const std::optional<Json>& reply);
    // None for no reply; else the error's "msg" (or "message"), else "Request timed out." for a
    // local time-out, else "Error sending data"; in the current language.
    static std::optional<QString> rpcFailureMessage(const std::optional<Json>& reply);
    static bool isRemotePermissionDenied(const Json& error);
    // The request as it may go to the cloud: unchanged, a copy without raw RF material, or none when
    // it must stay local.
    static std::optional<Json> privacySafeRemotePacket(const Json& request);
    // A module's reply to `request` as it may go to the cloud (inside a device task report, say): raw
    // RF codes of code lists, security entries and RF conditions replaced, and for an "rf." request
    // every "c" and "code" of the reply's "params".
    static Json privacySafeRemoteReply(const Json& request, const Json& reply);
    static Json normalizeRpcResponse(const Json& reply);

private:
    static Task<std::optional<Json>> _sendOnARoad(Json request, bool useLocal, bool useRemote, QString ip, SendOptions options);

public:
    static std::optional<ConfigTransport> responseTransport(const Json& reply);
    static ConfigTransport resolvedResponseTransport(const Json& reply, bool viaLocalLink);
    static Json _withTransport(Json reply, ConfigTransport transport);
    static Json _withLocalActor(Json request, const QString& mid);

    static Task<> _showRemotePermissionDenied(QString mid);
    static QString remoteAccountAccessTitle(RemoteAccountAccessState state);
    static QString remoteAccountAccessMessage(RemoteAccountAccessState state, const std::optional<QString>& phone);
    static std::optional<QString> signedInPhoneDisplay(const std::optional<QString>& phone);
    // A copy with "dst" = the module id and "src" = the user id and ":phone".
    static Json buildLegacyRemotePacket(const Json& request, const QString& mid, const QString& userId);

private:
    static Task<std::optional<Json>> localRest(Json request, QString ip, SendOptions options);
    // Over the module's verified local socket; none when it has none or the request failed there.
    static Task<std::optional<Json>> localSocket(Json request, SendOptions options);
    static Task<std::optional<Json>> remote(Json request, bool useRemote, SendOptions options);
    static Task<std::optional<Json>> remoteFailure(std::exception_ptr failure, QString method, SendOptions options);
    static RemoteAccountAccessDialogGate& _remoteAccountAccessDialogGate();

    ModuleVM vm_;
};
