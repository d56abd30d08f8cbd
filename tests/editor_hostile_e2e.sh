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

work=$(mktemp -d "${TMPDIR:-/tmp}/vastaria-hostile.XXXXXX")
xvfb_pid=
editor_pid=
cleanup() {
  for pid in $editor_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

log=$work/events.log
fail() {
  echo "FAIL: $*" >&2
  echo "--- events"; cat "$log" 2>&1
  echo "--- editor's errors"; tail -20 "$work/editor.err" 2>&1
  echo "--- windows"
  for w in $(xdotool search --onlyvisible --name '.' 2>&1); do xdotool getwindowname "$w" 2>&1; done
  exit 1
}
for tool in Xvfb xdotool; do
  command -v "$tool" >"$work/which" || { [ "$tool" = Xvfb ] && { echo "SKIP: no Xvfb"; exit 77; }
                                         fail "$tool is missing (scripts/setup.sh installs it)"; }
done

# ---- the settings file ----------------------------------------------------
ini="$work/home/.config/Zentrik Inc./Vastaria.ini"
mkdir -p "$(dirname "$ini")" "$work/runtime" && chmod 700 "$work/runtime"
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
# -displayfd picks a free display and writes its number once it accepts
# clients.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  local end=$((SECONDS + 15))
  until grep -q '^[0-9]' "$work/display" 2>"$work/grep.err"; do
    if ! kill -0 "$xvfb_pid" 2>"$work/kill.err" || [ "$SECONDS" -ge "$end" ]; then
      echo "SKIP: Xvfb cannot start:"; cat "$work/xvfb.err"
      xvfb_pid=
      exit 77
    fi
    sleep 0.05
  done
  export DISPLAY=:$(head -n1 "$work/display")
}

echo "leak:libdbus-1.so" >"$work/lsan.supp"
start_editor() {
  (
    cd "$work" || exit 1
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
    exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb VASTARIA_EVENT_LOG="$log" \
      LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp" \
      "$editor" 2>"$work/editor.err"
  ) &
  editor_pid=$!
}

# Polls until "$@" succeeds, at most $1 seconds; fails when the editor died.
wait_for() {
  local seconds=$1 end=$((SECONDS + $1)) what=$2
  shift 2
  until "$@"; do
    kill -0 "$editor_pid" 2>"$work/kill.err" || "$@" || fail "the editor ended while waiting for $what"
    [ "$SECONDS" -ge "$end" ] && fail "no $what after $seconds s"
    sleep 0.05
  done
}
count() { grep -c -- "$1" "$log" 2>"$work/grep.err"; }
main_window() { win=$(xdotool search --onlyvisible --name ' - Vastaria$' 2>"$work/xdo.err" | head -n1); [ -n "$win" ]; }

# Other programs on a busy machine start displays of their own at the same
# moment; should the editor find no display at the number it was given, the
# display is started afresh.
for attempt in 1 2 3; do
  start_display
  start_editor
  end=$((SECONDS + 20))
  until main_window || ! kill -0 "$editor_pid" 2>"$work/kill.err" || [ "$SECONDS" -ge "$end" ]; do
    sleep 0.05
  done
  main_window && break
  wait "$editor_pid"
  editor_pid=
  grep -q 'could not connect to display' "$work/editor.err" && [ "$attempt" -lt 3 ] || fail "no main window"
  echo "editor_hostile_e2e: no display at $DISPLAY, starting another"
  kill "$xvfb_pid" && wait "$xvfb_pid"
  xvfb_pid=
done
eval "$(xdotool getwindowgeometry --shell "$win")"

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
