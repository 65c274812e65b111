#!/usr/bin/env python3
"""Kills the real editor with SIGKILL while it is being typed into, starts it again, answers
Recover, checks that the file is as it was, saves the document and compares the bytes with what was typed.

Run by hand (not in CI): needs Xvfb and xdotool.
    tests/recovery/kill_test.py [--program build/src/app/norvia] [--kills 10] [--display :61]

A recovery is exact when the saved bytes equal the document after one of the edits typed
from 1 s before the kill up to the kill (the journal is durable within 1 s of an edit; later
edits may be in it too), and never lose an edit typed 1 s or more before the kill.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

LETTERS = "abcdefghijklmnopqrstuvwxyz"


def xdo(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()


def windows_of(env, pid):
    return xdo(env, "search", "--onlyvisible", "--pid", str(pid))


def wait_for_window(env, pid, count=1, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        found = windows_of(env, pid)
        if len(found) >= count:
            return found
        time.sleep(0.2)
    return windows_of(env, pid)


def focus_last(env, pid):
    found = windows_of(env, pid)
    if found:
        xdo(env, "windowfocus", "--sync", found[-1])
    return found


def start(program, args, env):
    return subprocess.Popen([program, *args], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def one_round(program, env, work, rng):
    path = os.path.join(work, "typed.txt")
    initial = b"start\n"
    with open(path, "wb") as f:
        f.write(initial)
    shutil.rmtree(os.path.join(env["XDG_STATE_HOME"], "norvia"), ignore_errors=True)

    editor = start(program, [path], env)
    wait_for_window(env, editor.pid)
    time.sleep(1.5)
    focus_last(env, editor.pid)

    # The editor starts in overwrite mode: Insert makes typing insert. The caret stands at
    # the start of the file: typed letters go in before "start".
    xdo(env, "key", "Insert")
    time.sleep(0.3)
    text = bytearray()
    states = [(time.time(), bytes(text))]
    kill_at = time.time() + rng.uniform(2.0, 6.0)
    while time.time() < kill_at:
        if text and rng.random() < 0.2:
            xdo(env, "key", "BackSpace")
            del text[-1]
        else:
            typed = "".join(rng.choice(LETTERS) for _ in range(rng.randint(1, 4)))
            xdo(env, "type", "--delay", "20", typed)
            text += typed.encode()
        states.append((time.time(), bytes(text)))
        time.sleep(rng.uniform(0.0, 0.3))
    killed = time.time()
    os.kill(editor.pid, signal.SIGKILL)
    editor.wait()

    settled = [s for t, s in states if t <= killed - 1.0]
    floor = settled[-1] if settled else b""
    candidates = {s + initial for t, s in states if t > killed - 1.0 or s == floor}
    candidates.add(floor + initial)

    again = start(program, [], env)
    wait_for_window(env, again.pid, 2)
    time.sleep(1.0)
    focus_last(env, again.pid)
    xdo(env, "key", "Return")  # Recover is the default button
    time.sleep(1.5)
    # Recovery leaves the file as it was until the user saves.
    with open(path, "rb") as f:
        untouched = f.read() == initial
    before = os.stat(path).st_mtime_ns
    focus_last(env, again.pid)
    xdo(env, "key", "ctrl+s")
    end = time.time() + 5
    while time.time() < end and os.stat(path).st_mtime_ns == before:
        time.sleep(0.2)
    time.sleep(0.5)
    os.kill(again.pid, signal.SIGKILL)
    again.wait()
    if os.stat(path).st_mtime_ns == before:
        return "not saved", untouched, len(states) - 1
    with open(path, "rb") as f:
        got = f.read()
    if got == floor + initial:
        return "exact", untouched, len(states) - 1
    if got in candidates:
        return "exact (later edits too)", untouched, len(states) - 1
    return "differs: %r, wanted %r (typed last %r)" % (got[:80], (floor + initial)[:80], states[-1][1][-40:]), untouched, len(states) - 1


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", default=os.path.join(os.path.dirname(__file__), "../../build/src/app/norvia"))
    parser.add_argument("--kills", type=int, default=10)
    parser.add_argument("--display", default=":61")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    seed = args.seed if args.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="norvia-kill-")
    env = dict(os.environ)
    env.update(DISPLAY=args.display, HOME=work, XDG_STATE_HOME=os.path.join(work, "state"),
               XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=os.path.join(work, "run"),
               QT_QPA_PLATFORM="xcb")
    env.pop("WAYLAND_DISPLAY", None)
    for d in ("state", "config", "run"):
        os.makedirs(os.path.join(work, d), mode=0o700, exist_ok=True)
    # Typed letters go into the text: the Text edit format, not a hex column.
    settings = os.path.join(work, "config", "Ombrel Software")
    os.makedirs(settings, exist_ok=True)
    with open(os.path.join(settings, "Norvia.conf"), "w") as f:
        f.write("[General]\ndefaulteditformat=1077\n")
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    exact = 0
    settled_only = 0
    untouched_all = 0
    try:
        for i in range(args.kills):
            outcome, untouched, edits = one_round(os.path.abspath(args.program), env, work, rng)
            exact += outcome.startswith("exact")
            settled_only += outcome == "exact"
            untouched_all += untouched
            print("kill %d: %d edits, %s, file on disk %s" % (i + 1, edits, outcome, "untouched" if untouched else "CHANGED"))
            sys.stdout.flush()
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(work, ignore_errors=True)
    print("seed %d: %d kills, %d recoveries exact (%d of them with no edit of the last second), file untouched %d times"
          % (seed, args.kills, exact, settled_only, untouched_all))
    return 0 if exact == args.kills else 1


if __name__ == "__main__":
    sys.exit(main())
