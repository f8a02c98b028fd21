# Sourced by the other scripts: where the trees and the compiler cache live.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ivra-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
test_tree="${IVRA_TEST_TREE:-$root/build}"
bench_tree="${IVRA_BENCH_TREE:-$root/build-bench}"
jobs="${IVRA_JOBS:-$(nproc)}"   # build and test jobs; helpers sharing a machine set fewer

# The test tree: sanitizers on, unity batches; scripts/run reuses it.
configure_test_tree() {
  if [ ! -f "$test_tree/build.ninja" ]; then
    cmake -S "$root" -B "$test_tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIVRA_SANITIZE=ON \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=12 -DIVRA_BUILD_TESTS=ON
  fi
}

# Runs a command in a network namespace that has only loopback. The machine's system bus stays out of
# reach too: a daemon there (DNS-SD browsing, for one) would act on the real network for us.
isolated() {
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/system-bus"
  local unshare=(unshare --net)
  [ "$(id -u)" -eq 0 ] || unshare=(unshare --map-root-user --net)
  "${unshare[@]}" -- bash -c 'ip link set lo up && ip link set lo multicast on && exec "$@"' isolated "$@"
}
