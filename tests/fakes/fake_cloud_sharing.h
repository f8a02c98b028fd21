#pragma once

// The cloud's members, invites and inboxes, stateful and per caller (the bearer token's account):
// "module.get_users", "module.share_with_user", "module.transfer_ownership", "module.remove_user",
// "module.invites" (list and answer), "inbox.list", "inbox.read" and "inbox.read_all". Phones are
// matched as the cloud matches them: by their last ten digits. A share with a known user leaves a
// waiting invite, the invitee's invite and an inbox item pointing at the invites; with an unknown
// phone the member is added at once. Only the owner may share, transfer or remove; a caller with no
// access to the module gets the error reply with code 403. An error reply a test set with
// FakeCloudRpc::setReply or setError still wins.

#include "platform/json.h"

#include <nlohmann/json.hpp>

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class RpcEndpoint;
class FakeCloudRpc;

class FakeCloudSharing {
public:
    struct Member {
        QString uid;
        QString phone;
        std::optional<QString> name;
        bool pending = false;
        QString inviteRole = QStringLiteral("user");  // "owner" for an ownership offer
        QString inviteId;
    };
    struct Module {
        QString mid;
        QString deviceName;
        QString ownerUid;
        std::optional<double> credit;
        QList<Member> members;  // without the owner
    };

    // `caller` gives the uid of the account whose token the current request carries (none: no account).
    void install(RpcEndpoint& rpc, FakeCloudRpc& scripted, std::function<std::optional<QString>()> caller);

    void addUser(const QString& uid, const QString& phone, const QString& name);
    void addModule(Module module) { modules_.insert(module.mid, std::move(module)); }
    const Module* module(const QString& mid) const;
    // An inbox item for `uid` (newest first): "nid", "category", "title", "body", "createdAt",
    // "readAt", "destination" as the cloud sends them.
    void addInboxItem(const QString& uid, Json item);
    QList<Json> inbox(const QString& uid) const { return inboxes_.value(uid); }
    // The invite with this id disappears, as when its sender withdraws it.
    void withdrawInvite(const QString& inviteId);
    // Transfers hand the module over at once (reply "ownerId" the new owner) instead of leaving an offer.
    void setImmediateTransfers(bool immediate) { immediateTransfers_ = immediate; }
    // Accepts are answered with "accepted" false and change nothing.
    void setRefuseAccepts(bool refuse) { refuseAccepts_ = refuse; }
    // The next request of `method` gets this error reply.
    void failNext(const QString& method, int code, const QString& message);

    Json answer(const QString& method, const Json& params);

private:
    struct User {
        QString uid;
        QString phone;
        QString name;
    };
    const User* userByPhone(const QString& phone) const;
    const User* userByUid(const QString& uid) const;
    bool hasAccess(const Module& module, const QString& uid) const;
    Json members(const Json& params, const QString& caller);
    Json share(const Json& params, const QString& caller, bool ownership);
    Json remove(const Json& params, const QString& caller);
    Json invites(const Json& params, const QString& caller);
    Json inboxList(const Json& params, const QString& caller);
    Json inboxRead(const Json& params, const QString& caller, bool all);
    qint64 unreadOf(const QString& uid) const;

    std::function<std::optional<QString>()> caller_;
    QList<User> users_;
    QHash<QString, Module> modules_;
    QHash<QString, QList<Json>> inboxes_;
    QHash<QString, QList<Json>> failures_;
    bool immediateTransfers_ = false;
    bool refuseAccepts_ = false;
    int nextId_ = 1;
};
