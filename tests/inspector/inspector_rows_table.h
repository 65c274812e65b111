#pragma once
// The inspector's rows for known byte strings in both byte orders, computed once with Python's
// struct, datetime, uuid and codecs by the script below (run with python3, its output pasted
// as the table). A float is written with the shortest digits that read back as the same value
// of its width, fixed or with an exponent, whichever is shorter; code points without their
// names (the names come from the program's own character database). TOO_FEW and INVALID stand
// for the rows that cannot be read.
//
// import struct, datetime, uuid, math, codecs
// from decimal import Decimal
//
// def cfmt(x, exact=None):
//     # shortest digits that read back (repr), fixed or exponent form, whichever is shorter (ties:
//     # fixed); a whole number in fixed form is written with the exact digits of `exact`
//     if math.isnan(x): return '-nan' if math.copysign(1, x) < 0 else 'nan'
//     if math.isinf(x): return '-inf' if x < 0 else 'inf'
//     if x == 0: return '-0' if math.copysign(1, x) < 0 else '0'
//     sign, digits, exp = Decimal(repr(x)).normalize().as_tuple()
//     ds = ''.join(map(str, digits)); n = len(ds); e10 = exp + n - 1  # value = d.ddd * 10^e10
//     s = '-' if sign else ''
//     sci = ds[0] + ('.' + ds[1:] if n > 1 else '') + 'e' + ('-' if e10 < 0 else '+') + '%02d' % abs(e10)
//     if e10 >= n - 1: fix = str(abs(int(x if exact is None else exact)))
//     elif e10 >= 0: fix = ds[:e10 + 1] + '.' + ds[e10 + 1:]
//     else: fix = '0.' + '0' * (-e10 - 1) + ds
//     return s + (fix if len(fix) <= len(sci) else sci)
//
// def shortest_float(v, code):
//     if math.isnan(v) or math.isinf(v): return cfmt(v)
//     packed = struct.pack('<' + code, v)
//     for p in range(1, 18):
//         s = '%.*g' % (p, v)
//         try:
//             if struct.pack('<' + code, float(s)) == packed:
//                 return cfmt(float(s), v if code == 'f' else None)
//         except OverflowError:
//             pass
//
// def leb(b, signed):
//     val = 0
//     for i in range(10):
//         if i >= len(b): return 'TOO_FEW'
//         x = b[i]; val |= (x & 0x7f) << (7 * i)
//         if not x & 0x80:
//             if signed and x & 0x40: val -= 1 << (7 * (i + 1))
//             lo, hi = (-(1 << 63), (1 << 63) - 1) if signed else (0, (1 << 64) - 1)
//             return str(val) if lo <= val <= hi else 'INVALID'
//     return 'INVALID'
//
// def cp(c):
//     return 'U+%04X' % c
//
// def utf8(b):
//     dec = codecs.getincrementaldecoder('utf-8')('strict')
//     for i in range(min(4, len(b))):
//         try: out = dec.decode(b[i:i+1])
//         except UnicodeDecodeError: return 'INVALID'
//         if out: return cp(ord(out[0]))
//     return 'TOO_FEW'
//
// def utf16(b, o):
//     if len(b) < 2: return 'TOO_FEW'
//     enc = 'utf-16-le' if o == '<' else 'utf-16-be'
//     u = struct.unpack(o + 'H', b[:2])[0]
//     if 0xD800 <= u <= 0xDBFF:
//         if len(b) < 4: return 'TOO_FEW'
//     n = 4 if 0xD800 <= u <= 0xDBFF else 2
//     try: return cp(ord(b[:n].decode(enc)[0]))
//     except UnicodeDecodeError: return 'INVALID'
//
// def utf32(b, o):
//     if len(b) < 4: return 'TOO_FEW'
//     try: return cp(ord(b[:4].decode('utf-32-le' if o == '<' else 'utf-32-be')))
//     except UnicodeDecodeError: return 'INVALID'
//
// def unix(secs):
//     try: return (datetime.datetime(1970, 1, 1) + datetime.timedelta(seconds=secs)).isoformat() + 'Z'
//     except OverflowError: return 'INVALID'
//
// def dosdate(v):
//     try: return datetime.date(1980 + (v >> 9), (v >> 5) & 15, v & 31).isoformat()
//     except ValueError: return 'INVALID'
//
// def dostime(v):
//     try: return datetime.time(v >> 11, (v >> 5) & 63, (v & 31) * 2).isoformat()
//     except ValueError: return 'INVALID'
//
// def filetime(v):
//     try: t = datetime.datetime(1601, 1, 1) + datetime.timedelta(microseconds=v // 10)
//     except OverflowError: return 'INVALID'
//     return t.strftime('%Y-%m-%dT%H:%M:%S').rjust(19, '0') + ('.%07d' % (v % 10**7) if v % 10**7 else '') + 'Z'
//
// def rows(b, o):
//     def num(code, n):
//         return 'TOO_FEW' if len(b) < n else struct.unpack(o + code, b[:n])[0]
//     out = []
//     for name, code, n in [('int8','b',1),('uint8','B',1),('int16','h',2),('uint16','H',2),('int32','i',4),('uint32','I',4),('int64','q',8),('uint64','Q',8)]:
//         out.append((name, str(num(code, n))))
//     for name, code, n in [('float16','e',2),('float32','f',4),('float64','d',8)]:
//         v = num(code, n)
//         out.append((name, v if v == 'TOO_FEW' else shortest_float(v, code)))
//     out.append(('bits', format(b[0], '08b') if b else 'TOO_FEW'))
//     out.append(('sleb128', leb(b, True)))
//     out.append(('uleb128', leb(b, False)))
//     out.append(('utf8', utf8(b) if b else 'TOO_FEW'))
//     out.append(('utf16', utf16(b, o)))
//     out.append(('utf32', utf32(b, o)))
//     v = num('i', 4); out.append(('time32', v if v == 'TOO_FEW' else unix(v)))
//     v = num('q', 8); out.append(('time64', v if v == 'TOO_FEW' else unix(v)))
//     v = num('H', 2); out.append(('dosdate', v if v == 'TOO_FEW' else dosdate(v)))
//     v = num('H', 2); out.append(('dostime', v if v == 'TOO_FEW' else dostime(v)))
//     v = num('Q', 8); out.append(('filetime', v if v == 'TOO_FEW' else filetime(v)))
//     if len(b) < 16: out.append(('guid', 'TOO_FEW'))
//     else: out.append(('guid', str(uuid.UUID(bytes_le=b[:16]) if o == '<' else uuid.UUID(bytes=b[:16])).upper()))
//     return out
//
// ft = (1609459200 + 11644473600) * 10**7 + 1234567
// cases = [
//     ('all ones', 'ff' * 16),
//     ('float32 one', '0000803f' + '00' * 12),
//     ('float64 one', '3ff0000000000000' + '0123456789abcdef'),
//     ('euro sign', 'e282ac41' + '10' * 12),
//     ('surrogate pair', '3dd800de' + '20' * 12),
//     ('unix 2021', '0066ee5f00000000' + '5a' * 8),
//     ('filetime', struct.pack('<Q', ft).hex() + 'c3' * 8),
//     ('dos stamp', struct.pack('<HH', (13 << 11) | (26 << 5) | 29, (41 << 9) | (1 << 5) | 1).hex() + '00' * 12),
//     ('guid', '00112233445566778899aabbccddeeff'),
//     ('leb128', 'e58e26' + '00' * 13),
//     ('negative leb128', 'c0bb78' + '00' * 13),
//     ('widest uleb128', 'ff' * 9 + '01' + '00' * 6),
//     ('largest float', 'ffff7f7fffffffffffffef7f00000000'),
//     ('half one', '003c' + '00' * 14),
//     ('largest half', 'ff7b' + '00' * 14),
//     ('half third', '5535' + '00' * 14),
//     ('half subnormal', '0100' + '00' * 14),
//     ('overlong utf8', 'c0af' + '00' * 14),
//     ('utf8 surrogate', 'eda080' + '00' * 13),
//     ('lone low surrogate', '00dc00dc' + '00' * 12),
//     ('one byte', '41'),
//     ('cut utf8', 'e282'),
//     ('cut leb128', '8080'),
//     ('three bytes', 'd8003d'),
// ]
// print('// Generated by the script in the comment above; do not edit by hand.')
// for label, hexs in cases:
//     b = bytes.fromhex(hexs)
//     for o, on in (('<', 'Little'), ('>', 'Big')):
//         text = ''.join('%s %s\\n' % r for r in rows(b, o))
//         print('    {"%s", "%s", ByteOrder::%s,\n     "%s"},' % (label, hexs, on, text))

#include "inspector/data_inspector.h"

namespace norvia::test {

struct InspectorRowsCase {
    const char* label;
    const char* hex;
    ByteOrder order;
    const char* rows;
};

inline const InspectorRowsCase kInspectorRowsCases[] = {
    {"all ones", "ffffffffffffffffffffffffffffffff", ByteOrder::Little,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 -1\nuint32 4294967295\nint64 -1\nuint64 18446744073709551615\nfloat16 -nan\nfloat32 -nan\nfloat64 -nan\nbits 11111111\nsleb128 INVALID\nuleb128 INVALID\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 1969-12-31T23:59:59Z\ntime64 1969-12-31T23:59:59Z\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF\n"},
    {"all ones", "ffffffffffffffffffffffffffffffff", ByteOrder::Big,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 -1\nuint32 4294967295\nint64 -1\nuint64 18446744073709551615\nfloat16 -nan\nfloat32 -nan\nfloat64 -nan\nbits 11111111\nsleb128 INVALID\nuleb128 INVALID\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 1969-12-31T23:59:59Z\ntime64 1969-12-31T23:59:59Z\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF\n"},
    {"float32 one", "0000803f000000000000000000000000", ByteOrder::Little,
     "int8 0\nuint8 0\nint16 0\nuint16 0\nint32 1065353216\nuint32 1065353216\nint64 1065353216\nuint64 1065353216\nfloat16 0\nfloat32 1\nfloat64 5.263544247e-315\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+0000\nutf32 INVALID\ntime32 2003-10-05T11:26:56Z\ntime64 2003-10-05T11:26:56Z\ndosdate INVALID\ndostime 00:00:00\nfiletime 1601-01-01T00:01:46.5353216Z\nguid 3F800000-0000-0000-0000-000000000000\n"},
    {"float32 one", "0000803f000000000000000000000000", ByteOrder::Big,
     "int8 0\nuint8 0\nint16 0\nuint16 0\nint32 32831\nuint32 32831\nint64 141008071294976\nuint64 141008071294976\nfloat16 0\nfloat32 4.6006e-41\nfloat64 6.9667243813181e-310\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+0000\nutf32 U+803F\ntime32 1970-01-01T09:07:11Z\ntime64 INVALID\ndosdate INVALID\ndostime 00:00:00\nfiletime 1601-06-13T04:53:27.1294976Z\nguid 0000803F-0000-0000-0000-000000000000\n"},
    {"float64 one", "3ff00000000000000123456789abcdef", ByteOrder::Little,
     "int8 63\nuint8 63\nint16 -4033\nuint16 61503\nint32 61503\nuint32 61503\nint64 61503\nuint64 61503\nfloat16 -8696\nfloat32 8.6184e-41\nfloat64 3.03865e-319\nbits 00111111\nsleb128 63\nuleb128 63\nutf8 U+003F\nutf16 U+F03F\nutf32 U+F03F\ntime32 1970-01-01T17:05:03Z\ntime64 1970-01-01T17:05:03Z\ndosdate 2100-01-31\ndostime INVALID\nfiletime 1601-01-01T00:00:00.0061503Z\nguid 0000F03F-0000-0000-0123-456789ABCDEF\n"},
    {"float64 one", "3ff00000000000000123456789abcdef", ByteOrder::Big,
     "int8 63\nuint8 63\nint16 16368\nuint16 16368\nint32 1072693248\nuint32 1072693248\nint64 4607182418800017408\nuint64 4607182418800017408\nfloat16 1.984\nfloat32 1.875\nfloat64 1\nbits 00111111\nsleb128 63\nuleb128 63\nutf8 U+003F\nutf16 U+3FF0\nutf32 INVALID\ntime32 2003-12-29T10:20:48Z\ntime64 INVALID\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid 3FF00000-0000-0000-0123-456789ABCDEF\n"},
    {"euro sign", "e282ac41101010101010101010101010", ByteOrder::Little,
     "int8 -30\nuint8 226\nint16 -32030\nuint16 33506\nint32 1101824738\nuint32 1101824738\nint64 1157442766241563362\nuint64 1157442766241563362\nfloat16 -4.4e-05\nfloat32 21.563908\nfloat64 2.5865637467852463e-231\nbits 11100010\nsleb128 -131399326\nuleb128 137036130\nutf8 U+20AC\nutf16 U+82E2\nutf32 INVALID\ntime32 2004-11-30T14:25:38Z\ntime64 INVALID\ndosdate 2045-07-02\ndostime 16:23:04\nfiletime 5268-10-15T19:57:04.1563362Z\nguid 41AC82E2-1010-1010-1010-101010101010\n"},
    {"euro sign", "e282ac41101010101010101010101010", ByteOrder::Big,
     "int8 -30\nuint8 226\nint16 -7550\nuint16 57986\nint32 -494752703\nuint32 3800214593\nint64 -2124946678723112944\nuint64 16321797394986438672\nfloat16 -833\nfloat32 -1.2052445e+21\nfloat64 -3.440952214867532e+166\nbits 11100010\nsleb128 -131399326\nuleb128 137036130\nutf8 U+20AC\nutf16 U+E282\nutf32 INVALID\ntime32 1954-04-28T16:41:37Z\ntime64 INVALID\ndosdate 2093-04-02\ndostime INVALID\nfiletime INVALID\nguid E282AC41-1010-1010-1010-101010101010\n"},
    {"surrogate pair", "3dd800de202020202020202020202020", ByteOrder::Little,
     "int8 61\nuint8 61\nint16 -10179\nuint16 55357\nint32 -570369987\nuint32 3724597309\nint64 2314885534004074557\nuint64 2314885534004074557\nfloat16 -135.6\nfloat32 -2.3210594e+18\nfloat64 6.013474237524689e-154\nbits 00111101\nsleb128 61\nuleb128 61\nutf8 U+003D\nutf16 U+1F600\nutf32 INVALID\ntime32 1951-12-05T11:53:33Z\ntime64 INVALID\ndosdate 2088-01-29\ndostime INVALID\nfiletime 8936-07-31T15:56:40.4074557Z\nguid DE00D83D-2020-2020-2020-202020202020\n"},
    {"surrogate pair", "3dd800de202020202020202020202020", ByteOrder::Big,
     "int8 61\nuint8 61\nint16 15832\nuint16 15832\nint32 1037566174\nuint32 1037566174\nint64 4456312785304821792\nuint64 4456312785304821792\nfloat16 1.461\nfloat32 0.105470404\nfloat64 8.73238218118797e-11\nbits 00111101\nsleb128 61\nuleb128 61\nutf8 U+003D\nutf16 U+3DD8\nutf32 INVALID\ntime32 2002-11-17T20:49:34Z\ntime64 INVALID\ndosdate INVALID\ndostime 07:46:48\nfiletime INVALID\nguid 3DD800DE-2020-2020-2020-202020202020\n"},
    {"unix 2021", "0066ee5f000000005a5a5a5a5a5a5a5a", ByteOrder::Little,
     "int8 0\nuint8 0\nint16 26112\nuint16 26112\nint32 1609459200\nuint32 1609459200\nint64 1609459200\nuint64 1609459200\nfloat16 1536\nfloat32 3.4356836e+19\nfloat64 7.95178499e-315\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+6600\nutf32 INVALID\ntime32 2021-01-01T00:00:00Z\ntime64 2021-01-01T00:00:00Z\ndosdate INVALID\ndostime 12:48:00\nfiletime 1601-01-01T00:02:40.9459200Z\nguid 5FEE6600-0000-0000-5A5A-5A5A5A5A5A5A\n"},
    {"unix 2021", "0066ee5f000000005a5a5a5a5a5a5a5a", ByteOrder::Big,
     "int8 0\nuint8 0\nint16 102\nuint16 102\nint32 6745695\nuint32 6745695\nint64 28972539413790720\nuint64 28972539413790720\nfloat16 6.1e-06\nfloat32 9.452732e-39\nfloat64 1.0204694734718322e-306\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+0066\nutf32 INVALID\ntime32 1970-03-20T01:48:15Z\ntime64 INVALID\ndosdate 1980-03-06\ndostime 00:03:12\nfiletime 1692-10-23T00:45:41.3790720Z\nguid 0066EE5F-0000-0000-5A5A-5A5A5A5A5A5A\n"},
    {"filetime", "8756480cd1dfd601c3c3c3c3c3c3c3c3", ByteOrder::Little,
     "int8 -121\nuint8 135\nint16 22151\nuint16 22151\nint32 206067335\nuint32 206067335\nint64 132539328001234567\nuint64 132539328001234567\nfloat16 104.44\nfloat32 1.5433478e-31\nfloat64 8.539094661714058e-300\nbits 10000111\nsleb128 -5369\nuleb128 11015\nutf8 INVALID\nutf16 U+5687\nutf32 INVALID\ntime32 1976-07-13T00:55:35Z\ntime64 INVALID\ndosdate 2023-04-07\ndostime 10:52:14\nfiletime 2021-01-01T00:00:00.1234567Z\nguid 0C485687-DFD1-01D6-C3C3-C3C3C3C3C3C3\n"},
    {"filetime", "8756480cd1dfd601c3c3c3c3c3c3c3c3", ByteOrder::Big,
     "int8 -121\nuint8 135\nint16 -30890\nuint16 34646\nint32 -2024388596\nuint32 2270578700\nint64 -8694682810694248959\nuint64 9752061263015302657\nfloat16 -0.00011194\nfloat32 -1.6120743e-34\nfloat64 -2.574229779856353e-273\nbits 10000111\nsleb128 -5369\nuleb128 11015\nutf8 INVALID\nutf16 U+8756\nutf32 INVALID\ntime32 1905-11-07T13:50:04Z\ntime64 INVALID\ndosdate 2047-10-22\ndostime 16:58:44\nfiletime INVALID\nguid 8756480C-D1DF-D601-C3C3-C3C3C3C3C3C3\n"},
    {"dos stamp", "5d6b2152000000000000000000000000", ByteOrder::Little,
     "int8 93\nuint8 93\nint16 27485\nuint16 27485\nint32 1377921885\nuint32 1377921885\nint64 1377921885\nuint64 1377921885\nfloat16 3770\nfloat32 173322747904\nfloat64 6.80783866e-315\nbits 01011101\nsleb128 -35\nuleb128 93\nutf8 U+005D\nutf16 U+6B5D\nutf32 INVALID\ntime32 2013-08-31T04:04:45Z\ntime64 2013-08-31T04:04:45Z\ndosdate 2033-10-29\ndostime 13:26:58\nfiletime 1601-01-01T00:02:17.7921885Z\nguid 52216B5D-0000-0000-0000-000000000000\n"},
    {"dos stamp", "5d6b2152000000000000000000000000", ByteOrder::Big,
     "int8 93\nuint8 93\nint16 23915\nuint16 23915\nint32 1567301970\nuint32 1567301970\nint64 6731510704106373120\nuint64 6731510704106373120\nfloat16 346.8\nfloat32 1.0589321e+18\nfloat64 1.0338565643800301e+142\nbits 01011101\nsleb128 -35\nuleb128 93\nutf8 U+005D\nutf16 U+5D6B\nutf32 INVALID\ntime32 2019-09-01T01:39:30Z\ntime64 INVALID\ndosdate 2026-11-11\ndostime 11:43:22\nfiletime INVALID\nguid 5D6B2152-0000-0000-0000-000000000000\n"},
    {"guid", "00112233445566778899aabbccddeeff", ByteOrder::Little,
     "int8 0\nuint8 0\nint16 4352\nuint16 4352\nint32 857870592\nuint32 857870592\nint64 8603657889541918976\nuint64 8603657889541918976\nfloat16 0.0006104\nfloat32 3.7734026e-08\nfloat64 1.4402392267837606e+267\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+1100\nutf32 INVALID\ntime32 1997-03-09T01:23:12Z\ntime64 INVALID\ndosdate INVALID\ndostime 02:08:00\nfiletime INVALID\nguid 33221100-5544-7766-8899-AABBCCDDEEFF\n"},
    {"guid", "00112233445566778899aabbccddeeff", ByteOrder::Big,
     "int8 0\nuint8 0\nint16 17\nuint16 17\nint32 1122867\nuint32 1122867\nint64 4822678189205111\nuint64 4822678189205111\nfloat16 1e-06\nfloat32 1.573472e-39\nfloat64 2.3827196142341166e-308\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+0011\nutf32 INVALID\ntime32 1970-01-13T23:54:27Z\ntime64 INVALID\ndosdate INVALID\ndostime 00:00:34\nfiletime 1616-04-13T19:16:58.9205111Z\nguid 00112233-4455-6677-8899-AABBCCDDEEFF\n"},
    {"leb128", "e58e2600000000000000000000000000", ByteOrder::Little,
     "int8 -27\nuint8 229\nint16 -28955\nuint16 36581\nint32 2526949\nuint32 2526949\nint64 2526949\nuint64 2526949\nfloat16 -0.0004208\nfloat32 3.54101e-39\nfloat64 1.2484787e-317\nbits 11100101\nsleb128 624485\nuleb128 624485\nutf8 INVALID\nutf16 U+8EE5\nutf32 INVALID\ntime32 1970-01-30T05:55:49Z\ntime64 1970-01-30T05:55:49Z\ndosdate 2051-07-05\ndostime 17:55:10\nfiletime 1601-01-01T00:00:00.2526949Z\nguid 00268EE5-0000-0000-0000-000000000000\n"},
    {"leb128", "e58e2600000000000000000000000000", ByteOrder::Big,
     "int8 -27\nuint8 229\nint16 -6770\nuint16 58766\nint32 -443668992\nuint32 3851298304\nint64 -1905543810889285632\nuint64 16541200262820265984\nfloat16 -1422\nfloat32 -8.390963e+22\nfloat64 -1.5637676347960695e+181\nbits 11100101\nsleb128 624485\nuleb128 624485\nutf8 INVALID\nutf16 U+E58E\nutf32 INVALID\ntime32 1955-12-10T22:36:48Z\ntime64 INVALID\ndosdate 2094-12-14\ndostime INVALID\nfiletime INVALID\nguid E58E2600-0000-0000-0000-000000000000\n"},
    {"negative leb128", "c0bb7800000000000000000000000000", ByteOrder::Little,
     "int8 -64\nuint8 192\nint16 -17472\nuint16 48064\nint32 7912384\nuint32 7912384\nint64 7912384\nuint64 7912384\nfloat16 -0.9688\nfloat32 1.1087612e-38\nfloat64 3.909237e-317\nbits 11000000\nsleb128 -123456\nuleb128 1973696\nutf8 INVALID\nutf16 U+BBC0\nutf32 INVALID\ntime32 1970-04-02T13:53:04Z\ntime64 1970-04-02T13:53:04Z\ndosdate INVALID\ndostime 23:30:00\nfiletime 1601-01-01T00:00:00.7912384Z\nguid 0078BBC0-0000-0000-0000-000000000000\n"},
    {"negative leb128", "c0bb7800000000000000000000000000", ByteOrder::Big,
     "int8 -64\nuint8 192\nint16 -16197\nuint16 49339\nint32 -1061455872\nuint32 3233511424\nint64 -4558918256387162112\nuint64 13887825817322389504\nfloat16 -2.365\nfloat32 -5.8583984\nfloat64 -7032\nbits 11000000\nsleb128 -123456\nuleb128 1973696\nutf8 INVALID\nutf16 U+C0BB\nutf32 INVALID\ntime32 1936-05-13T15:08:48Z\ntime64 INVALID\ndosdate 2076-05-27\ndostime INVALID\nfiletime INVALID\nguid C0BB7800-0000-0000-0000-000000000000\n"},
    {"widest uleb128", "ffffffffffffffffff01000000000000", ByteOrder::Little,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 -1\nuint32 4294967295\nint64 -1\nuint64 18446744073709551615\nfloat16 -nan\nfloat32 -nan\nfloat64 -nan\nbits 11111111\nsleb128 INVALID\nuleb128 18446744073709551615\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 1969-12-31T23:59:59Z\ntime64 1969-12-31T23:59:59Z\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid FFFFFFFF-FFFF-FFFF-FF01-000000000000\n"},
    {"widest uleb128", "ffffffffffffffffff01000000000000", ByteOrder::Big,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 -1\nuint32 4294967295\nint64 -1\nuint64 18446744073709551615\nfloat16 -nan\nfloat32 -nan\nfloat64 -nan\nbits 11111111\nsleb128 INVALID\nuleb128 18446744073709551615\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 1969-12-31T23:59:59Z\ntime64 1969-12-31T23:59:59Z\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid FFFFFFFF-FFFF-FFFF-FF01-000000000000\n"},
    {"largest float", "ffff7f7fffffffffffffef7f00000000", ByteOrder::Little,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 2139095039\nuint32 2139095039\nint64 -2155872257\nuint64 18446744071553679359\nfloat16 -nan\nfloat32 3.4028235e+38\nfloat64 -nan\nbits 11111111\nsleb128 -1\nuleb128 2097151\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 2037-10-14T01:03:59Z\ntime64 1901-09-07T18:35:43Z\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid 7F7FFFFF-FFFF-FFFF-FFFF-EF7F00000000\n"},
    {"largest float", "ffff7f7fffffffffffffef7f00000000", ByteOrder::Big,
     "int8 -1\nuint8 255\nint16 -1\nuint16 65535\nint32 -32897\nuint32 4294934399\nint64 -141287244169217\nuint64 18446602786465382399\nfloat16 -nan\nfloat32 -nan\nfloat64 -nan\nbits 11111111\nsleb128 -1\nuleb128 2097151\nutf8 INVALID\nutf16 U+FFFF\nutf32 INVALID\ntime32 1969-12-31T14:51:43Z\ntime64 INVALID\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid FFFF7F7F-FFFF-FFFF-FFFF-EF7F00000000\n"},
    {"half one", "003c0000000000000000000000000000", ByteOrder::Little,
     "int8 0\nuint8 0\nint16 15360\nuint16 15360\nint32 15360\nuint32 15360\nint64 15360\nuint64 15360\nfloat16 1\nfloat32 2.1524e-41\nfloat64 7.589e-320\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+3C00\nutf32 U+3C00\ntime32 1970-01-01T04:16:00Z\ntime64 1970-01-01T04:16:00Z\ndosdate INVALID\ndostime 07:32:00\nfiletime 1601-01-01T00:00:00.0015360Z\nguid 00003C00-0000-0000-0000-000000000000\n"},
    {"half one", "003c0000000000000000000000000000", ByteOrder::Big,
     "int8 0\nuint8 0\nint16 60\nuint16 60\nint32 3932160\nuint32 3932160\nint64 16888498602639360\nuint64 16888498602639360\nfloat16 3.6e-06\nfloat32 5.51013e-39\nfloat64 1.557551700955041e-307\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+003C\nutf32 INVALID\ntime32 1970-02-15T12:16:00Z\ntime64 INVALID\ndosdate 1980-01-28\ndostime 00:01:56\nfiletime 1654-07-08T20:57:40.2639360Z\nguid 003C0000-0000-0000-0000-000000000000\n"},
    {"largest half", "ff7b0000000000000000000000000000", ByteOrder::Little,
     "int8 -1\nuint8 255\nint16 31743\nuint16 31743\nint32 31743\nuint32 31743\nint64 31743\nuint64 31743\nfloat16 65500\nfloat32 4.4481e-41\nfloat64 1.5683e-319\nbits 11111111\nsleb128 -513\nuleb128 15871\nutf8 INVALID\nutf16 U+7BFF\nutf32 U+7BFF\ntime32 1970-01-01T08:49:03Z\ntime64 1970-01-01T08:49:03Z\ndosdate INVALID\ndostime INVALID\nfiletime 1601-01-01T00:00:00.0031743Z\nguid 00007BFF-0000-0000-0000-000000000000\n"},
    {"largest half", "ff7b0000000000000000000000000000", ByteOrder::Big,
     "int8 -1\nuint8 255\nint16 -133\nuint16 65403\nint32 -8716288\nuint32 4286251008\nint64 -37436171902517248\nuint64 18409307901807034368\nfloat16 -nan\nfloat32 -3.3363623e+38\nfloat64 -1.1850027988594368e+306\nbits 11111111\nsleb128 -513\nuleb128 15871\nutf8 INVALID\nutf16 U+FF7B\nutf32 INVALID\ntime32 1969-09-22T02:48:32Z\ntime64 INVALID\ndosdate 2107-11-27\ndostime INVALID\nfiletime INVALID\nguid FF7B0000-0000-0000-0000-000000000000\n"},
    {"half third", "55350000000000000000000000000000", ByteOrder::Little,
     "int8 85\nuint8 85\nint16 13653\nuint16 13653\nint32 13653\nuint32 13653\nint64 13653\nuint64 13653\nfloat16 0.3333\nfloat32 1.9132e-41\nfloat64 6.7455e-320\nbits 01010101\nsleb128 -43\nuleb128 85\nutf8 U+0055\nutf16 U+3555\nutf32 U+3555\ntime32 1970-01-01T03:47:33Z\ntime64 1970-01-01T03:47:33Z\ndosdate 2006-10-21\ndostime 06:42:42\nfiletime 1601-01-01T00:00:00.0013653Z\nguid 00003555-0000-0000-0000-000000000000\n"},
    {"half third", "55350000000000000000000000000000", ByteOrder::Big,
     "int8 85\nuint8 85\nint16 21813\nuint16 21813\nint32 1429536768\nuint32 1429536768\nint64 6139813666989539328\nuint64 6139813666989539328\nfloat16 83.3\nfloat32 1.2438225e+13\nfloat64 2.939664974108368e+102\nbits 01010101\nsleb128 -43\nuleb128 85\nutf8 U+0055\nutf16 U+5535\nutf32 INVALID\ntime32 2015-04-20T13:32:48Z\ntime64 INVALID\ndosdate 2022-09-21\ndostime 10:41:42\nfiletime INVALID\nguid 55350000-0000-0000-0000-000000000000\n"},
    {"half subnormal", "01000000000000000000000000000000", ByteOrder::Little,
     "int8 1\nuint8 1\nint16 1\nuint16 1\nint32 1\nuint32 1\nint64 1\nuint64 1\nfloat16 6e-08\nfloat32 1e-45\nfloat64 5e-324\nbits 00000001\nsleb128 1\nuleb128 1\nutf8 U+0001\nutf16 U+0001\nutf32 U+0001\ntime32 1970-01-01T00:00:01Z\ntime64 1970-01-01T00:00:01Z\ndosdate INVALID\ndostime 00:00:02\nfiletime 1601-01-01T00:00:00.0000001Z\nguid 00000001-0000-0000-0000-000000000000\n"},
    {"half subnormal", "01000000000000000000000000000000", ByteOrder::Big,
     "int8 1\nuint8 1\nint16 256\nuint16 256\nint32 16777216\nuint32 16777216\nint64 72057594037927936\nuint64 72057594037927936\nfloat16 1.526e-05\nfloat32 2.3509887e-38\nfloat64 7.291122019556398e-304\nbits 00000001\nsleb128 1\nuleb128 1\nutf8 U+0001\nutf16 U+0100\nutf32 INVALID\ntime32 1970-07-14T04:20:16Z\ntime64 INVALID\ndosdate INVALID\ndostime 00:08:00\nfiletime 1829-05-05T23:50:03.7927936Z\nguid 01000000-0000-0000-0000-000000000000\n"},
    {"overlong utf8", "c0af0000000000000000000000000000", ByteOrder::Little,
     "int8 -64\nuint8 192\nint16 -20544\nuint16 44992\nint32 44992\nuint32 44992\nint64 44992\nuint64 44992\nfloat16 -0.1211\nfloat32 6.3047e-41\nfloat64 2.2229e-319\nbits 11000000\nsleb128 6080\nuleb128 6080\nutf8 INVALID\nutf16 U+AFC0\nutf32 U+AFC0\ntime32 1970-01-01T12:29:52Z\ntime64 1970-01-01T12:29:52Z\ndosdate INVALID\ndostime INVALID\nfiletime 1601-01-01T00:00:00.0044992Z\nguid 0000AFC0-0000-0000-0000-000000000000\n"},
    {"overlong utf8", "c0af0000000000000000000000000000", ByteOrder::Big,
     "int8 -64\nuint8 192\nint16 -16209\nuint16 49327\nint32 -1062273024\nuint32 3232694272\nint64 -4562427897503023104\nuint64 13884316176206528512\nfloat16 -2.342\nfloat32 -5.46875\nfloat64 -3968\nbits 11000000\nsleb128 6080\nuleb128 6080\nutf8 INVALID\nutf16 U+C0AF\nutf32 INVALID\ntime32 1936-05-04T04:09:36Z\ntime64 INVALID\ndosdate 2076-05-15\ndostime INVALID\nfiletime INVALID\nguid C0AF0000-0000-0000-0000-000000000000\n"},
    {"utf8 surrogate", "eda08000000000000000000000000000", ByteOrder::Little,
     "int8 -19\nuint8 237\nint16 -24339\nuint16 41197\nint32 8429805\nuint32 8429805\nint64 8429805\nuint64 8429805\nfloat16 -0.00962\nfloat32 1.1812673e-38\nfloat64 4.164877e-317\nbits 11101101\nsleb128 4205\nuleb128 4205\nutf8 INVALID\nutf16 U+A0ED\nutf32 INVALID\ntime32 1970-04-08T13:36:45Z\ntime64 1970-04-08T13:36:45Z\ndosdate 2060-07-13\ndostime 20:07:26\nfiletime 1601-01-01T00:00:00.8429805Z\nguid 0080A0ED-0000-0000-0000-000000000000\n"},
    {"utf8 surrogate", "eda08000000000000000000000000000", ByteOrder::Big,
     "int8 -19\nuint8 237\nint16 -4704\nuint16 60832\nint32 -308248576\nuint32 3986718720\nint64 -1323917552958570496\nuint64 17122826520750981120\nfloat16 -5760\nfloat32 -6.209043e+27\nfloat64 -1.1649057579671397e+220\nbits 11101101\nsleb128 4205\nuleb128 4205\nutf8 INVALID\nutf16 U+EDA0\nutf32 INVALID\ntime32 1960-03-26T07:23:44Z\ntime64 INVALID\ndosdate INVALID\ndostime INVALID\nfiletime INVALID\nguid EDA08000-0000-0000-0000-000000000000\n"},
    {"lone low surrogate", "00dc00dc000000000000000000000000", ByteOrder::Little,
     "int8 0\nuint8 0\nint16 -9216\nuint16 56320\nint32 -603923456\nuint32 3691043840\nint64 3691043840\nuint64 3691043840\nfloat16 -256\nfloat32 -1.4508276e+17\nfloat64 1.8236179586e-314\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 INVALID\nutf32 INVALID\ntime32 1950-11-12T03:29:04Z\ntime64 2086-12-18T09:57:20Z\ndosdate INVALID\ndostime INVALID\nfiletime 1601-01-01T00:06:09.1043840Z\nguid DC00DC00-0000-0000-0000-000000000000\n"},
    {"lone low surrogate", "00dc00dc000000000000000000000000", ByteOrder::Big,
     "int8 0\nuint8 0\nint16 220\nuint16 220\nint32 14418140\nuint32 14418140\nint64 61925439769149440\nuint64 61925439769149440\nfloat16 1.31e-05\nfloat32 2.0204117e-38\nfloat64 1.5951241590626774e-304\nbits 00000000\nsleb128 0\nuleb128 0\nutf8 U+0000\nutf16 U+00DC\nutf32 INVALID\ntime32 1970-06-16T21:02:20Z\ntime64 INVALID\ndosdate 1980-06-28\ndostime 00:06:56\nfiletime 1797-03-26T23:06:16.9149440Z\nguid 00DC00DC-0000-0000-0000-000000000000\n"},
    {"one byte", "41", ByteOrder::Little,
     "int8 65\nuint8 65\nint16 TOO_FEW\nuint16 TOO_FEW\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 TOO_FEW\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 01000001\nsleb128 -63\nuleb128 65\nutf8 U+0041\nutf16 TOO_FEW\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate TOO_FEW\ndostime TOO_FEW\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"one byte", "41", ByteOrder::Big,
     "int8 65\nuint8 65\nint16 TOO_FEW\nuint16 TOO_FEW\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 TOO_FEW\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 01000001\nsleb128 -63\nuleb128 65\nutf8 U+0041\nutf16 TOO_FEW\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate TOO_FEW\ndostime TOO_FEW\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"cut utf8", "e282", ByteOrder::Little,
     "int8 -30\nuint8 226\nint16 -32030\nuint16 33506\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 -4.4e-05\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 11100010\nsleb128 TOO_FEW\nuleb128 TOO_FEW\nutf8 TOO_FEW\nutf16 U+82E2\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate 2045-07-02\ndostime 16:23:04\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"cut utf8", "e282", ByteOrder::Big,
     "int8 -30\nuint8 226\nint16 -7550\nuint16 57986\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 -833\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 11100010\nsleb128 TOO_FEW\nuleb128 TOO_FEW\nutf8 TOO_FEW\nutf16 U+E282\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate 2093-04-02\ndostime INVALID\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"cut leb128", "8080", ByteOrder::Little,
     "int8 -128\nuint8 128\nint16 -32640\nuint16 32896\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 -7.6e-06\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 10000000\nsleb128 TOO_FEW\nuleb128 TOO_FEW\nutf8 INVALID\nutf16 U+8080\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate INVALID\ndostime 16:04:00\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"cut leb128", "8080", ByteOrder::Big,
     "int8 -128\nuint8 128\nint16 -32640\nuint16 32896\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 -7.6e-06\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 10000000\nsleb128 TOO_FEW\nuleb128 TOO_FEW\nutf8 INVALID\nutf16 U+8080\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate INVALID\ndostime 16:04:00\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"three bytes", "d8003d", ByteOrder::Little,
     "int8 -40\nuint8 216\nint16 216\nuint16 216\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 1.29e-05\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 11011000\nsleb128 88\nuleb128 88\nutf8 INVALID\nutf16 U+00D8\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate 1980-06-24\ndostime 00:06:48\nfiletime TOO_FEW\nguid TOO_FEW\n"},
    {"three bytes", "d8003d", ByteOrder::Big,
     "int8 -40\nuint8 216\nint16 -10240\nuint16 55296\nint32 TOO_FEW\nuint32 TOO_FEW\nint64 TOO_FEW\nuint64 TOO_FEW\nfloat16 -128\nfloat32 TOO_FEW\nfloat64 TOO_FEW\nbits 11011000\nsleb128 88\nuleb128 88\nutf8 INVALID\nutf16 TOO_FEW\nutf32 TOO_FEW\ntime32 TOO_FEW\ntime64 TOO_FEW\ndosdate INVALID\ndostime INVALID\nfiletime TOO_FEW\nguid TOO_FEW\n"},
};

} // namespace norvia::test
