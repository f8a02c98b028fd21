// One sweep over every screen the walk reaches after the demo sign-in: on each, a control of each kind
// it holds (a tile, a button, a field, a row) is focused, a press is begun on it, and one live update
// of each kind arrives: a state push of the shown module, one of another module, the shown module's
// readings, findings and counts changed, a multicast DNS sighting, a change of the module list, a
// theme switch, language switches that keep the direction and one that turns it, the cloud link
// dropping and coming back, the window crossing each width where a layout changes, and 10 s of the
// app's clock. Sheets and dialogs are swept as pages are.
// After each, the same widget must be there, hold the focus, still be held down, and take the release
// that ends the press. A tile pressed once must stay busy: a second press sends nothing more. The
// screens come from the walk's openers, so a screen given an opener is swept with no new code. The
// screens are split into shards, each a suite of its own (CTest runs them side by side), each building
// its world once; each prints its table of screens by updates.

#include "live_sweep.h"

namespace detail_live_sweep_test {

using namespace live_sweep;

class LiveSweep : public SweepWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LiveSweep, EveryControlKeepsItsFocusAndPressThroughEveryLiveUpdate) { sweepShard(GetParam(), kShards); }

INSTANTIATE_TEST_SUITE_P(Shard0, LiveSweep, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(Shard1, LiveSweep, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Shard2, LiveSweep, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(Shard3, LiveSweep, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(Shard4, LiveSweep, ::testing::Values(4));
INSTANTIATE_TEST_SUITE_P(Shard5, LiveSweep, ::testing::Values(5));
INSTANTIATE_TEST_SUITE_P(Shard6, LiveSweep, ::testing::Values(6));
INSTANTIATE_TEST_SUITE_P(Shard7, LiveSweep, ::testing::Values(7));
INSTANTIATE_TEST_SUITE_P(Shard8, LiveSweep, ::testing::Values(8));
INSTANTIATE_TEST_SUITE_P(Shard9, LiveSweep, ::testing::Values(9));

}  // namespace detail_live_sweep_test
