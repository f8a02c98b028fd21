#pragma once

// The live-update sweep over the screens the walk's openers reach (see live_sweep_test.cpp): the kinds
// of control, the kinds of live update, and the world that opens each screen of a shard and sweeps it.

#include "control_sweep.h"
#include "screen_openers.h"

#include <QMap>
#include <QPointer>

namespace live_sweep {

using namespace screen_openers;
using namespace control_sweep;

inline constexpr int kShards = 10;

class SweepWorld : public WalkWorld {
protected:
    void sweepShard(int shard, int shards);

private:
    // The updates, in the order they are delivered.
    QList<Update> updates();
    // The shell's window and page on top, as the controls are swept in it.
    SweepHost host();
    // A tile tapped once and again at once: the second tap sends nothing more (the first is in flight).
    QString busyFault(QWidget* tile);
    // Lets what the update started arrive (queued rebuilds, deferred deletions).
    void settleUpdate();
    // The shown module on the hub's list, accepted by the user.
    void acceptSighted();
    // Back to English, the light theme and the full module list, with no menu or dialog left open.
    void restore();
    // The shell's window active again.
    void activate();

    MyApp* app_ = nullptr;
    QPointer<QWidget> window_;
    ModuleVM module_;
    QList<ModuleVM> modules_;
    SweepUpdates updates_{clock_};
};

}  // namespace live_sweep
