# Runs the demonstration in a virtual X server of its own; sourced by scripts/run-demo, the real-window test and
# docs/make-pictures. Sets DISPLAY, XVFB_PID, DEMO_PID and WINDOW; x_session_stop (run it from
# an EXIT trap) ends what was started.

XVFB_PID=
DEMO_PID=
WINDOW=
DEMO_STATUS=

# Missing tools are reported on stderr; true when all are there.
x_session_tools_present() {
  local missing=() tool
  for tool in Xvfb xdotool xprop import convert; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "missing: ${missing[*]} (packages xvfb, xdotool, x11-utils, imagemagick)" >&2
  return 1
}

# For a test on an accessibility bus: runs the calling script again, once, in a D-Bus session of
# its own, so that tests run side by side never meet; exits 77 when a tool is missing.
#   x_session_in_own_bus "$0" "$@"
x_session_in_own_bus() {
  [ -z "${BC_A11Y_SESSION:-}" ] || return 0
  local tool
  for tool in dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null 2>&1 || {
      echo "missing: $tool (packages dbus, at-spi2-core, python3-pyatspi)" >&2
      exit 77
    }
  done
  # pyatspi is a package of the system's Python, whatever python3 comes first on the path.
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || {
    echo "missing: pyatspi (package python3-pyatspi)" >&2
    exit 77
  }
  BC_A11Y_SESSION=1 exec dbus-run-session -- "$@"
}

# Polls until the command succeeds or the seconds have passed.
wait_until() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.05
  done
}

# Starts Xvfb on a display it picks itself among the free ones: x_session_start_x WORK_DIR
# [XVFB_OPTION...]; XVFB_SCREEN gives the screen's size and depth (640x480x24 unless set).
x_session_start_x() {
  local work=$1 fd_file="$1/display"
  shift
  : >"$fd_file"
  # -noreset: a server that resets when its last client leaves refuses the next one meanwhile
  # ("no display available"), and a test starts one tool after another.
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp -noreset "$@" \
    3>"$fd_file" >"$work/xvfb.log" 2>&1 &
  XVFB_PID=$!
  # Xvfb writes the display number once it accepts connections.
  if ! wait_until 30 grep -q '^[0-9]' "$fd_file"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$(head -n 1 "$fd_file")
  # Without a session bus SDL's D-Bus probe only complains and leaks.
  export DBUS_SESSION_BUS_ADDRESS=disabled:
  export SDL_VIDEODRIVER=x11
}

# Starts the program in the folder of its log, as a person would start it from anywhere (it finds
# its wave files itself), and waits for its window: x_session_start_demo DEMO LOG [CAPTION]
# (the demonstration's caption unless given).
x_session_start_demo() {
  local demo=$1 log=$2 caption=${3:-Test TPanelBmp and Grouping TBtnAni}
  (cd "$(dirname "$log")" && exec "$demo") >"$log" 2>&1 &
  DEMO_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name "^$caption\$" | head -n 1) || true
  if [ -z "$WINDOW" ]; then
    echo "the program's window did not appear; its output:" >&2
    cat "$log" >&2
    return 1
  fi
}

# Asks the program to quit (SDL turns SIGTERM into a quit event) and waits for it; its exit status
# goes to DEMO_STATUS.
x_session_stop_demo() {
  [ -n "$DEMO_PID" ] || return 0
  kill -TERM "$DEMO_PID" 2>/dev/null || true
  local i
  for i in $(seq 600); do
    kill -0 "$DEMO_PID" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$DEMO_PID" 2>/dev/null; then
    kill -KILL "$DEMO_PID" 2>/dev/null || true
  fi
  DEMO_STATUS=0
  wait "$DEMO_PID" 2>/dev/null || DEMO_STATUS=$?
  DEMO_PID=
}

x_session_stop() {
  x_session_stop_demo
  if [ -n "$XVFB_PID" ]; then
    kill -TERM "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
  fi
}

# For a test: an empty work folder for its captures and logs, the session stopped on the way out,
# and `fail MESSAGE` (which names the folder) and `step MESSAGE`.
x_test_begin() {
  X_TEST_WORK=$1
  rm -rf "$X_TEST_WORK"
  mkdir -p "$X_TEST_WORK"
  trap x_session_stop EXIT
  trap "exit 1" INT TERM
}
fail() {
  echo "FAIL: $*" >&2
  echo "captures and logs are in $X_TEST_WORK" >&2
  exit 1
}
step() { echo "-- $*"; }

# Moves the pointer to a point of the window's client area.
pointer_to() {
  xdotool mousemove --window "$WINDOW" "$1" "$2"
}

# The window's pixels as shown now, into a PNG file.
capture() {
  import -window "$WINDOW" "$1"
}

# A digest of a rectangle of a captured window: region_digest PNG X Y W H
region_digest() {
  convert "$1" -crop "$4x$5+$2+$3" +repage rgb:- | md5sum | cut -d' ' -f1
}
