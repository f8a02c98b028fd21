// The live-update sweep over every screen the local walk reaches, a module on FakeModule over its
// verified local link beside a legacy one: on each, a control of each kind it holds (a tile, a button,
// a field, a row) is focused, a press is begun on it, and one live update of each kind arrives (a
// state push of the shown module, one of the other module, its readings, findings and counts changed,
// a multicast DNS sighting, a change of the module list, a theme switch, language switches that keep
// the direction and one that turns it, the cloud link dropping and coming back, the window crossing
// each layout width, and 10 s of the app's clock); the same widget must
// then be there, hold the focus and the press, and take the release. Commands travel here: a tile
// pressed while the module keeps its reply stays busy through each update, and a second press sends
// nothing more to the module, and a long press on it then still sends its timed command. The screens
// come from the local walk's openers, so a screen given an
// opener there is swept with no new code. Sharded so CTest runs the shards side by side.

#include "live_sweep_local.h"

namespace detail_live_sweep_local_test {

using namespace live_sweep_local;

class LocalLiveSweep : public LocalSweepWorld, public ::testing::WithParamInterface<int> {};

TEST_P(LocalLiveSweep, EveryControlKeepsItsFocusAndPressAndEveryPressedTileStaysBusy) { sweepShard(GetParam(), kShards); }

INSTANTIATE_TEST_SUITE_P(LocalShard0, LocalLiveSweep, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(LocalShard1, LocalLiveSweep, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(LocalShard2, LocalLiveSweep, ::testing::Values(2));
INSTANTIATE_TEST_SUITE_P(LocalShard3, LocalLiveSweep, ::testing::Values(3));
INSTANTIATE_TEST_SUITE_P(LocalShard4, LocalLiveSweep, ::testing::Values(4));
INSTANTIATE_TEST_SUITE_P(LocalShard5, LocalLiveSweep, ::testing::Values(5));
INSTANTIATE_TEST_SUITE_P(LocalShard6, LocalLiveSweep, ::testing::Values(6));

}  // namespace detail_live_sweep_local_test
