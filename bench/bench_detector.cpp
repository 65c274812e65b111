// The encoding detector: its speed on a 100 MB file, sampled and whole, and, when
// NORVIA_DETECTOR_CORPUS names a folder made by tools/detector_corpus.py, how often its best
// candidate is right for each true encoding. NORVIA_DETECTOR_LARGE may name the 100 MB file
// (tools/detector_corpus.py large); without it the benchmark makes one of mixed UTF-8 text.
// When NORVIA_DETECTOR_REAL names a folder made by tools/real_files_corpus.py, it counts per
// true encoding what the read-format bar offers for each file opened under Automatic: a right
// reading, nothing where code page 1252 reads the file right already, nothing where it does
// not (missed), or a wrong reading; with NORVIA_DETECTOR_MISSES set it lists the missed files
// too, with the first candidates of the report on each.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_util.h"
#include "document/better_read_format.h"
#include "document/char_index.h"
#include "document/codepage/codepage.h"
#include "document/encoding_detector.h"
#include "document/read_formats.h"
#include "framework/command_ids.h"
#include "target_table.h"

namespace norvia {
namespace {

// Reads the whole file into memory without newline translation. A file that can't be opened gives
// an empty string.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text is loaded or built on the first call and then shared, so the sampled and the whole run
// measure the same bytes.
const std::string& largeText()
{
    static const std::string text = [] {
        if (const char* path = std::getenv("NORVIA_DETECTOR_LARGE"))
            return readFile(path);
        return bench::repeatTo(bench::kUtf8TextLine, 100 * 1000 * 1000);
    }();
    return text;
}

void BM_DetectLarge(benchmark::State& state)
{
    const std::string& text = largeText();
    const bool whole = state.range(0) != 0;
    // The tables of the code pages and of the character weights are built on first use.
    detectEncoding("warm up");
    for (auto _ : state) {
        const EncodingReport report = detectEncoding(text, whole);
        benchmark::DoNotOptimize(report.candidates.data());
        if (report.candidates.front().readFormat != ReadFormat::Utf8)
            state.SkipWithError("the best candidate of UTF-8 text is not UTF-8");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DetectLarge)->ArgName("whole")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
NORVIA_BENCH_TARGET("BM_DetectLarge/whole:0", "detection of a 100 MB file (sampled)", "time", 500, "ms");

/// The read format and code page of each Python codec of the corpus.
struct Truth {
    // The pair is compared with a candidate's own two fields. The code page is 0 for every format
    // other than Codepage.
    ReadFormat readFormat;
    uint32_t codePage;
};

const std::map<std::string, Truth> kCodecs = {
    {"utf_8", {ReadFormat::Utf8, 0}},
    {"utf_16_le", {ReadFormat::Utf16, 0}},
    {"utf_16_be", {ReadFormat::Utf16BE, 0}},
    {"utf_32_le", {ReadFormat::Utf32, 0}},
    {"utf_32_be", {ReadFormat::Utf32BE, 0}},
    {"cp1250", {ReadFormat::Codepage, 1250}},
    {"cp1251", {ReadFormat::Codepage, 1251}},
    {"cp1252", {ReadFormat::Codepage, 1252}},
    {"cp1253", {ReadFormat::Codepage, 1253}},
    {"cp1254", {ReadFormat::Codepage, 1254}},
    {"cp1255", {ReadFormat::Codepage, 1255}},
    {"cp1256", {ReadFormat::Codepage, 1256}},
    {"cp1257", {ReadFormat::Codepage, 1257}},
    {"cp866", {ReadFormat::Codepage, 866}},
    {"cp1258", {ReadFormat::Codepage, 1258}},
    {"cp874", {ReadFormat::Codepage, 874}},
    {"cp936", {ReadFormat::Codepage, 936}},
    {"cp932", {ReadFormat::Codepage, 932}},
    {"gbk", {ReadFormat::Codepage, 936}},
    {"cp949", {ReadFormat::Codepage, 949}},
    {"cp950", {ReadFormat::Codepage, 950}},
    {"euc_jp", {ReadFormat::Codepage, 51932}},
    {"gb18030", {ReadFormat::Codepage, 54936}},
    {"koi8_r", {ReadFormat::Codepage, 20866}},
    {"koi8_u", {ReadFormat::Codepage, 21866}},
    {"latin_1", {ReadFormat::Codepage, 28591}},
    {"iso8859_2", {ReadFormat::Codepage, 28592}},
    {"iso8859_5", {ReadFormat::Codepage, 28595}},
    {"iso8859_6", {ReadFormat::Codepage, 28596}},
    {"iso8859_7", {ReadFormat::Codepage, 28597}},
    {"iso8859_8", {ReadFormat::Codepage, 28598}},
    {"iso8859_9", {ReadFormat::Codepage, 28599}},
    {"iso8859_13", {ReadFormat::Codepage, 28603}},
    {"iso8859_15", {ReadFormat::Codepage, 28605}},
};

/// The code points of `bytes` read as the document reads them.
std::vector<uint32_t> decodeAll(const std::string& bytes, ReadFormat format, uint32_t codePage)
{
    // Only the Codepage format needs tables; the others pass null to both the index and the
    // decoder.
    const codepage::CodePage* tables = format == ReadFormat::Codepage ? codepage::CodePage::get(codePage) : nullptr;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    CharIndex index;
    index.rebuild(data, bytes.size(), format, tables);
    std::vector<uint32_t> out;
    // The index decides where each character starts and ends and supplies its quote state, so
    // there is one output value per indexed character.
    index.forEachChar([&](int offset, int length, uint8_t quote) {
        out.push_back(decodeChar(format, data + offset, static_cast<std::size_t>(length), quote, tables));
    });
    return out;
}

/// Per true encoding, how often the best candidate is right: the true format, or one that
/// reads the file as exactly the same characters.
void reportCorpus(const char* folder)
{
    // Files under 4096 bytes are counted apart from larger ones, since short texts give the
    // detector less to go on. Misses of both sizes share one map.
    struct Tally {
        int right = 0;
        int files = 0;
        int smallRight = 0;
        int smallFiles = 0;
        std::map<std::string, int> misses;
    };
    std::map<std::string, Tally> tallies;
    // Only the folder itself is read, not its subfolders. The order of entries doesn't matter
    // because the tallies are sorted by codec name.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A name like "cp1251__ru__1024.txt" gives cut 6 and codec "cp1251". Without a separator
        // the whole name is looked up, and the test below skips the file.
        const std::size_t cut = name.find("__");
        const auto codec = kCodecs.find(name.substr(0, cut));
        if (cut == std::string::npos || codec == kCodecs.end())
            continue;
        // Points just past the second "__", which the name must have. In the example above that is
        // 12, where atoi reads 1024 and stops at the dot, so the file is small.
        const std::size_t sizeAt = name.find("__", cut + 2) + 2;
        const bool small = std::atoi(name.c_str() + sizeAt) < 4096;
        const std::string bytes = readFile(entry.path());
        const Truth truth = codec->second;
        const EncodingCandidate best = detectEncoding(bytes).candidates.front();
        // The cheap comparison comes first, and both decodings run only when it fails. A pure
        // ASCII file written as cp1252 but detected as UTF-8 counts as right, because both
        // readings give the same code points.
        const bool right = (best.readFormat == truth.readFormat && best.codePage == truth.codePage) ||
                           decodeAll(bytes, best.readFormat, best.codePage) ==
                               decodeAll(bytes, truth.readFormat, truth.codePage);
        // Creates the entry on first use, so encodings without files don't appear in the table.
        Tally& tally = tallies[codec->first];
        (small ? tally.smallRight : tally.right) += right;
        (small ? tally.smallFiles : tally.files) += 1;
        // The key joins the wrong guess with the middle part of the file name, so equal mistakes
        // add up. For the example above the length is 12 - 6 - 4 = 2, which yields "ru".
        if (!right)
            ++tally.misses[std::to_string(static_cast<int>(best.readFormat)) + "/" + std::to_string(best.codePage) + " " +
                           name.substr(cut + 2, sizeAt - cut - 4)];
    }
    // These totals take in only the files of at least 4096 bytes; small files appear just in their
    // own column.
    int right = 0;
    int files = 0;
    std::printf("%-12s %16s %16s\n", "encoding", "files >= 4 KB", "files of 1 KB");
    for (const auto& [codec, tally] : tallies) {
        right += tally.right;
        files += tally.files;
        // The max with 1 avoids dividing by zero when a codec has files of one size only; that
        // column then shows 0/0 and 0.0%.
        std::printf("%-12s %4d/%-4d %5.1f%% %4d/%-4d %5.1f%%\n", codec.c_str(), tally.right, tally.files,
                    100.0 * tally.right / std::max(tally.files, 1), tally.smallRight, tally.smallFiles,
                    100.0 * tally.smallRight / std::max(tally.smallFiles, 1));
    }
    std::printf("%-12s %4d/%-4d %5.1f%%\n", "all", right, files, 100.0 * right / std::max(files, 1));
    for (const auto& [codec, tally] : tallies)
        for (const auto& [miss, count] : tally.misses)
            std::printf("missed %s: %s x%d\n", codec.c_str(), miss.c_str(), count);
    // Empties the buffer so the report comes out ahead of the benchmark results even when stdout
    // is redirected.
    std::fflush(stdout);
}

/// The first few candidates of the detector's report on `bytes`, with their confidence.
std::string candidatesOf(const std::string& bytes)
{
    const EncodingReport report = detectEncoding(bytes);
    std::string out = "rival " + std::to_string(report.rivalConfidence);
    for (std::size_t i = 0; i < std::min<std::size_t>(4, report.candidates.size()); ++i) {
        const EncodingCandidate& c = report.candidates[i];
        out += ", " + std::to_string(readCommandOf(c.readFormat)) + " " + std::to_string(c.codePage) + " (" +
               std::to_string(c.confidence) + ")";
    }
    return out;
}

/// Per true encoding and kind of file (whole files, lines, pieces under 16 bytes), what the
/// bar offers under Automatic, and every wrong offer.
void reportRealCorpus(const char* folder)
{
    struct Tally {
        int files = 0;
        int right = 0;  // the offer, or no offer, reads the file as its true text
        int missed = 0; // no offer, and code page 1252 misreads the file
        int wrong = 0;  // an offer that misreads the file
        int wrongShort = 0;
    };
    std::map<std::string, std::map<std::string, Tally>> tallies; // kind, codec
    std::vector<std::string> wrongOffers;
    // NORVIA_DETECTOR_MISSES lists the missed files too, with the detector's first candidates.
    const bool listMisses = std::getenv("NORVIA_DETECTOR_MISSES") != nullptr;
    std::vector<std::string> missedFiles;
    // Offers by their confidence, 80-84 to 100: how many, and how many right.
    std::map<int, std::pair<int, int>> byConfidence;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::size_t cut = name.find("__");
        const std::size_t kindEnd = name.find('_', cut + 2);
        if (cut == std::string::npos || kindEnd == std::string::npos)
            continue;
        const auto codec = kCodecs.find(name.substr(0, cut));
        if (codec == kCodecs.end())
            continue;
        const std::string kind = name.substr(cut + 2, kindEnd - cut - 2);
        const std::string bytes = readFile(entry.path());
        const Truth truth = codec->second;
        const std::vector<uint32_t> text = decodeAll(bytes, truth.readFormat, truth.codePage);
        const std::optional<EncodingCandidate> offer = automaticReadingOffer(bytes);
        Tally& tally = tallies[kind][codec->first];
        ++tally.files;
        if (!offer) {
            // Every file of the corpus lacks a signature: Automatic reads it as code page 1252.
            const bool readRight = decodeAll(bytes, ReadFormat::Codepage, 1252) == text;
            ++(readRight ? tally.right : tally.missed);
            if (!readRight && listMisses)
                missedFiles.push_back(name + " (" + std::to_string(bytes.size()) + " bytes): " + candidatesOf(bytes));
        } else if ((offer->readFormat == truth.readFormat && offer->codePage == truth.codePage) ||
                   decodeAll(bytes, offer->readFormat, offer->codePage) == text) {
            ++tally.right;
            ++byConfidence[offer->confidence / 5 * 5].first;
        } else {
            ++byConfidence[offer->confidence / 5 * 5].second;
            ++tally.wrong;
            tally.wrongShort += bytes.size() < 16;
            wrongOffers.push_back(name + " (" + std::to_string(bytes.size()) + " bytes): " +
                                  std::to_string(readCommandOf(offer->readFormat)) + " " +
                                  std::to_string(offer->codePage) + " confidence " + std::to_string(offer->confidence) +
                                  (listMisses ? "; " + candidatesOf(bytes) : std::string()));
        }
    }
    int files = 0;
    int wrong = 0;
    for (const auto& [kind, codecs] : tallies) {
        std::printf("%-6s %-8s %6s %7s %7s %7s %6s\n", kind.c_str(), "encoding", "files", "right", "missed", "wrong",
                    "<16 B");
        for (const auto& [codec, t] : codecs) {
            files += t.files;
            wrong += t.wrong;
            std::printf("%-6s %-8s %6d %6.1f%% %6.1f%% %6.2f%% %6d\n", kind.c_str(), codec.c_str(), t.files,
                        100.0 * t.right / std::max(t.files, 1), 100.0 * t.missed / std::max(t.files, 1),
                        100.0 * t.wrong / std::max(t.files, 1), t.wrongShort);
        }
    }
    std::printf("wrong offers: %d of %d files (%.2f%%)\n", wrong, files, 100.0 * wrong / std::max(files, 1));
    std::printf("offers by confidence: right of all\n");
    for (const auto& [confidence, counts] : byConfidence)
        std::printf("confidence %3d-%-3d %6d of %6d (%.2f%%)\n", confidence, std::min(confidence + 4, 100), counts.first,
                    counts.first + counts.second, 100.0 * counts.first / std::max(counts.first + counts.second, 1));
    for (const std::string& line : wrongOffers)
        std::printf("wrong offer %s\n", line.c_str());
    for (const std::string& line : missedFiles)
        std::printf("missed %s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace
} // namespace norvia

int main(int argc, char** argv)
{
    if (const char* folder = std::getenv("NORVIA_DETECTOR_CORPUS"))
        norvia::reportCorpus(folder);
    if (const char* folder = std::getenv("NORVIA_DETECTOR_REAL"))
        norvia::reportRealCorpus(folder);
    return norvia::bench::runBenchmarks(argc, argv);
}
