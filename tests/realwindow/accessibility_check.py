"""The demonstration as a screen reader sees it on the accessibility bus, read with pyatspi.

  accessibility_check.py WINDOW_X WINDOW_Y SCALE
  accessibility_check.py --absent
  accessibility_check.py --controls

WINDOW_X, WINDOW_Y: where the window's client area is on the screen (xdotool's geometry); SCALE:
the form's scale, by which the screen's extents are the logical ones multiplied.
Checks the tree (roles, names, descriptions, states of every component, the groups' members),
the extents of BtnAni1, the action "click" on BtnAni2 (checked, BtnAni1 released, the click
reported), and the focus event of a Tab typed with xdotool. With --absent, checks that the
program is not on the bus (it runs with NO_AT_BRIDGE=1). With --controls, checks the test's own
form (accessible_form): the long part of a hint is the description, and a button that cannot be
clicked offers no action and is not clicked. Prints what differs and exits 1 on any difference.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

TITLE = "Test TBtnAni"
BASE = {"enabled", "sensitive", "visible", "showing"}
BUTTON = BASE | {"focusable"}
RADIO = BUTTON | {"checkable"}
# Depth first, as the stored form nests them: component, parent, role, name, states.
EXPECTED = [
    ("Form1", "", "frame", "Test TPanelBmp and Grouping TBtnAni", BASE),
    ("Label1", "Form1", "label", "Test Grouping TBtnAni of Type bbBtn", BASE),
    ("Label2", "Form1", "label", "Test Grouping TBtnAni of Type bbChkBox", BASE),
    ("PanelHint", "Form1", "panel", "PanelHint", BASE),
    ("PanelClick", "Form1", "panel", "PanelClick", BASE),
    ("PanelBmp1", "Form1", "panel", "PanelBmp1", BASE),
    ("BtnAni1", "PanelBmp1", "radio button", "Scene", RADIO | {"focused"}),
    ("BtnAni2", "PanelBmp1", "radio button", "Light", RADIO),
    ("BtnAni3", "PanelBmp1", "radio button", "Animation", RADIO),
    ("PnlPrim", "Form1", "panel", "PnlPrim", BASE),
    ("BtnAni6", "PnlPrim", "radio button", "BtnAni6", RADIO),
    ("BtnAni4", "PnlPrim", "radio button", "BtnAni4", RADIO),
    ("BtnAni5", "PnlPrim", "radio button", "BtnAni5", RADIO),
]
# The groups: each member is a member of all of them (MEMBER_OF), as Orca reads "2 of 3".
GROUPS = [["BtnAni1", "BtnAni2", "BtnAni3"], ["BtnAni6", "BtnAni4", "BtnAni5"]]

failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what, file=sys.stderr, flush=True)


def states(acc):
    return {pyatspi.stateToString(s) for s in acc.getState().getStates()}


def until(seconds, predicate):
    """Runs the bus's events until the predicate holds or the seconds have passed."""
    deadline = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < deadline:
        if predicate():
            return True
        while context.iteration(False):
            pass
        time.sleep(0.02)
    return predicate()


def find_application(title=TITLE):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [a for a in desktop if a is not None and a.name == title]
        return bool(found)

    return found[0] if until(30, look) else None


def listening(app):
    """Gives the program time to hear of new listeners from the registry (it drops events nobody
    listens to), then asks it something, which it answers after what came before."""
    until(2, lambda: False)
    return app.name


def members(acc):
    """The accessible ids of the group the object is a member of, in the order given."""
    for relation in acc.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_MEMBER_OF:
            return [relation.getTarget(i).accessibleId for i in range(relation.getNTargets())]
    return []


def flatten(acc, parent, rows):
    rows.append((acc.accessibleId, parent, acc))
    for child in acc:
        flatten(child, acc.accessibleId, rows)


def absent():
    # Whatever the program would have sent has arrived within a second of its window showing.
    until(1, lambda: False)
    names = [a.name for a in pyatspi.Registry.getDesktop(0) if a is not None]
    if TITLE in names:
        fail(f"{TITLE!r} is on the bus with NO_AT_BRIDGE=1")
    return 1 if failures else 0


def controls():
    app = find_application("Accessible controls")
    if app is None:
        fail("no application named 'Accessible controls' on the bus")
        return 1
    rows = []
    flatten(app[0], "", rows)
    by_id = {component: acc for component, _, acc in rows}
    play = by_id["Play"]
    if (play.name, play.description) != ("Play", "Starts the film from its first frame"):
        fail(f"Play: name {play.name!r}, description {play.description!r}")
    if by_id["Stop"].description != "":
        fail(f"Stop, of a hint without a long part: description {by_id['Stop'].description!r}")
    # Disabled, on a disabled panel, on a hidden panel: no action, and asking for it clicks
    # nothing; the clicks run in the order asked, so Play's shows that theirs did not come.
    unreachable = ["Stop", "Inner", "Hidden"]
    for component in unreachable + ["Play"]:
        action = by_id[component].queryAction()
        offered = action.nActions
        if offered != (1 if component == "Play" else 0):
            fail(f"{component} offers {offered} actions")
        action.doAction(0)
    clicks = by_id["Clicks"]
    if not until(10, lambda: clicks.name != "clicked:"):
        fail("Play's click was not reported")
    elif clicks.name != "clicked: Play":
        fail(f"the clicks reported: {clicks.name!r}")
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--absent"]:
        return absent()
    if sys.argv[1:] == ["--controls"]:
        return controls()
    window_x, window_y, scale = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    app = find_application()
    if app is None:
        fail(f"no application named {TITLE!r} on the bus")
        return 1
    if app.getRoleName() != "application" or app.childCount != 1:
        fail(f"the application: role {app.getRoleName()}, {app.childCount} windows")
        return 1

    rows = []
    flatten(app[0], "", rows)
    got = [r[0] for r in rows]
    if got != [e[0] for e in EXPECTED]:
        fail(f"components {got}")
        return 1
    by_id = {}
    for (component, parent, acc), (_, want_parent, role, name, want) in zip(rows, EXPECTED):
        by_id[component] = acc
        # The frame is active while its window has the keyboard: looked at below.
        seen = (parent, acc.getRoleName(), acc.name, acc.description, states(acc) - {"active"})
        if seen != (want_parent, role, name, "", want):
            fail(f"{component}: {seen}, expected {(want_parent, role, name, '', want)}")
        has_action = "Action" in pyatspi.listInterfaces(acc)
        if has_action != (role == "radio button"):
            fail(f"{component}: action interface {has_action}")
        group = next((g for g in GROUPS if component in g), [])
        if members(acc) != group:
            fail(f"{component}: member of {members(acc)}, expected {group}")

    # The window was given the keyboard before: screen readers follow the active window.
    if not until(5, lambda: "active" in states(by_id["Form1"])):
        fail(f"the frame is not active: {states(by_id['Form1'])}")
    if any("active" in states(acc) for component, acc in by_id.items() if component != "Form1"):
        fail("a control other than the frame reads as active")

    extents = by_id["BtnAni1"].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if (extents.x, extents.y, extents.width, extents.height) != (
        window_x + 30 * scale,
        window_y + 30 * scale,
        40 * scale,
        35 * scale,
    ):
        fail(f"BtnAni1's extents {extents} with the window at {window_x},{window_y}")

    # The action "click" is the keyboard's click: the group's check moves and OnClick reports it.
    action = by_id["BtnAni2"].queryAction()
    if action.nActions != 1 or action.getName(0) != "click":
        fail(f"BtnAni2's actions: {[action.getName(i) for i in range(action.nActions)]}")
    else:
        # Whoever listens hears of it: the buttons' checked states and the status line's name.
        heard = []

        def on_change(event):
            heard.append((event.type, event.source.accessibleId, event.detail1))

        changes = Atspi.EventListener.new(on_change)
        changes.register("object:state-changed:checked")
        changes.register("object:property-change:accessible-name")
        listening(app)
        action.doAction(0)
        told = [
            ("object:state-changed:checked", "BtnAni2", 1),
            ("object:property-change:accessible-name", "PanelClick", 0),
        ]
        if not until(10, lambda: all(t in heard for t in told)):
            fail(f"after click the bus told {heard}, expected {told} among them")
        changes.deregister("object:state-changed:checked")
        changes.deregister("object:property-change:accessible-name")
        checked = until(
            10,
            lambda: "checked" in states(by_id["BtnAni2"])
            and "checked" not in states(by_id["BtnAni1"]),
        )
        if not checked:
            fail(
                f"after click: BtnAni2 {states(by_id['BtnAni2'])}, "
                f"BtnAni1 {states(by_id['BtnAni1'])}"
            )
        if not until(5, lambda: by_id["PanelClick"].name == "Light Button Clicked"):
            fail(f"after click PanelClick reads {by_id['PanelClick'].name!r}")

    # Tab moves the focus from BtnAni1 to BtnAni2: the bus tells whoever listens.
    focused = []

    def on_focus(event):
        if event.detail1 == 1:
            focused.append(event.source.accessibleId)

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    listening(app)
    subprocess.run(["xdotool", "key", "Tab"], check=True)
    if not until(10, lambda: "BtnAni2" in focused):
        fail(f"no focus event for BtnAni2 after Tab (events for {focused})")
    elif "focused" not in states(by_id["BtnAni2"]) or "focused" in states(by_id["BtnAni1"]):
        fail("after Tab the focused state is not on BtnAni2 alone")
    listener.deregister("object:state-changed:focused")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
