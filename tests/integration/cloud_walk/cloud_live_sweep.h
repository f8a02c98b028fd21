#pragma once

// The live-update sweep over the screens the cloud walk reaches (see cloud_live_sweep_test.cpp): the
// cloud walk's world, its updates, and each screen of a shard opened in a shell of its own and swept.

#include "cloud_screen_openers.h"
#include "control_sweep.h"

#include <QPointer>

namespace cloud_live_sweep {

using namespace cloud_screen_openers;
using namespace control_sweep;

inline constexpr int kShards = 3;

class CloudSweepWorld : public CloudWalkWorld {
protected:
    void sweepShard(int shard, int shards);

private:
    QList<Update> updates();
    // Lets what the update started arrive (queued rebuilds, deferred deletions).
    void settleUpdate();
    // Back to English, the light theme, the whole module list and the window's size, with no menu or
    // dialog left open over the screen being swept.
    void restore();

    MyApp* shell_ = nullptr;
    QPointer<QWidget> kept_;  // the sheet or dialog being swept
    QList<ModuleVM> modules_;
    SweepUpdates updates_{clock_};
};

}  // namespace cloud_live_sweep
