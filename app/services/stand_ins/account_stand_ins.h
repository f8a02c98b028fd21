#pragma once

// STAND-INS until the account, sign-in and cloud services land: the least that start-up asks of each
// (its constructor's inputs, its init, and what other services read of it). Each is replaced by its
// real class; nothing else should grow here.

#include "platform/event_stream.h"
#include "platform/json.h"
#include "platform/package_info.h"
#include "platform/task.h"
// The real app lock, for the code that still reaches it through here.
#include "services/app_lock_service.h"
#include "services/auth.h"
#include "services/backend_service.h"
#include "services/cloud_http_client.h"
#include "services/demo_mode_service.h"  // the real service, for the code that still reaches it through here
#include "services/rpc_remote_service.h"
// The real inbox service, for code that still reaches it through here.
#include "services/notification_inbox_service.h"
// The real claim queue, for code that still reaches it through here.
#include "services/pending_enrollment_service.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
