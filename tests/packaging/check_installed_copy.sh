#!/usr/bin/env bash
# An installed copy cannot write beside its executable: started from a read-only bin folder, the
# program must create Sav.txt in the user's configuration folder, and a later start must keep
# the levels saved there. Root writes anywhere, so as root the program runs as nobody.
#   check_installed_copy.sh <build-folder>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr --component ombrelix >/dev/null
bin="$work/root/usr/bin"
home="$work/home"
mkdir -p "$home"
chmod 0555 "$bin"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chmod 0755 "$work"
  chown 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi

# Starts the program, waits until its settings file exists, then ends it.
start() {
  env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    PATH=/usr/bin:/bin "${as_user[@]}" "$bin/ombrelix" >"$work/out.log" 2>&1 &
  local pid=$! i
  for i in $(seq 1 200); do
    found="$(find "$home/.config" -name Sav.txt 2>/dev/null | head -n 1 || true)"
    [ -n "$found" ] && [ -s "$found" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/out.log" >&2; fail "the program ended early"; }
    sleep 0.1
  done
  sleep 0.5
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -n "$found" ] || fail "no Sav.txt in the configuration folder after the start"
}

start
[ ! -e "$bin/Sav.txt" ] || fail "Sav.txt was written beside the executable"
[ "$(od -An -tx1 "$found" | tr -d ' \n')" = 37302c3130300d0a ] ||
  fail "the first start wrote $(od -c "$found")"

# What the dialog's OK writes; the second start must find and keep it.
printf '12.5,0.2\r\n' >"$found"
start
[ "$(cat "$found")" = $'12.5,0.2\r' ] || fail "the second start changed the saved levels"
[ ! -e "$found.bad" ] || fail "the second start set the saved levels aside"
echo "the installed copy keeps its levels in ${found#"$home/"}"
