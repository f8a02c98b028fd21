#!/usr/bin/env bash
# run_app_test.sh ROOT PROGRAM DRIVER CASE: the start-up path of scripts/run (scripts/run-app) from a
# fresh session: no session bus, no keyring, fresh home and XDG folders, fenced off the network.
#   no-display: scripts/run and scripts/run-app exit 2 with their one line.
#   demo:       on a virtual display started here, the app reaches its sign-in screen, and the demo
#               number, typed by DRIVER inside the app, reaches the home with both sample modules reachable.
set -euo pipefail
root=$1 program=$2 driver=$3 case=$4

if [ "${RUN_APP_TEST_FENCED:-}" != yes ]; then
  export RUN_APP_TEST_FENCED=yes
  if [ "$(id -u)" -eq 0 ]; then exec unshare --net -- "$0" "$@"; fi
  exec unshare --map-root-user --net -- "$0" "$@"
fi
ip link set lo up

world=$(mktemp -d "${TMPDIR:-/tmp}/run-app-test.XXXXXX")
xvfb=""
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$world"
}
trap cleanup EXIT
export HOME="$world/home" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data" XDG_CACHE_HOME="$world/cache"
export XDG_STATE_HOME="$world/state" XDG_RUNTIME_DIR="$world/runtime" TMPDIR="$world"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM OWN_WORLD

fail() { echo "FAIL: $*" >&2; exit 1; }

case "$case" in
no-display)
  for command in "$root/scripts/run" "$root/scripts/run-app $program"; do
    status=0
    $command >"$world/out" 2>"$world/err" || status=$?
    [ "$status" -eq 2 ] || fail "$command exited $status, not 2"
    [ "$(wc -l <"$world/err")" -eq 1 ] || fail "$command said more than one line: $(cat "$world/err")"
    grep -q "IVRA needs a graphical session" "$world/err" || fail "$command said: $(cat "$world/err")"
    grep -q "ssh -X" "$world/err" || fail "$command gave no way to get a display"
  done
  ;;
demo)
  # The app's libraries and the driver come from the test tree; the driver rides in through a
  # stand-in for the program, so that only IVRA loads it.
  cat >"$world/IVRA" <<WRAPPER
#!/usr/bin/env bash
export LD_PRELOAD="$driver" ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0"
exec "$program" "\$@"
WRAPPER
  chmod +x "$world/IVRA"
  exec 3>"$world/display"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 500); do [ -s "$world/display" ] && break; sleep 0.02; done
  [ -s "$world/display" ] || fail "the virtual display did not start"
  export DISPLAY=":$(head -n1 "$world/display")"
  status=0
  timeout 150 "$root/scripts/run-app" "$world/IVRA" >"$world/out" 2>"$world/err" || status=$?
  cat "$world/out"
  [ "$status" -eq 0 ] || { grep -m1 -A25 "ERROR\|FAIL\|error" "$world/err" >&2; fail "run-app exited $status"; }
  grep -q "^run: this session has no session bus with a Secret Service" "$world/out" || fail "no line about the private keyring"
  [ "$(grep -c '^run:' "$world/out")" -eq 1 ] || fail "more than one line from run-app"
  grep -q "^driver: sign-in screen shown" "$world/out" || { grep "^\[LogA\] [34]" "$world/err" | head -n 20 >&2; fail "the sign-in screen was not reached"; }
  grep -q "^driver: home shows 2 modules, 0 unreachable" "$world/out" || fail "the home is not as it should be"
  ! grep -q "STARTUP-SECURE-STORAGE" "$world/out" "$world/err" || fail "secure storage did not start"
  # LAN discovery has its multicast route in the namespace.
  ! grep -q "Network scan error" "$world/out" "$world/err" || fail "the LAN scan failed"
  ;;
*) fail "unknown case $case" ;;
esac
