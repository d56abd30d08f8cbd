#!/usr/bin/env bash
# Crash recovery end to end: on a private Xvfb display the editor starts with
# an empty home, a star and a cluster are dragged and a star field filled,
# the autosave is awaited and the editor is killed with SIGKILL. Started
# again, it asks whether to recover; Return (Recover, the default) brings the
# picture back as an unsaved one, which must show and save byte for byte as
# the view showed it before the kill; after a clean exit no session is left.
#
#   recovery_e2e.sh EDITOR ARTIFACT_DIR
#
# Exit 0 passed, 1 failed (the message says which step), 77 skipped: Xvfb
# cannot start here.
set -u
editor=$(realpath "$1")
artifacts=$2

# shellcheck source=display_session.sh
source "$(dirname "$0")/display_session.sh"
# shellcheck source=editor_drags.sh
source "$(dirname "$0")/editor_drags.sh"
begin_session vastaria-recovery

rm -rf "$artifacts" && mkdir -p "$artifacts" || { echo "FAIL: cannot make $artifacts"; exit 1; }
log=$work/events.log
saved=$work/out/recovered.bmp
sessions=$work/home/.local/state/vastaria/autosave

note() { echo "recovery_e2e: $*"; }

require_tools Xvfb xdotool xwd xwdtopnm pnmtopng pamcut pamdepth bmptopnm

main_window() { win=$(xdotool search --onlyvisible --name ' - Vastaria$' 2>>"$work/quiet.err" | head -n1); [ -n "$win" ]; }

mkdir -p "$work/out"
start_on_display 20 main_window "$editor"
xdotool windowfocus --sync "$win" || fail "cannot focus the main window"
eval "$(xdotool getwindowgeometry --shell "$win")"

choose_tool r 4
drag 200 200 280 260
choose_tool c 2
drag 350 150 470 250
choose_tool f 1
before=$(count '^place ')
xdotool mousemove --sync $((X + 320)) $((Y + 300)) click 1
placed() { [ "$(count '^place ')" -gt "$before" ]; }
wait_for 30 "star field" placed
# Two seconds at most after the last change, the autosave holds it.
autosaved_after_last() { [ "$(grep -n '^autosaved ' "$log" | tail -n1 | cut -d: -f1)" -gt "$(grep -n '^place ' "$log" | tail -n1 | cut -d: -f1)" ] 2>>"$work/quiet.err"; }
wait_for 10 "autosave after the last placement" autosaved_after_last
view_pixels >"$work/before.ppm" || fail "no screenshot of the view"
keep_shot "$win" 01-before-kill

kill -KILL "$editor_pid"
wait "$editor_pid" 2>>"$work/quiet.err"
editor_pid=
ls -d "$sessions"/session-* >>"$work/quiet.err" 2>&1 || fail "the killed editor left no session in $sessions"

# ---- started again: the question, Recover -------------------------------------
start_program "$editor"
question() { box=$(xdotool search --onlyvisible --name '^Vastaria$' 2>>"$work/quiet.err" | head -n1); [ -n "$box" ]; }
wait_for 20 "recovery question" question
keep_shot "$box" 02-question
xdotool windowfocus --sync "$box" || fail "cannot focus the question"
xdotool key --clearmodifiers Return
wait_for 30 "recovery" logged '^recovered '
untitled_modified() { win=$(xdotool search --onlyvisible --name '^Untitled\* - Vastaria$' 2>>"$work/quiet.err" | head -n1); [ -n "$win" ]; }
wait_for 10 "an unsaved Untitled window" untitled_modified
xdotool windowfocus --sync "$win" || fail "cannot focus the recovered window"
view_matches() { view_pixels >"$work/after.ppm" 2>>"$work/quiet.err" && cmp -s "$work/after.ppm" "$work/before.ppm"; }
if ! poll 10 view_matches; then
  pnmtopng <"$work/before.ppm" >"$artifacts/before.png" 2>>"$work/quiet.err"
  pnmtopng <"$work/after.ppm" >"$artifacts/after.png" 2>>"$work/quiet.err"
  fail "the recovered view differs from the one before the kill (see before.png and after.png)"
fi
keep_shot "$win" 03-recovered

# ---- saved, it is the picture before the kill; a clean exit leaves nothing -----
xdotool key --clearmodifiers ctrl+s
save_dialog() { dialog=$(xdotool search --onlyvisible --name '^Save As$' 2>>"$work/quiet.err" | head -n1); [ -n "$dialog" ]; }
wait_for 15 "Save As dialog" save_dialog
xdotool windowfocus --sync "$dialog" || fail "cannot focus the Save As dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 2 --clearmodifiers "$saved"
xdotool key --clearmodifiers Return
wait_for 15 "save of $saved" logged '^saved .*/out/recovered\.bmp$'
bmptopnm "$saved" >"$work/saved.ppm" 2>>"$work/quiet.err" || fail "$saved is not a bitmap"
cmp -s "$work/saved.ppm" "$work/before.ppm" || fail "the saved picture differs from the view before the kill"

xdotool windowfocus --sync "$win" 2>>"$work/quiet.err"
xdotool key --clearmodifiers alt+f x
editor_gone() { ! kill -0 "$editor_pid" 2>>"$work/quiet.err"; }
wait_for 15 "exit" editor_gone
wait "$editor_pid"
status=$?
editor_pid=
[ "$status" -eq 0 ] || fail "the editor exited with status $status"
left=$(ls -A "$sessions" 2>>"$work/quiet.err")
[ -z "$left" ] || fail "sessions left after a clean exit: $left"
cp "$log" "$artifacts/events.log"
note "recovered picture equals the one before the kill, in $SECONDS s"
exit 0
