// Whether one of a module's credentials (its token, a saved password, a password the user typed for
// it) may go to an address on the LAN, decided in this one place at the moment it would be sent, for
// the local HTTP road and the local socket road alike. An address proves a module only while that
// module's link there is up and has named it on this connection; once the link drops, the device at
// the address is asked again, without credentials, who it is. A device that answers by naming the
// module is trusted; one that only asks for credentials is trusted only where the module has named
// itself at that address on the LAN since its link dropped, or the user typed that address for it.
// A lease that outlives the link and the user's retry tell the hub where to try, never whom to trust.

#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/with_timeout.h"
#include "services/cloud_http_client.h"
#include "services/jrpc.h"
#include "services/module_http_client.h"
#include "services/ws/local_identity.h"
#include "services/ws/local_peer_answer.h"
#include "services/ws/ws_hub.h"
#include "utils/log_a.h"

#include <QPointer>
#include <QUrlQuery>

#include <nlohmann/json.hpp>

namespace detail_ws_hub_local_credentials {

bool refusesWithoutCredentials(const HttpError& error) {
    return error.response && (error.response->status == 401 || error.response->status == 403);
}

std::optional<QString> namedInReply(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto params = reply.find("params");
    if (params == reply.end() || !params->is_object()) return std::nullopt;
    const std::optional<QString> mid = _nonEmptyMid(params->value("mid", Json()));
    if (!mid) return std::nullopt;
    return WsHub::_normalizeMid(*mid);
}

QString answerText(const LocalPeerAnswer& answer) {
    switch (answer.kind) {
    case LocalPeerAnswer::Kind::notAsked: return QStringLiteral("was not asked");
    case LocalPeerAnswer::Kind::namesModule: return QStringLiteral("named ") + answer.mid;
    case LocalPeerAnswer::Kind::namesOther: return QStringLiteral("did not name %1: it named %2").arg(answer.mid, answer.named.value_or(QString()));
    case LocalPeerAnswer::Kind::locked: return QStringLiteral("asked for credentials");
    case LocalPeerAnswer::Kind::silent: return QStringLiteral("did not name %1: no answer").arg(answer.mid);
    }
    return {};
}

}  // namespace detail_ws_hub_local_credentials

QString localCredentialText(LocalCredential credential) {
    switch (credential) {
    case LocalCredential::token: return QStringLiteral("token");
    case LocalCredential::savedPassword: return QStringLiteral("saved password");
    case LocalCredential::typedPassword: return QStringLiteral("typed password");
    }
    return {};
}

bool WsHub::_localLinkProvesLocked(const QString& mid, const QString& ip) const {
    const std::shared_ptr<_LocalClient> client = _verifiedLocalClientFor(mid);
    return client && client->ip.trimmed() == ip;
}

std::optional<QString> WsHub::_otherModuleProvedAtLocked(const QString& mid, const QString& ip) const {
    for (const std::shared_ptr<_LocalClient>& client : localClients_)
        if (client->ip.trimmed() == ip && client->mid() != mid && client->identityVerified &&
            client->status() == WSReconnectStatus::connected)
            return client->mid();
    const std::optional<_LocalIpLease> lease = _actionableLeaseForIpLocked(ip);
    if (lease && lease->mid != mid && lease->source == _LocalIpLeaseSource::identity) return lease->mid;
    return std::nullopt;
}

bool WsHub::_isModuleRouteLocked(const QString& mid, const QString& ip) const {
    const std::optional<WsListEntry> entry = devices_.value(mid);
    if (!entry) return false;
    if (const std::shared_ptr<_LocalClient> client = _localClientFor(mid); client && client->ip.trimmed() == ip) return true;
    const std::optional<_LocalRouteCandidate> route = _resolveLocalRouteLocked(*entry);
    return route && route->ip == ip;
}

bool WsHub::_namedSinceDropLocked(const QString& mid, const QString& ip) const {
    const std::optional<WsListEntry> entry = devices_.value(mid);
    if (!entry) return false;
    // The user typed this address for the module.
    if (const std::optional<QString> typed = entry->configuredManualIp(); typed && *typed == ip) return true;
    const Instant since = localLinkDroppedAt_.value(mid, localNamingFloor_);
    std::optional<Instant> sighted;
    if (entry->ip.trimmed() == ip && entry->lastMdnsSeen) sighted = *entry->lastMdnsSeen;
    const auto lease = localIpLeases.constFind(ip);
    const bool leaseOfOther = lease != localIpLeases.constEnd() && lease->mid != mid;
    if (lease != localIpLeases.constEnd() && !leaseOfOther && lease->source == _LocalIpLeaseSource::mdns &&
        (!sighted || *sighted < lease->observedAt))
        sighted = lease->observedAt;
    if (!sighted || *sighted < since) return false;
    // A later word of another module at the address (its sighting, its own link) takes the name back.
    return !(leaseOfOther && !(lease->observedAt < *sighted));
}

void WsHub::_noteVerifiedLinkDroppedLocked(const _LocalClient& client) {
    _markIdentityLeaseDisconnectedLocked(client);
    localLinkDroppedAt_.insert(client.mid(), Clock::I().now());
}

bool WsHub::localCredentialMayGo(LocalCredential credential, const QString& ip, const QString& mid,
                                 const LocalPeerAnswer* asked) const {
    using Kind = LocalPeerAnswer::Kind;
    const QString key = _normalizeMid(mid.trimmed());
    const QString host = ip.trimmed();
    QString refusal;
    if (key.isEmpty() || !moduleIpv4(host)) {
        refusal = QStringLiteral("no module or no address");
    } else if (const std::optional<QString> other = _otherModuleProvedAtLocked(key, host)) {
        refusal = QStringLiteral("the address is proved to be ") + *other + QStringLiteral("'s");
    } else if (_localLinkProvesLocked(key, host)) {
        return true;
    } else if (!asked || asked->ip != host || asked->mid != key || asked->kind == Kind::notAsked) {
        refusal = QStringLiteral("no link proves the module there and the device was not asked");
    } else if (asked->kind == Kind::namesModule) {
        return true;
    } else if (asked->kind == Kind::locked) {
        // A device that guards itself as the module does proves nothing by that: any device with a
        // password of its own answers so. It gets the module's credentials only where the hub would
        // link the module now and something has named the module at that address since its link
        // there last dropped.
        if (!_isModuleRouteLocked(key, host))
            refusal = QStringLiteral("the address is not the module's route");
        else if (!_namedSinceDropLocked(key, host))
            refusal = QStringLiteral("the device asked for credentials and nothing has named the module there since its link dropped");
        else
            return true;
    } else {
        refusal = QStringLiteral("the device ") + detail_ws_hub_local_credentials::answerText(*asked);
    }
    LogA::i(QStringLiteral("[WS] %1 of %2 withheld from %3: %4").arg(localCredentialText(credential), key, host, refusal));
    return false;
}

Task<LocalPeerAnswer> WsHub::askLocalPeer(QString ip, QString mid) {
    using namespace detail_ws_hub_local_credentials;
    QPointer<WsHub> self(this);
    LocalPeerAnswer answer{ip.trimmed(), _normalizeMid(mid.trimmed()), LocalPeerAnswer::Kind::silent, std::nullopt};
    if (_localLinkProvesLocked(answer.mid, answer.ip)) {
        answer.kind = LocalPeerAnswer::Kind::notAsked;
        co_return answer;
    }
    const std::optional<QString> address = moduleIpv4(answer.ip);
    if (!address || answer.mid.isEmpty()) co_return answer;
    // A device whose answer is late is asked once more at once, so that a module that is only slow
    // is still named in the same attempt and the token the app holds goes with its upgrade, instead
    // of an upgrade without it that the module would refuse with a password prompt.
    for (int question = 1; question <= 2; ++question) {
        HttpRequest http;
        http.method = QByteArrayLiteral("POST");
        http.target = moduleRpcUrl(*address).toString();
        http.body = JRPC::config_get();  // and no credential of any kind
        // A question that times out is ended, not left open to a device that answers slowly.
        auto giveUp = std::make_shared<CancelToken>();
        http.cancelToken = giveUp;
        bool late = false;
        try {
            Task<HttpResponse> asking = withTimeout(ModuleHttpClient::I().client().fetch(std::move(http)), localPeerQuestionTimeout,
                                                    QStringLiteral("local identity question"), cancelling(giveUp));
            const HttpResponse response = co_await std::move(asking);
            answer.named = namedInReply(response.data);
            if (answer.named)
                answer.kind = *answer.named == answer.mid ? LocalPeerAnswer::Kind::namesModule : LocalPeerAnswer::Kind::namesOther;
        } catch (const HttpError& error) {
            if (refusesWithoutCredentials(error)) answer.kind = LocalPeerAnswer::Kind::locked;
        } catch (const TimeoutError&) {
            late = true;
        } catch (const std::exception&) {
            // no answer names nobody
        }
        if (!self) co_return answer;
        if (!late || question == 2) break;
        LogA::i(QStringLiteral("[WS] peer @ %1 did not answer in time: asked once more").arg(answer.ip));
    }
    LogA::i(QStringLiteral("[WS] peer @ %1 %2").arg(answer.ip, answerText(answer)));
    // A guarded device that nothing has named since the module's link dropped: the LAN is asked at
    // once, so that the module, if it is the one there, names itself by its announcement.
    if (self && answer.kind == LocalPeerAnswer::Kind::locked && !_namedSinceDropLocked(answer.mid, answer.ip))
        detach(triggerMdnsScan(), "WsHub::triggerMdnsScan");
    co_return answer;
}

// ---- the socket road: every attempt of a local socket ---------------------------------------------

namespace detail_ws_hub_local_credentials {

bool carriesToken(const QUrl& url, const std::optional<WebsocketAuto::Headers>& headers) {
    return QUrlQuery(url).hasQueryItem(QStringLiteral("lt")) || (headers && !headers->isEmpty());
}

QUrl withoutToken(QUrl url) {
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("lt"));
    url.setQuery(query.isEmpty() ? QString() : query.query(QUrl::FullyEncoded));
    return url;
}

}  // namespace detail_ws_hub_local_credentials

void WsHub::_connectLocalAttempt(std::weak_ptr<_LocalClient> weak, const QUrl& url,
                                 const std::optional<WebsocketAuto::Headers>& headers, QObject* attempt,
                                 WebsocketAuto::OpenCallback onOpen, WebsocketAuto::FailCallback onFail) {
    detach(_askThenConnectLocal(std::move(weak), url, headers, attempt, std::move(onOpen), std::move(onFail)),
           "WsHub::_askThenConnectLocal");
}

Task<> WsHub::_askThenConnectLocal(std::weak_ptr<_LocalClient> weak, QUrl url, std::optional<WebsocketAuto::Headers> headers,
                                   QPointer<QObject> attempt, WebsocketAuto::OpenCallback onOpen,
                                   WebsocketAuto::FailCallback onFail) {
    using namespace detail_ws_hub_local_credentials;
    QPointer<WsHub> self(this);
    QString ip;
    QString mid;
    // The first attempt starts while the client is being installed, before the hub lists it.
    if (const std::shared_ptr<_LocalClient> client = weak.lock()) {
        ip = client->ip;
        mid = client->mid();
    } else {
        co_return;  // gone: its socket went with it
    }
    Task<LocalPeerAnswer> question = askLocalPeer(ip, mid);
    const LocalPeerAnswer answer = co_await std::move(question);
    // The attempt may have been given up meanwhile (its time limit, a close): it then hears nothing.
    if (!self || !attempt) co_return;
    const std::shared_ptr<_LocalClient> client = _currentClientLocked(weak);
    if (!client) co_return;
    if (answer.kind == LocalPeerAnswer::Kind::namesOther) {
        // The device at the address is another module: no upgrade at all (with or without a token: a
        // socket that then named the module would only repeat a claim its device has just denied), and
        // the address is recorded as that module's, as when a socket names another module.
        LogA::w(QStringLiteral("[WS] local identity mismatch @ %1: expected=%2 actual=%3").arg(ip, mid, *answer.named));
        if (client->ws) client->ws->dispose();
        detach(_handleLocalIdentityMismatch(*answer.named, client, mid), "WsHub::_handleLocalIdentityMismatch");
        co_return;
    }
    if (answer.kind == LocalPeerAnswer::Kind::silent && carriesToken(url, headers)) {
        // The device did not say in time who it is (its reply may only be late). An upgrade without the
        // token the app holds would be refused and lead to a password prompt for a password the app
        // has: the attempt ends here instead, and the socket's next attempt asks again.
        LogA::i(QStringLiteral("[WS] %1 @ %2 did not answer who it is in time: asked again at the next attempt").arg(mid, ip));
        onFail(std::make_exception_ptr(TimeoutError("the local identity question timed out")));
        co_return;
    }
    if (!carriesToken(url, headers) || localCredentialMayGo(LocalCredential::token, ip, mid, &answer)) {
        WebsocketAuto::connectPlatformWebSocket(url, headers, attempt.data(), std::move(onOpen), std::move(onFail));
        co_return;
    }
    WebsocketAuto::connectPlatformWebSocket(withoutToken(url), std::nullopt, attempt.data(), std::move(onOpen), std::move(onFail));
}
