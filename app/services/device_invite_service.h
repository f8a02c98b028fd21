#pragma once

#include "models/device_sharing.h"
#include "platform/event_stream.h"
#include "platform/single_flight.h"
#include "platform/task.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Auth;
class RPC_Remote_Service;

// The pending device-share invites addressed to the signed-in user. Reloaded when the user changes,
// when the cloud link comes back and when the inbox's unread count changes; one list request at a
// time, shared by its callers; answers of an earlier account are dropped.
class DeviceInviteService : public QObject {
    Q_OBJECT

public:
    DeviceInviteService(Auth& auth, std::unique_ptr<EventStream> reconnects, RPC_Remote_Service& rpc,
                        std::unique_ptr<EventStream> inboxChanged = nullptr,
                        std::function<bool()> remoteCallsAllowed = nullptr, QObject* parent = nullptr);

    DeviceInviteService* init();
    // The list request in flight, or a new one; completes at once without an account or while remote
    // calls are not allowed (the list is then left as it is).
    Task<> refresh();
    // Answers one invite; gives whether the cloud accepted the answer. A decline, or an accept the
    // cloud took, removes the invite from the same account's list; an accept the cloud refused keeps
    // it and starts a refresh. A failure starts a refresh and reaches the caller.
    Task<bool> respond(DeviceInviteM invite, bool accept);

    const QList<DeviceInviteM>& invites() const { return invites_; }
    bool refreshing() const { return inFlight_.inFlight(); }
    qint64 generation() const { return generation_; }

    void _switchAccount(std::optional<QString> userId);
    Task<> _load(qint64 generation);
    static bool _defaultRemoteCallsAllowed();

    static DeviceInviteService& I();

signals:
    void invitesChanged(const QList<DeviceInviteM>& invites);

private:
    void setInvites(QList<DeviceInviteM> invites);

    Auth& auth_;
    std::unique_ptr<EventStream> reconnects_;
    RPC_Remote_Service& rpc_;
    std::unique_ptr<EventStream> inboxChanged_;
    std::function<bool()> remoteCallsAllowed_;

    std::optional<QString> accountId_;
    qint64 generation_ = 0;
    SingleFlight<> inFlight_;
    QList<DeviceInviteM> invites_;
};
