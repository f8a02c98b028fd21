#pragma once

// The modules a user can pick in a support form: the account's devices, merged with every module
// this installation knows (stored configurations and the LAN device list).

#include "models/module_config.h"
#include "platform/task.h"
#include "services/support_records.h"

#include <QList>

// Account options first, then by label (display name, else module id) without case, then by id.
// A local configuration adds a module the account lacks, or names an account module without a name.
QList<SupportDeviceOption> mergeSupportDeviceOptions(const QList<SupportDeviceOption>& account, const QList<ConfigM>& local);

// Reads the stored configurations and the account's device list (a failing account read is logged
// and leaves the local modules); a failing store read fails the call.
Task<QList<SupportDeviceOption>> loadSupportDeviceOptions();
