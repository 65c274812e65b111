/*
 * Holds test data and no functions: two tables of UTF-8 lines, each next to the path it was taken
 * from. The first gives plain text, to be written in the code pages that can hold it; the second
 * adds to each line the code pages in which the offer is expected. Nothing here is stored in a
 * code page, so a test has to convert the text itself before it hands bytes to the detector. Both
 * tables are inline, so the sources that include them share one copy.
 */
#pragma once

// Excerpts of real files that Debian packages install, each under its source: one line of
// each, with characters beyond ASCII. The encoding detector's offer is tested on them as
// found (UTF-8) and written in the Windows code pages that can hold them.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace norvia::test {

// Both views point at string literals, which last as long as the program, so the table's entries
// can be copied and kept. An entry built from a temporary string would be left pointing at freed
// memory.
struct RealExcerpt {
    std::string_view source;
    std::string_view text; ///< UTF-8
};

// The literals have no u8 prefix, so text is UTF-8 only if the compiler both reads this source and
// writes its strings as UTF-8. Bytes and characters differ in number: the mhr_RU line has 14
// characters with its newline, 10 of them Cyrillic, which makes 24 bytes here and 14 in code page
// 1251. Keep the lines byte for byte: the miq_NI one holds zero-width characters that an editor
// may hide or strip, and normalizing or trimming would change what is tested.
inline constexpr RealExcerpt kRealExcerpts[] = {
    {"/usr/share/doc/libharfbuzz0b/changelog.Debian.gz",
     "[ أحمد المحمودي (Ahmed El-Mahmoudy) ]\n"},
    {"/usr/share/doc/nodejs/api/url.md",
     "│          │  │                     │    hostname     │ port │ pathname │     search     │       │\n"},
    {"/usr/share/doc/nodejs/api/child_process.md",
     "UTF-16. For instance, `console.log('中文测试')` will send 13 UTF-8 encoded bytes\n"},
    {"/usr/share/doc/fp-units-db-3.2.2/changelog.Debian.gz",
     "Thanks to Сергей Фёдоров (Closes: Bug#975351)\n"},
    {"/usr/share/doc/python3-pip/html/topics/dependency-resolution.md.gz",
     "|████████████████████████████████| 376 kB 27.5 MB/s\n"},
    {"/usr/share/doc/libidn2-dev/examples/example-tounicode.c",
     "* ACE label (length 14): 'βόλος.com'\n"},
    {"/usr/share/doc/nodejs/api/webcrypto.md",
     "| `'ECDSA'`                                               | ✔        | ✔         | ✔       | ✔       |\n"},
    {"/usr/share/doc/gdb/NEWS.Debian.gz",
     "-- Héctor Orón Martínez <zumbi@debian.org>  Fri, 23 Nov 2018 22:56:43 +0100\n"},
    {"/usr/share/doc/libattr1/changelog.Debian.gz",
     "protect the check on “err == ENODATA” with “#ifdef __linux__” in\n"},
    {"/usr/share/doc/xextproto/security.txt.gz",
     "1         1                      minor-opcode\n"},
    {"/usr/share/doc/libjs-sphinxdoc/changelog.gz",
     "supported LaTeX engines: ¶, §, €, ∞, ±, →, ‣, –, superscript and subscript\n"},
    {"/usr/share/doc/nodejs/contributing/writing-and-running-benchmarks.md",
     "string_decoder/string-decoder.js n=2500000 chunkLen=16 inLen=32 encoding='ascii'            ***     -2.70 %       ±0.83%  ±1.11%  ±1.45%\n"},
    {"/usr/share/doc/libthai-data/changelog.gz",
     "Fix wrong case of syllable like 'ช็อก'.\n"},
    {"/usr/share/i18n/locales/sd_IN",
     "% From cldr: انڊيا\n"},
    {"/usr/share/i18n/locales/as_IN",
     "% অসমীয়া\n"},
    {"/usr/share/i18n/locales/zh_HK",
     "% %Y年%m月%d日 %A\n"},
    {"/usr/share/i18n/locales/mhr_RU",
     "% марий йылме\n"},
    {"/usr/share/i18n/locales/kok_IN",
     "% कोंकणी\n"},
    {"/usr/share/i18n/locales/gu_IN",
     "% ગુજરાતી\n"},
    {"/usr/share/i18n/locales/pa_IN",
     "% ਪੰਜਾਬੀ\n"},
    {"/usr/share/i18n/locales/km_KH",
     "% កម្ពុជា (Kampuchea)\n"},
    {"/usr/share/i18n/locales/hr_HR",
     "%  &C<č<<<Č<ć<<<Ć\n"},
    {"/usr/share/i18n/locales/my_MM",
     "% မြန်မာ\n"},
    {"/usr/share/i18n/locales/sat_IN",
     "% ᱥᱟᱱᱛᱟᱲᱤ\n"},
    {"/usr/share/i18n/locales/ast_ES",
     "% de xunetu, d’agostu, de setiembre, d’ochobre, de payares, d’avientu\n"},
    {"/usr/share/i18n/locales/dz_BT",
     "% &ཨར<ཨརྒ<ཨརྱ=ཨཪྱ\n"},
    {"/usr/share/i18n/locales/ber_MA",
     "% ⵜⴰⵎⴰⵣⵉⵖⵜ\n"},
    {"/usr/share/i18n/locales/miq_NI",
     "% todos los interesados ​​en mejorar la representación de todas las lenguas indigenas.\n"},
    {"/usr/share/man/zh_CN/man1/expiry.1.gz",
     "如果用户密码过期，则强制用户修改密码。\n"},
    {"/usr/share/man/uk/man3/procps_misc.3.gz",
     "виведено у порядку, який визначається переліком namespace_type.\n"},
    {"/usr/share/man/ko/man8/mandb.8.gz",
     "사용법, 문법, 구성 파일 오류.\n"},
    {"/usr/share/man/ja/man8/update-passwd.8.gz",
     "Colin Watson (2002, 2003) にあります。 GNU General Public License の第 2\n"},
    {"/usr/share/man/zh_TW/man1/chsh.1.gz",
     "。在命令列沒指定shell。\n"},
    {"/usr/share/man/ja/man1/lexgrog.1.gz",
     "プログラムが正常に実行されました。\n"},
    {"/usr/share/man/cs/man8/groupdel.8.gz",
     "upraví soubory se systémovými účty tak, že smaže všechy záznamy, které\n"},
    {"/usr/share/man/uk/man3/procps_pids.3.gz",
     "«result» із очікуваннями бібліотеки. У цій функції передбачено, що наданий\n"},
    {"/usr/share/perl/5.36.0/Tie/RefHash.pm",
     "This software is copyright (c) 2006 by יובל קוג'מן (Yuval Kogman) <nothingmuch@woobling.org>.\n"},
    {"/usr/lib/python3/dist-packages/pip/_vendor/rich/traceback.py",
     "def bar(a: Any) -> None:  # 这是对亚洲语言支持的测试。面对模棱两可的想法，拒绝猜测的诱惑\n"},
    {"/usr/lib/python3.11/encodings/koi8_t.py",
     "# http://ru.wikipedia.org/wiki/КОИ-8\n"},
    {"/usr/lib/python3/dist-packages/pygments/lexers/_julia_builtins.py",
     "r'>', r'<', r'>=', r'≥', r'<=', r'≤', r'==', r'===', r'≡', r'!=', r'≠', r'!==',\n"},
};

/// Lines of real files, and Windows code pages whose reading the bar offers for them: those
/// that write the characters beyond ASCII in two bytes each (quotes, box drawing, Cyrillic,
/// ideographs), and those whose language's letters and pairs of letters they hold.
struct OfferedExcerpt {
    std::string_view source;
    std::string_view text; ///< UTF-8
    // Refers to an array that lives as long as the table. Copying the struct doesn't copy the
    // numbers, so a copy of an entry built in a local variable must not outlive that variable.
    std::initializer_list<uint32_t> codePages;
};

// A list has to stay within the code pages that can write the whole line, or there is no text to
// convert. It need not name all of them: ’ exists in 950 as well, yet the reinitialize line lists
// 932, 936 and 949. That character takes three bytes as UTF-8 and two in each of these, so the
// converted line is shorter than the one stored here.
inline const OfferedExcerpt kOfferedExcerpts[] = {
    {"/usr/share/doc/nodejs/api/cli.md", "│   └── node_modules\n", {932, 936, 949, 950}},
    {"/usr/share/man/man8/ip-addrlabel.8.gz", "Manpage by Yoshifuji Hideaki / 吉藤英明\n", {932, 936, 949, 950}},
    {"/usr/share/doc/libwww-mechanize-perl/changelog.gz",
     "- Print section titles if mech-dump --all is invoked (GH#81) (Сергей\n",
     {932, 936, 949}},
    {"/usr/share/doc/gcc-12-base/fortran/changelog.gz", "Don’t reinitialize charlen if it’s deferred.\n", {932, 936, 949}},
    {"/usr/lib/python3/dist-packages/httplib2/__init__.py",
     "# > Despite the name, this option can select “TLS” protocols as well as “SSL”.\n",
     {932, 936, 949}},
    {"/usr/share/doc/zstd/CONTRIBUTING.md.gz", "All public symbol declarations must be wrapped in `extern “C” { … }`,\n", {932, 950}},
};

} // namespace norvia::test
