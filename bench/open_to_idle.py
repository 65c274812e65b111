#!/usr/bin/env python3
"""The time a user waits for a file: a program started on it, from the start of its process
until its window has painted the file and waits for input, under Xvfb, beside the in-process
figures of bench_editor_path (which time the open alone inside a program already running).

Each program runs on each file `--runs` times, the programs interleaved in an order drawn anew
each round (a run just after a large file finds memory that another took), every one pinned to
the same processors (`--cpus`, taskset), with the file in the page cache; the median is
reported, with the peak resident memory.

Two ways to see that a window is idle:
- the editor's own probe (NORVIA_STARTUP_PROBE set): it prints when the event loop first
  waited for input after the window painted the whole file, and the stages before it
  (application object, main window, files opened); the program then exits;
- for any program (the editor too, with --peers or --generic): the window is there and the
  process has used less than a quarter of a processor (a timer's tick) for `--quiet-ms`: the
  time is that of the last work seen. Work on other threads counts too.

The files are written into --folder once: 100 MB of mixed-script UTF-8, 100 MB of random
bytes and, with NORVIA_BENCH_1GB=1, 1 GB of the same UTF-8. The editor reads them in its
settings' default formats: UTF-8 in Text, or the program's defaults (automatic: code page
1252, Binary), each from a settings folder of its own; without a file it measures the
program's start alone.
"""

import argparse
import os
import random
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

MB = 1000 * 1000


def mixed_script_text(size, seed=42):
    """Mixed-script UTF-8 as bench_util.h makes it: half ASCII, a fifth 2-byte letters, a fifth
    CJK, a tenth emoji, in lines of 60 to 100 characters. 4 MB are made and repeated."""
    rng = random.Random(seed)
    lines = []
    made = 0
    while made < 4 * MB:
        chars = []
        for _ in range(rng.randint(60, 100)):
            k = rng.randint(0, 9)
            if k < 5:
                a = rng.randint(0, 26)
                chars.append(' ' if a == 26 else chr(ord('a') + a))
            elif k < 7:
                chars.append(chr(rng.randint(0xC0, 0x4FF)))
            elif k < 9:
                chars.append(chr(rng.randint(0x4E00, 0x9FCB)))
            else:
                chars.append(chr(rng.randint(0x1F300, 0x1F64F)))
        line = (''.join(chars) + '\n').encode('utf-8')
        lines.append(line)
        made += len(line)
    block = b''.join(lines)
    return block, size


def write_file(path, content, size):
    if os.path.exists(path) and os.path.getsize(path) == size:
        return
    with open(path + '.part', 'wb') as out:
        if content == 'random':
            rng = random.Random(3)
            left = size
            while left > 0:
                n = min(left, 16 * MB)
                out.write(rng.randbytes(n))
                left -= n
        else:
            block, _ = mixed_script_text(size)
            left = size
            while left > 0:
                piece = block[:left]
                out.write(piece)
                left -= len(piece)
    os.replace(path + '.part', path)


def warm(path):
    """Reads the file once, so that every run finds it in the page cache."""
    with open(path, 'rb') as f:
        while f.read(64 * MB):
            pass


def settings_home(folder, name, read_format, edit_format):
    """A home folder whose editor settings read files in the given formats (command ids, or
    None for the program's defaults)."""
    home = os.path.join(folder, 'home-' + name)
    config = os.path.join(home, '.config', 'Ombrel Software')
    os.makedirs(config, exist_ok=True)
    for entry in os.listdir(config):
        os.remove(os.path.join(config, entry))
    if read_format is not None:
        with open(os.path.join(config, 'Norvia.conf'), 'w') as f:
            f.write('[General]\ndefaultreadformat=%d\ndefaulteditformat=%d\n' % (read_format, edit_format))
    return home


def cpu_ns(pid):
    """The processor time the process's threads have used, in nanoseconds."""
    total = 0
    try:
        for task in os.listdir('/proc/%d/task' % pid):
            try:
                with open('/proc/%d/task/%s/schedstat' % (pid, task)) as f:
                    total += int(f.read().split()[0])
            except (OSError, ValueError, IndexError):
                pass
    except OSError:
        return None
    return total


def peak_mb(pid):
    try:
        with open('/proc/%d/status' % pid) as f:
            for line in f:
                if line.startswith('VmHWM:'):
                    return int(line.split()[1]) * 1024 / MB
    except OSError:
        pass
    return 0.0


def has_window(pid, env):
    found = subprocess.run(['xdotool', 'search', '--onlyvisible', '--pid', str(pid)], env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    return bool(found.stdout.split())


def stop(process):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def run_generic(command, env, quiet_ms, timeout_s):
    """Start to idle by the process's processor time; (seconds, peak MB) or None."""
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    last_busy = start
    last_cpu = 0
    last_look = start
    window = False
    result = None
    while time.monotonic() - start < timeout_s:
        time.sleep(0.002)
        now = time.monotonic()
        used = cpu_ns(process.pid)
        if used is None or process.poll() is not None:
            break
        # Busy: a quarter of a processor or more since the last look (a timer's tick is not).
        if used - last_cpu > 0.25 * (now - last_look) * 1e9:
            last_busy = now
        last_cpu = used
        last_look = now
        if not window:
            window = has_window(process.pid, env)
            last_busy = now if window else last_busy
            continue
        if now - last_busy >= quiet_ms / 1000:
            result = (last_busy - start, peak_mb(process.pid))
            break
    stop(process)
    return result


PROBE = re.compile(r'application ([\d.]+) ms, window ([\d.-]+) ms, files opened ([\d.-]+) ms, idle ([\d.]+) ms.*'
                   r'idle at ([\d.]+) s \(monotonic\); peak (\d+) MB')


def run_probe(command, env, timeout_s):
    """Start to idle by the editor's probe: (seconds, peak MB, stages in ms) or None."""
    env = dict(env, NORVIA_STARTUP_PROBE='1')
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        _, err = process.communicate(timeout=timeout_s)
    except subprocess.TimeoutExpired:
        stop(process)
        return None
    found = PROBE.search(err)
    if not found:
        sys.stderr.write(err)
        return None
    stages = {'application': float(found.group(1)), 'window': float(found.group(2)),
              'opened': float(found.group(3)), 'idle_probe': float(found.group(4))}
    return float(found.group(5)) - start, float(found.group(6)), stages


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--norvia', action='append', default=[],
                        help='the editor program, as PATH or LABEL=PATH; several are timed side by side '
                             '(default: build/src/app/norvia)')
    parser.add_argument('--folder', default=os.path.join(tempfile.gettempdir(), 'norvia-open-to-idle'))
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--cpus', default='0-3', help='processors for taskset')
    parser.add_argument('--quiet-ms', type=float, default=300)
    parser.add_argument('--timeout', type=float, default=120)
    parser.add_argument('--peers', action='store_true', help='also okteta and ghex, where installed')
    parser.add_argument('--generic', action='store_true', help='also time the editor as the peers are timed')
    parser.add_argument('--display', default=':87')
    args = parser.parse_args()

    os.makedirs(args.folder, exist_ok=True)
    files = [('utf8-100MB', 'mixed', 100 * MB), ('random-100MB', 'random', 100 * MB)]
    if os.environ.get('NORVIA_BENCH_1GB') == '1':
        files.append(('utf8-1GB', 'mixed', 1000 * MB))
    paths = {}
    for name, content, size in files:
        paths[name] = os.path.join(args.folder, name + '.bin')
        write_file(paths[name], content, size)

    xvfb = subprocess.Popen(['Xvfb', args.display, '-screen', '0', '1920x1080x24', '-nolisten', 'tcp'],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    base_env = {k: v for k, v in os.environ.items() if not k.startswith('QT_') and k != 'WAYLAND_DISPLAY'}
    base_env['DISPLAY'] = args.display
    runtime = tempfile.mkdtemp(prefix='norvia-idle-run-')
    os.chmod(runtime, 0o700)
    base_env['XDG_RUNTIME_DIR'] = runtime
    # One session bus for every program, as a desktop has: without one, some wait for it.
    bus = None
    if shutil.which('dbus-daemon'):
        bus = subprocess.Popen(['dbus-daemon', '--session', '--nofork', '--print-address=1'], env=base_env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        base_env['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().strip()

    def env_of(home):
        return dict(base_env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'), TMPDIR=runtime)

    utf8_text = env_of(settings_home(args.folder, 'utf8-text', 1063, 1077))
    defaults = env_of(settings_home(args.folder, 'defaults', None, None))
    editors = []
    for entry in args.norvia or ['build/src/app/norvia']:
        label, _, path = entry.rpartition('=')
        editors.append((label or 'norvia', os.path.abspath(path)))
    pin = ['taskset', '-c', args.cpus]
    # (label, file, command, environment, how)
    cases = []
    for label, norvia in editors:
        cases += [(label + ', no file', None, [norvia], defaults, 'probe'),
                  (label + ', 100 MB UTF-8 as UTF-8 in Text', 'utf8-100MB', [norvia], utf8_text, 'probe'),
                  (label + ', 100 MB UTF-8 under the defaults', 'utf8-100MB', [norvia], defaults, 'probe'),
                  (label + ', 100 MB random bytes, defaults (Binary)', 'random-100MB', [norvia], defaults, 'probe')]
        if 'utf8-1GB' in paths:
            cases.append((label + ', 1 GB UTF-8 as UTF-8 in Text', 'utf8-1GB', [norvia], utf8_text, 'probe'))
    if args.generic:
        cases += [(label + ' [by processor time]', f, c, e, 'generic') for label, f, c, e, _ in list(cases)]
    if args.peers:
        for peer in ('okteta', 'ghex'):
            if shutil.which(peer):
                peer_env = env_of(settings_home(args.folder, peer, None, None))
                cases.append((peer + ', no file', None, [peer], peer_env, 'generic'))
                for name in paths:
                    cases.append((peer + ', ' + name, name, [peer], peer_env, 'generic'))

    for path in paths.values():
        warm(path)
    results = {label: [] for label, *_ in cases}
    # A new order each round: a run just after a large file finds memory that another took.
    order = random.Random(7)
    for _ in range(args.runs):
        for label, name, command, env, how in order.sample(cases, len(cases)):
            full = pin + command + ([paths[name]] if name else [])
            if how == 'probe':
                got = run_probe(full, env, args.timeout)
            else:
                got = run_generic(full, env, args.quiet_ms, args.timeout)
            if got:
                results[label].append(got)
    for server in (bus, xvfb):
        if server:
            server.terminate()
            server.wait()
    shutil.rmtree(runtime, ignore_errors=True)

    print('start to idle, median of %d runs, taskset -c %s' % (args.runs, args.cpus))
    for label, *_ in cases:
        runs = results[label]
        if not runs:
            print('%-60s  failed' % label)
            continue
        seconds = statistics.median(r[0] for r in runs)
        peak = max(r[1] for r in runs)
        line = '%-60s  %6.3f s  %6.0f MB' % (label, seconds, peak)
        if len(runs[0]) > 2:
            stages = {k: statistics.median(r[2][k] for r in runs) for k in runs[0][2]}
            line += '  (application %.0f ms, window %.0f ms, files opened %.0f ms, idle %.0f ms)' % (
                stages['application'], stages['window'], stages['opened'], stages['idle_probe'])
        print(line)


if __name__ == '__main__':
    main()
