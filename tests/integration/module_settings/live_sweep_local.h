#pragma once

// The live-update sweep over the screens the local walk reaches (see live_sweep_local_test.cpp): the
// local walk's world, its updates, and what it checks that the demo's cannot: a command really
// travels to FakeModule, so a pressed tile is held busy while the module keeps its reply.

#include "control_sweep.h"
#include "local_screen_openers.h"

namespace live_sweep_local {

using namespace local_screen_openers;
using namespace control_sweep;

inline constexpr int kShards = 7;

class LocalSweepWorld : public LocalWalkWorld {
protected:
    void SetUp() override;
    void sweepShard(int shard, int shards);

private:
    // The updates, in the order they are delivered, as they reach a screen of module `shown`.
    QList<Update> updates(const QString& shown);
    // The first output tile of the page that sends a command: pressed once while the module keeps its
    // replies, then each update, each followed by a second press. Empty when the tile stayed busy and
    // no second command reached the module; "-" when the page has no such tile.
    QString busyFaults(const QString& shown);
    // The first output tile of the page that sends a command, pressed while the module keeps its
    // reply, then held: its menu's Timed Command, given a second, sends the timed command as well.
    // Empty when it did; "-" when the page has no such tile.
    QString longPressFault(const QString& shown);
    // Commands (switches, scenes, rules run) the modules received so far.
    qsizetype commandsSent() const;
    void settleUpdate();
    // Ends every dialog shown over the shell, as its own dismissal would.
    void closeDialogs();
    // Back to English, the light theme and the full module list.
    void restore();

    ShellHost* shell_ = nullptr;
    // The sheet or dialog being swept: restore() closes only what opened over it.
    QPointer<QWidget> kept_;
    QList<ModuleVM> modules_;
    SweepUpdates updates_{clock_};
};

}  // namespace live_sweep_local
