#!/usr/bin/env bash
# Docks group a window under the menu entry whose StartupWMClass is the class of the window's
# WM_CLASS: the installed program, shown on an X server, must carry that class.
#   check_wmclass.sh <build-folder> <desktop-file>
# Exits 77 (skipped) when Xvfb, xprop or xdotool is missing.
set -euo pipefail
build="$1"
desktop="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
for tool in Xvfb xprop xdotool; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --component ombrelix >/dev/null
mkdir -p "$work/home"

# Xvfb picks a free display and writes its number once it accepts connections.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 -u "$fd" number || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
export DISPLAY=":$number"

# Under AddressSanitizer, the X keyboard library's strndup of a buffer without an end fails the
# strict string checks though it reads nothing beyond the length it is given.
asan="${ASAN_OPTIONS:-}"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  ASAN_OPTIONS="${asan//strict_string_checks=1/strict_string_checks=0}" \
  "$work/root/usr/bin/ombrelix" >"$work/out.log" 2>&1 &
pids+=($!)
window="$(timeout 30 xdotool search --sync --onlyvisible --pid "${pids[1]}" | head -n 1)" ||
  { cat "$work/out.log" >&2; fail "no window appeared"; }

# WM_CLASS(STRING) = "instance", "class"
wm_class="$(xprop -id "$window" WM_CLASS)"
class="$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")"
expected="$(sed -n 's/^StartupWMClass=//p' "$desktop")"
[ -n "$expected" ] || fail "the menu entry has no StartupWMClass"
[ "$class" = "$expected" ] || fail "WM_CLASS is $wm_class; the menu entry expects $expected"
echo "the window's $wm_class matches StartupWMClass=$expected"
