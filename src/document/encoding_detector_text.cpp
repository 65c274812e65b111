#include "document/encoding_detector_text.h"

#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "document/codepage/codepage.h"
#include "document/encoding_detector_bigrams.h"
#include "document/encoding_detector_frequent.h"

namespace norvia::detection {

namespace {

/// What a decoded character is, as far as the plausibility of text goes.
enum class Kind : uint8_t {
    Plain, ///< ASCII: printable, space, tab, line ends, form feed
    Bad,   ///< a control, unassigned, private use, surrogate, noncharacter, U+FFFD
    Letter,
    Mark,
    CommonSymbol, ///< punctuation and signs that text beyond ASCII often holds
    Symbol,
    Box, ///< box drawing and block elements
    Han,
    HanFirstLevel, ///< in the first (frequent) level of GB 2312, Big5 or JIS X 0208
    HanCommon,
    Kana,
    HalfKana,
    Hangul,
    HangulFirstLevel, ///< one of the 2350 syllables of KS X 1001
    HangulCommon,
    CjkPunct,
};

/// Script groups that have language profiles.
enum Group : uint8_t {
    kNoGroup = 0,
    kLatin = 1,
    kCyrillic = 2,
    kGreek = 3
};

struct CharInfo {
    Kind kind = Kind::Bad;
    bool ascii = false;
    bool upper = false;
    bool lower = false;
    /// A rare letter of its profiles, or an Arabic presentation form.
    bool rare = false;
    /// Punctuation that opens (a quote, an inverted mark) and that closes (a quote, an
    /// ellipsis): text does not write it right after, or right before, a letter.
    bool opens = false;
    bool closes = false;
    /// Ά, Έ, Ή, Ί, Ό, Ύ, Ώ: Greek writes them only first in a word (capitals carry no tonos).
    bool greekCapitalWithTonos = false;
    /// Thai: a vowel written before its consonant (U+0E40-0E44), and a consonant.
    bool thaiLeadingVowel = false;
    bool thaiConsonant = false;
    uint8_t group = kNoGroup;
    int16_t script = 0;
    uint32_t profiles = 0;
};

struct Profile {
    Group group;
    std::string_view letters; // UTF-8; lower case, plus upper-case letters without a lower-case pair
};

// The letters beyond ASCII that each language's text uses.
constexpr Profile kProfiles[kProfileCount] = {
    {kLatin, "àâæçéèêëîïôœùûüÿ"},                     // French
    {kLatin, "äöüß"},                                 // German
    {kLatin, "áéíñóúü"},                              // Spanish
    {kLatin, "àáâãçéêíóôõú"},                         // Portuguese
    {kLatin, "àèéìíîòóùú"},                           // Italian
    {kLatin, "áéëèïóöü"},                             // Dutch
    {kLatin, "æøåéó"},                                // Danish, Norwegian
    {kLatin, "åäöé"},                                 // Swedish, Finnish
    {kLatin, "áðéíóúýþæö"},                           // Icelandic
    {kLatin, "áčďéěíňóřšťúůýž"},                      // Czech
    {kLatin, "áäčďéíĺľňóôŕšťúýž"},                    // Slovak
    {kLatin, "ąćęłńóśźż"},                            // Polish
    {kLatin, "áéíóöőúüű"},                            // Hungarian
    {kLatin, "ăâîșțşţ"},                              // Romanian
    {kLatin, "čćđšž"},                                // Croatian, Slovenian
    {kLatin, "çğıöşüâîİ"},                            // Turkish
    {kLatin, "äöõüšž"},                               // Estonian
    {kLatin, "āčēģīķļņšūž"},                          // Latvian
    {kLatin, "ąčęėįšųūž"},                            // Lithuanian
    {kLatin, "çëàèéòù"},                              // Albanian, Catalan
    {kCyrillic, "абвгдеёжзийклмнопрстуфхцчшщъыьэюя"}, // Russian
    {kCyrillic, "абвгґдеєжзиіїйклмнопрстуфхцчшщьюя"}, // Ukrainian
    {kCyrillic, "абвгдеёжзійклмнопрстуўфхцчшыьэюя"},  // Belarusian
    {kCyrillic, "абвгдежзийклмнопрстуфхцчшщъьюя"},    // Bulgarian
    {kCyrillic, "абвгдђѓежзѕијклљмнњопрстћќуфхцчџш"}, // Serbian, Macedonian
    {kGreek, "αάβγδεέζηήθιίϊΐκλμνξοόπρσςτυύϋΰφχψωώ"}, // Greek
};

static_assert(std::size(kLetterPairs) == kLatinProfileCount);
static_assert(kProfiles[kLatinProfileCount - 1].group == kLatin && kProfiles[kLatinProfileCount].group != kLatin,
              "the Latin profiles come first, in the order of the letter pairs");

// Letters of the profiled scripts that are rare in their languages' text: they count for a
// reading only a little.
constexpr std::string_view kRareLetters = "ťъщэфцюΰϊϋΐψξζ";

// The most frequent characters of Chinese (simplified and traditional) and Japanese text.
constexpr std::string_view kCommonHan =
    "的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于着下自之年过发后作里"
    "用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还进好小部其些主样理心她本前开但因只从想实"
    "日无工已文水者新把心意正问间由力高长两业全还最她重机期向等电此被加气公内通则见明问性体相与其外合安信"
    "這個們來為國說時會對發後裡種經麼學現當動進從實無們長兩業機問間與電體見點應開關頭給門東車馬頭氣"
    "本日月年十二三四五六七八九百千万円見行出入中外前後上下左右名先生学校語話読書聞食時間金土木水火山川"
    "田男女子父母友私彼方気手目口耳足心思言事物者所場今明何";
// The most frequent Hangul syllables of Korean text.
constexpr std::string_view kCommonHangul =
    "이다의는에을하고가를한지서기로으사리도나자대일어시아수인정해게있적국전보그부만라원제내주조여상것들동"
    "구연경생세화장유요위성회문과무학신실비안면소개오미발우계관공선물말때년에서는하는했다있다없니까습니다"
    "던면서와과도만도록까지부터처럼보다께서에게한테요네죠군며";
// Punctuation and signs beyond ASCII that are common in text.
constexpr std::string_view kCommonSymbols = "«»‹›–—‘’‚“”„…•·°€£¡¿§©®™";
// Of those, the ones that running text writes most, and the signs that technical text
// writes most.
constexpr std::string_view kFrequentSymbols = "–—‘’“”…·•→←↑↓⇒±×≤≥°";
// The punctuation of Chinese, Japanese and Korean text that it writes most.
constexpr std::string_view kFrequentCjkPunct = "，。、：；？！（）《》「」『』～・";
// Of those, the ones that open and that close (the apostrophe ’ and the Swedish » aside, which
// stand next to letters on both sides).
constexpr std::string_view kOpeningSymbols = "«‹‚“„¡¿";
constexpr std::string_view kClosingSymbols = "”…";

std::vector<uint32_t> codePoints(std::string_view utf8)
{
    std::vector<uint32_t> out;
    int32_t i = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(utf8.data(), i, length, c);
        if (c >= 0)
            out.push_back(static_cast<uint32_t>(c));
    }
    return out;
}

struct Sets {
    std::unordered_set<uint32_t> han;
    std::unordered_set<uint32_t> hangul;
    std::unordered_set<uint32_t> hanFirstLevel;
    std::unordered_set<uint32_t> hangulFirstLevel;
    std::unordered_set<uint32_t> symbols;
    std::unordered_set<uint32_t> frequent;
    std::unordered_set<uint32_t> opening;
    std::unordered_set<uint32_t> closing;
    std::unordered_set<uint32_t> rare;
    /// Each pair of kLetterPairs, as pairKey(), and the profiles that write it (a bit each).
    std::unordered_map<uint64_t, uint32_t> letterPairs;
    std::array<std::unordered_set<uint32_t>, kProfileCount> profiles;
};

/// Adds the characters of the lead bytes [leadFirst, leadLast] and the trail bytes
/// [trailFirst, trailLast] of a double-byte code page.
void addRows(uint32_t number, int leadFirst, int leadLast, int trailFirst, int trailLast,
             std::unordered_set<uint32_t>& set)
{
    const codepage::CodePage* codePage = codepage::CodePage::get(number);
    if (!codePage)
        return;
    for (int lead = leadFirst; lead <= leadLast; ++lead) {
        for (int trail = trailFirst; trail <= trailLast; ++trail) {
            const uint8_t pair[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
            char16_t unit = 0;
            if (codePage->toUtf16(pair, 2, &unit, 1) == 1 && unit != 0xFFFD)
                set.insert(unit);
        }
    }
}

uint64_t pairKey(uint32_t first, uint32_t second)
{
    return uint64_t{first} << 21 | second;
}

const Sets& sets()
{
    static const Sets all = [] {
        Sets s;
        for (const std::string_view han : {kCommonHan, kFrequentHan})
            for (uint32_t c : codePoints(han))
                s.han.insert(c);
        for (uint32_t c : codePoints(kCommonHangul))
            s.hangul.insert(c);
        for (uint32_t c : codePoints(kCommonSymbols))
            s.symbols.insert(c);
        for (const std::string_view frequent : {kFrequentSymbols, kFrequentCjkPunct})
            for (uint32_t c : codePoints(frequent))
                s.frequent.insert(c);
        for (uint32_t c : codePoints(kOpeningSymbols))
            s.opening.insert(c);
        for (uint32_t c : codePoints(kClosingSymbols))
            s.closing.insert(c);
        for (uint32_t c : codePoints(kRareLetters))
            s.rare.insert(c);
        for (std::size_t p = 0; p < std::size(kLetterPairs); ++p) {
            const std::vector<uint32_t> pairs = codePoints(kLetterPairs[p]);
            for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
                s.letterPairs[pairKey(pairs[i], pairs[i + 1])] |= 1u << p;
        }
        // The frequent levels of the national standards, as their code pages place them.
        addRows(936, 0xB0, 0xD7, 0xA1, 0xFE, s.hanFirstLevel);
        addRows(950, 0xA4, 0xC6, 0x40, 0xFE, s.hanFirstLevel);
        addRows(51932, 0xB0, 0xCF, 0xA1, 0xFE, s.hanFirstLevel);
        addRows(949, 0xB0, 0xC8, 0xA1, 0xFE, s.hangulFirstLevel);
        for (int p = 0; p < kProfileCount; ++p)
            for (uint32_t c : codePoints(kProfiles[p].letters))
                s.profiles[static_cast<std::size_t>(p)].insert(c);
        return s;
    }();
    return all;
}

bool isNoncharacter(uint32_t c) { return (c & 0xFFFE) == 0xFFFE || (c >= 0xFDD0 && c <= 0xFDEF); }

CharInfo classify(uint32_t c)
{
    CharInfo info;
    if (c < 0x80) {
        info.ascii = true;
        if (c == '\t' || c == '\n' || c == '\r' || c == '\f' || (c >= 0x20 && c < 0x7F)) {
            const bool upper = c >= 'A' && c <= 'Z';
            const bool lower = c >= 'a' && c <= 'z';
            info.kind = upper || lower ? Kind::Letter : Kind::Plain;
            info.upper = upper;
            info.lower = lower;
            info.script = USCRIPT_LATIN;
        }
        return info;
    }
    if (c > 0x10FFFF || c == 0xFFFD || isNoncharacter(c))
        return info;
    const Sets& s = sets();
    const auto cp = static_cast<UChar32>(c);
    const int8_t type = u_charType(cp);
    if (type == U_UNASSIGNED || type == U_PRIVATE_USE_CHAR || type == U_SURROGATE || type == U_CONTROL_CHAR)
        return info;
    if (c >= 0x3040 && c <= 0x30FF && type != U_OTHER_PUNCTUATION) {
        info.kind = Kind::Kana;
    } else if (c >= 0xFF61 && c <= 0xFF9F) {
        info.kind = Kind::HalfKana;
    } else if (c >= 0xAC00 && c <= 0xD7A3) {
        info.kind = s.hangul.count(c) ? Kind::HangulCommon : s.hangulFirstLevel.count(c) ? Kind::HangulFirstLevel
                                                                                         : Kind::Hangul;
    } else if (u_hasBinaryProperty(cp, UCHAR_IDEOGRAPHIC)) {
        info.kind = s.han.count(c) ? Kind::HanCommon : s.hanFirstLevel.count(c) ? Kind::HanFirstLevel
                                                                                : Kind::Han;
    } else if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6)) {
        info.kind = Kind::CjkPunct;
    } else if (c >= 0x2500 && c <= 0x259F) {
        info.kind = Kind::Box;
    } else if (type >= U_UPPERCASE_LETTER && type <= U_OTHER_LETTER) {
        info.kind = Kind::Letter;
        info.upper = type == U_UPPERCASE_LETTER || type == U_TITLECASE_LETTER;
        info.lower = type == U_LOWERCASE_LETTER;
        UErrorCode status = U_ZERO_ERROR;
        info.script = static_cast<int16_t>(uscript_getScript(cp, &status));
        switch (info.script) {
        case USCRIPT_LATIN: info.group = kLatin; break;
        case USCRIPT_CYRILLIC: info.group = kCyrillic; break;
        case USCRIPT_GREEK: info.group = kGreek; break;
        default: break;
        }
        const auto lowered = static_cast<uint32_t>(u_tolower(cp));
        // Text stores Arabic letters in their nominal forms; presentation forms come from
        // code pages that are read the wrong way.
        info.thaiLeadingVowel = c >= 0x0E40 && c <= 0x0E44;
        info.greekCapitalWithTonos = c == 0x0386 || (c >= 0x0388 && c <= 0x038F && c != 0x038B && c != 0x038D);
        info.thaiConsonant = c >= 0x0E01 && c <= 0x0E2E;
        info.rare = s.rare.count(lowered) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
        for (int p = 0; p < kProfileCount; ++p) {
            const auto& letters = s.profiles[static_cast<std::size_t>(p)];
            if (letters.count(c) || letters.count(lowered))
                info.profiles |= 1u << p;
        }
    } else if (type == U_NON_SPACING_MARK || type == U_COMBINING_SPACING_MARK || type == U_ENCLOSING_MARK) {
        info.kind = Kind::Mark;
    } else if (type == U_SPACE_SEPARATOR || s.symbols.count(c)) {
        info.kind = Kind::CommonSymbol;
        info.opens = s.opening.count(c) > 0;
        info.closes = s.closing.count(c) > 0;
    } else {
        info.kind = Kind::Symbol;
    }
    return info;
}

CharInfo charInfo(uint32_t c)
{
    static const std::vector<CharInfo> bmp = [] {
        std::vector<CharInfo> table(0x10000);
        for (uint32_t u = 0; u < 0x10000; ++u)
            table[u] = classify(u);
        return table;
    }();
    return c < 0x10000 ? bmp[c] : classify(c);
}

/// What one character weighs for (positive) or against (negative) the reading; letters of
/// the profiled scripts are weighed by their profile instead.
double charWeight(const CharInfo& info)
{
    // Every weight is a binary fraction: sums taken in any order are exact, so readings
    // that decode alike tie exactly.
    constexpr double kPlainWeight = 1.0 / 64;
    if (info.ascii)
        return info.kind == Kind::Bad ? -kBadWeight : kPlainWeight;
    switch (info.kind) {
    case Kind::Plain: return kPlainWeight;
    case Kind::Bad: return -kBadWeight;
    case Kind::Letter: return info.upper ? 1.0 : 2.0;
    case Kind::Mark: return 1.0;
    case Kind::CommonSymbol: return 1.0;
    case Kind::Symbol: return -0.5;
    case Kind::Box: return -1.5;
    case Kind::Han: return -0.5;
    case Kind::HanFirstLevel: return -0.25;
    case Kind::HanCommon: return 2.0;
    case Kind::Kana: return 1.5;
    case Kind::HalfKana: return -1.0;
    case Kind::Hangul: return -0.25;
    case Kind::HangulFirstLevel: return -0.25;
    case Kind::HangulCommon: return 2.0;
    case Kind::CjkPunct: return 1.0;
    }
    return 0;
}

/// What two neighbours weigh against the reading: letters of two scripts or a lower-case
/// letter before an upper-case one inside a word, a Greek capital with tonos after a letter,
/// an opening quote after a letter or a closing one before a letter, a sign stuck to a letter, a mark on nothing, a Thai leading
/// vowel before anything but a consonant. Pairs of two ASCII
/// characters weigh nothing.
double pairPenalty(const CharInfo& a, const CharInfo& b)
{
    if (a.ascii && b.ascii)
        return 0;
    if (a.thaiLeadingVowel && !b.thaiConsonant)
        return 3.0;
    const bool aLetter = a.kind == Kind::Letter;
    const bool bLetter = b.kind == Kind::Letter;
    if (aLetter && bLetter) {
        if (a.script != b.script && a.script > USCRIPT_INHERITED && b.script > USCRIPT_INHERITED)
            return 3.0;
        if ((a.lower && b.upper) || b.greekCapitalWithTonos)
            return 2.5;
        return 0;
    }
    if ((aLetter && b.opens) || (a.closes && bLetter))
        return 1.5;
    const auto isSign = [](const CharInfo& x) { return x.kind == Kind::Symbol || x.kind == Kind::Box; };
    if ((aLetter && isSign(b)) || (isSign(a) && bLetter))
        return 1.5;
    if (b.kind == Kind::Mark && !aLetter && a.kind != Kind::Mark)
        return 2.0;
    return 0;
}

} // namespace

bool isCjkTextSign(uint32_t codePoint)
{
    const Kind kind = charInfo(codePoint).kind;
    return kind == Kind::Box || kind == Kind::CjkPunct;
}

double doubleByteBits(uint32_t codePoint)
{
    constexpr double kFrequent = 2.0;
    constexpr double kPlausible = 1.0;
    constexpr double kRare = -2.0;
    const CharInfo info = charInfo(codePoint);
    if (sets().frequent.count(codePoint))
        return kFrequent;
    switch (info.kind) {
    case Kind::Box:
    case Kind::Kana:
    case Kind::HanCommon:
    case Kind::HangulCommon: return kFrequent;
    case Kind::Letter:
        if (info.group == kGreek || info.group == kCyrillic || (info.group == kLatin && info.profiles != 0))
            return info.lower ? kFrequent : kPlausible;
        return info.script == USCRIPT_LATIN ? kPlausible : 0;
    case Kind::CommonSymbol:
    case Kind::Symbol: return kPlausible;
    case Kind::Han:
    case Kind::Hangul:
    case Kind::HalfKana:
    case Kind::Bad: return kRare;
    default: return 0;
    }
}

void TextEvidence::addChar(uint32_t codePoint, int64_t count)
{
    const CharInfo info = charInfo(codePoint);
    const auto n = static_cast<double>(count);
    // A rare letter speaks almost as much against a reading as for it.
    if (info.kind == Kind::Letter && !info.ascii)
        against_ += (info.rare ? 1.5 : 0) * n;
    if (info.kind == Kind::Letter && info.group != kNoGroup && !info.ascii) {
        scriptLetters_[info.group - 1] += count;
        const double weight = info.upper ? 1.0 : 2.0;
        for (uint32_t bits = info.profiles; bits; bits &= bits - 1) {
            const auto p = static_cast<std::size_t>(__builtin_ctz(bits));
            profileWeight_[p] += weight * n;
            profileLetters_[p] += count;
        }
        return;
    }
    const double weight = info.kind == Kind::Box && boxDrawingIsText_ ? charWeight(CharInfo{Kind::CommonSymbol}) : charWeight(info);
    if (weight >= 0)
        (info.ascii ? asciiFor_ : for_) += weight * n;
    else
        against_ -= weight * n;
    // U+FFFD comes only from a stream that holds it (the code pages' unmapped bytes are
    // malformed units): a file may well hold it.
    if (info.kind == Kind::Bad && !info.ascii && codePoint != 0xFFFD)
        badBeyondAscii_ += count;
}

void TextEvidence::addPair(uint32_t first, uint32_t second, int64_t count)
{
    if ((first | second) < 0x80)
        return; // two ASCII characters weigh nothing together
    const CharInfo a = charInfo(first);
    const CharInfo b = charInfo(second);
    const auto n = static_cast<double>(count);
    against_ += pairPenalty(a, b) * n;
    // Two Latin letters, one of them beyond ASCII, both of a profile: a pair that its language
    // writes speaks for the profile, one that it does not write against it (a letter that the
    // profile lacks counts against it already).
    const auto latin = [](const CharInfo& x) { return x.kind == Kind::Letter && x.script == USCRIPT_LATIN; };
    if (!latin(a) || !latin(b))
        return;
    const auto profilesOf = [](const CharInfo& x) { return x.ascii ? ~0u : x.profiles; };
    const uint32_t profiles = profilesOf(a) & profilesOf(b);
    if (profiles == 0)
        return;
    const auto lower = [](uint32_t c) { return static_cast<uint32_t>(u_tolower(static_cast<UChar32>(c))); };
    const auto& pairs = sets().letterPairs;
    const auto found = pairs.find(pairKey(lower(first), lower(second)));
    const uint32_t writtenBy = found == pairs.end() ? 0 : found->second;
    for (std::size_t p = 0; p < kLatinProfileCount; ++p)
        if (profiles & (1u << p))
            (writtenBy & (1u << p) ? pairsWritten_ : pairsUnwritten_)[p] += count;
}

bool TextEvidence::isAsciiBeside(uint32_t before, uint32_t after)
{
    if ((before | after) >= 0x80)
        return false;
    const auto isLetter = [](uint32_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; };
    const auto isSpace = [](uint32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return !isLetter(before) && !isLetter(after) && !(isSpace(before) && isSpace(after));
}

void TextEvidence::addBesideAscii(uint32_t codePoint, int64_t count)
{
    // It takes back what the letter weighed for the reading, and as much again.
    constexpr double kOutsideWordPenalty = 4.0;
    const CharInfo info = charInfo(codePoint);
    if (info.kind == Kind::Letter && !info.ascii)
        against_ += kOutsideWordPenalty * static_cast<double>(count);
}

void TextEvidence::addMalformed(int64_t offset, int64_t count)
{
    if (count <= 0)
        return;
    if (malformed_ == 0 || offset < firstMalformed_)
        firstMalformed_ = offset;
    malformed_ += count;
    against_ += kBadWeight * static_cast<double>(count);
}

std::pair<double, double> TextEvidence::profileEvidence() const
{
    // A letter that the best language of its script lacks speaks against the reading more
    // than a letter it has speaks for it: text mixes languages far less often than a wrong
    // code page mixes their letters.
    constexpr double kForeignLetterWeight = 3.0;
    // A pair of letters that the language writes, and one that it does not.
    constexpr double kWrittenPairWeight = 2.0;
    constexpr double kUnwrittenPairWeight = 2.0;
    double evidenceFor = 0;
    double evidenceAgainst = 0;
    for (uint8_t group = kLatin; group <= kGreek; ++group) {
        const int64_t letters = scriptLetters_[group - 1];
        if (letters == 0)
            continue;
        double bestFor = 0;
        double bestAgainst = kForeignLetterWeight * static_cast<double>(letters);
        for (int p = 0; p < kProfileCount; ++p) {
            if (kProfiles[p].group != group)
                continue;
            const auto at = static_cast<std::size_t>(p);
            double against = kForeignLetterWeight * static_cast<double>(letters - profileLetters_[at]);
            double weight = profileWeight_[at];
            if (at < kLatinProfileCount) {
                weight += kWrittenPairWeight * static_cast<double>(pairsWritten_[at]);
                against += kUnwrittenPairWeight * static_cast<double>(pairsUnwritten_[at]);
            }
            if (weight - against > bestFor - bestAgainst) {
                bestFor = weight;
                bestAgainst = against;
            }
        }
        evidenceFor += bestFor;
        evidenceAgainst += bestAgainst;
    }
    return {evidenceFor, evidenceAgainst};
}

double TextEvidence::evidenceFor() const
{
    return evidenceForBeyondAscii() + asciiFor_;
}

double TextEvidence::evidenceForBeyondAscii() const
{
    return for_ + profileEvidence().first;
}

double TextEvidence::evidenceAgainst() const
{
    return against_ + profileEvidence().second;
}

} // namespace norvia::detection
