# Sourced by the other scripts: where the trees and the compiler cache live.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ivra-ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The cache keys a result on the dependency list the compiler writes anyway (-MD, which every build
# here passes), so a miss costs one compiler run instead of a preprocessor run first: about a second
# for each of the large batches, on every clean build.
export CCACHE_DEPEND=true
test_tree="${IVRA_TEST_TREE:-$root/build}"
run_tree="${IVRA_RUN_TREE:-$root/build-run}"
bench_tree="${IVRA_BENCH_TREE:-$root/build-bench}"
win_tree="${IVRA_WIN_TREE:-$root/build-win}"
jobs="${IVRA_JOBS:-$(nproc)}"   # build and test jobs; helpers sharing a machine set fewer
# Test jobs: half as many again as the cores. Most suites spend much of their time waiting on
# loopback sockets, timers and the event loop (the long sweeps keep a core 25-60 % busy), so one job
# per core leaves the cores idle: on two cores, three jobs ran the suite in 32 minutes instead of 42,
# every suite well inside its time limit.
test_jobs="${IVRA_TEST_JOBS:-$(( jobs + (jobs + 1) / 2 ))}"

# The test tree: sanitizers on, unity batches of 48 sources; scripts/run reuses it. A batch pays about
# 30 s for the headers and the inline code they bring, whatever its size: batches of 48 rather than 12
# halved the build's CPU time, and the largest still compiles in about 2 GiB.
configure_test_tree() {
  if [ ! -f "$test_tree/build.ninja" ]; then
    cmake -S "$root" -B "$test_tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIVRA_SANITIZE=ON \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48 -DIVRA_BUILD_TESTS=ON
  fi
}

# The Windows program's tree, cross-built with mingw-w64; its icon is drawn by a tool of the test tree,
# so the test tree is built first.
configure_windows_tree() {
  if [ ! -f "$win_tree/build.ninja" ]; then
    cmake -S "$root/runner/win32" -B "$win_tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/runner/win32/mingw-w64.cmake" -DIVRA_RENDER_ICO="$test_tree/runner/render_ico"
  fi
}

# The tree scripts/run starts the app from: optimised with debug information, no sanitizers and no
# tests, unity batches of 12 (optimising a batch costs more); the same compiler cache serves both.
configure_run_tree() {
  if [ ! -f "$run_tree/build.ninja" ]; then
    echo "run: configuring the optimised tree $run_tree (RelWithDebInfo, no sanitizers, no tests)"
    cmake -S "$root" -B "$run_tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIVRA_BUILD_TESTS=OFF \
      -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=12 >/dev/null
  fi
}

# Succeeds when this session has a display the app can open its window on; otherwise says why in one
# line and how to get one. The app never starts on a display nobody sees.
have_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then return 0; fi
  echo "run: IVRA needs a graphical session and there is no display here: start it from a desktop session, or log in with X forwarding ('ssh -X host') and start it there." >&2
  return 1
}

# Runs a command in a network namespace that has only loopback. The machine's system bus stays out of
# reach too: a daemon there (DNS-SD browsing, for one) would act on the real network for us.
isolated() {
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=/nonexistent/system-bus"
  # Another user than root keeps its own uid inside, so that the session's bus, which checks the uid,
  # still lets it in; the capabilities it holds there serve only to set up loopback and go before CMD.
  local unshare=(unshare --net)
  [ "$(id -u)" -eq 0 ] || unshare=(unshare --map-current-user --keep-caps --net)
  # Multicast (224.0.0.0/4) goes to loopback, so LAN discovery's multicast DNS has a route inside.
  "${unshare[@]}" -- bash -c 'ip link set lo up && ip link set lo multicast on &&
    ip route add 224.0.0.0/4 dev lo src 127.0.0.1 &&
    exec setpriv --inh-caps=-all --ambient-caps=-all -- "$@"' isolated "$@"
}
