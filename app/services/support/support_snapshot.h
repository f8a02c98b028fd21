#pragma once

// The support snapshot bundle: everything this installation knows that may explain a problem, in one
// map the support back end reads (a wire format: member order, names and fixed values are binding).
// Every value drawn from stored or logged data is redacted before it enters the map.

#include "platform/json.h"
#include "platform/task.h"
#include "services/support_records.h"

#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// `customerReportedStatus` adds "captureContext"; `levelInstallCheck` (the level-sensor installation
// report) is carried as "levelInstallCheck", redacted like everything else. Fails only when a store
// read fails.
Task<Json> buildSupportSnapshotBundle(QList<SupportDeviceOption> devices, std::optional<QString> selectedModuleId,
                                      std::optional<QString> customerReportedStatus = std::nullopt,
                                      std::optional<Json> levelInstallCheck = std::nullopt);
