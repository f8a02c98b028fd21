// One sweep over every screen the cloud walk reaches for a signed-in account against FakeCloud: on
// each, a control of each kind it holds (a button, a field, a row) is focused, a press is begun on it,
// and one live update of each kind arrives (state pushes of the account's modules, their readings,
// findings and counts, a multicast DNS sighting, a change of the module list, a theme switch,
// language switches that keep the direction and one that turns it, the cloud link dropping and coming
// back, the window crossing each layout width, and 10 s of the app's clock); the same widget must
// then be there, hold the focus and the press, and take the release. Sheets and dialogs are swept as
// pages are. The screens come from the cloud walk's openers; the shards are suites of their own, so
// CTest runs them side by side, each building its world once.

#include "cloud_live_sweep.h"

namespace detail_cloud_live_sweep_test {

using namespace cloud_live_sweep;

class CloudLiveSweep : public CloudSweepWorld, public ::testing::WithParamInterface<int> {};

TEST_P(CloudLiveSweep, EveryControlKeepsItsFocusAndPressThroughEveryLiveUpdate) { sweepShard(GetParam(), kShards); }

INSTANTIATE_TEST_SUITE_P(CloudShard0, CloudLiveSweep, ::testing::Values(0));
INSTANTIATE_TEST_SUITE_P(CloudShard1, CloudLiveSweep, ::testing::Values(1));
INSTANTIATE_TEST_SUITE_P(CloudShard2, CloudLiveSweep, ::testing::Values(2));

}  // namespace detail_cloud_live_sweep_test
