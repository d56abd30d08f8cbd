#!/usr/bin/env bash
# A changed step end to end: on a private Xvfb display the editor starts with
# an empty home, a star, a cluster and a nebula are dragged, the History
# panel is opened, the star's row chosen with the arrow keys and its
# core colour changed through History > Change... and the colour chooser.
# The project is saved and the editor quit; started again with the project
# on its command line, it saves the picture as a bitmap, which must equal
# byte for byte what vastaria-render makes of the project and what the first
# editor showed after the change.
#
#   history_e2e.sh EDITOR RENDERER ARTIFACT_DIR
#
# Exit 0 passed, 1 failed (the message says which step), 77 skipped: Xvfb
# cannot start here.
set -u
editor=$(realpath "$1")
render=$(realpath "$2")
artifacts=$3

# shellcheck source=display_session.sh
source "$(dirname "$0")/display_session.sh"
# shellcheck source=editor_drags.sh
source "$(dirname "$0")/editor_drags.sh"
begin_session vastaria-history

rm -rf "$artifacts" && mkdir -p "$artifacts" || { echo "FAIL: cannot make $artifacts"; exit 1; }
log=$work/events.log
project=$work/out/changed.vrecipe
saved=$work/out/opened.bmp

note() { echo "history_e2e: $*"; }

require_tools Xvfb xdotool xwd xwdtopnm pnmtopng pamcut pamdepth bmptopnm

window_named() { found=$(xdotool search --onlyvisible --name "$1" 2>>"$work/quiet.err" | head -n1); [ -n "$found" ]; }
main_window() { window_named ' - Vastaria$' && win=$found; }
# Waits for a window of that caption and gives it the focus (no window
# manager: focus is given, never asked for).
focus_window() {
  wait_for 15 "$2" window_named "$1"
  xdotool windowfocus --sync "$found" || fail "cannot focus the $2"
}
# Types into the focused file dialog's name field and confirms.
answer_file_dialog() {
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 2 --clearmodifiers "$1"
  xdotool key --clearmodifiers Return
}

mkdir -p "$work/out"
start_on_display 20 main_window "$editor"
xdotool windowfocus --sync "$win" || fail "cannot focus the main window"
eval "$(xdotool getwindowgeometry --shell "$win")"

choose_tool r 4
drag 150 150 250 250
choose_tool c 2
drag 350 150 470 250
choose_tool n 3
drag 420 300 540 400
xdotool windowfocus --sync "$win"
view_pixels >"$work/placed.ppm" || fail "no screenshot of the view"
keep_shot "$win" 01-placed

# ---- History panel: the star's row, Change..., a new core colour ------------
xdotool key --clearmodifiers alt+v h
# The panel's rows: the new picture, then the three placements; the newest
# is the current one. Tab brings the focus from the view to the list.
sleep 0.3
xdotool key --clearmodifiers Tab Up Up
keep_shot "$win" 02-history
xdotool key --clearmodifiers alt+s c
focus_window '^Star Properties$' "Star Properties dialog"
star_dialog=$found
xdotool key --clearmodifiers alt+c
focus_window '^Select Color$' "colour chooser"
xdotool key --clearmodifiers alt+h ctrl+a
xdotool type --delay 2 --clearmodifiers '#ff6020'
keep_shot "$found" 03-colour
xdotool key --clearmodifiers Return
chooser_gone() { ! window_named '^Select Color$'; }
wait_for 10 "the colour chooser to close" chooser_gone
xdotool windowfocus --sync "$star_dialog" || fail "cannot focus the Star Properties dialog"
keep_shot "$star_dialog" 04-star-dialog
xdotool key --clearmodifiers Return
wait_for 30 "the change" logged '^Change .* done$'
xdotool windowfocus --sync "$win"
changed_shown() { view_pixels >"$work/changed.ppm" 2>>"$work/quiet.err" && ! cmp -s "$work/changed.ppm" "$work/placed.ppm"; }
wait_for 10 "the changed star on the view" changed_shown
sleep 0.3  # the repaint of the remade steps is one
view_pixels >"$work/changed.ppm" || fail "no screenshot of the view"
keep_shot "$win" 05-changed

# ---- saved as a project, quit ----------------------------------------------
xdotool key --clearmodifiers ctrl+shift+p
focus_window '^Save Project$' "Save Project dialog"
answer_file_dialog "$project"
wait_for 15 "project save" logged '^project saved .*/out/changed\.vrecipe$'
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+f x
editor_gone() { ! kill -0 "$editor_pid" 2>>"$work/quiet.err"; }
wait_for 15 "exit" editor_gone
wait "$editor_pid"
status=$?
editor_pid=
[ "$status" -eq 0 ] || fail "the editor exited with status $status"
cp "$project" "$artifacts/changed.vrecipe"
# #ff6020 as the COLORREF the settings keep.
grep -q '^--set Star/ColorHigh=0x2060FF$' "$project" || fail "the project does not keep the chosen core colour"

# ---- opened again, saved as a bitmap ----------------------------------------
start_program "$editor" "$project"
wait_for 30 "project open" logged '^project opened .*/out/changed\.vrecipe$'
wait_for 10 "the main window" main_window
xdotool windowfocus --sync "$win" || fail "cannot focus the main window"
xdotool key --clearmodifiers ctrl+s
focus_window '^Save As$' "Save As dialog"
answer_file_dialog "$saved"
wait_for 15 "save of $saved" logged '^saved .*/out/opened\.bmp$'

"$render" --quiet --recipe "$project" -o "$work/rendered.bmp" || fail "vastaria-render cannot render the project"
cmp -s "$saved" "$work/rendered.bmp" || fail "the opened project saves other than vastaria-render renders it"
bmptopnm "$saved" >"$work/saved.ppm" 2>>"$work/quiet.err" || fail "$saved is not a bitmap"
if ! cmp -s "$work/saved.ppm" "$work/changed.ppm"; then
  pnmtopng <"$work/changed.ppm" >"$artifacts/changed.png" 2>>"$work/quiet.err"
  pnmtopng <"$work/saved.ppm" >"$artifacts/saved.png" 2>>"$work/quiet.err"
  fail "the opened project differs from the view after the change (see changed.png and saved.png)"
fi
cmp -s "$work/changed.ppm" "$work/placed.ppm" && fail "the change did not change the picture"
cp "$log" "$artifacts/events.log"
note "the changed project renders, opens and saves as the view showed it, in $SECONDS s"
exit 0
