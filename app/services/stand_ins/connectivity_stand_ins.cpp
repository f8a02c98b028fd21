#include "services/stand_ins/connectivity_stand_ins.h"

#include "platform/registry.h"

void WsHub::setStatus(WSReconnectStatus status) {
    if (status_ == status) return;
    status_ = status;
    emit statusChanged(status);
}

WsHub& WsHub::I() { return Registry::find<WsHub>(); }

LocalAuthService& LocalAuthService::I() { return Registry::find<LocalAuthService>(); }
