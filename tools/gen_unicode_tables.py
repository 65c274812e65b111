#!/usr/bin/env python3
"""Writes the constant Unicode 6.0.0 tables of norvia_charinfo as C++ source.

Regenerate (from the repository root):

    python3 tools/gen_unicode_tables.py ../shared/ucd-6.0.0 src/charinfo

The first argument is the folder of the Unicode 6.0.0 data files, the second the folder the
generated files go to. The output depends on nothing but the data files, so a run on the same
data reproduces the committed files byte for byte (tests/charinfo checks that).

Generated files (declarations in src/charinfo/unicode_tables.h):
    unicode_char_records.cpp   CharRecords: one record per code point or range
    unicode_block_records.cpp  BlockRecords: the 209 blocks and the closing "No Block"
    unicode_name_tables.cpp    the seven property value name tables
"""

import os
import re
import sys

CODE_SPACE = 0x110000
NO_BLOCK = 209

VERSION_NAMES = [
    "1.1 (June 1993)", "2.0 (July 1996)", "2.1 (May 1998)", "3.0 (September 1999)",
    "3.1 (March 2001)", "3.2 (March 2002)", "4.0 (April 2003)", "4.1 (March 2005)",
    "5.0 (July 2006)", "5.1 (April 2008)", "5.2 (October 2009)", "6.0 (October 2010)",
    "unassigned",
]

CATEGORY_NAMES = [
    ("C", "Other"), ("Cc", "Control"), ("Cf", "Format"), ("Cn", "Unassigned"),
    ("Co", "Private Use"), ("Cs", "Surrogate"), ("L", "Letter"), ("LC", "Cased Letter"),
    ("Ll", "Lowercase Letter"), ("Lm", "Modifier Letter"), ("Lo", "Other Letter"),
    ("Lt", "Titlecase Letter"), ("Lu", "Uppercase Letter"), ("M", "Mark"),
    ("Mc", "Spacing Mark"), ("Me", "Enclosing Mark"), ("Mn", "Nonspacing Mark"),
    ("N", "Number"), ("Nd", "Decimal Number"), ("Nl", "Letter Number"),
    ("No", "Other Number"), ("P", "Punctuation"), ("Pc", "Connector Punctuation"),
    ("Pd", "Dash Punctuation"), ("Pe", "Close Punctuation"), ("Pf", "Final Punctuation"),
    ("Pi", "Initial Punctuation"), ("Po", "Other Punctuation"), ("Ps", "Open Punctuation"),
    ("S", "Symbol"), ("Sc", "Currency Symbol"), ("Sk", "Modifier Symbol"),
    ("Sm", "Math Symbol"), ("So", "Other Symbol"), ("Z", "Separator"),
    ("Zl", "Line Separator"), ("Zp", "Paragraph Separator"), ("Zs", "Space Separator"),
]

NUMERIC_TYPE_NAMES = [("Decimal", "De"), ("Digit", "Di"), ("None", "None"), ("Numeric", "Nu")]

COMBINING_CLASS_NAMES = {
    0: "Not Reordered (NR)", 1: "Overlay (OV)", 7: "Nukta (NK)", 8: "Kana Voicing (KV)",
    9: "Virama (VR)", 200: "Attached Below Left (ATBL)", 202: "Attached Below (ATB)",
    214: "Attached Above (ATA)", 216: "Attached Above Right (ATAR)", 218: "Below Left (BL)",
    220: "Below (B)", 222: "Below Right (BR)", 224: "Left (L)", 226: "Right (R)",
    228: "Above Left (AL)", 230: "Above (A)", 232: "Above Right (AR)", 233: "Double Below (DB)",
    234: "Double Above (DA)", 240: "Iota Subscript (IS)",
}
FIXED_POSITION_CLASSES = list(range(10, 37)) + [84, 91, 103, 107, 118, 122, 129, 130, 132]

BIDI_CLASS_NAMES = [
    ("AL", "Arabic Letter"), ("AN", "Arabic Number"), ("B", "Paragraph Separator"),
    ("BN", "Boundary Neutral"), ("CS", "Common Separator"), ("EN", "European Number"),
    ("ES", "European Separator"), ("ET", "European Terminator"), ("L", "Left To Right"),
    ("LRE", "Left To Right Embedding"), ("LRO", "Left To Right Override"),
    ("NSM", "Nonspacing Mark"), ("ON", "Other Neutral"), ("PDF", "Pop Directional Format"),
    ("R", "Right To Left"), ("RLE", "Right To Left Embedding"),
    ("RLO", "Right To Left Override"), ("S", "Segment Separator"), ("WS", "White Space"),
]

JOINING_TYPE_NAMES = [
    ("C", "Join Causing"), ("D", "Dual Joining"), ("L", "Left Joining"),
    ("R", "Right Joining"), ("T", "Transparent"), ("U", "Non Joining"),
]

# (names-list / UnicodeData tag, display name, short name); index 0 is the untagged mapping.
DECOMPOSITION_TYPE_NAMES = [
    ("", "Canonical", "Can"), ("compat", "Compat", "Com"), ("circle", "Circle", "Enc"),
    ("final", "Final", "Fin"), ("font", "Font", "Font"), ("fraction", "Fraction", "Fra"),
    ("initial", "Initial", "Init"), ("isolated", "Isolated", "Iso"),
    ("medial", "Medial", "Med"), ("narrow", "Narrow", "Nar"), ("noBreak", "Nobreak", "Nb"),
    (None, "None", "None"), ("small", "Small", "Sml"), ("square", "Square", "Sqr"),
    ("sub", "Sub", "Sub"), ("super", "Super", "Sup"), ("vertical", "Vertical", "Vert"),
    ("wide", "Wide", "Wide"),
]
DECOMPOSITION_NONE = 11

FLAG_BITS = {
    "White_Space": 0x01, "Alphabetic": 0x02, "Dash": 0x08, "Hyphen": 0x08,
    "Quotation_Mark": 0x08, "Terminal_Punctuation": 0x08, "Lowercase": 0x10,
    "Uppercase": 0x20, "Diacritic": 0x40, "Deprecated": 0x80,
}
FLAG_NUMERIC = 0x04

# Words that stay lower case inside a name (not first, not last, followed by a blank).
SMALL_WORDS = {"a", "an", "and", "at", "for", "is", "of", "on", "or", "s", "the", "to", "with"}

JAMO_L = ["G", "GG", "N", "D", "DD", "R", "M", "B", "BB", "S", "SS", "", "J", "JJ", "C", "K",
          "T", "P", "H"]
JAMO_V = ["A", "AE", "YA", "YAE", "EO", "E", "YEO", "YE", "O", "WA", "WAE", "OE", "YO", "U",
          "WEO", "WE", "WI", "YU", "EU", "YI", "I"]
JAMO_T = ["", "G", "GG", "GS", "N", "NJ", "NH", "D", "L", "LG", "LM", "LB", "LS", "LT", "LP",
          "LH", "M", "B", "BS", "S", "SS", "NG", "J", "C", "K", "T", "P", "H"]
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3

HEX_TOKEN = re.compile(r"^[^0-9A-Za-z]*[0-9A-F]{4,6}[^0-9A-Za-z]*$")


# ---------------------------------------------------------------------------------------------
# Text rules

def _latin1_upper(ch):
    up = ch.upper()
    return up if len(up) == 1 and ord(up) < 0x100 else ch


def _latin1_lower(ch):
    low = ch.lower()
    return low if len(low) == 1 and ord(low) < 0x100 else ch


def _capitalise(word):
    for i, ch in enumerate(word):
        if ch.isalpha():
            return word[:i] + _latin1_upper(ch) + "".join(_latin1_lower(c) for c in word[i + 1:])
    return word


def title_case(text, keep_hex=False):
    """Display form of a name: words start after a blank or hyphen; each word gets its first
    letter upper case and the rest lower case, except the small words inside the name that
    are followed by a blank. With keep_hex, code point tokens ("03B2") stay as they are."""
    parts = re.split(r"([ -])", text)
    words = len(parts) // 2 + 1
    for k in range(words):
        i = 2 * k
        word = parts[i]
        if keep_hex and HEX_TOKEN.match(word):
            continue
        followed_by_blank = i + 1 < len(parts) and parts[i + 1] == " "
        if 0 < k < words - 1 and followed_by_blank and word.lower() in SMALL_WORDS:
            parts[i] = word.lower()
        else:
            parts[i] = _capitalise(word)
    return "".join(parts)


def code_point_list(values):
    return " ".join("%04X" % v for v in values)


# ---------------------------------------------------------------------------------------------
# Readers of the data files

def data_lines(path, encoding="utf-8"):
    with open(path, encoding=encoding) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def parse_range(text):
    lo, _, hi = text.partition("..")
    return int(lo, 16), int(hi or lo, 16)


def range_property(path, convert, default):
    values = [default] * CODE_SPACE
    for fields in data_lines(path):
        lo, hi = parse_range(fields[0])
        value = convert(fields[1])
        values[lo:hi + 1] = [value] * (hi - lo + 1)
    return values


def index_of(pairs, short):
    for i, pair in enumerate(pairs):
        if pair[0] == short:
            return i
    raise ValueError("unknown property value " + short)


class Ucd:
    def __init__(self, folder):
        path = lambda *p: os.path.join(folder, *p)
        self.read_unicode_data(path("UnicodeData.txt"))
        self.read_blocks(path("Blocks.txt"))
        versions = {name.split(" ")[0]: i for i, name in enumerate(VERSION_NAMES)}
        self.version = range_property(path("DerivedAge.txt"), versions.__getitem__, 12)
        self.category = range_property(path("extracted", "DerivedGeneralCategory.txt"),
                                       lambda v: index_of(CATEGORY_NAMES, v), 3)
        numeric = {n[0]: i for i, n in enumerate(NUMERIC_TYPE_NAMES)}
        self.numeric_type = range_property(path("extracted", "DerivedNumericType.txt"),
                                           numeric.__getitem__, 2)
        self.combining_class = range_property(path("extracted", "DerivedCombiningClass.txt"),
                                              int, 0)
        self.bidi_class = range_property(path("extracted", "DerivedBidiClass.txt"),
                                         lambda v: index_of(BIDI_CLASS_NAMES, v), 8)
        self.joining_type = range_property(path("extracted", "DerivedJoiningType.txt"),
                                           lambda v: index_of(JOINING_TYPE_NAMES, v), 5)
        self.read_flags(path("PropList.txt"), path("DerivedCoreProperties.txt"))
        self.read_cases(path("SpecialCasing.txt"), path("CaseFolding.txt"))
        self.formal_aliases = {}
        for fields in data_lines(path("NameAliases.txt")):
            self.formal_aliases.setdefault(int(fields[0], 16), []).append(title_case(fields[1]))
        self.numeric_ideographs = set()
        for fields in data_lines(path("Unihan", "Unihan_NumericValues.txt")):
            self.numeric_ideographs.add(int(fields[0].split()[0][2:], 16))
        self.read_names_list(path("NamesList.txt"))

    def read_unicode_data(self, path):
        self.entries = {}          # code point -> UnicodeData fields
        self.ranges = []           # (first, last, range name) of the <..., First>/<..., Last> pairs
        first = None
        for fields in data_lines(path):
            cp = int(fields[0], 16)
            if fields[1].endswith(", First>"):
                first = cp
            elif fields[1].endswith(", Last>"):
                self.ranges.append((first, cp, fields[1][1:-len(", Last>")], fields))
            else:
                self.entries[cp] = fields

    def read_blocks(self, path):
        self.blocks = []
        self.block = [NO_BLOCK] * CODE_SPACE
        for fields in data_lines(path):
            lo, hi = parse_range(fields[0])
            self.block[lo:hi + 1] = [len(self.blocks)] * (hi - lo + 1)
            self.blocks.append((lo, hi, fields[1]))
        assert len(self.blocks) == NO_BLOCK

    def read_flags(self, prop_list, core_properties):
        self.flags = bytearray(CODE_SPACE)
        for path in (prop_list, core_properties):
            for fields in data_lines(path):
                bit = FLAG_BITS.get(fields[1])
                if bit:
                    lo, hi = parse_range(fields[0])
                    for cp in range(lo, hi + 1):
                        self.flags[cp] |= bit
        for cp in range(CODE_SPACE):
            if self.numeric_type[cp] != 2:
                self.flags[cp] |= FLAG_NUMERIC

    def read_cases(self, special_casing, case_folding):
        self.special = {}          # code point -> (lower, title, upper), unconditional only
        for fields in data_lines(special_casing):
            if len(fields) >= 5 and fields[4]:
                continue
            self.special[int(fields[0], 16)] = tuple(fields[1:4])
        self.folding = {}
        for fields in data_lines(case_folding):
            if fields[1] in ("C", "F"):
                self.folding[int(fields[0], 16)] = fields[2]

    def read_names_list(self, path):
        # code point -> {"=": [...], "*": [...], "x": [...], "#": [...]}
        self.notes = {}
        current = None
        entry = re.compile(r"^([0-9A-F]{4,6})\t")
        xref_named = re.compile(r"^\((.*) - ([0-9A-F]{4,6})\)$")
        for line in open(path, encoding="latin-1"):
            line = line.rstrip("\r\n")
            match = entry.match(line)
            if match:
                current = self.notes.setdefault(int(match.group(1), 16), {})
                continue
            if not line.startswith("\t"):
                current = None      # "@" headers end the notes of the entry before them
                continue
            if current is None or line.startswith("\t\t") or len(line) < 3 or line[2] != " ":
                continue
            kind, text = line[1], line[3:].strip()
            if kind in ("=", "*"):
                current.setdefault(kind, []).append(title_case(text, keep_hex=not text.isupper()))
            elif kind == "x":
                named = xref_named.match(text)
                if named:
                    text = named.group(2) + " " + title_case(named.group(1), keep_hex=True)
                current.setdefault(kind, []).append(text)
            elif kind == "#":
                current.setdefault(kind, []).append(text)


# ---------------------------------------------------------------------------------------------
# Records

def hangul_name_and_decomposition(cp):
    index = cp - HANGUL_FIRST
    lead, vowel, trail = index // 588, (index % 588) // 28, index % 28
    name = "HANGUL SYLLABLE " + JAMO_L[lead] + JAMO_V[vowel] + JAMO_T[trail]
    if trail == 0:
        decomposition = [0x1100 + lead, 0x1161 + vowel]
    else:
        decomposition = [cp - trail, 0x11A7 + trail]
    return title_case(name), code_point_list(decomposition)


class RecordBuilder:
    def __init__(self, ucd):
        self.ucd = ucd

    def record(self, first, last, name, fields=None, with_notes=True):
        """Field tuple of a record covering first..last; every property is the first code
        point's (callers only group code points whose properties agree)."""
        u, cp = self.ucd, first
        title = upper = lower = ""
        decomposition_type, decomposition = DECOMPOSITION_NONE, ""
        if fields is not None:
            upper, lower, title = (self.case_field(cp, f) for f in fields[12:15])
            special = u.special.get(cp)
            if special:
                lower, title, upper = (self.case_field(cp, f) for f in special)
            if fields[5]:
                decomposition_type, decomposition = self.decomposition(fields[5])
        folding = u.folding.get(cp, "")
        notes = u.notes.get(cp, {}) if with_notes else {}
        formal = u.formal_aliases.get(cp, []) if with_notes else []
        return (first, last, name, u.version[cp], u.block[cp], u.category[cp], u.flags[cp],
                u.numeric_type[cp], u.combining_class[cp], u.bidi_class[cp], u.joining_type[cp],
                title, upper, lower, folding, decomposition_type, decomposition,
                "\n".join(notes.get("=", [])), "\n".join(formal),
                "\n".join(notes.get("*", [])), "\n".join(notes.get("x", [])),
                "\n".join(notes.get("#", [])))

    @staticmethod
    def case_field(cp, text):
        return "" if not text or text == "%04X" % cp else text

    @staticmethod
    def decomposition(text):
        if text.startswith("<"):
            tag, _, mapping = text.partition(" ")
            tag = tag[1:-1]
            for i, entry in enumerate(DECOMPOSITION_TYPE_NAMES):
                if entry[0] == tag:
                    return i, mapping
            raise ValueError("unknown decomposition tag " + tag)
        return 0, text

    def display_name(self, cp, fields):
        name = fields[1]
        if name == "<control>":
            return title_case(fields[10])
        if name.startswith("CJK COMPATIBILITY IDEOGRAPH-"):
            return "Cjk Compatibility Ideograph"
        return title_case(name)

    def build(self):
        u = self.ucd
        records = []
        for cp, fields in u.entries.items():
            records.append(self.record(cp, cp, self.display_name(cp, fields), fields))
        for first, last, range_name, fields in u.ranges:
            if range_name.startswith("Hangul Syllable"):
                for cp in range(first, last + 1):
                    name, decomposition = hangul_name_and_decomposition(cp)
                    record = list(self.record(cp, cp, name, fields))
                    record[15:17] = [0, decomposition]
                    records.append(tuple(record))
            elif range_name.startswith("CJK Ideograph"):
                records.extend(self.ideograph_ranges(first, last, fields))
            elif "Surrogate" in range_name:
                records.append(self.record(first, last, "UTF-16 Surrogate Pair", fields, False))
            elif "Private Use" in range_name:
                records.append(self.record(first, last, "", fields, False))
            else:
                raise ValueError("unknown range " + range_name)
        noncharacters = [(0xFDD0, 0xFDEF)] + [(p * 0x10000 + 0xFFFE, p * 0x10000 + 0xFFFF)
                                              for p in range(17)]
        for first, last in noncharacters:
            records.append(self.record(first, last, "Non-Character", None, False))
        records.sort()
        self.check(records)
        return records

    def ideograph_ranges(self, first, last, fields):
        """Ideographs without data of their own share range records; a numeric ideograph, or
        one whose other fields differ from its neighbours', starts a record of its own."""
        out = []
        for cp in range(first, last + 1):
            record = self.record(cp, cp, "Cjk Unified Ideograph", fields)
            single = cp in self.ucd.numeric_ideographs
            previous = out[-1] if out else None
            if (previous and not single and previous[1] == cp - 1 and previous[2:] == record[2:]
                    and previous[0] not in self.ucd.numeric_ideographs):
                out[-1] = (previous[0], cp) + record[2:]
            else:
                out.append(record)
        return out

    def check(self, records):
        covered = 0
        for previous, record in zip(records, records[1:]):
            assert previous[1] < record[0], "records overlap at %04X" % record[0]
        for record in records:
            covered += record[1] - record[0] + 1
            assert all(self.ucd.block[cp] == record[4] for cp in (record[0], record[1]))
        assert records[0][0] == 0 and records[-1][1] == 0x10FFFF
        print("%d records covering %d code points" % (len(records), covered), file=sys.stderr)


# ---------------------------------------------------------------------------------------------
# C++ output

HEADER = ("// Generated by tools/gen_unicode_tables.py from the Unicode 6.0.0 data files.\n"
          "// Do not edit; regenerate with:\n"
          "//     python3 tools/gen_unicode_tables.py ../shared/ucd-6.0.0 src/charinfo\n\n"
          "#include \"charinfo/unicode_tables.h\"\n\n"
          "namespace norvia {\n\n")
FOOTER = "\n} // namespace norvia\n"


def c_string(text):
    out = ['"']
    for ch in text:
        code = ord(ch)
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif code < 0x20 or code >= 0x7F:
            out.append("\\%03o" % code)
        elif ch == "?" and out[-1].endswith("?"):
            out.append("\\?")       # no trigraphs
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def write_file(folder, name, body):
    data = (HEADER + body + FOOTER).encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def char_records_source(records):
    lines = ["extern const CharRecord CharRecords[] = {\n"]
    for r in records:
        ints = "0x%04X, 0x%04X, %s, %d, %d, %d, 0x%02X, %d, %d, %d, %d" % (
            r[0], r[1], c_string(r[2]), *r[3:11])
        texts = ", ".join(c_string(t) for t in r[11:15])
        tail = ", ".join(c_string(t) for t in r[16:])
        lines.append("    {%s, %s, %d, %s},\n" % (ints, texts, r[15], tail))
    lines.append("};\n\nextern const int CharRecordCount = %d;\n" % len(records))
    return "".join(lines)


def block_records_source(ucd, records):
    allocated = [0] * (NO_BLOCK + 1)
    for r in records:
        for cp in range(r[0], r[1] + 1):
            allocated[ucd.block[cp]] += 1
    lines = ["extern const BlockRecord BlockRecords[] = {\n"]
    for i, (lo, hi, name) in enumerate(ucd.blocks):
        lines.append("    {0x%04X, 0x%04X, %d, %s},\n" % (lo, hi, allocated[i], c_string(name)))
    lines.append("    {-1, -1, %d, \"No Block\"},\n};\n" % allocated[NO_BLOCK])
    return "".join(lines)


def name_table(name, texts):
    body = "".join("    %s,\n" % c_string(t) for t in texts)
    return "extern const char* const %s[] = {\n%s};\n" % (name, body)


def name_tables_source():
    combining = [""] * 256
    for value in FIXED_POSITION_CLASSES:
        combining[value] = str(value)
    for value, text in COMBINING_CLASS_NAMES.items():
        combining[value] = "%d: %s" % (value, text)
    tables = [
        name_table("VersionNames", VERSION_NAMES),
        name_table("CategoryNames", ["%s (%s)" % (n, s) for s, n in CATEGORY_NAMES]),
        name_table("NumericTypeNames", ["%s (%s)" % n for n in NUMERIC_TYPE_NAMES]),
        name_table("CombiningClassNames", combining),
        name_table("BidiClassNames", ["%s (%s)" % (n, s) for s, n in BIDI_CLASS_NAMES]),
        name_table("JoiningTypeNames", ["%s (%s)" % (n, s) for s, n in JOINING_TYPE_NAMES]),
        name_table("DecompositionTypeNames",
                   ["%s (%s)" % (n, s) for _, n, s in DECOMPOSITION_TYPE_NAMES]),
    ]
    return "\n".join(tables)


def main(argv):
    if len(argv) != 3:
        print("usage: gen_unicode_tables.py UCD_FOLDER OUTPUT_FOLDER", file=sys.stderr)
        return 2
    ucd = Ucd(argv[1])
    records = RecordBuilder(ucd).build()
    write_file(argv[2], "unicode_char_records.cpp", char_records_source(records))
    write_file(argv[2], "unicode_block_records.cpp", block_records_source(ucd, records))
    write_file(argv[2], "unicode_name_tables.cpp", name_tables_source())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
