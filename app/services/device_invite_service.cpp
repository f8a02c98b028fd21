/*
 * Keeps the signed-in account's invite list in step with the cloud. Account changes, reconnects
 * and inbox events all lead to refresh(), which shares one running request among its callers and
 * passes the result to setInvites(), where the list is stored and announced. Each account switch
 * raises generation_, and a load or answer begun under an earlier number leaves the list alone.
 * init() has to run once before the service reacts to these events.
 */
#include "services/device_invite_service.h"

#include "platform/registry.h"
#include "services/auth.h"
#include "services/demo_mode_service.h"
#include "services/rpc_remote_service.h"
#include "services/user_model.h"
#include "utils/log_a.h"

#include <nlohmann/json.hpp>

#include <exception>

DeviceInviteService::DeviceInviteService(Auth& auth, std::unique_ptr<EventStream> reconnects, RPC_Remote_Service& rpc,
                                         std::unique_ptr<EventStream> inboxChanged,
                                         std::function<bool()> remoteCallsAllowed, QObject* parent)
    : QObject(parent),
      auth_(auth),
      reconnects_(std::move(reconnects)),
      rpc_(rpc),
      inboxChanged_(std::move(inboxChanged)),
      remoteCallsAllowed_(remoteCallsAllowed ? std::move(remoteCallsAllowed) : &_defaultRemoteCallsAllowed) {}

DeviceInviteService& DeviceInviteService::I() { return Registry::find<DeviceInviteService>(); }

bool DeviceInviteService::_defaultRemoteCallsAllowed() {
    const DemoModeService* demo = Registry::tryFind<DemoModeService>();
    return !(demo && demo->shouldBlockRemoteCalls());
}

DeviceInviteService* DeviceInviteService::init() {
    connect(&auth_, &Auth::userChanges, this,
            [this](std::shared_ptr<const UserModel> user) { _switchAccount(user ? user->uid : std::nullopt); });
    if (reconnects_)
        connect(reconnects_.get(), &EventStream::event, this, [this] { detach(refresh(), "DeviceInviteService::refresh"); });
    if (inboxChanged_)
        connect(inboxChanged_.get(), &EventStream::event, this, [this] { detach(refresh(), "DeviceInviteService::refresh"); });
    // Takes up a user who is signed in already. If the signal has reported the same account
    // before, the comparison in _switchAccount() makes this call do nothing.
    _switchAccount(auth_.currentUserId());
    return this;
}

void DeviceInviteService::_switchAccount(std::optional<QString> userId) {
    std::optional<QString> account;
    if (userId && !userId->trimmed().isEmpty()) account = userId->trimmed();
    if (account == accountId_) return;
    accountId_ = account;
    // The number must rise and the old request be forgotten before refresh() runs. Otherwise
    // refresh() would join the former account's request, whose answer _load() drops, and the new
    // account would get no list.
    ++generation_;
    inFlight_.forget();  // an older request may still run; its answer is dropped
    setInvites({});
    detach(refresh(), "DeviceInviteService::refresh");
}

Task<> DeviceInviteService::refresh() {
    // The account and permission tests guard only the start of a new request; a running one is
    // joined regardless.
    if (!inFlight_.inFlight() && (!accountId_ || !remoteCallsAllowed_())) co_return;
    const qint64 generation = generation_;
    Task<> loading = inFlight_.run([this, generation] { return _load(generation); });
    co_await std::move(loading);
}

Task<> DeviceInviteService::_load(qint64 generation) {
    std::exception_ptr failure;
    QList<DeviceInviteM> invites;
    try {
        invites = DeviceInviteM::parseList(co_await rpc_.v1_module_invites());
    } catch (...) {
        // Kept until the generation test is done, so that a late failure for an earlier account
        // cannot clear the present account's list.
        failure = std::current_exception();
    }
    if (generation_ != generation) co_return;
    if (failure) {
        LogA::d(QStringLiteral("device invites unavailable: ") + describeError(failure).typeName);
        invites.clear();
    }
    setInvites(std::move(invites));
}

Task<bool> DeviceInviteService::respond(DeviceInviteM invite, bool accept) {
    const qint64 generation = generation_;
    std::exception_ptr failure;
    bool accepted = false;
    try {
        accepted = co_await rpc_.v1_module_invite_respond(invite.id, accept);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (generation_ == generation) detach(refresh(), "DeviceInviteService::refresh");
        std::rethrow_exception(failure);
    }
    if (generation_ != generation) co_return accepted;
    if (accept && !accepted) {
        // The cloud kept the invite: the list is asked again rather than guessed.
        detach(refresh(), "DeviceInviteService::refresh");
    } else {
        // Copied after the await, so a refresh that finished meanwhile is kept and only the
        // answered invite goes.
        QList<DeviceInviteM> left = invites_;
        left.removeIf([&invite](const DeviceInviteM& kept) { return kept.id == invite.id; });
        setInvites(std::move(left));
    }
    co_return accepted;
}

void DeviceInviteService::setInvites(QList<DeviceInviteM> invites) {
    invites_ = std::move(invites);
    emit invitesChanged(invites_);
}
