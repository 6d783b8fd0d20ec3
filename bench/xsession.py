"""What the desktop scripts share: a virtual X server of their own, xdotool on it, and where the
demonstration's pointer goes."""

import os
import select
import subprocess
import time

HOVER = (50, 47)  # the middle of BtnAni1 in the window
BACKGROUND = (300, 150)
# A server's own pointer starts in the middle of its screen, over the window, where it may enter a
# button (whose sound ours would play); the programs start with it in a corner outside.
OUTSIDE = (639, 479)


def start_server(log_path, who):
    """A virtual X server on a display it picks itself (-displayfd): no race with other
    programs for a free number. Gives the server and its display; one that does not start ends
    the script, with what the server said (kept in log_path)."""
    read_end, write_end = os.pipe()
    log = open(log_path, "w+")
    server = subprocess.Popen(
        # -noreset: a server resets when its last client leaves (a start-up that ends), and a
        # program that connects meanwhile finds no display.
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp",
         "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=log)
    os.close(write_end)
    # Xvfb writes the number once it accepts connections; end of file means it gave up.
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1.0)
        if ready:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        server.kill()
        server.wait()
        log.seek(0)
        raise SystemExit(f"{who}: FAILED: Xvfb did not start: {log.read().strip()}")
    return server, ":" + number.decode().strip()


def xdotool(display, *args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=display)).stdout.strip()
