"""What a screen reader finds of the running program on the accessibility bus.

    accessibility.py main   the main window, its hidden controls and the rows
                            of the hidden snapshot list
    accessibility.py about  the open About box's picture and hidden edit box

Prints what it checked; exits with 1 and a FAIL line at the first fault.
"""
import sys
import time

import pyatspi

APPLICATION = "brontavi"


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, seconds=20):
    """Polls find() until it gives something; the bus answers as the program gets there."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # an object that went away while it was asked
            found = None
        if found is not None:
            return found
        if time.monotonic() > deadline:
            fail("no " + what + " on the accessibility bus")
        time.sleep(0.1)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == APPLICATION:
            return app
    return None


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def first(accessible, role, name=None):
    for found in descendants(accessible):
        if found.getRole() == role and (name is None or found.name == name):
            return found
    return None


def top_level(name):
    app = application()
    if app is None:
        return None
    return next((window for window in children(app) if window.name == name), None)


def showing_states(accessible):
    states = accessible.getState()
    return [pyatspi.stateToString(state) for state in (pyatspi.STATE_VISIBLE, pyatspi.STATE_SHOWING)
            if states.contains(state)]


def check_hidden(accessible, what):
    claimed = showing_states(accessible)
    if claimed:
        fail(what + " is hidden but claims to be " + " and ".join(claimed))


def check_main():
    window = wait_for("window 'Brontavi v1.0'", lambda: top_level("Brontavi v1.0"))
    if window.getRole() != pyatspi.ROLE_FRAME:
        fail("the main window has the role '" + window.getRoleName() + "', not 'frame'")
    print("main window: role frame, name '" + window.name + "'")

    flag = first(window, pyatspi.ROLE_LABEL, "Control_Label")
    if flag is None:
        fail("the hidden label Control_Label is not in the tree")
    check_hidden(flag, "Control_Label")
    snapshot = first(window, pyatspi.ROLE_LIST)
    if snapshot is None:
        fail("the hidden snapshot list is not in the tree")
    check_hidden(snapshot, "the snapshot list")
    rows = children(snapshot)
    if len(rows) != 27:
        fail("the snapshot list has %d rows, expected 27" % len(rows))
    for number, row in enumerate(rows, 1):
        check_hidden(row, "row %d '%s' of the snapshot list" % (number, row.name))
    print("hidden: Control_Label, the snapshot list and its %d rows, none showing" % len(rows))


def check_about():
    box = wait_for("window 'About Brontavi v1.0 ...'", lambda: top_level("About Brontavi v1.0 ..."))
    picture = first(box, pyatspi.ROLE_IMAGE)
    if picture is None:
        fail("the About box has no picture")
    if picture.name != "Hey, don't poke me there !!":
        fail("the About box's picture is named '" + picture.name + "'")
    conduit = next((edit for edit in descendants(box) if edit.getRole() == pyatspi.ROLE_TEXT), None)
    if conduit is None:
        fail("the About box's hidden edit box is not in the tree")
    check_hidden(conduit, "the About box's hidden edit box")
    print("About box: picture named '" + picture.name + "', the hidden edit box not showing")


{"main": check_main, "about": check_about}[sys.argv[1]]()
