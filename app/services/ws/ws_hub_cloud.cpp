// The hub's cloud link: one websocket to the cloud for the signed-in user, the requests sent over it,
// the account's module list that decides which modules may get local-actor assertions, and what a
// cloud "permission denied" means.

#include "services/ws/ws_hub.h"

#include "daos/app_state_dao.h"
#include "globals.h"
#include "platform/registry.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "services/device_tasks_service.h"
#include "services/rpc_remote_service.h"
#include "services/support_records.h"
#include "services/ws/connection_error.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <QUrl>
#include <QUrlQuery>

#include <variant>

#include <typeinfo>

namespace detail_ws_hub_cloud {

// When no DemoModeService is registered the answer is false, so a hub running without one connects
// as usual.
bool specialMode() {
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    return demo && demo->shouldBlockRemoteCalls();
}

std::shared_ptr<const UserModel> signedInUser() {
    const Auth* auth = Registry::tryFind<Auth>();
    return auth ? auth->currentUser() : nullptr;
}

// With no AppStateDao registered, remote access counts as allowed; only a stored disable_remote of
// true blocks it.
bool remoteDisabled() {
    const AppStateDao* dao = Registry::tryFind<AppStateDao>();
    return dao && dao->get().disable_remote == true;
}

// Gives a plain function that must return a Task one that finishes without doing any work.
Task<> nothing() { co_return; }

}  // namespace detail_ws_hub_cloud

QString WsHub::cloudPlatform() {
#ifdef Q_OS_WIN
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

QUrl WsHub::backendSocketUrl(const QString& baseUrl, const QString& token) {
    QString base = baseUrl;
    if (base.startsWith(QLatin1String("http"))) base.replace(0, 4, QStringLiteral("ws"));
    // The token is encoded in full, so that its "+", "/" and "=" reach the cloud as they are.
    const QString text = base + QStringLiteral("/api/v1?type=phone&token=") +
                         QString::fromLatin1(QUrl::toPercentEncoding(token.trimmed())) + QStringLiteral("&ch=app&p=") +
                         cloudPlatform();
    return QUrl(text, QUrl::StrictMode);
}

QString WsHub::_redactUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || !url.hasQuery() || QUrlQuery(url).isEmpty()) return text;
    QUrl redacted = url;
    redacted.setQuery(QStringLiteral("redacted=1"));
    return redacted.toString(QUrl::FullyEncoded);
}

Task<> WsHub::ensureBackendConnected() {
    using namespace detail_ws_hub_cloud;
    // Counted before the checks, so asks that end up skipped are included.
    ++testingBackendConnectAsks_;
    if (specialMode()) {
        LogA::i(QStringLiteral("ensureBackendConnected: skipping (special mode)"));
        co_return;
    }
    if (!signedInUser()) {
        LogA::i(QStringLiteral("ensureBackendConnected: skipping (no user)"));
        co_return;
    }
    // A socket that is still connecting counts as present, so repeated calls don't restart an
    // attempt under way. A socket whose status is disconnected does not stop the call;
    // _connectBackend replaces it.
    if (backendSocket && backendSocket->status() != WSReconnectStatus::disconnected) {
        LogA::i(QStringLiteral("ensureBackendConnected: already connected/connecting (") +
                wsReconnectStatusName(backendSocket->status()) + QLatin1Char(')'));
        co_return;
    }
    LogA::i(QStringLiteral("ensureBackendConnected: connecting (backend=") +
            (backendSocket ? wsReconnectStatusName(backendSocket->status()) : QStringLiteral("null")) + QLatin1Char(')'));
    co_await _connectBackend();
}

// Checks demo mode and the user again, then adds the conditions ensureBackendConnected does not
// look at: the remote switch and a usable token. Nothing is created or replaced until all of them
// pass, so a skipped call leaves the present socket in place.
Task<> WsHub::_connectBackend() {
    using namespace detail_ws_hub_cloud;
    if (specialMode()) {
        LogA::i(QStringLiteral("_connectBackend: skipping (special mode active)"));
        co_return;
    }
    const std::shared_ptr<const UserModel> user = signedInUser();
    if (!user) {
        LogA::i(QStringLiteral("_connectBackend: skipping (no user logged in)"));
        co_return;
    }
    if (remoteDisabled()) {
        LogA::i(QStringLiteral("_connectBackend: skipping (remote disabled in appState)"));
        co_return;
    }
    // A missing token and one made only of whitespace both end up empty here and stop the
    // connection.
    const QString token = user->token.value_or(QString()).trimmed();
    if (token.isEmpty()) {
        LogA::w(QStringLiteral("_connectBackend: skipping (missing auth token)"));
        co_return;
    }
    const QUrl url = backendSocketUrl(server_url(), token);
    // This form is used for the log and as the source of incoming messages, so the query with the
    // token goes into neither.
    const QString redacted = _redactUrl(url.toString(QUrl::FullyEncoded));
    LogA::i(QStringLiteral("_connectBackend: connecting to ") + redacted);

    // Two overlapping attempts each build a socket; the later one closes the earlier.
    QPointer<WebsocketAuto> replaced = backendSocket;
    // The new socket is in place before the old one is closed, so anything sent while that close
    // is awaited already goes to the new one.
    backendSocket = _createBackendSocket(url, redacted);
    if (replaced) co_await _retireBackendSocket(replaced);
}

WebsocketAuto* WsHub::_createBackendSocket(const QUrl& url, const QString& redacted) {
    using namespace detail_ws_hub_cloud;
    // Raising the number is what silences the previous socket: if it was built as 4 and this one
    // is 5, its callbacks compare 4 with 5 and return. This also keeps the old socket's closing
    // status from overwriting the new one's.
    const qint64 generation = ++backendGeneration_;
    QPointer<WsHub> self(this);
    // The callbacks of a socket that was replaced or let go change nothing.
    auto current = [self, generation] { return self && self->backendGeneration_ == generation; };
    auto onData = [](const WebsocketAuto::Message&) {};  // texts come to onText; bytes mean nothing here
    // A text the socket has read as a JSON object goes to the router as it is, not read a second time.
    auto onText = [self, current, redacted](const QString& text, Json packet) {
        if (!current()) return;
        // The router may call this after onText has returned, so it checks the hub again. It is a
        // plain lambda that returns a Task, not a coroutine, so no coroutine frame depends on the
        // lambda's captures staying alive.
        PacketRouter::DeviceListChanged onListChanged = [self](AccountDeviceListChange change) -> Task<> {
            if (!self) return nothing();
            return self->_handleAccountDeviceListChanged(std::move(change));
        };
        PacketRouter::Inbound message;
        if (packet.is_object() && text.startsWith(QLatin1Char('{'))) message.decoded = std::make_shared<Json>(std::move(packet));
        else message.text = text;
        message.isLocal = false;
        message.source = redacted;
        message.stream = &self->wsController;
        message.afterPacket = self->_packetHook();
        message.onAccountDeviceListChanged = std::move(onListChanged);
        PacketRouter::receive(std::move(message));
    };
    auto onError = [](std::exception_ptr error) { LogA::d(QStringLiteral("ws backend error=") + connectionErrorKind(error)); };
    auto onStatus = [self, current](WSReconnectStatus status) {
        if (!current()) return;
        LogA::i(QStringLiteral("_connectBackend: status changed to ") + wsReconnectStatusName(status));
        // Holds a time only while the link is connected; any other status clears it.
        if (status == WSReconnectStatus::connected) self->backendSessionStartedAt_ = Clock::I().now();
        else self->backendSessionStartedAt_.reset();
        self->_setStatus(status);
        if (status == WSReconnectStatus::connected) {
            // Started after _setStatus because the refresh gives up at once unless status_ is
            // connected. It is detached, so the status callback does not wait for the cloud's
            // answer.
            detach(self->_refreshAccountModuleAccess(), "WsHub::_refreshAccountModuleAccess");
            // Device tasks start their cloud round here.
            DeviceTasksService* tasks = Registry::tryFind<DeviceTasksService>();
            if (tasks && Registry::isRegistered<RPC_Remote_Service>())
                detach(tasks->onCloudConnected(), "DeviceTasksService::onCloudConnected");
        }
    };
    WebsocketAuto::Options options;
    options.onText = std::move(onText);
    auto* socket = new WebsocketAuto(url, std::chrono::seconds(15), ConnectionRoute::remoteWs, WebsocketAuto::Headers{},
                                     std::move(onData), std::move(onError), std::move(onStatus),
                                     std::chrono::seconds(5), false, std::move(options));
    // The hub owns the socket as its QObject parent, so one that was not deleted earlier goes when
    // the hub does.
    socket->setParent(this);
    return socket;
}

// Takes the QPointer by value because the socket may be destroyed while its close is awaited; the
// second check then skips deleteLater.
Task<> WsHub::_retireBackendSocket(QPointer<WebsocketAuto> socket) {
    if (!socket) co_return;
    co_await socket->close();
    if (socket) socket->deleteLater();
}

// Lets go of the socket without waiting, unlike _retireBackendSocket. The generation is raised
// before dispose, so a status reported during disposal is ignored; the caller has to update the
// hub's own state, as closeBackend does.
void WsHub::_releaseBackendSocket() {
    QPointer<WebsocketAuto> socket = backendSocket;
    backendSocket = nullptr;
    ++backendGeneration_;
    if (!socket) return;
    socket->dispose();
    socket->deleteLater();
}

Task<> WsHub::closeBackend() {
    LogA::i(QStringLiteral("WsHub.closeBackend: disposing backend"));
    _releaseBackendSocket();
    // The released socket's callbacks no longer reach the hub, so the session start and the status
    // are set here by hand.
    backendSessionStartedAt_.reset();
    _setStatus(WSReconnectStatus::disconnected);
    co_return;
}

// Returns nullopt when there is no socket; otherwise waits for the socket's reply, with the
// timeout passed as a count of milliseconds. A test sender takes over the whole call and sees
// neither the timeout nor the journal flag.
Task<std::optional<Json>> WsHub::sendRpcToBackend(Json packet, QString mid, std::chrono::milliseconds timeout,
                                                  bool journal) {
    if (testingRemoteSender_) co_return co_await testingRemoteSender_(std::move(packet), std::move(mid));
    QPointer<WebsocketAuto> socket = backendSocket;
    if (!socket) co_return std::nullopt;
    Json reply = co_await socket->send(std::move(packet), std::move(mid), journal, timeout.count());
    co_return reply;
}

// Without a socket the text is dropped, not kept for a later connection.
void WsHub::sendToBackend(const QString& text) {
    if (testingTextSender_) return testingTextSender_(text);
    if (backendSocket) backendSocket->add(text);
}

void WsHub::sendToBackend(const Json& map) { sendToBackend(QString::fromUtf8(printJson(map))); }

// ---- the account's modules -----------------------------------------------------------------------

Task<QStringList> WsHub::_fetchAccountModuleIds() {
    const QList<SupportDeviceOption> modules = co_await RPC_Remote_Service::I().v1_module_list_for_user();
    QStringList ids;
    for (const SupportDeviceOption& module : modules) ids.append(module.mid);
    co_return ids;
}

// One refresh runs at a time, and a call made meanwhile returns without queuing another. A
// std::exception is logged and swallowed, so the flag is still cleared and the next connection can
// try again.
Task<> WsHub::_refreshAccountModuleAccess() {
    if (accountModuleAccessRefreshing || status_ != WSReconnectStatus::connected ||
        !Registry::isRegistered<RPC_Remote_Service>())
        co_return;
    QPointer<WsHub> self(this);
    accountModuleAccessRefreshing = true;
    try {
        QStringList ids = co_await _fetchAccountModuleIds();
        if (self) co_await _applyAccountModuleAccess(std::move(ids));
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("account module access refresh skipped: ") + QString::fromUtf8(e.what()));
    }
    if (self) accountModuleAccessRefreshing = false;
}

// The policy is updated first, then tokens are removed, and only then are new ones requested, so
// the last step decides by the new list. The hub may be destroyed during any of the awaits, hence
// the repeated checks of self.
Task<> WsHub::_applyAccountModuleAccess(QStringList ids) {
    QPointer<WsHub> self(this);
    const QSet<QString> left = localActorAccessPolicy.replaceAccountModules(ids);
    co_await _removeStoredLocalActorTokensOutsideAccount();
    for (const QString& mid : left) {
        if (!self) co_return;
        co_await _removeLocalActorToken(mid);
    }
    if (!self) co_return;
    const Instant now = Clock::I().now();
    // Walks a copy, so a change to localClients_ made by a refresh started here cannot upset the
    // loop.
    for (const std::shared_ptr<_LocalClient>& client : QList(localClients_)) {
        const QString mid = _normalizeMid(client->id);
        const std::optional<Instant> retryAt = localActorAccessPolicy.nextRetryAt(mid);
        // A module still waiting for its retry time is passed over: with a retry at 12:00:30, a
        // run at 12:00:10 skips it and one at 12:00:30 refreshes it. No retry time means refresh
        // now.
        if (localActorAccessPolicy.canUseActorAssertion(mid) && (!retryAt || *retryAt <= now))
            detach(refreshLocalActorToken(mid), "WsHub::refreshLocalActorToken");
    }
}

// The policy learns of the change before any token work begins. A removal is awaited, while the
// refresh for an added module runs detached; any other action only updates the policy.
Task<> WsHub::_handleAccountDeviceListChanged(AccountDeviceListChange change) {
    localActorAccessPolicy.applyDeviceListChange(change);
    if (change.action == QLatin1String("removed")) co_await _removeLocalActorToken(change.mid);
    else if (change.action == QLatin1String("added")) detach(refreshLocalActorToken(change.mid), "WsHub::refreshLocalActorToken");
}

// Judges a denial against a freshly fetched module list, which is also applied to the hub before
// the module is classified. The result is unavailable when no RPC service is registered, the hub
// goes away or a std::exception is thrown. It does not use the accountModuleAccessRefreshing flag,
// so it can overlap a background refresh.
Task<RemoteAccountAccessState> WsHub::reconcileRemotePermissionDenied(QString mid) {
    if (!Registry::isRegistered<RPC_Remote_Service>()) co_return RemoteAccountAccessState::unavailable;
    QPointer<WsHub> self(this);
    try {
        QStringList ids = co_await _fetchAccountModuleIds();
        if (!self) co_return RemoteAccountAccessState::unavailable;
        // Passed as a copy, because the classification below still needs the list.
        co_await _applyAccountModuleAccess(ids);
        if (!self) co_return RemoteAccountAccessState::unavailable;
        const RemoteAccountAccessState state = classifyRemoteAccountAccess(mid, ids);
        if (state == RemoteAccountAccessState::sessionRefreshing) {
            // A fresh session: the next request runs on a new socket.
            co_await closeBackend();
            // Has to follow the close: while the old socket was still connected,
            // ensureBackendConnected would return without doing anything.
            co_await ensureBackendConnected();
        }
        co_return state;
    } catch (const std::exception& e) {
        LogA::d(QStringLiteral("remote account access reconciliation failed: ") + QString::fromUtf8(typeid(e).name()));
    }
    co_return RemoteAccountAccessState::unavailable;
}
