# Sourced by the tests that drive a program on a display of their own.
# begin_session NAME makes the scratch folder $work and arranges that the
# program ($editor_pid) and the display ($xvfb_pid) are stopped and the
# folder removed however the test ends.
begin_session() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
  work=$(realpath "$work")
  xvfb_pid=
  editor_pid=
  trap end_session EXIT
  trap 'exit 1' INT TERM HUP
}

end_session() {
  for pid in $editor_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  rm -rf "$work"
}

# start_xvfb FOLDER starts Xvfb on a free display, sets xvfb_pid and exports
# DISPLAY once it accepts clients; when it cannot start, the test is skipped
# (exit 77). -displayfd picks the display and writes its number when ready,
# so no fixed number and no guessing.
start_xvfb() {
  local folder=$1 end
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.err" &
  xvfb_pid=$!
  end=$((SECONDS + 15))
  until grep -q '^[0-9]' "$folder/display" 2>/dev/null; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || [ "$SECONDS" -ge "$end" ]; then
      echo "SKIP: Xvfb cannot start:"; cat "$folder/xvfb.err"
      xvfb_pid=
      exit 77
    fi
    sleep 0.05
  done
  export DISPLAY=:$(head -n1 "$folder/display")
}
