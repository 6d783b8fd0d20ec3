#!/usr/bin/env bash
# The README's section on using the controls, as a new user follows it: its CMake and C++
# snippets are built against the installed package, the C++ one also with pkg-config as the
# README shows, and each program is run in a virtual X server, where it must show its window
# with an animated button under the pointer and end cleanly when asked to.
#   readme_usage.sh README WORK_DIR
. "$(dirname "$0")/package.sh"
[ $# -eq 2 ] || fail "usage: $0 README WORK_DIR"
readme=$1
work=$2
rm -rf "$work"
extract_snippets "$readme" "Using the controls in another CMake project" "$work/app"
consumer_build "$work/app" "$work/build"
programs=("$work/build/app")

# The README's pkg-config lines, run as written from the folder that holds app/, with the
# package's prefix and this build's compiler.
lines=$(awk '/^Without CMake, pkg-config gives the flags/ { inside = 1; next }
  inside && /^```/ { if (fence) exit; fence = 1; next }
  fence' "$readme")
[[ "$lines" == *"pkg-config --cflags --libs bitmapcontrols"* ]] ||
  fail "the README no longer shows its pkg-config lines"
lines=${lines//\/opt\/bitmapcontrols/$BC_PREFIX}
lines=${lines//c++ -std=c++20/\"\$BC_CXX\" -std=c++20 \$BC_CXXFLAGS}
export BC_CXX BC_CXXFLAGS
run "building with pkg-config as the README does" bash -euc "cd \"$work\"; $lines"
program=$(grep -o -- '-o [A-Za-z_]*' <<<"$lines" | cut -c4-)
[ -x "$work/$program" ] || fail "the README's pkg-config lines made no program $program"
programs+=("$work/$program")

for program in "${programs[@]}"; do
  out=$(env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY= "$program" 2>&1)
  status=$?
  [ $status -eq 1 ] && [[ "$out" == "app: no display available"* ]] ||
    fail "$(basename "$program") without a display: status $status, said: $out"
done

# shellcheck source=../../scripts/xsession.sh
. "$package_here/../../scripts/xsession.sh"
x_session_tools_present || exit 77
trap x_session_stop EXIT
x_session_start_x "$work" || fail "no virtual X server"
export SDL_AUDIODRIVER=dummy

for program in "${programs[@]}"; do
  name=$(basename "$program")
  "$program" >"$work/$name.log" 2>&1 &
  DEMO_PID=$!
  WINDOW=$(timeout 60 xdotool search --sync --onlyvisible --name '^Hello$' | head -n 1) || true
  [ -n "$WINDOW" ] || fail "$name showed no window: $(cat "$work/$name.log")"
  pointer_to 10 10
  # The button's 40 x 35 pixels: resting, then under the pointer, where they go on changing.
  button_look() {
    capture "$work/$name.png" && region_digest "$work/$name.png" 100 40 40 35
  }
  wait_until 30 bash -c "import -window $WINDOW png:- | convert - -format %k info: | awk '{exit !(\$1 > 2)}'" ||
    fail "$name's window never showed its button"
  resting=$(button_look)
  pointer_to 120 57
  looks=()
  for _ in $(seq 30); do
    sleep 0.1
    looks+=("$(button_look)")
  done
  distinct=$(printf '%s\n' "${looks[@]}" | grep -vxF "$resting" | sort -u | wc -l)
  [ "$distinct" -ge 2 ] || fail "$name's button showed $distinct looks of its own under the pointer"
  x_session_stop_demo
  [ "$DEMO_STATUS" = 0 ] || fail "$name exited with status $DEMO_STATUS: $(cat "$work/$name.log")"
  [ ! -s "$work/$name.log" ] || fail "$name wrote: $(cat "$work/$name.log")"
  echo "$name: a window with an animated button ($distinct looks under the pointer), a clean exit"
done
