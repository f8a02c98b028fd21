#include "services/stand_ins/account_stand_ins.h"

#include "platform/errors.h"
#include "platform/preference_store.h"
#include "platform/registry.h"
#include "platform/secure_storage.h"
#include "theme/theme_controller.h"
#include "utils/log_a.h"


#include <nlohmann/json.hpp>

