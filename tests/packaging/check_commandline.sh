#!/usr/bin/env bash
# The program answers --version and --help with one line before it opens any window: run with
# no usable window system, it must still print and exit 0.
#   check_commandline.sh <ombrelix> <version>
set -euo pipefail
program="$1"
version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

export QT_QPA_PLATFORM=no-such-platform
unset DISPLAY WAYLAND_DISPLAY

out="$("$program" --version)" || fail "--version exited with $?"
[ "$out" = "Ombrelix $version" ] || fail "--version printed: $out"

out="$("$program" --help)" || fail "--help exited with $?"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "--help printed more than one line: $out"
case "$out" in Usage:\ ombrelix*) ;; *) fail "--help printed: $out" ;; esac
echo "--version and --help are fine"
