#!/usr/bin/env bash
# The real editor on a hostile settings file, on a private Xvfb display: NaN,
# infinities, 1e308, 10 kB texts and raw binary bytes for every parameter of
# every tool. Every tool is chosen through the Design menu and placed once,
# any message box answered, and the editor quit from the File menu must end
# with status 0 in time, its settings written back with what could be kept.
#
#   editor_hostile_e2e.sh EDITOR
#
# Exit 0 passed, 1 failed (the message says which step), 77 skipped: Xvfb
# cannot start here.
set -u
editor=$(realpath "$1")

# shellcheck source=display_session.sh
source "$(dirname "$0")/display_session.sh"
begin_session vastaria-hostile

log=$work/events.log
fail() {
  echo "FAIL: $*" >&2
  echo "--- events"; cat "$log" 2>&1
  echo "--- editor's errors"; tail -20 "$work/editor.err" 2>&1
  echo "--- windows"
  for w in $(xdotool search --onlyvisible --name '.' 2>&1); do xdotool getwindowname "$w" 2>&1; done
  exit 1
}
require_tools Xvfb xdotool

# ---- the settings file ----------------------------------------------------
ini="$work/home/.config/Zentrik Inc./Vastaria.ini"
mkdir -p "$(dirname "$ini")"
keys=(Density Brightness LargeStars Rotation Color Itensity Dropoff Frequency ColorHigh ColorLow Radius
      TransparentInterior AddNoise InnerRadius SwirlFreq FlareInten RedOn GreenOn BlueOn PrimaryStreaks
      PrimaryInten Secondary RingOn RingColor SeaLevel Clouds IceCaps CloudCoverage Fractal CloudFractal
      Climate CloudColor SurfaceColor Coriolis Maria MariaColor HighlandColor Craters BumpMap x y
      LightOrient LightElevation LightInten FOV PreviewDelay BkgndColor TransColor Tolerance PasteFilePath)
sections=(StarField Cluster Nebula Star Gas Vortex "Lens Flare" Venus Moon Earth Options Paste Lighting
          "Star Properties" "Nebula Properties" "Earth Properties" "Lens Flare Properties")
long=$(printf '%010240d' 7)
# Each section its own kind of hostile value; the binary one is written by
# printf itself, since a shell variable cannot hold a NUL.
value() {
  case $(($1 % 8)) in
    0) printf nan ;; 1) printf inf ;; 2) printf -- -inf ;; 3) printf 1e308 ;; 4) printf -- -1e308 ;;
    5) printf '%s' "$long" ;; 6) printf '\000\377\376\303\050\000\200\001' ;; 7) printf '"%s' "${long//7/x}" ;;
  esac
}
{
  printf '[Colors]\nCustom3=1193046\n'
  n=0
  for section in "${sections[@]}"; do
    printf '[%s]\n' "$section"
    for key in "${keys[@]}"; do
      printf '%s=' "$key"; value "$n"; printf '\n'
    done
    n=$((n + 1))
  done
} >"$ini"

# ---- the display and the editor --------------------------------------------
main_window() { win=$(xdotool search --onlyvisible --name ' - Vastaria$' 2>"$work/xdo.err" | head -n1); [ -n "$win" ]; }
start_on_display 20 main_window "$editor"
eval "$(xdotool getwindowgeometry --shell "$win")"

count() { grep -c -- "$1" "$log" 2>"$work/grep.err"; }

# Answers every message box (titled "Vastaria") with its default button.
answer_messages() {
  local box
  for box in $(xdotool search --onlyvisible --name '^Vastaria$' 2>"$work/xdo.err"); do
    xdotool windowfocus --sync "$box" key --clearmodifiers Return 2>"$work/xdo.err"
  done
}

keys_of=(s f c n r i v l u m e)
dialogs_of=(- "Starfield Properties" "Globular Cluster Properties" "Nebula Properties" "Star Properties"
            "Gas Properties" "Vortex Properties" "Lens Flare Properties" "Venus Type Planet" "Moon Properties"
            "Earth Properties")
for tool in 1 2 3 4 5 6 7 8 9 10; do
  before=$(count "^tool $tool\$")
  xdotool windowfocus --sync "$win" key --clearmodifiers alt+d "${keys_of[$tool]}"
  chosen() { answer_messages; [ "$(count "^tool $tool\$")" -gt "${before:-0}" ]; }
  wait_for 10 "tool $tool chosen" chosen
  # The dialog may sit wherever the file said, over the view too: a hand
  # moves it aside, right of the main window. A planet's Lighting dialog
  # follows its own.
  dialog_shown() {
    answer_messages
    xdotool search --onlyvisible --name "^${dialogs_of[$tool]}\$" >"$work/dialogs" 2>"$work/xdo.err"
  }
  wait_for 10 "${dialogs_of[$tool]}" dialog_shown
  [ "$tool" -ge 8 ] && wait_for 10 "the Lighting dialog" xdotool search --onlyvisible --name '^Lighting$' >"$work/dialogs"
  for dialog in $(xdotool search --onlyvisible --name ' Properties$|^Venus Type Planet$|^Lighting$' 2>"$work/xdo.err"); do
    xdotool windowmove --sync "$dialog" $((X + WIDTH + 20)) 0 2>"$work/xdo.err"
  done
  answer_messages
  before=$(count '^place ')
  xdotool windowfocus --sync "$win"
  if [ "$tool" -eq 1 ]; then
    xdotool mousemove --sync $((X + 320)) $((Y + 300)) click 1
  else
    xdotool mousemove --sync $((X + 100 + 30 * tool)) $((Y + 120)) mousedown 1 \
      mousemove --sync $((X + 160 + 30 * tool)) $((Y + 170)) mousemove --sync $((X + 220 + 30 * tool)) $((Y + 220)) \
      mouseup 1
  fi
  placed() { answer_messages; [ "$(count '^place ')" -gt "${before:-0}" ]; }
  wait_for 30 "placement of tool $tool" placed
done

# Quit; the question whether to save the changed picture is answered No.
xdotool windowfocus --sync "$win" key --clearmodifiers alt+f x
gone() {
  local box
  for box in $(xdotool search --onlyvisible --name '^Vastaria$' 2>"$work/xdo.err"); do
    xdotool windowfocus --sync "$box" key --clearmodifiers alt+n 2>"$work/xdo.err"
  done
  ! kill -0 "$editor_pid" 2>"$work/kill.err"
}
wait_for 20 "exit" gone
wait "$editor_pid"
status=$?
editor_pid=
[ "$status" -eq 0 ] || fail "the editor exited with status $status"
grep -q '^Custom3=1193046' "$ini" || fail "the valid custom colour was not kept: $(grep -a Custom3 "$ini")"
echo "editor_hostile_e2e: every tool placed on hostile settings, exit 0 in $SECONDS s"
exit 0
