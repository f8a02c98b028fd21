/*
 * Ties the packet router's memory to the signed-in user id: a differing id clears the marks and
 * the back-off and raises the generation, which the queue and the resync compare with the value
 * they noted earlier.
 */
#include "services/packet_router_memory.h"

#include "platform/registry.h"
#include "services/auth.h"

#include <memory>

PacketRouterMemory::~PacketRouterMemory() { QObject::disconnect(accountChanges_); }

void PacketRouterMemory::followAccount(Auth& auth) {
    // Dropped first, so a repeated call leaves one connection, not two that both capture this.
    QObject::disconnect(accountChanges_);
    accountId_ = auth.currentUserId();
    accountChanges_ = QObject::connect(&auth, &Auth::userChanges, [this, &auth](const std::shared_ptr<const UserModel>&) {
        const std::optional<QString> account = auth.currentUserId();
        if (account == accountId_) return;  // a token renewal or a profile refresh of the same account
        accountId_ = account;
        reset();
    });
}

void PacketRouterMemory::reset() {
    ++generation_;
    backoff_.clear();
    optimisticMarks_.clear();
}

PacketRouterMemory& PacketRouterMemory::I() {
    if (PacketRouterMemory* memory = Registry::tryFind<PacketRouterMemory>()) return *memory;
    return Registry::put(std::make_unique<PacketRouterMemory>());
}
