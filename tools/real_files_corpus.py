#!/usr/bin/env python3
"""A corpus of real files for the encoding detector's offer, made from this machine's packages.

    real_files_corpus.py OUTDIR [--files N] [--seed N]

Looks through the text that installed Debian packages ship (documentation under /usr/share/doc,
the Python and Perl libraries, the C library's locale sources, the manual pages, compressed
files decompressed) for files that are valid UTF-8 without a signature and hold at least three
characters beyond ASCII, and takes N of them at random, as evenly as it can from each of those
sources. Every file taken is written as found and, with Python's codecs, in each Windows code
page that can hold all of its text (1250-1258, 874, 932, 936, 949, 950). Beside the whole files
it writes excerpts of them: one line of each file that holds a character beyond ASCII, and a
piece of under 16 bytes around such a character.

File names are <codec>__<kind>_<n>.txt, kind being "file", "line" or "short"; manifest.tsv
names the source of every n. The benchmark bench/bench_detector.cpp reads the folder
(NORVIA_DETECTOR_REAL) and counts, per true encoding, what the read-format bar offers.

Python 3, standard library only.
"""

import argparse
import gzip
import hashlib
import os
import random
import sys

SOURCES = {
    'doc': ['/usr/share/doc'],
    'python': ['/usr/lib/python3', '/usr/lib/python3.11', '/usr/lib/python3.12', '/usr/lib/python3.13'],
    'perl': ['/usr/share/perl', '/usr/share/perl5', '/usr/lib/x86_64-linux-gnu/perl',
             '/usr/lib/x86_64-linux-gnu/perl5', '/usr/lib/x86_64-linux-gnu/perl-base'],
    'locales': ['/usr/share/i18n/locales'],
    'man': ['/usr/share/man'],
}
CODECS = ['cp1250', 'cp1251', 'cp1252', 'cp1253', 'cp1254', 'cp1255', 'cp1256', 'cp1257', 'cp1258',
          'cp874', 'cp932', 'cp936', 'cp949', 'cp950']
# Openings that Automatic takes as a signature (the file would not be read as code page 1252).
SIGNATURES = [b'\xef\xbb\xbf', b'\xff\xfe', b'\xfe\xff', b'\x00\x00\xfe\xff', b'<?', b'<!', b'MZ']
MAX_BYTES = 512 * 1024


def file_text(path):
    """The text of a file that qualifies, or None."""
    try:
        if os.path.islink(path) or not os.path.isfile(path):
            return None
        if os.path.getsize(path) > MAX_BYTES:
            return None
        with open(path, 'rb') as f:
            data = f.read()
        if path.endswith('.gz'):
            data = gzip.decompress(data)
            if len(data) > MAX_BYTES:
                return None
    except (OSError, EOFError, gzip.BadGzipFile, ValueError):
        return None
    if b'\0' in data or any(data.startswith(s) for s in SIGNATURES):
        return None
    if not any(b >= 0x80 for b in data):
        return None
    try:
        text = data.decode('utf_8')
    except UnicodeDecodeError:
        return None
    if sum(1 for c in text if ord(c) >= 0x80) < 3:
        return None
    return text


def candidates(roots):
    paths = []
    seen = set()
    for root in roots:
        for folder, _dirs, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                real = os.path.realpath(path)
                if real not in seen:
                    seen.add(real)
                    paths.append(path)
    return sorted(paths)


def excerpts(text, rng):
    """One line that holds a character beyond ASCII, and a piece of under 16 bytes around one."""
    lines = [l.strip() for l in text.split('\n')]
    lines = [l for l in lines if any(ord(c) >= 0x80 for c in l)]
    if not lines:
        return None, None
    line = rng.choice(lines)
    at = rng.choice([i for i, c in enumerate(line) if ord(c) >= 0x80])
    begin = max(0, at - rng.randrange(1, 8))
    short = line[begin:begin + rng.randrange(2, 12)]
    while len(short.encode('utf_8')) >= 16:
        short = short[:-1]
    return line + '\n', short


def write(out_dir, kind, n, text):
    written = 0
    for codec in ['utf_8'] + CODECS:
        try:
            data = text.encode(codec)
        except UnicodeError:
            continue
        with open(os.path.join(out_dir, '%s__%s_%d.txt' % (codec, kind, n)), 'wb') as f:
            f.write(data)
        written += 1
    return written


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('out_dir')
    parser.add_argument('--files', type=int, default=2000, help='files taken in all')
    parser.add_argument('--seed', type=int, default=35)
    args = parser.parse_args()
    os.makedirs(args.out_dir, exist_ok=True)
    rng = random.Random(args.seed)

    # Each source's qualifying files, in random order; taken in turns so that no source
    # crowds out the others.
    pools = {}
    for source, roots in SOURCES.items():
        paths = candidates(roots)
        rng.shuffle(paths)
        pools[source] = paths
    taken = []
    hashes = set()
    while len(taken) < args.files and any(pools.values()):
        for source in SOURCES:
            pool = pools[source]
            while pool:
                path = pool.pop()
                text = file_text(path)
                if text is None:
                    continue
                digest = hashlib.sha1(text.encode('utf_8')).digest()
                if digest in hashes:
                    continue
                hashes.add(digest)
                taken.append((source, path, text))
                break
            if len(taken) >= args.files:
                break

    written = 0
    with open(os.path.join(args.out_dir, 'manifest.tsv'), 'w', encoding='utf_8') as manifest:
        for n, (source, path, text) in enumerate(taken):
            manifest.write('%d\t%s\t%s\n' % (n, source, path))
            written += write(args.out_dir, 'file', n, text)
            line, short = excerpts(text, rng)
            if line:
                written += write(args.out_dir, 'line', n, line)
                written += write(args.out_dir, 'short', n, short)
    counts = {}
    for source, _path, _text in taken:
        counts[source] = counts.get(source, 0) + 1
    print('%d source files (%s), %d files in %s' % (
        len(taken), ', '.join('%s %d' % kv for kv in sorted(counts.items())), written, args.out_dir))


if __name__ == '__main__':
    sys.exit(main())
