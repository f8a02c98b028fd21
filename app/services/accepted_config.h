#pragma once

// What a module took with an accepted "config.set", written to the store at once, so that a screen
// opened next shows the new values rather than the old ones until the module's next configuration
// push.

#include "platform/json.h"
#include "platform/task.h"

#include <QString>

// `reply` is the accepted reply, `sent` the request's params. The configuration the reply carries in
// "params" is stored when it names module `mid` (blanks and letter case aside), and nothing when it
// names another; a reply without a "params" map stores what was sent, laid over the stored
// configuration (the stored RF lists kept as they are, but for a sample module, whose lists nothing
// filtered; nothing when none is stored). A configuration
// the store holds already is not written again. `viaLocalLink`: the road the request took, for a
// reply that does not say.
Task<> storeAcceptedConfig(QString mid, Json reply, Json sent, bool viaLocalLink);
