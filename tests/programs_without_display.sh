#!/usr/bin/env bash
# Every program of the project, started where there is no display (none named, or one named
# that no server answers), ends at once with status 1 and one line that says so.
#   programs_without_display.sh PROGRAM...
set -uo pipefail
failed=0
for program in "$@"; do
  name=$(basename "$program")
  for display in "" ":9999"; do
    # Without a session bus, as in the tests' X sessions: SDL's D-Bus probe only leaks.
    out=$(env -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER DISPLAY="$display" \
      DBUS_SESSION_BUS_ADDRESS=disabled: \
      timeout 60 "$program" 2>&1 </dev/null)
    status=$?
    if [ $status -ne 1 ] || [ "$(wc -l <<<"$out")" -ne 1 ] ||
      [[ "$out" != "$name: no display available"* ]]; then
      echo "FAIL: $name with DISPLAY='$display': status $status, said: $out" >&2
      failed=1
    else
      echo "$name with DISPLAY='$display': $out"
    fi
  done
done
exit $failed
