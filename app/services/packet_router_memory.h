#pragma once

// What the packet router remembers between packets about the signed-in account's modules: the
// back-off of the automatic resync (with its "feature switched off" marks) and the marks of output
// switches just made on this device. None of it may carry over to another account, so sign-out and
// every change of the signed-in account forget it all.

#include "platform/instant.h"
#include "services/collection_sync_policy.h"

#include <QHash>
#include <QMetaObject>
#include <QString>

#include <optional>

class Auth;

class PacketRouterMemory {
public:
    PacketRouterMemory() = default;
    ~PacketRouterMemory();
    PacketRouterMemory(const PacketRouterMemory&) = delete;
    PacketRouterMemory& operator=(const PacketRouterMemory&) = delete;

    // Forgets everything whenever the user id of `auth` changes (sign-in, sign-out, another account).
    void followAccount(Auth& auth);
    void reset();
    // Raised by every reset: work that started before it stores nothing.
    quint64 generation() const { return generation_; }

    AutomaticSyncBackoff& automaticSyncBackoff() { return backoff_; }
    // Module id → the UTC time of the last output switch made on this device.
    QHash<QString, Instant>& optimisticOutputUpdatedAtByMid() { return optimisticMarks_; }

    // The registered memory. setupLocators registers it; code that runs without the app's start-up
    // (a tool, a test world) gets one registered on first use.
    static PacketRouterMemory& I();

private:
    AutomaticSyncBackoff backoff_;
    QHash<QString, Instant> optimisticMarks_;
    std::optional<QString> accountId_;
    quint64 generation_ = 0;
    QMetaObject::Connection accountChanges_;
};
