#!/usr/bin/env bash
# The program answers --version and --help with one line before it opens any window: run with
# no usable window system, it must still print and exit 0. With no display at all it must say
# so in one line and exit 1 rather than abort.
#   check_commandline.sh <ombrelix> <version>
set -euo pipefail
program="$1"
version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

export QT_QPA_PLATFORM=no-such-platform
unset DISPLAY WAYLAND_DISPLAY

out="$("$program" --version)" || fail "--version exited with $?"
[ "$out" = "Ombrelix $version" ] || fail "--version printed: $out"

for opt in --help -h; do
  out="$("$program" "$opt")" || fail "$opt exited with $?"
  [ "$(wc -l <<<"$out")" -eq 1 ] || fail "$opt printed more than one line: $out"
  case "$out" in Usage:\ ombrelix*) ;; *) fail "$opt printed: $out" ;; esac
done

# No display and no platform named: one line on standard error, status 1, no core.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for args in "" "site.ombrelix"; do
  status=0
  (cd "$work" && ulimit -c 0 &&
    env -i HOME="$work" PATH=/usr/bin:/bin "$program" $args >"$work/out" 2>"$work/err") ||
    status=$?
  [ "$status" -eq 1 ] || fail "without a display ($args) the status is $status: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "without a display it printed on standard output: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "without a display it printed: $(cat "$work/err")"
  grep -q 'needs a graphical display' "$work/err" || fail "without a display: $(cat "$work/err")"
done
echo "--version, --help, -h and the missing display are fine"
