#pragma once

// A module's direct SIM alert rules: read and changed one event type at a time, over the narrow
// device calls ("dnotif.get", "dnotif.patch") on whichever road the router finds, or, for firmware
// without them, inside the local configuration ("lconfig.get" / "lconfig.set") at the module's
// verified local IP only. Every operation gives a result with a source state instead of failing.

#include "models/direct_notification.h"
#include "models/lconfig.h"
#include "models/module_vm.h"
#include "platform/json.h"
#include "platform/task.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

enum class DirectNotifProtocol { narrow, legacyLocal };

struct DirectNotifResult {
    NotificationSourceState state = NotificationSourceState::error;
    std::optional<DirectNotifSnapshotM> snapshot;
    std::optional<DirectNotifProtocol> protocol;
    std::optional<LConfigM> legacyConfig;  // the configuration exactly as last read (legacy road only)
    std::optional<Json> legacyHeld;        // the same configuration as the module gave it (legacy road only)

    bool isLoaded() const;
    static DirectNotifResult of(NotificationSourceState state);
    // loaded when the snapshot holds a rule, else loadedEmpty.
    static DirectNotifResult withSnapshot(DirectNotifSnapshotM snapshot, DirectNotifProtocol protocol,
                                          std::optional<Json> legacyHeld = std::nullopt);
};

// One exchange with a module: the router's reply (none when no road answered) and the device's error
// map (none when it reported none).
struct DirectNotifRpcExchange {
    std::optional<Json> reply;
    std::optional<Json> deviceError;
};

class DirectNotifTransport {
public:
    virtual ~DirectNotifTransport() = default;
    virtual Task<DirectNotifRpcExchange> send(ModuleVM module, Json request, bool localAllowed,
                                              std::optional<QString> localIp, bool remoteAllowed) = 0;
    // The local configuration as the module gave it ("params" of "lconfig.get").
    virtual Task<std::optional<Json>> loadLegacy(ModuleVM module) = 0;
    // "lconfig.set" with these params.
    virtual Task<> saveLegacy(ModuleVM module, Json params) = 0;
};

// The app's road: one attempt through the exchange function, and one cloud-only retry when the local
// HTTP request gave up on its own (the router does not go on to the cloud after that).
class AppDirectNotifTransport : public DirectNotifTransport {
public:
    using Exchange = std::function<Task<DirectNotifRpcExchange>(ModuleVM module, Json request, bool local,
                                                                std::optional<QString> localIp, bool remote)>;

    // Without an exchange function: one send_v2 call (_sendViaCommunicationService).
    AppDirectNotifTransport();
    explicit AppDirectNotifTransport(Exchange exchange);

    Task<DirectNotifRpcExchange> send(ModuleVM module, Json request, bool localAllowed, std::optional<QString> localIp,
                                      bool remoteAllowed) override;
    Task<std::optional<Json>> loadLegacy(ModuleVM module) override;
    Task<> saveLegacy(ModuleVM module, Json params) override;

    // One send_v2 call with device-error prompts off, keeping the error the router reports.
    static Task<DirectNotifRpcExchange> _sendViaCommunicationService(ModuleVM module, Json request, bool local,
                                                                     std::optional<QString> localIp, bool remote);
    // The router's own answer to a local HTTP request that gave up: tagged local, "error" a text, "ip" present.
    static bool _isSyntheticLocalFailure(const Json& reply);

private:
    Exchange exchange_;
};

class DirectNotifService {
public:
    static constexpr std::chrono::milliseconds kStepLimit{15000};

    explicit DirectNotifService(std::shared_ptr<DirectNotifTransport> transport);

    Task<DirectNotifResult> load(ModuleVM module, bool localConnected, std::optional<QString> localIp, bool remoteAllowed);
    Task<DirectNotifResult> patchNarrow(ModuleVM module, DirectNotifSnapshotM current, DirectNotifPatchM patch,
                                        bool localConnected, std::optional<QString> localIp, bool remoteAllowed);
    // `legacyHeld`: the local configuration as last read (DirectNotifResult::legacyHeld).
    Task<DirectNotifResult> patchLegacy(ModuleVM module, std::optional<Json> legacyHeld, DirectNotifPatchM patch,
                                        bool localConnected, std::optional<QString> localIp);

    // The rules of other types in their order, then the patch as a rule when it has methods.
    static QList<DirectNotifRuleM> applyEventPatch(const QList<DirectNotifRuleM>& rules, const DirectNotifPatchM& patch);
    // The same change over the rules as the module holds them: every element of another event type
    // exactly as held and in its place (one this app cannot read too), and `rule`, when given, where
    // the first held rule of its type stands (at the end when none); the other rules of that type go.
    static Json heldRulesWith(const Json& heldRules, const QString& t, const std::optional<Json>& rule);
    // The rule a patch sends: the held rule of its event type (none: the patch as written) with only
    // what the patch changes put in; a method keeps its own fields where its id "m" is held.
    static Json heldRuleWithPatch(const Json& heldRules, const DirectNotifPatchM& patch);

    // A device error's "code": a number cut to its whole part, else parsed from its text form; none
    // when absent or unreadable.
    static std::optional<qint64> _errorCode(const Json& error);
    static bool _isForbidden(const Json& error);
    static bool _isMethodNotFound(const Json& error);
    static bool _hasUsableIp(const std::optional<QString>& ip);
    // Methods as written, recipients sorted, methods sorted by id, as JSON text.
    static QString _canonicalMethods(const QList<DirectNotifMethodM>& methods);
    static bool _eventMatchesPatch(const DirectNotifSnapshotM& snapshot, const DirectNotifPatchM& patch);
    static NotificationSourceState _loadedState(const DirectNotifSnapshotM& snapshot);

private:
    Task<DirectNotifResult> _loadLegacy(ModuleVM module);
    // Runs one transport step within kStepLimit and turns its failures into states.
    Task<DirectNotifResult> _exchange(ModuleVM module, Json request, bool local, std::optional<QString> ip, bool remote,
                                      std::function<DirectNotifResult(const DirectNotifRpcExchange&)> judge);

    std::shared_ptr<DirectNotifTransport> transport_;
};
