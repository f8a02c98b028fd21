#pragma once

// Moves a module that is still bound to the legacy cloud into the signed-in account: the module hands
// over its legacy token, the cloud answers a challenge, the module signs it and the cloud completes
// the move.

#include "platform/task.h"
#include "services/local_rpc_client.h"

#include <QString>

#include <functional>
#include <memory>

class RPC_Remote_Service;
struct UserModel;

// `runActive` tells whether the account-setup run that started the upgrade is still the current one;
// it is asked before the first step and after each, and a false answer ends the upgrade with
// StateError "Cloud upgrade session ended" (the steps already made stay made; a new run starts over).
// Failures of the four calls pass through unchanged.
Task<> migrateLegacyCloudDevice(DeviceEnrollmentCredentials credentials, std::function<bool()> runActive,
                                RestService local, QString mid, RPC_Remote_Service& cloud,
                                std::shared_ptr<const UserModel> user);
