#!/usr/bin/env bash
# install_test.sh BUILD_TREE: `cmake --install` into a temporary prefix gives the program (bin/IVRA
# leading to lib/ivra), its libraries and its "data" folder, which it finds from there, a desktop entry
# that desktop-file-validate accepts, and the icon the entry names.
set -euo pipefail
tree=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/ivra-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$tree" --prefix "$prefix" >/dev/null

[ -L "$prefix/bin/IVRA" ] || fail "no bin/IVRA"
[ "$(readlink -f "$prefix/bin/IVRA")" = "$(readlink -f "$prefix/lib/ivra/IVRA")" ] || fail "bin/IVRA leads elsewhere"
[ -x "$prefix/lib/ivra/IVRA" ] || fail "no program in lib/ivra"
[ -f "$prefix/lib/ivra/data/app.so" ] || fail "no application library in lib/ivra/data"
# The phone number library the application loads from its own folder on first use.
[ -f "$prefix/lib/ivra/data/phone_numbers.so" ] || fail "no phone number library in lib/ivra/data"
links=$(ldd "$prefix/lib/ivra/data/phone_numbers.so")
! grep -q "not found" <<<"$links" || fail "phone_numbers.so misses: $(grep 'not found' <<<"$links")"
# Every library the program and the application need is found, ours inside the prefix.
for object in "$prefix/lib/ivra/IVRA" "$prefix/lib/ivra/data/app.so"; do
  links=$(ldd "$object")
  ! grep -q "not found" <<<"$links" || fail "$object misses: $(grep 'not found' <<<"$links")"
  found=$(sed -n 's/^\s*libengine_channels.so => \(\S*\).*/\1/p' <<<"$links")
  [ "$(readlink -f "$found")" = "$(readlink -f "$prefix/lib/ivra/libengine_channels.so")" ] ||
    fail "$object takes libengine_channels from ${found:-nowhere}"
done

entry="$prefix/share/applications/ivra.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qx "Exec=IVRA" "$entry" || fail "the entry does not start IVRA"
icon_name=$(sed -n 's/^Icon=//p' "$entry")
icon="$prefix/share/icons/hicolor/scalable/apps/$icon_name.svg"
[ -f "$icon" ] || fail "no icon $icon_name in the hicolor theme"
grep -q "<svg" "$icon" || fail "the icon is not an SVG image"
