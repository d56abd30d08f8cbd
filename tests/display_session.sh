# Sourced by the tests that drive a program on a display of their own.
# begin_session NAME makes the scratch folder $work and arranges that the
# program ($editor_pid) and the display ($xvfb_pid) are stopped and the
# folder removed however the test ends. Output nobody reads goes to
# $work/quiet.err.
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
    kill "$pid" 2>>"$work/quiet.err" && wait "$pid" 2>>"$work/quiet.err"
  done
  rm -rf "$work"
}

# require_tools TOOL... skips the test (exit 77) without Xvfb and fails it
# (the caller's fail) without any other of the tools.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >>"$work/quiet.err" && continue
    [ "$tool" = Xvfb ] && { echo "SKIP: no Xvfb"; exit 77; }
    fail "$tool is missing (scripts/setup.sh installs it)"
  done
}

# start_xvfb FOLDER starts Xvfb on a free display, sets xvfb_pid and exports
# DISPLAY once it accepts clients; when it cannot start, the test is skipped
# (exit 77). -displayfd picks the display and writes its number when ready,
# so no fixed number and no guessing.
start_xvfb() {
  local folder=$1 end
  : >"$folder/display"  # no number of an earlier display is read back
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.err" &
  xvfb_pid=$!
  end=$((SECONDS + 15))
  until grep -q '^[0-9]' "$folder/display"; do
    if ! kill -0 "$xvfb_pid" 2>>"$folder/quiet.err" || [ "$SECONDS" -ge "$end" ]; then
      echo "SKIP: Xvfb cannot start:"; cat "$folder/xvfb.err"
      xvfb_pid=
      exit 77
    fi
    sleep 0.05
  done
  export DISPLAY=:$(head -n1 "$folder/display")
}

# start_program COMMAND... runs the command in $work as on a fresh desktop:
# HOME is $work/home, nothing of the caller's session bus or settings
# folders, Mesa's software rasteriser (planets repeat), events logged to
# $log, errors to $work/editor.err. Sets editor_pid.
start_program() {
  mkdir -p "$work/home" "$work/runtime" && chmod 700 "$work/runtime"
  # Built with the sanitizers, the editor would fail at exit on a block that
  # libdbus, which Qt's X11 platform loads, keeps until the process ends.
  echo "leak:libdbus-1.so" >"$work/lsan.supp"
  (
    cd "$work" || exit 1
    unset WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME
    exec env HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb VASTARIA_EVENT_LOG="$log" \
      LIBGL_ALWAYS_SOFTWARE=1 LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp" \
      "$@" 2>"$work/editor.err"
  ) &
  editor_pid=$!
}

# start_on_display SECONDS READY COMMAND... starts a display (start_xvfb)
# and the command on it (start_program), then polls READY until it succeeds,
# at most SECONDS seconds. Other programs on a busy machine start displays
# of their own at the same moment: should the program find no display at
# the number it was given, the display is started afresh, three times at
# most. Fails (the caller's fail) when READY never succeeds.
start_on_display() {
  local seconds=$1 ready=$2 attempt end
  shift 2
  for attempt in 1 2 3; do
    start_xvfb "$work"
    start_program "$@"
    end=$((SECONDS + seconds))
    until "$ready" || ! kill -0 "$editor_pid" 2>>"$work/quiet.err" || [ "$SECONDS" -ge "$end" ]; do
      sleep 0.05
    done
    "$ready" && return 0
    kill "$editor_pid" 2>>"$work/quiet.err"
    wait "$editor_pid"
    editor_pid=
    grep -q 'could not connect to display' "$work/editor.err" && [ "$attempt" -lt 3 ] ||
      fail "the editor showed no window in $seconds s: $(tail -20 "$work/editor.err")"
    echo "no display at $DISPLAY, starting another"
    kill "$xvfb_pid" && wait "$xvfb_pid"
    xvfb_pid=
  done
}

# Polls until "$@" succeeds, at most $1 seconds: 1 when the time ran out,
# 2 when the editor died meanwhile.
poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    if [ -n "$editor_pid" ] && ! kill -0 "$editor_pid" 2>>"$work/quiet.err"; then
      "$@" && return 0  # it may have got there just before it ended
      return 2
    fi
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.05
  done
}

# wait_for SECONDS WHAT COMMAND...: poll, or fail saying what never came.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  poll "$seconds" "$@"
  case $? in
    1) fail "no $what after $seconds s" ;;
    2) fail "the editor exited while waiting for $what" ;;
  esac
}
