#!/usr/bin/env bash
# The editor end to end, as a new user meets it: on a private Xvfb display it
# starts build/vastaria with an empty home, fills the picture with a star
# field, drags a star (its dialog's dropoff typed and stepped with the arrow
# keys, its preview clicked), a cluster, an Earth (the Lighting dialog's
# orientation slider moved) and a moon, saves through the Save As dialog and
# quits from the File menu. The view on screen and the saved file must
# both equal, byte for byte, what vastaria-render makes from the placements
# the editor logged (VASTARIA_EVENT_LOG) and the settings it wrote at exit,
# and the recipe it exported through File > Export Recipe must give it too.
#
#   editor_e2e.sh EDITOR RENDERER ARTIFACT_DIR
#
# Screenshots, the event log and the pictures go to ARTIFACT_DIR. Exit 0
# passed, 1 failed (the message says which step), 77 skipped: Xvfb cannot
# start here.
set -u
editor=$(realpath "$1")
render=$(realpath "$2")
artifacts=$3

tools=(select starfield cluster nebula star gas vortex lensflare venus moon earth)

# shellcheck source=display_session.sh
source "$(dirname "$0")/display_session.sh"
begin_session vastaria-e2e

rm -rf "$artifacts" && mkdir -p "$artifacts" || { echo "FAIL: cannot make $artifacts"; exit 1; }
log=$work/events.log
# A folder of its own, so the file dialog's completer offers nothing else.
saved=$work/out/saved.bmp

note() { echo "editor_e2e: $*"; }

# Keeps what the failing step saw, then fails.
fail() {
  echo "FAIL: $*" >&2
  [ -n "$xvfb_pid" ] && shot_root failure
  cp "$log" "$artifacts/events.log" 2>>"$work/quiet.err"
  cp "$work/editor.err" "$artifacts/editor.err" 2>>"$work/quiet.err"
  exit 1
}

require_tools Xvfb xdotool xwd xwdtopnm pnmtopng pamcut bmptopnm

logged() { grep -q -- "$1" "$log" 2>>"$work/quiet.err"; }

shot_window() { xwd -silent -id "$1" 2>>"$work/quiet.err" | xwdtopnm 2>>"$work/quiet.err"; }
shot_root() { xwd -silent -root 2>>"$work/quiet.err" | xwdtopnm 2>>"$work/quiet.err" | pnmtopng >"$artifacts/$1.png" 2>>"$work/quiet.err"; }
keep_shot() { shot_window "$1" | pnmtopng >"$artifacts/$2.png" 2>>"$work/quiet.err"; }

# ---- the display and the editor ---------------------------------------------
mkdir -p "$work/out"
ini="$work/home/.config/Zentrik Inc./Vastaria.ini"
# The Earth dialog shows its sea level s as (s + 0.8) / 1.6 in single
# precision with six digits, and a commit turns that back; the stored 0.16
# comes back an ulp away, which no settings text can say. Sea level 0 shows
# as 0.5 and comes back exactly, so the renderer can repeat the placement.
# Likewise the cloud coverage passes through single precision: the default
# 0.3 reaches the placement as 0.30000001192..., which moved a pixel of
# about one Earth in fifty by a level against the renderer's 0.3; 0.25 is
# exact in both. The moon's maria threshold t shows as (t + 1) / 2 and its
# default 0.1 comes back an ulp lower; 0.125 shows as 0.5625 and comes back.
mkdir -p "$(dirname "$ini")"
printf '[Earth]\nSeaLevel=0.000000\nCloudCoverage=0.250000\n[Moon]\nMaria=0.125000\n' >"$ini"
main_window() { win=$(xdotool search --onlyvisible --name ' - Vastaria$' 2>>"$work/quiet.err" | head -n1); [ -n "$win" ]; }
start_on_display 20 main_window "$editor"
# No window manager: focus is given, never asked for (windowactivate needs one).
xdotool windowfocus --sync "$win" || fail "cannot focus the main window"
eval "$(xdotool getwindowgeometry --shell "$win")"
note "window $WIDTH x $HEIGHT at $X,$Y"
keep_shot "$win" 01-start

# Chooses a tool through the Design menu's mnemonic and waits until the
# view has it.
choose_tool() {
  local key=$1 index=$2 before
  before=$(grep -c "^tool $index\$" "$log" 2>>"$work/quiet.err")
  xdotool key --clearmodifiers alt+d "$key"
  tool_chosen() { [ "$(grep -c "^tool $index\$" "$log" 2>>"$work/quiet.err")" -gt "${before:-0}" ]; }
  wait_for 10 "tool $index (${tools[$index]}) chosen" tool_chosen
}

# The view's origin in window coordinates, learnt from the first drag's
# logged rectangle and checked against every later one.
origin_x=
origin_y=
placements=0

# Drags from (x1, y1) to (x2, y2), window coordinates, with a move in
# between as a hand would, and waits for the placement to be logged.
drag() {
  local index=$1 x1=$2 y1=$3 x2=$4 y2=$5
  xdotool mousemove --sync $((X + x1)) $((Y + y1)) mousedown 1 \
    mousemove --sync $((X + (x1 + x2) / 2)) $((Y + (y1 + y2) / 2)) \
    mousemove --sync $((X + x2)) $((Y + y2)) mouseup 1
  placements=$((placements + 1))
  placed() { [ "$(grep -c '^place ' "$log")" -ge "$placements" ]; }
  wait_for 20 "placement of ${tools[$index]}" placed
  local line l t r b
  line=$(grep '^place ' "$log" | sed -n "${placements}p")
  read -r l t r b < <(echo "$line" | sed -n "s/^place $index \([-0-9]*\),\([-0-9]*\),\([-0-9]*\),\([-0-9]*\) seed .*/\1 \2 \3 \4/p")
  [ -n "$b" ] || fail "unexpected placement '$line' for ${tools[$index]}"
  [ $((r - l)) -eq $((x2 - x1)) ] && [ $((b - t)) -eq $((y2 - y1)) ] ||
    fail "dragged $((x2 - x1)) x $((y2 - y1)), placed '$line'"
  if [ -z "$origin_x" ]; then
    origin_x=$((x1 - l)) origin_y=$((y1 - t))
    note "the picture's origin is at $origin_x,$origin_y in the window"
  fi
  [ $((x1 - l)) -eq "$origin_x" ] && [ $((y1 - t)) -eq "$origin_y" ] ||
    fail "placed '$line': the view moved from $origin_x,$origin_y"
}

# Inside the picture whatever the menu, toolbar and status bar heights:
# the view is 640 x 480 below about 60 pixels of bars.
choose_tool f 1
xdotool mousemove --sync $((X + 320)) $((Y + 300)) click 1
placements=1
wait_for 30 "star field" logged '^place 1 '
logged '^place 1 0,0,640,480 state -\?[0-9]*$' || fail "the star field did not fill the picture: $(grep '^place 1' "$log")"

# A visible window of that caption, in $found.
window_named() { found=$(xdotool search --onlyvisible --name "$1" 2>>"$work/quiet.err" | head -n1); [ -n "$found" ]; }
previews() { grep -c '^preview seed ' "$log" 2>>"$work/quiet.err"; }
more_previews() { [ "$(previews)" -gt "$1" ]; }

# The star's dialog: the dropoff typed, then stepped twice with the Up key
# (spin steps of 0.04: 2.5 becomes 2.52, then 2.56), and a click on the
# preview renders it at once; the placement starts from that preview's seed.
choose_tool r 4
wait_for 10 "Star Properties dialog" window_named '^Star Properties$'
star_dialog=$found
xdotool windowfocus --sync "$star_dialog" || fail "cannot focus the Star Properties dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 2 --clearmodifiers 2.5
xdotool key --clearmodifiers Up Up
before=$(previews)
eval "$(xdotool getwindowgeometry --shell --prefix DLG_ "$star_dialog")"
xdotool mousemove --sync $((DLG_X + 30)) $((DLG_Y + 30)) click 1
wait_for 10 "a preview after the click" more_previews "$before"
keep_shot "$star_dialog" 02-star-dialog
preview_seed=$(grep '^preview seed ' "$log" | tail -n1 | cut -d' ' -f3)
xdotool windowfocus --sync "$win" || fail "cannot focus the main window"
drag 4 200 150 360 290
logged "^place 4 .* seed $preview_seed\$" || fail "the star did not start from its preview's seed $preview_seed"
expected_settings="[Earth]
SeaLevel=0.000000
CloudCoverage=0.250000
[Moon]
Maria=0.125000
[Star]
Dropoff=2.56"

choose_tool c 2
xdotool windowfocus --sync "$win"
drag 2 400 130 580 330

# The Earth with its Lighting dialog: End on the orientation slider, which
# has the focus, turns the light to 359 degrees and renders the preview
# after the delay.
choose_tool e 10
wait_for 10 "Lighting dialog" window_named '^Lighting$'
lighting=$found
before=$(previews)
xdotool windowfocus --sync "$lighting" || fail "cannot focus the Lighting dialog"
xdotool key --clearmodifiers End
wait_for 10 "a preview after the slider moved" more_previews "$before"
xdotool windowfocus --sync "$win"
drag 10 430 300 630 470
expected_settings="$expected_settings
[Options]
LightOrient=359"
# The light stays where the slider left it: the moon is lit from 359 too.
choose_tool m 9
xdotool windowfocus --sync "$win"
drag 9 60 250 230 420

# ---- the reference --------------------------------------------------------
# One renderer run per stretch of placements that start from the same seed,
# each drawing into the last one's picture. A star field continues the
# generator from the state the log gives, so it starts a run of its own
# (--state); the drags after it in that run start from their seed as ever.
reference() {
  local out=$1 settings=$2 input=(--size 640x480) seed= state=() places=() line tool rect kind s n=0
  run() {
    [ ${#places[@]} -eq 0 ] && return 0
    n=$((n + 1))
    "$render" --quiet "${input[@]}" --settings "$settings" --seed "${seed:-0}" "${state[@]}" "${places[@]}" \
      -o "$out.$n.bmp" || fail "vastaria-render failed on ${places[*]}"
    input=(--input "$out.$n.bmp")
    places=()
    state=()
  }
  while read -r _ tool rect kind s; do
    if [ "$kind" = state ]; then
      run
      state=(--state "$s")
    elif [ -n "$seed" ] && [ "$s" != "$seed" ]; then
      run
    fi
    [ "$kind" = seed ] && seed=$s
    places+=(--place "${tools[$tool]}@$rect")
  done < <(grep '^place ' "$log")
  run
  mv "$out.$n.bmp" "$out"
}

# What the view shows, cut to the picture, as raw PPM.
view_pixels() { shot_window "$win" | pamcut -left "$origin_x" -top "$origin_y" -width 640 -height 480; }

echo "$expected_settings" >"$work/start.ini"
reference "$work/expected.bmp" "$work/start.ini"
bmptopnm "$work/expected.bmp" 2>>"$work/quiet.err" | pamcut -left 0 -top 0 -width 640 -height 480 >"$work/expected.ppm"
view_matches() { view_pixels >"$work/view.ppm" 2>>"$work/quiet.err" && cmp -s "$work/view.ppm" "$work/expected.ppm"; }
if ! poll 10 view_matches; then
  pnmtopng <"$work/view.ppm" >"$artifacts/view.png" 2>>"$work/quiet.err"
  pnmtopng <"$work/expected.ppm" >"$artifacts/expected.png" 2>>"$work/quiet.err"
  fail "the view does not show what vastaria-render makes (see view.png and expected.png)"
fi
keep_shot "$win" 02-placed

# ---- Export Recipe: the placements so far, replayed at the end -------------
recipe=$work/out/placed.vrecipe
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers alt+f r
wait_for 15 "Export Recipe dialog" window_named '^Export Recipe$'
xdotool windowfocus --sync "$found" || fail "cannot focus the Export Recipe dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 2 --clearmodifiers "$recipe"
xdotool key --clearmodifiers Return
wait_for 15 "recipe export" logged '^recipe saved .*/out/placed\.vrecipe$'
xdotool windowfocus --sync "$win" || fail "cannot focus the main window after the export"

# ---- the clipboard, both ways -----------------------------------------------
# Copy without a selection offers the whole picture to other programs as PNG.
command -v xclip >>"$work/quiet.err" || fail "xclip is missing (scripts/setup.sh installs it)"
choose_tool s 0
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+c
wait_for 10 "copy" logged '^copy 0,0,640,480$'
copied() {
  xclip -selection clipboard -t image/png -o >"$work/copy.png" 2>"$work/xclip.err" &&
    pngtopnm "$work/copy.png" >"$work/copy.ppm" 2>>"$work/quiet.err" && cmp -s "$work/copy.ppm" "$work/expected.ppm"
}
poll 10 copied || { cp "$work/copy.png" "$artifacts/copy.png" 2>>"$work/quiet.err"
                    fail "the clipboard does not hold the picture as PNG (see copy.png)"; }
# A picture another program puts there pastes, SHIFT leaving out its black
# half ("TransColor" 0, "Tolerance" 0); Undo takes it back for the save.
ppmmake rgb:00/ff/00 8 16 >"$work/green.ppm" && ppmmake rgb:00/00/00 8 16 >"$work/black.ppm" &&
  pnmcat -lr "$work/green.ppm" "$work/black.ppm" | pnmtopng >"$work/other.png" || fail "cannot make other.png"
xclip -selection clipboard -t image/png -i "$work/other.png" >"$work/xclip.out" 2>>"$work/xclip.err"
xdotool windowfocus --sync "$win"
xdotool key --clearmodifiers ctrl+v
wait_for 10 "paste placement" logged '^paste begin '
xdotool mousemove --sync $((X + origin_x + 100)) $((Y + origin_y + 100)) keydown shift click 1 keyup shift
wait_for 10 "transparent paste" logged '^paste transparent 92,92,108,108$'
pixel_at() { view_pixels | pamcut -left "$1" -top "$2" -width 1 -height 1 | tail -c 3 | od -An -tu1 | tr -s ' '; }
expected_pixel() { pamcut -left "$1" -top "$2" -width 1 -height 1 "$work/expected.ppm" | tail -c 3 | od -An -tu1 | tr -s ' '; }
green_shown() { [ "$(pixel_at 95 100)" = " 0 255 0" ]; }
poll 10 green_shown || { keep_shot "$win" pasted; fail "the pasted green does not show (see pasted.png)"; }
[ "$(pixel_at 104 100)" = "$(expected_pixel 104 100)" ] || fail "the black half was pasted over the picture"
xdotool key --clearmodifiers ctrl+z
poll 10 view_matches || fail "Undo did not take the paste back"

# ---- Save: a new picture has no name, so Save As asks for one --------------
xdotool key --clearmodifiers ctrl+s
save_dialog() { dialog=$(xdotool search --onlyvisible --name '^Save As$' 2>>"$work/quiet.err" | head -n1); [ -n "$dialog" ]; }
wait_for 15 "Save As dialog" save_dialog
xdotool windowfocus --sync "$dialog" || fail "cannot focus the Save As dialog"
# The name field has the focus and the proposed name selected.
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 2 --clearmodifiers "$saved"
typed() { keep_shot "$dialog" 03-save-as && [ -s "$artifacts/03-save-as.png" ]; }
wait_for 5 "screenshot of the Save As dialog" typed
xdotool key --clearmodifiers Return
wait_for 15 "save of $saved" logged '^saved .*/out/saved\.bmp$'
[ -f "$saved" ] || fail "the log says saved, but $saved is not there"

# ---- Exit -----------------------------------------------------------------
xdotool windowfocus --sync "$win" 2>>"$work/quiet.err"
xdotool key --clearmodifiers alt+f x
asks_to_save() { xdotool search --onlyvisible --name '^Vastaria$' >>"$work/quiet.err" 2>&1; }
editor_gone() {
  kill -0 "$editor_pid" 2>>"$work/quiet.err" || return 0
  asks_to_save && fail "Exit asks to save changes right after a save"
  return 1
}
wait_for 15 "exit" editor_gone
wait "$editor_pid"
status=$?
editor_pid=
[ "$status" -eq 0 ] || fail "the editor exited with status $status"
[ -f "$ini" ] || fail "no settings written at exit to $ini"

# ---- the saved file -------------------------------------------------------
cp "$log" "$artifacts/events.log"
reference "$work/reference.bmp" "$ini"
cmp "$saved" "$work/reference.bmp" >"$work/cmp.txt" 2>&1 || {
  cp "$saved" "$artifacts/saved.bmp"; cp "$work/reference.bmp" "$artifacts/reference.bmp"
  fail "the saved picture differs from vastaria-render's: $(cat "$work/cmp.txt")"
}
cp "$recipe" "$artifacts/placed.vrecipe"
"$render" --quiet --recipe "$recipe" -o "$work/replayed.bmp" || fail "the exported recipe does not render"
cmp -s "$saved" "$work/replayed.bmp" || fail "the exported recipe does not give the saved picture"
note "saved picture equals vastaria-render's ($(grep -c '^place ' "$log") placements) in $SECONDS s"
exit 0
