#!/usr/bin/env bash
# Times Ombrelix's start against an empty Qt window of the same shape (a main window with a
# six-tab QTabWidget): from process start to the window's first paint, and the peak memory
# (maximum resident set). The two programs run alternately, ROUNDS times each, offscreen and,
# when Xvfb is installed, on an X server; the medians and their ratios are printed.
#   bench/startup.sh [BUILD-FOLDER] [ROUNDS] [BASELINE]     (defaults: build, 15, none)
# BASELINE is another Ombrelix program (a copy of an earlier build, say): it runs in the same
# rounds, so that before and after are timed under the same load.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
rounds="${2:-15}"
baseline="${3:-}"

cmake --build "$build" --target ombrelix ombrelix_emptywindow -j"$(nproc)" >/dev/null
ombrelix="$build/ui/ombrelix"
empty="$build/bench/ombrelix_emptywindow"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || { kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; }
  rm -rf "$work"
}
trap cleanup EXIT
# Ombrelix keeps its settings beside a build's program; a copy in a folder of its own keeps
# them out of the build folder.
mkdir -p "$work/bin" "$work/home"
cp "$ombrelix" "$work/bin/ombrelix"
if [ -n "$baseline" ]; then
  mkdir -p "$work/baseline"
  cp "$baseline" "$work/baseline/ombrelix"
fi

# One start: prints "milliseconds kilobytes".
start_once() {
  local program="$1" started line painted kb
  started="${EPOCHREALTIME/./}"
  line="$(env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    OMBRELIX_EXIT_AFTER_FIRST_PAINT=1 /usr/bin/time -f 'maxrss %M' -o "$work/time" \
    "$program" 2>/dev/null | grep '^first-paint ')" || { echo "no first paint from $program" >&2; return 1; }
  painted="${line#first-paint }"
  kb="$(sed -n 's/^maxrss //p' "$work/time")"
  echo "$(((painted - started) / 100))" "$kb" # tenths of a millisecond
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure() {
  local platform="$1" i
  : >"$work/ombrelix" && : >"$work/empty" && : >"$work/baseline.times"
  # One start of each first, so that all find the libraries and fonts in the cache.
  start_once "$empty" >/dev/null && start_once "$work/bin/ombrelix" >/dev/null
  [ -z "$baseline" ] || start_once "$work/baseline/ombrelix" >/dev/null
  for i in $(seq 1 "$rounds"); do
    start_once "$empty" >>"$work/empty"
    start_once "$work/bin/ombrelix" >>"$work/ombrelix"
    [ -z "$baseline" ] || start_once "$work/baseline/ombrelix" >>"$work/baseline.times"
  done
  local ot om et em
  ot="$(cut -d' ' -f1 "$work/ombrelix" | median)"
  om="$(cut -d' ' -f2 "$work/ombrelix" | median)"
  et="$(cut -d' ' -f1 "$work/empty" | median)"
  em="$(cut -d' ' -f2 "$work/empty" | median)"
  awk -v p="$platform" -v n="$rounds" -v ot="$ot" -v et="$et" -v om="$om" -v em="$em" 'BEGIN {
    printf "%-9s first paint: Ombrelix %6.1f ms, empty window %6.1f ms, ratio %.2f  (medians of %d)\n",
           p, ot / 10, et / 10, ot / et, n
    printf "%-9s peak memory: Ombrelix %6.1f MiB, empty window %6.1f MiB, ratio %.2f\n",
           p, om / 1024, em / 1024, om / em }'
  if [ -n "$baseline" ]; then
    local bt bm
    bt="$(cut -d' ' -f1 "$work/baseline.times" | median)"
    bm="$(cut -d' ' -f2 "$work/baseline.times" | median)"
    awk -v p="$platform" -v bt="$bt" -v et="$et" -v bm="$bm" -v em="$em" 'BEGIN {
      printf "%-9s baseline:    first paint %6.1f ms, ratio %.2f; peak memory %6.1f MiB, ratio %.2f\n",
             p, bt / 10, bt / et, bm / 1024, bm / em }'
  fi
  if [ -n "${STARTUP_RAW:-}" ]; then
    echo "  raw (tenths of ms, KiB): Ombrelix: $(tr '\n' ' ' <"$work/ombrelix")"
    echo "  raw (tenths of ms, KiB): empty:    $(tr '\n' ' ' <"$work/empty")"
  fi
}

QT_QPA_PLATFORM=offscreen measure offscreen

if command -v Xvfb >/dev/null; then
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if read -r -t 20 -u "$fd" number; then
    (unset QT_QPA_PLATFORM WAYLAND_DISPLAY; DISPLAY=":$number" measure Xvfb)
  else
    echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  fi
else
  echo "Xvfb is not installed: the X measurement is left out"
fi
