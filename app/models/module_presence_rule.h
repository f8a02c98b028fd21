#pragma once

#include <QString>

// The one rule every reader of a module's cloud presence and reachability goes through: whether the
// module keeps the presence stored with it whatever its age and whatever the cloud socket says (the
// simulated modules of demo mode, which have no cloud behind them). `ModuleVM::setKeepsStoredPresence`
// installs it; the view-model builder, `ModuleVM::cloudPresence` and `ModuleVM::effectiveCloudPresence`
// ask it.
bool moduleKeepsStoredPresence(const QString& mid);
