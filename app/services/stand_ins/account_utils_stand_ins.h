#pragma once

// Utils::deviceId and Utils::generateErrorMessage are the real ones now (utils/utils.h); this header
// only forwards there until the last file that includes it moves over.
#include "utils/utils.h"
