#pragma once

// No stand-ins are left here: the inbox cache and the preference data-access objects are the real
// ones. This header only gathers the store's classes for the code that still reaches them through it.

#include "daos/app_state_dao.h"
#include "daos/config_dao.h"
#include "daos/dashboard_prefs_dao.h"
#include "daos/data_dao.h"
#include "daos/home_locations_prefs_dao.h"
#include "daos/notification_inbox_dao.h"
#include "daos/state_dao.h"
#include "db/document_db.h"
#include "platform/task.h"
