#!/usr/bin/python3
"""What a screen reader hears of the editor area, read through AT-SPI.

Starts the editor on a small UTF-8 file under X, finds the editor area in the AT-SPI tree,
moves the caret (by AT-SPI's setCaretOffset and by keys typed with xdotool) and prints, for
each move, the caret offset, the description the view announces and the character and line
that the text interface gives at the caret: once in the UTF-8 grid that Automatic chooses for
the file, once in the Text edit format.

Run it by hand through run-atspi-caret.sh beside it, which gives it an X server (Xvfb) and a
session bus. Not run in CI. It needs Debian's python3-pyatspi, at-spi2-core, xvfb, xdotool
and dbus (dbus-run-session).

Usage: atspi_caret.py PATH_TO_NORVIA [TRANSCRIPT]
Exit code 0 when every move was announced as expected, 1 otherwise.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

# 31 bytes, then the euro sign at offset 1F.
FIRST_LINE = "The ticket costs, in euros, 12 \u20ac."
SAMPLE = FIRST_LINE + "\nsecond line\n"
assert FIRST_LINE.encode("utf-8").index("\u20ac".encode("utf-8")) == 0x1F

told = []


def on_event(event):
    try:
        if event.source is not None and event.source.name == "Editor":
            told.append((event.type, event.detail1))
    except Exception:  # an object gone meanwhile
        pass


def pump(seconds):
    """Lets the events of the last move arrive."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def find(accessible, match, depth=0):
    if accessible is None or depth > 40:
        return None
    try:
        if match(accessible):
            return accessible
        for i in range(accessible.childCount):
            found = find(accessible.getChildAtIndex(i), match, depth + 1)
            if found is not None:
                return found
    except Exception:
        return None
    return None


def wait_for(what, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = what()
        if found is not None:
            return found
        time.sleep(0.2)
    return None


def editor_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return find(app, lambda a: a.name == "Editor" and "Text" in a.get_interfaces())
        except Exception:
            continue
    return None


def window_of(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "Norvia"],
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


def run_format(norvia, folder, edit_format, moves, lines):
    """Starts the editor with `edit_format` as the default (None: Automatic), makes `moves`
    and appends what was heard to `lines`. Returns the descriptions heard."""
    config = os.path.join(folder, "config-%s" % (edit_format or "auto"))
    os.makedirs(os.path.join(config, "Ombrel Software"), exist_ok=True)
    # The file is read as UTF-8 (1063); Automatic (1076) shows it in the UTF-8 grid.
    with open(os.path.join(config, "Ombrel Software", "Norvia.conf"), "w") as f:
        f.write("[General]\ndefaultreadformat=1063\ndefaulteditformat=%d\n" % (edit_format or 1076))
    sample = os.path.join(folder, "sample.txt")
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=config,
               XDG_RUNTIME_DIR=folder, HOME=folder)
    editor_process = subprocess.Popen([norvia, sample], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    heard = []
    try:
        editor = wait_for(lambda: editor_of(editor_process.pid), 30)
        if editor is None:
            lines.append("the editor area was not found in the AT-SPI tree")
            return heard
        window = wait_for(lambda: window_of(editor_process.pid), 10)
        lines.append("found: role %s, name %r, states %s" % (
            editor.getRoleName(), editor.name,
            ",".join(sorted(pyatspi.stateToString(s) for s in editor.getState().getStates()))))
        text = editor.queryText()
        lines.append("characters: %d" % text.characterCount)
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window], check=False)
        pump(0.5)
        for how, what in moves:
            told.clear()
            if how == "offset":
                text.setCaretOffset(what)
            else:
                subprocess.run(["xdotool", "key", "--delay", "50", what], check=False)
            pump(0.6)
            caret = text.caretOffset
            char = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_CHAR)
            line = text.getTextAtOffset(caret, pyatspi.TEXT_BOUNDARY_LINE_START)
            description = editor.description
            heard.append(description)
            events = ", ".join(sorted({t for t, _ in told}))
            lines.append("%-22s caret %3d  description %r" % (
                ("setCaretOffset(%d)" % what) if how == "offset" else ("key %s" % what), caret, description))
            lines.append("%-22s text at caret: char %r, line %r; events: %s" % ("", char[0], line[0], events or "none"))
    finally:
        editor_process.send_signal(signal.SIGTERM)
        try:
            editor_process.wait(10)
        except subprocess.TimeoutExpired:
            editor_process.kill()
    return heard


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    norvia = os.path.abspath(sys.argv[1])
    transcript = sys.argv[2] if len(sys.argv) > 2 else None
    for kind in ("object:text-caret-moved", "object:property-change:accessible-description"):
        pyatspi.Registry.registerEventListener(on_event, kind)
    lines = ["AT-SPI transcript of the editor area", "sample file (UTF-8): %r" % SAMPLE]
    with tempfile.TemporaryDirectory(prefix="norvia-atspi-") as folder:
        with open(os.path.join(folder, "sample.txt"), "wb") as f:
            f.write(SAMPLE.encode("utf-8"))
        lines.append("")
        lines.append("== UTF-8 grid (Automatic) ==")
        grid = run_format(norvia, folder, None, [("offset", 31), ("key", "Right"), ("key", "Right"),
                                                  ("key", "Down"), ("key", "ctrl+End"),
                                                  ("key", "Left")], lines)
        lines.append("")
        lines.append("== Text ==")
        text = run_format(norvia, folder, 1077, [("offset", 31), ("key", "Right"), ("key", "Right"),
                                                  ("key", "Down"), ("key", "Right")], lines)
    # In overwrite mode, which is on at start, Right steps through the hex digits of the grid.
    fine = grid == ["offset 1F, E2 82 AC, U+20AC EURO SIGN", "offset 1F, E2 82 AC, U+20AC EURO SIGN",
                    "offset 20, E2 82 AC, U+20AC EURO SIGN", "offset 30, end of document",
                    "offset 30, end of document", "offset 2F, 0A, U+000A LINE FEED (LF)"] \
        and text == ["\u20ac, U+20AC EURO SIGN", "., U+002E FULL STOP", "U+000A LINE FEED (LF)",
                     "line 2: second line", "line 3: blank"]
    lines.append("")
    lines.append("result: %s" % ("as expected" if fine else "NOT as expected"))
    output = "\n".join(lines) + "\n"
    sys.stdout.write(output)
    if transcript:
        with open(transcript, "w") as f:
            f.write(output)
    return 0 if fine else 1


if __name__ == "__main__":
    sys.exit(main())
