#!/usr/bin/env python3
"""Compares the code page tables of codepage_dump with Python's codecs.

Python's cpNNN codecs are generated from Microsoft's published tables, so they stand for
Windows. Every difference must be one of the known ones listed in EXPECTED, each with the
reason Windows (and therefore this program) differs from Python there; any other difference,
and any listed rule that no longer matches anything, fails the test.

Usage: compare_with_python.py DUMP_PROGRAM
"""
import subprocess
import sys

CODECS = {
    437: 'cp437', 737: 'cp737', 775: 'cp775', 850: 'cp850', 852: 'cp852', 855: 'cp855',
    857: 'cp857', 858: 'cp858', 860: 'cp860', 861: 'cp861', 862: 'cp862', 863: 'cp863',
    864: 'cp864', 865: 'cp865', 866: 'cp866', 869: 'cp869', 874: 'cp874', 932: 'cp932',
    936: 'cp936', 949: 'cp949', 950: 'cp950', 1250: 'cp1250', 1251: 'cp1251',
    1252: 'cp1252', 1253: 'cp1253', 1254: 'cp1254', 1255: 'cp1255', 1256: 'cp1256',
    1257: 'cp1257', 1258: 'cp1258', 10000: 'mac_roman', 20127: 'ascii', 20866: 'koi8_r',
    21866: 'koi8_u', 28591: 'iso8859_1', 28592: 'iso8859_2', 28593: 'iso8859_3',
    28594: 'iso8859_4', 28595: 'iso8859_5', 28596: 'iso8859_6', 28597: 'iso8859_7',
    28598: 'iso8859_8', 28599: 'iso8859_9', 28603: 'iso8859_13', 28605: 'iso8859_15',
    51932: 'euc_jp', 54936: 'gb18030', 65001: 'utf_8',
}
DOUBLE_BYTE = {932, 936, 949, 950, 51932, 54936}
NONE = '-'       # no mapping (our U+FFFD, or Python raising)
DEFAULT = '3F'   # the default character every code page writes for what it lacks


def euc_to_sjis(lead, trail):
    """The Shift-JIS bytes of the same JIS X 0208 position as an EUC pair."""
    row, cell = lead - 0x80, trail - 0x80
    s1 = ((row + 1) >> 1) + (0x70 if row <= 0x5E else 0xB0)
    s2 = cell + (0x7E if row % 2 == 0 else (0x20 if cell >= 0x60 else 0x1F))
    return bytes([s1, s2])


def sjis_to_euc(data):
    """The EUC bytes of Shift-JIS bytes, or None where EUC has no place for them."""
    if len(data) == 1:
        return data if data[0] < 0x80 else (b'\x8e' + data if 0xA1 <= data[0] <= 0xDF else None)
    s1, s2 = data
    if not (0x81 <= s1 <= 0x9F or 0xE0 <= s1 <= 0xEF):
        return None
    row = (s1 - (0x70 if s1 <= 0x9F else 0xB0)) * 2 - (1 if s2 < 0x9F else 0)
    cell = s2 - (0x7E if s2 >= 0x9F else (0x20 if s2 >= 0x80 else 0x1F))
    return bytes([row + 0x80, cell + 0x80])


def python_decode(cp, data):
    """Python's unit for the bytes as one character (hex), or NONE."""
    try:
        if cp == 51932 and len(data) == 2 and 0xA1 <= data[0] <= 0xFE and 0xA1 <= data[1] <= 0xFE:
            # Windows derives 51932 from 932: the same JIS position in Shift-JIS.
            text = euc_to_sjis(*data).decode('cp932')
        elif cp == 51932 and len(data) == 2 and data[0] == 0x8E:
            text = data[1:].decode('cp932') if 0xA1 <= data[1] <= 0xDF else ''
        else:
            text = data.decode(CODECS[cp])
    except UnicodeDecodeError:
        return NONE
    if len(text) != 1 or ord(text) > 0xFFFF:
        return NONE
    return '%04X' % ord(text)


def python_encode(cp, unit):
    try:
        if cp == 51932:
            euc = sjis_to_euc(chr(unit).encode('cp932'))
            if euc is not None:
                return euc.hex().upper()
        return chr(unit).encode(CODECS[cp]).hex().upper()
    except UnicodeEncodeError:
        return DEFAULT


def pua(unit):
    return unit != NONE and 0xE000 <= int(unit, 16) <= 0xF8FF


class Rule:
    """A known difference: `test(cp, kind, key, ours, python)` tells whether it applies."""

    def __init__(self, reason, test):
        self.reason, self.test, self.hits = reason, test, []


def explicit(pairs):
    """Decoding `bytes -> unit` where Python has nothing, and its encoding back."""
    table = {(cp, b): u for cp, b, u in pairs}
    inverse = {(cp, u): b for (cp, b), u in table.items()}

    def test(cp, kind, key, ours, python):
        if kind == 'D':
            return table.get((cp, key)) == ours and python == NONE
        return inverse.get((cp, key)) == ours and python == DEFAULT
    return test


def ranges(cp, first_byte, first_unit, count):
    return [(cp, '%02X' % (first_byte + i), '%04X' % (first_unit + i)) for i in range(count)]


WINDOWS_EUDC = (ranges(874, 0xDB, 0xF8C1, 4) + ranges(874, 0xFC, 0xF8C5, 4)
                + [(1253, 'AA', 'F8F9'), (1253, 'D2', 'F8FA'), (1253, 'FF', 'F8FB')]
                + ranges(1255, 0xD9, 0xF88D, 7) + ranges(1255, 0xFB, 0xF894, 2)
                + [(1255, 'FF', 'F896'), (1257, 'A1', 'F8FC'), (1257, 'A5', 'F8FD'),
                   (936, 'FF', 'F8F5'), (949, 'FF', 'F8F7'), (950, 'FF', 'F8F8')])


def c1_control(cp, kind, key, ours, python):
    if cp in DOUBLE_BYTE and cp not in (949, 950):
        return False
    if kind == 'D':
        return len(key) == 2 and 0x80 <= int(key, 16) <= 0x9F and ours == '00' + key and python == NONE
    return 0x80 <= int(key, 16) <= 0x9F and ours == key[2:] and python == DEFAULT


def ascii_top_bit(cp, kind, key, ours, python):
    return cp == 20127 and kind == 'D' and ours == '%04X' % (int(key, 16) & 0x7F) and python == NONE


def user_defined_area(cp, kind, key, ours, python):
    if cp not in (936, 949, 950):
        return False
    if kind == 'D':
        eten = cp == 950 and 'C6A1' <= key <= 'C8FE'
        return len(key) == 4 and pua(ours) and (python == NONE or eten)
    return pua(key) and python == DEFAULT


def euc_c1_control(cp, kind, key, ours, python):
    if cp != 51932:
        return False
    if kind == 'D':
        return len(key) == 2 and 0x80 <= int(key, 16) <= 0x9F and ours == '00' + key and python == NONE
    return 0x80 <= int(key, 16) <= 0x9F and ours == key[2:] and python == DEFAULT


def ibm_extension_preferred(cp, kind, key, ours, python):
    return (cp == 932 and kind == 'E' and len(ours) == 4 and 'FA40' <= ours <= 'FC4B'
            and len(python) == 4 and 'ED40' <= python <= 'EEFC')


def gb18030_2005(cp, kind, key, ours, python):
    if cp != 54936:
        return False
    return (kind == 'D' and key == 'A8BC' and ours == '1E3F' and python == 'E7C7') or \
           (kind == 'E' and key == '1E3F' and ours == 'A8BC' and python == '8135F437')


RULES = [
    Rule('Windows decodes a byte its table leaves undefined in 80-9F to the C1 control of the '
         'same value and encodes it back; Python raises', c1_control),
    Rule('Windows decodes bytes undefined in its ANSI tables to private use (EUDC) characters '
         '(Microsoft WindowsBestFit tables); Python raises', explicit(WINDOWS_EUDC)),
    Rule('Windows 1255 has U+05BA at CA (Microsoft WindowsBestFit table); '
         'Python\'s older table leaves CA undefined', explicit([(1255, 'CA', '05BA')])),
    Rule('Windows 936 has the euro sign at 80; Python\'s cp936 is GBK without it',
         explicit([(936, '80', '20AC')])),
    Rule('Windows 20127 clears the top bit of bytes 80-FF; Python\'s ascii raises', ascii_top_bit),
    Rule('Windows maps the user-defined areas of 936, 949 and 950 (and the ETEN rows C6A1-C8FE '
         'of 950) to private use characters; Python leaves them undefined or decodes ETEN '
         'characters', user_defined_area),
    Rule('51932 keeps ICU\'s EUC-JP decoding of the single bytes 80-8D and 90-9F as C1 controls '
         '(no published Windows table to check); Python raises', euc_c1_control),
    Rule('Windows 950 writes U+2550, U+255E, U+2561 and U+256A with their second (ETEN) bytes '
         'F9F9, F9E9, F9EB, F9EA; Python writes the first ones, A2A4-A2A7',
         lambda cp, kind, key, ours, python: cp == 950 and kind == 'E' and key in (
             '2550', '255E', '2561', '256A') and ours.startswith('F9') and python.startswith('A2')),
    Rule('Windows 932 writes characters that exist both as NEC-selected and as IBM extensions '
         'with the IBM bytes FA40-FC4B; Python\'s cp932 writes the NEC-selected ED40-EEFC',
         ibm_extension_preferred),
    Rule('54936 follows GB18030-2005 (A8BC is U+1E3F); Python\'s gb18030 keeps the 2000 '
         'mapping (A8BC is U+E7C7)', gb18030_2005),
]


def main():
    dump = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    unexpected = []
    compared = 0
    for line in dump.splitlines():
        kind, cp, key, ours = line.split()
        cp = int(cp)
        if kind == 'D':
            ours = NONE if ours in ('FFFD', '-') else ours
            python = python_decode(cp, bytes.fromhex(key))
        else:
            python = python_encode(cp, int(key, 16))
        compared += 1
        if ours == python:
            continue
        rule = next((r for r in RULES if r.test(cp, kind, key, ours, python)), None)
        if rule:
            rule.hits.append((cp, kind, key))
        else:
            unexpected.append((cp, kind, key, ours, python))

    for rule in RULES:
        pages = sorted({cp for cp, _, _ in rule.hits})
        print('%5d known: %s [code pages %s]' % (len(rule.hits), rule.reason, ', '.join(map(str, pages))))
    stale = [r for r in RULES if not r.hits]
    for cp, kind, key, ours, python in unexpected:
        what = 'decoding %s' % key if kind == 'D' else 'encoding U+%s' % key
        if kind == 'D':
            ours = 'undefined' if ours == NONE else 'U+' + ours
            python = 'undefined' if python == NONE else 'U+' + python
        print('DIFFERENCE code page %d, %s: ours %s, Python %s' % (cp, what, ours, python))
    for rule in stale:
        print('STALE RULE (matches nothing any more): %s' % rule.reason)
    print('%d entries compared, %d unexpected differences' % (compared, len(unexpected)))
    return 1 if unexpected or stale else 0


if __name__ == '__main__':
    sys.exit(main())
