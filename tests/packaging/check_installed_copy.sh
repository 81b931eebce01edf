#!/usr/bin/env bash
# An installed copy never writes into its own folder. Started from a read-only bin folder, the
# program must create Sav.txt in the user's configuration folder, and a later start must keep
# the levels saved there. Root writes anywhere, so as root that part runs as nobody; then root
# itself starts a second installed copy, whose prefix must stay exactly as installed.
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

# Starts <bin>/ombrelix with <home> as the user's home, waits until its settings file exists,
# then ends it.
start() {
  local bin="$1" home="$2"
  shift 2
  env -i HOME="$home" XDG_CONFIG_HOME="$home/.config" QT_QPA_PLATFORM=offscreen \
    PATH=/usr/bin:/bin "$@" "$bin/ombrelix" >"$work/out.log" 2>&1 &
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

start "$bin" "$home" "${as_user[@]}"
[ ! -e "$bin/Sav.txt" ] || fail "Sav.txt was written beside the executable"
[ "$(od -An -tx1 "$found" | tr -d ' \n')" = 37302c3130300d0a ] ||
  fail "the first start wrote $(od -c "$found")"

# What the dialog's OK writes; the second start must find and keep it.
printf '12.5,0.2\r\n' >"$found"
start "$bin" "$home" "${as_user[@]}"
[ "$(cat "$found")" = $'12.5,0.2\r' ] || fail "the second start changed the saved levels"
[ ! -e "$found.bad" ] || fail "the second start set the saved levels aside"
echo "the installed copy keeps its levels in ${found#"$home/"}"

# Root can write into the installed bin folder, and still the copy must leave its prefix alone.
if [ "$(id -u)" -eq 0 ]; then
  DESTDIR="$work/rootrun" cmake --install "$build" --prefix /usr --component ombrelix >/dev/null
  listing() { (cd "$work/rootrun" && find . -printf '%p %y %m %s\n' | LC_ALL=C sort); }
  before="$(listing)"
  mkdir -p "$work/roothome"
  start "$work/rootrun/usr/bin" "$work/roothome"
  after="$(listing)"
  [ "$before" = "$after" ] ||
    fail "run as root, the installed copy wrote under its prefix:"$'\n'"$(diff <(echo "$before") <(echo "$after") || true)"
  [ "$(od -An -tx1 "$found" | tr -d ' \n')" = 37302c3130300d0a ] ||
    fail "run as root, the installed copy wrote $(od -c "$found")"
  echo "run as root, the installed copy keeps its levels in ${found#"$work/roothome/"}"
else
  echo "not root: the run as root is left out"
fi
