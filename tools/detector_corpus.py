#!/usr/bin/env python3
"""A corpus for the encoding detector, and its figures.

    detector_corpus.py generate OUTDIR [--locale-dir /usr/share/locale] [--files N] [--seed N]
    detector_corpus.py large FILE [--megabytes 100]

`generate` takes the translations that installed packages ship (the gettext catalogs under
the locale folder), joins each language's messages into running text and writes files of
about 1, 4, 16 and 64 KB in every encoding the language is commonly written in, with
Python's codecs. A message the encoding cannot hold is left out, so every file is valid in
its true encoding. File names are <codec>__<language>__<size>_<n>.txt.

The benchmark bench/bench_detector.cpp reads such a folder (NORVIA_DETECTOR_CORPUS) and counts,
per true encoding, how often the detector's best candidate is right.

`large` writes a file of about 100 MB of mixed-language UTF-8 for the speed benchmark.

Python 3, standard library only.
"""

import argparse
import gettext
import os
import random
import sys

# Language (locale folder) -> the Python codecs its text is commonly stored in.
LANGUAGES = {
    'fr': ['cp1252', 'latin_1', 'iso8859_15'],
    'de': ['cp1252', 'latin_1'],
    'es': ['cp1252', 'latin_1'],
    'pt': ['cp1252', 'iso8859_15'],
    'it': ['cp1252'],
    'nl': ['cp1252'],
    'da': ['cp1252'],
    'sv': ['cp1252', 'latin_1'],
    'cs': ['cp1250', 'iso8859_2'],
    'pl': ['cp1250', 'iso8859_2'],
    'hu': ['cp1250', 'iso8859_2'],
    'sk': ['cp1250'],
    'hr': ['cp1250'],
    'sl': ['cp1250'],
    'ro': ['cp1250'],
    'ru': ['cp1251', 'koi8_r', 'cp866', 'iso8859_5'],
    'uk': ['cp1251', 'koi8_u'],
    'bg': ['cp1251'],
    'el': ['cp1253', 'iso8859_7'],
    'tr': ['cp1254', 'iso8859_9'],
    'he': ['cp1255', 'iso8859_8'],
    'ar': ['cp1256', 'iso8859_6'],
    'lt': ['cp1257', 'iso8859_13'],
    'lv': ['cp1257'],
    'et': ['cp1257'],
    'th': ['cp874'],
    'ja': ['cp932', 'euc_jp'],
    'zh_CN': ['gbk', 'gb18030'],
    'zh_TW': ['cp950'],
    'ko': ['cp949'],
}
# Languages whose text is also written in the Unicode encodings.
UNICODE_LANGUAGES = ['fr', 'de', 'cs', 'pl', 'ru', 'el', 'he', 'ar', 'th', 'ja', 'zh_CN', 'ko']
UNICODE_CODECS = ['utf_8', 'utf_16_le', 'utf_16_be', 'utf_32_le', 'utf_32_be']

SIZES = [1024, 4096, 16384, 65536]

def language_messages(locale_dir, language):
    """Every translated message of the language's catalogs, in a fixed order."""
    folder = os.path.join(locale_dir, language, 'LC_MESSAGES')
    messages = []
    if not os.path.isdir(folder):
        return messages
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.mo') or name.startswith('iso_'):
            continue
        try:
            with open(os.path.join(folder, name), 'rb') as f:
                catalog = gettext.GNUTranslations(f)._catalog
        except Exception:
            continue
        for key in sorted(catalog, key=str):
            text = catalog[key]
            if not key or not isinstance(text, str):
                continue
            text = text.replace('_', '').strip()
            if len(text) >= 8 and any(c.isalpha() for c in text):
                messages.append(text)
    return messages


def encodable(messages, codec):
    kept = []
    for m in messages:
        try:
            m.encode(codec)
            kept.append(m)
        except UnicodeError:
            pass
    return kept


def write_files(out_dir, language, codec, messages, files_per_size, rng):
    if len(messages) < 50:
        return 0
    written = 0
    for size in SIZES:
        for n in range(files_per_size):
            start = rng.randrange(len(messages))
            parts = []
            length = 0
            i = start
            while length < size:
                encoded = (messages[i % len(messages)] + '\n').encode(codec)
                parts.append(encoded)
                length += len(encoded)
                i += 1
            name = '%s__%s__%d_%d.txt' % (codec, language, size, n)
            with open(os.path.join(out_dir, name), 'wb') as f:
                f.write(b''.join(parts))
            written += 1
    return written


def generate(args):
    os.makedirs(args.out_dir, exist_ok=True)
    rng = random.Random(args.seed)
    total = 0
    for language, codecs in LANGUAGES.items():
        messages = language_messages(args.locale_dir, language)
        if language in UNICODE_LANGUAGES:
            codecs = codecs + UNICODE_CODECS
        for codec in codecs:
            total += write_files(args.out_dir, language, codec, encodable(messages, codec), args.files, rng)
    print('%d files in %s' % (total, args.out_dir))


def large(args):
    rng = random.Random(100)
    pieces = []
    for language in ['fr', 'de', 'cs', 'ru', 'el', 'ja', 'zh_CN', 'ko']:
        pieces.extend(language_messages(args.locale_dir, language))
    target = args.megabytes << 20
    written = 0
    with open(args.file, 'wb') as f:
        while written < target:
            block = ('\n'.join(rng.sample(pieces, min(2000, len(pieces)))) + '\n').encode('utf_8')
            f.write(block)
            written += len(block)
    print('%d bytes in %s' % (written, args.file))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest='command', required=True)
    g = sub.add_parser('generate')
    g.add_argument('out_dir')
    g.add_argument('--locale-dir', default='/usr/share/locale')
    g.add_argument('--files', type=int, default=4, help='files per language, encoding and size')
    g.add_argument('--seed', type=int, default=16, help='where in each language\'s text the files start')
    l = sub.add_parser('large')
    l.add_argument('file')
    l.add_argument('--locale-dir', default='/usr/share/locale')
    l.add_argument('--megabytes', type=int, default=100)
    args = parser.parse_args()
    {'generate': generate, 'large': large}[args.command](args)


if __name__ == '__main__':
    sys.exit(main())
