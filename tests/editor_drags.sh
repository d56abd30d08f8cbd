# Sourced after display_session.sh by the tests that drag elements onto the
# editor's picture ($win, its events logged to $log, 640 x 480): choosing a
# tool, dragging, the view's pixels, and a failure that keeps what the
# display showed, the log and the editor's errors in $artifacts.
fail() {
  echo "FAIL: $*" >&2
  [ -n "$xvfb_pid" ] && xwd -silent -root 2>>"$work/quiet.err" | xwdtopnm 2>>"$work/quiet.err" |
    pnmtopng >"$artifacts/failure.png" 2>>"$work/quiet.err"
  cp "$log" "$work/editor.err" "$artifacts/" 2>>"$work/quiet.err"
  exit 1
}

count() { grep -c -- "$1" "$log" 2>>"$work/quiet.err"; }
logged() { grep -q -- "$1" "$log" 2>>"$work/quiet.err"; }
shot_window() { xwd -silent -id "$1" 2>>"$work/quiet.err" | xwdtopnm 2>>"$work/quiet.err"; }
keep_shot() { shot_window "$1" | pnmtopng >"$artifacts/$2.png" 2>>"$work/quiet.err"; }

# choose_tool KEY INDEX: the tool through the Design menu's mnemonic, once
# the view has it.
choose_tool() {
  local key=$1 index=$2 before
  before=$(count "^tool $index\$")
  xdotool key --clearmodifiers alt+d "$key"
  tool_chosen() { [ "$(count "^tool $index\$")" -gt "${before:-0}" ]; }
  wait_for 10 "tool $index chosen" tool_chosen
}

# Drags in window coordinates and waits for the placement; the first tells
# where the picture's origin lies in the window.
origin_x=
origin_y=
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 before line l t
  xdotool windowfocus --sync "$win"
  before=$(count '^place ')
  xdotool mousemove --sync $((X + x1)) $((Y + y1)) mousedown 1 \
    mousemove --sync $((X + (x1 + x2) / 2)) $((Y + (y1 + y2) / 2)) \
    mousemove --sync $((X + x2)) $((Y + y2)) mouseup 1
  placed() { [ "$(count '^place ')" -gt "$before" ]; }
  wait_for 20 "placement" placed
  line=$(grep '^place ' "$log" | tail -n1)
  read -r l t < <(echo "$line" | sed -n 's/^place [0-9]* \([-0-9]*\),\([-0-9]*\),.*/\1 \2/p')
  [ -n "$t" ] || fail "unexpected placement '$line'"
  [ -n "$origin_x" ] || { origin_x=$((x1 - l)) origin_y=$((y1 - t)); }
}

# The picture on the view as a bitmap reads: eight bits a channel, which
# xwdtopnm does not give for every window (it gives sixteen with the
# History panel docked).
view_pixels() { shot_window "$win" | pamcut -left "$origin_x" -top "$origin_y" -width 640 -height 480 | pamdepth 255; }
