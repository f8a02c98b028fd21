/*
 * Simulates accounts that share modules, with state common to all callers, so that one account's
 * request changes what another sees next. A handler first looks for a reply scripted in
 * FakeCloudRpc; otherwise answer() takes a queued failure, then identifies the caller, then
 * dispatches. Sharing with a known phone adds a pending member and an inbox item for the invitee.
 * The invitee's reply through invites() then makes that entry an active member or the new owner,
 * or removes it.
 */
#include "fake_cloud_sharing.h"

#include "fake_cloud_rpc.h"
#include "rpc_endpoint.h"

#include "platform/clock.h"

namespace detail_fake_cloud_sharing {

Json withParams(Json params) {
    Json reply = Json::object();
    reply["params"] = std::move(params);
    return reply;
}

// A missing key, a value that is no string and params that are no object all give an empty string.
// contains() comes first because operator[] on a const Json must not be used with an absent key.
QString text(const Json& params, const char* key) {
    if (!params.is_object() || !params.contains(key) || !params[key].is_string()) return QString();
    return QString::fromStdString(params[key].get<std::string>());
}

// The cloud's phone match: the last ten digits.
QString lastTen(const QString& phone) {
    // "+1 (555) 000-1111" and "555 000 1111" both end as "5550001111"; a shorter number is kept
    // whole.
    QString digits;
    for (const QChar c : phone)
        if (c.isDigit()) digits.append(c);
    return digits.right(10);
}

// Numbers without digits match nothing, not even each other, so a request without a phone never
// finds a user or removes a member.
bool samePhone(const QString& a, const QString& b) { return !lastTen(a).isEmpty() && lastTen(a) == lastTen(b); }

// Used both for an unknown module and for a caller without the right to it, so the reply does not
// tell the two apart.
Json denied() { return cloudRpcError(403, QStringLiteral("Access to this module is not allowed")); }

}  // namespace detail_fake_cloud_sharing

void FakeCloudSharing::install(RpcEndpoint& rpc, FakeCloudRpc& scripted, std::function<std::optional<QString>()> caller) {
    caller_ = std::move(caller);
    for (const char* method : {"module.get_users", "module.share_with_user", "module.transfer_ownership", "module.remove_user",
                               "module.invites", "inbox.list", "inbox.read", "inbox.read_all"}) {
        const QString name = QString::fromLatin1(method);
        // `scripted` is captured by reference and must live as long as the handlers. A scripted
        // reply returns before answer(), so it changes no state and uses up no queued failure.
        rpc.on(name, [this, &scripted, name](const Json& params) {
            if (scripted.has(name)) return scripted.answer(name, params);
            return answer(name, params);
        });
    }
}

void FakeCloudSharing::addUser(const QString& uid, const QString& phone, const QString& name) { users_.append({uid, phone, name}); }

// Null for an unknown mid. The pointer leads into modules_, so it should not be kept across a
// change of that container.
const FakeCloudSharing::Module* FakeCloudSharing::module(const QString& mid) const {
    const auto found = modules_.constFind(mid);
    return found == modules_.constEnd() ? nullptr : &*found;
}

// Prepending keeps the newest item first, the order in which inboxList() pages.
void FakeCloudSharing::addInboxItem(const QString& uid, Json item) { inboxes_[uid].prepend(std::move(item)); }

void FakeCloudSharing::withdrawInvite(const QString& inviteId) {
    // The pending test matters because an accepted member keeps its inviteId: withdrawing that
    // invite later must not remove the member. The invitee's inbox item stays.
    for (Module& module : modules_)
        module.members.removeIf([&inviteId](const Member& member) { return member.pending && member.inviteId == inviteId; });
}

void FakeCloudSharing::failNext(const QString& method, int code, const QString& message) {
    // Failures queue up per method: two calls fail the next two requests in that order, and the
    // third is answered normally.
    failures_[method].append(cloudRpcError(code, message));
}

const FakeCloudSharing::User* FakeCloudSharing::userByPhone(const QString& phone) const {
    for (const User& user : users_)
        if (detail_fake_cloud_sharing::samePhone(user.phone, phone)) return &user;
    return nullptr;
}

const FakeCloudSharing::User* FakeCloudSharing::userByUid(const QString& uid) const {
    for (const User& user : users_)
        if (user.uid == uid) return &user;
    return nullptr;
}

bool FakeCloudSharing::hasAccess(const Module& module, const QString& uid) const {
    if (module.ownerUid == uid) return true;
    // An open invite gives no access yet; it has to be accepted first.
    return std::any_of(module.members.begin(), module.members.end(),
                       [&uid](const Member& member) { return !member.pending && member.uid == uid; });
}

Json FakeCloudSharing::answer(const QString& method, const Json& params) {
    // Comes before the caller check, so a queued failure is delivered and used up even when nobody
    // is signed in.
    if (QList<Json>& failures = failures_[method]; !failures.isEmpty()) return failures.takeFirst();
    // No caller function, no value and an empty uid all end in the 401 below.
    const QString caller = caller_ ? caller_().value_or(QString()) : QString();
    if (caller.isEmpty()) return cloudRpcError(401, QStringLiteral("Unauthorized"));
    if (method == u"module.get_users") return members(params, caller);
    if (method == u"module.share_with_user") return share(params, caller, false);
    if (method == u"module.transfer_ownership") return share(params, caller, true);
    if (method == u"module.remove_user") return remove(params, caller);
    if (method == u"module.invites") return invites(params, caller);
    if (method == u"inbox.list") return inboxList(params, caller);
    return inboxRead(params, caller, method == u"inbox.read_all");
}

Json FakeCloudSharing::members(const Json& params, const QString& caller) {
    using namespace detail_fake_cloud_sharing;
    const Module* found = module(text(params, "mid"));
    if (!found || !hasAccess(*found, caller)) return denied();
    Json list = Json::array();
    // The owner is held in ownerUid and not among the members, so a record is built and put first.
    // Its phone stays empty when the uid belongs to no added user.
    const User* owner = userByUid(found->ownerUid);
    Json ownerRecord = Json::object();
    ownerRecord["id"] = found->ownerUid;
    ownerRecord["phone"] = owner ? owner->phone : QString();
    ownerRecord["role"] = "owner";
    list.push_back(ownerRecord);
    for (const Member& member : found->members) {
        Json record = Json::object();
        record["id"] = member.uid;
        record["phone"] = member.phone;
        if (member.name) record["name"] = *member.name;
        record["role"] = "user";
        record["status"] = member.pending ? "pending" : "active";
        // An open ownership offer is listed with role "user" and inviteRole "owner", since the
        // role has not changed yet.
        if (member.pending) record["inviteRole"] = member.inviteRole;
        list.push_back(record);
    }
    return withParams(list);
}

Json FakeCloudSharing::share(const Json& params, const QString& caller, bool ownership) {
    using namespace detail_fake_cloud_sharing;
    const QString mid = text(params, "mid");
    const QString phone = text(params, "phone");
    auto found = modules_.find(mid);
    if (found == modules_.end() || found->ownerUid != caller) return denied();
    Module& target = *found;
    const User* invitee = userByPhone(phone);
    // Ownership can only go to an existing account, while a plain share also takes an unknown
    // number.
    if (ownership && !invitee) return cloudRpcError(404, QStringLiteral("No user with this phone number"));
    if (ownership && immediateTransfers_) {
        // The new owner must leave the member list, or members() would list that account twice.
        // The former owner is not added as a member and so loses access.
        target.members.removeIf([invitee](const Member& member) { return member.uid == invitee->uid; });
        target.ownerUid = invitee->uid;
        return withParams(Json::object({{"ownerId", invitee->uid}}));
    }
    if (!invitee) {
        // An unknown number becomes an active member at once, under a generated uid and with
        // neither invite nor inbox item.
        target.members.append({QStringLiteral("u-%1").arg(nextId_++), phone, std::nullopt, false, QStringLiteral("user"), QString()});
        return withParams(Json::object({{"ok", true}}));
    }
    // One counter serves uids, invites and notifications: an invite "inv-5" comes with the
    // notification "n-6".
    const QString inviteId = QStringLiteral("inv-%1").arg(nextId_++);
    target.members.append({invitee->uid, invitee->phone, invitee->name, true, ownership ? QStringLiteral("owner") : QStringLiteral("user"), inviteId});
    const User* sender = userByUid(caller);
    Json item = Json::object();
    item["nid"] = QStringLiteral("n-%1").arg(nextId_++);
    item["sourceKind"] = "admin";
    item["category"] = "device";
    item["title"] = ownership ? "Ownership offer" : "Device invite";
    item["body"] = QStringLiteral("%1 invited you to %2").arg(sender ? sender->name : QStringLiteral("Someone"), target.deviceName);
    item["createdAt"] = Instant::fromMillis(Clock::I().now().millis()).toIsoUtc();
    // Null marks the item as unread, which unreadOf() counts and inboxRead() looks for.
    item["readAt"] = nullptr;
    item["destination"] = Json::object({{"kind", "device_invites"}});
    addInboxItem(invitee->uid, item);
    // Names the current owner, because the change only happens on acceptance; the immediate
    // transfer above names the new one.
    if (ownership) return withParams(Json::object({{"ownerId", caller}}));
    return withParams(Json::object({{"ok", true}}));
}

Json FakeCloudSharing::remove(const Json& params, const QString& caller) {
    using namespace detail_fake_cloud_sharing;
    auto found = modules_.find(text(params, "mid"));
    if (found == modules_.end() || found->ownerUid != caller) return denied();
    const QString phone = text(params, "phone");
    // Removes active members and open invites alike. The reply is ok even when nobody matched.
    found->members.removeIf([&phone](const Member& member) { return samePhone(member.phone, phone); });
    return withParams(Json::object({{"ok", true}}));
}

Json FakeCloudSharing::invites(const Json& params, const QString& caller) {
    using namespace detail_fake_cloud_sharing;
    const QString id = text(params, "id");
    if (id.isEmpty()) {
        Json list = Json::array();
        for (const Module& module : modules_) {
            for (const Member& member : module.members) {
                if (!member.pending || member.uid != caller) continue;
                const User* owner = userByUid(module.ownerUid);
                Json invite = Json::object();
                invite["id"] = member.inviteId;
                invite["mid"] = module.mid;
                invite["deviceName"] = module.deviceName;
                invite["role"] = member.inviteRole;
                // Left out when the owner is not among the added users.
                if (owner) invite["invitedByName"] = owner->name;
                if (module.credit) invite["credit"] = *module.credit;
                invite["expiresAt"] = "2030-01-02T03:04:00Z";
                list.push_back(invite);
            }
        }
        return withParams(list);
    }
    for (Module& module : modules_) {
        for (qsizetype i = 0; i < module.members.size(); ++i) {
            Member& member = module.members[i];
            // The uid check makes another account's invite look like an unknown one, ending in the
            // 404.
            if (!member.pending || member.inviteId != id || member.uid != caller) continue;
            // Any other action, a missing one included, declines and deletes the invite.
            if (text(params, "action") != u"accept") {
                module.members.removeAt(i);
                return withParams(Json::object({{"accepted", false}}));
            }
            // The invite stays pending here, so it can still be accepted once refusals are
            // switched off.
            if (refuseAccepts_) return withParams(Json::object({{"accepted", false}}));
            if (member.inviteRole == u"owner") {
                module.ownerUid = caller;
                // `member` refers into this list, so it must not be used after the removal; the
                // return below also ends the loop over the changed list.
                module.members.removeAt(i);
            } else {
                member.pending = false;
            }
            return withParams(Json::object({{"accepted", true}}));
        }
    }
    return cloudRpcError(404, QStringLiteral("Invite not found"));
}

qint64 FakeCloudSharing::unreadOf(const QString& uid) const {
    const QList<Json> items = inboxes_.value(uid);
    // An item without "readAt" counts as unread, like one where it is null.
    return std::count_if(items.begin(), items.end(), [](const Json& item) { return item.value("readAt", Json()).is_null(); });
}

Json FakeCloudSharing::inboxList(const Json& params, const QString& caller) {
    const QList<Json> items = inboxes_.value(caller);
    // The cursor is an offset in decimal text. With 70 items and the default limit, the pages
    // start at 0, 30 and 60; the first two carry "30" and "60" as nextCursor, and the last has
    // none because 90 is past the end. Text that is no number starts again at 0.
    const qsizetype limit = params.is_object() && params.value("limit", Json()).is_number_integer() ? params["limit"].get<qint64>() : 30;
    const qsizetype start = params.is_object() && params.value("cursor", Json()).is_string()
                                ? QString::fromStdString(params["cursor"].get<std::string>()).toLongLong()
                                : 0;
    Json page = Json::array();
    for (qsizetype i = start; i < std::min(items.size(), start + limit); ++i) page.push_back(items[i]);
    Json result = Json::object();
    result["items"] = page;
    // Counts the whole inbox, not just this page.
    result["unread"] = unreadOf(caller);
    if (start + limit < items.size()) result["nextCursor"] = QString::number(start + limit);
    return detail_fake_cloud_sharing::withParams(result);
}

Json FakeCloudSharing::inboxRead(const Json& params, const QString& caller, bool all) {
    QList<Json>& items = inboxes_[caller];
    const Json nids = params.is_object() ? params.value("nids", Json::array()) : Json::array();
    const QString now = Instant::fromMillis(Clock::I().now().millis()).toIsoUtc();
    for (Json& item : items) {
        // Items already read keep their first timestamp.
        if (!item.value("readAt", Json()).is_null()) continue;
        // Starts as true for "inbox.read_all", so the nids no longer matter; otherwise one
        // matching nid is enough, and unknown nids have no effect.
        bool listed = all;
        for (const Json& nid : nids) listed = listed || nid == item.value("nid", Json());
        if (listed) item["readAt"] = now;
    }
    return detail_fake_cloud_sharing::withParams(Json::object({{"unread", unreadOf(caller)}}));
}
