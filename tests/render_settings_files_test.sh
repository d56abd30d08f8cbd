#!/usr/bin/env bash
# The renderer on settings files it cannot use: a FIFO, given by --settings or
# at the editor's own place, is refused at once with status 2 and left a FIFO;
# random bytes are refused as no INI file and left byte for byte. Each run has
# a time limit, so a renderer that waits on the FIFO fails instead of hanging.
set -u
render=$1
# shellcheck source=render_session.sh
source "$(dirname "$0")/render_session.sh"

# refused NAME ARGS...: status 2, a message naming why, no picture written.
refused() {
  local name=$1 why=$2
  shift 2
  timeout 10 "$render" --quiet --size 8x8 "$@" -o "$work/$name.bmp" 2>"$work/$name.err"
  local status=$?
  [ "$status" -eq 2 ] || fail "$name: status $status, not 2"
  grep -q -- "$why" "$work/$name.err" || fail "$name: message '$(cat "$work/$name.err")'"
  [ -e "$work/$name.bmp" ] && fail "$name: a picture was written"
}

mkfifo "$work/fifo.ini"
refused given-fifo "is not a regular file" --settings "$work/fifo.ini"
[ -p "$work/fifo.ini" ] || fail "the given FIFO was replaced"

own="$work/home/.config/Zentrik Inc./Vastaria.ini"
mkdir -p "$(dirname "$own")"
mkfifo "$own"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" refused own-fifo "is not a regular file"
[ -p "$own" ] || fail "the editor's own FIFO was replaced"

head -c 3000000 /dev/urandom >"$work/noise.ini"
cp "$work/noise.ini" "$work/noise.copy"
refused noise "not a readable INI file" --settings "$work/noise.ini"
cmp -s "$work/noise.ini" "$work/noise.copy" || fail "the random bytes were changed"

[ "$failures" -eq 0 ] && echo "all settings-file checks passed"
exit "$failures"
