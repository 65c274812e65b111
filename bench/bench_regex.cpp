// Find through a UTF-8 text file whose only match is at its end (a full pass): a literal text
// and a regular expression, beside grep -c and rg -c (when installed) on the same file and
// pattern. 100 MB; NORVIA_BENCH_1GB=1 makes it 1 GB. After the runs the program prints each
// speed in GB/s and its ratio to grep's and rg's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include "bench_util.h"
#include "document/norvia_doc.h"
#include "editing/find/document_search.h"
#include "editing/find/regex_search.h"
#include "target_table.h"
#include "view/view_layout.h"

namespace norvia {
namespace {

const std::string kNeedle = "zqxjv";
const std::string kRegex = "zq[x]j+v";

std::size_t fileSize()
{
    const char* huge = std::getenv("NORVIA_BENCH_1GB");
    return huge && std::string(huge) == "1" ? std::size_t{1} << 30 : 100 * 1000 * 1000;
}

/// The text, in memory as a document and on disk for the other programs.
struct Haystack {
    Haystack() : path("/tmp/norvia-bench-regex-" + std::to_string(::getpid()) + ".txt")
    {
        std::string bytes = bench::repeatTo(bench::kUtf8TextLine, fileSize()) + kNeedle + "\n";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        doc.swapBytes(bytes);
        doc.setReadFormat(ReadFormat::Utf8, 0);
        doc.rebuildIndex();
    }
    ~Haystack() { std::remove(path.c_str()); }
    std::string path;
    CNorviaDoc doc;
};

Haystack& haystack()
{
    static Haystack h;
    return h;
}

/// Seconds per pass of each run, for the ratios.
std::map<std::string, double>& secondsPerPass()
{
    static std::map<std::string, double> seconds;
    return seconds;
}

template <typename Pass>
void timePasses(benchmark::State& state, const std::string& name, Pass pass)
{
    Haystack& h = haystack();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!pass(h)) {
            state.SkipWithError("the match at the end was not found");
            return;
        }
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    secondsPerPass()[name] = total / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * h.doc.byteLength());
}

void BM_NorviaLiteral(benchmark::State& state)
{
    timePasses(state, "norvia literal", [](Haystack& h) {
        FindState find;
        find.matchCase = true;
        find.findText = std::u16string(kNeedle.begin(), kNeedle.end());
        const ViewLayout noTables;
        const DocumentSearch search(h.doc, noTables, EditFormat::Utf8, find);
        return search.findFirst(0, h.doc.charCount()) == h.doc.charCount() - 6;
    });
}
BENCHMARK(BM_NorviaLiteral)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NorviaRegex(benchmark::State& state)
{
    timePasses(state, "norvia regex", [](Haystack& h) {
        const RegexPattern pattern(std::u16string(kRegex.begin(), kRegex.end()), RegexOptions{true, false});
        RegexSearch search(h.doc, pattern);
        return search.findFirst(0, h.doc.charCount()).index == h.doc.charCount() - 6;
    });
}
BENCHMARK(BM_NorviaRegex)->Unit(benchmark::kMillisecond)->UseRealTime();

bool hasProgram(const char* name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

/// Runs `command` on the file; true when it counted one matching line.
bool countsOne(const std::string& command, const Haystack& h)
{
    FILE* out = ::popen((command + " '" + h.path + "'").c_str(), "r");
    if (!out)
        return false;
    char line[64] = {};
    const bool read = std::fgets(line, sizeof line, out) != nullptr;
    ::pclose(out);
    return read && std::string(line) == "1\n";
}

void runProgram(benchmark::State& state, const std::string& name, const std::string& command)
{
    timePasses(state, name, [&](Haystack& h) { return countsOne(command, h); });
}

/// The runs of grep and rg, those of a program that is not installed left out.
void registerPrograms()
{
    const struct {
        const char* program;
        const char* benchmark;
        std::string name;
        std::string command;
    } runs[] = {
        {"grep", "BM_GrepLiteral", "grep literal", "grep -c -F '" + kNeedle + "'"},
        {"grep", "BM_GrepRegex", "grep regex", "grep -c -E '" + kRegex + "'"},
        {"rg", "BM_RgLiteral", "rg literal", "rg -c -F '" + kNeedle + "'"},
        {"rg", "BM_RgRegex", "rg regex", "rg -c '" + kRegex + "'"},
    };
    for (const auto& run : runs) {
        if (!hasProgram(run.program)) {
            std::printf("%s: %s is not installed, not run\n", run.benchmark, run.program);
            continue;
        }
        const std::string name = run.name;
        const std::string command = run.command;
        benchmark::RegisterBenchmark(run.benchmark, [name, command](benchmark::State& s) { runProgram(s, name, command); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}

void printRatios()
{
    const auto& seconds = secondsPerPass();
    const double gigabytes = static_cast<double>(haystack().doc.byteLength()) / 1e9;
    std::printf("\nFull pass over %.2f GB of UTF-8 text\n", gigabytes);
    for (const char* kind : {"literal", "regex"}) {
        const auto norvia = seconds.find(std::string("norvia ") + kind);
        if (norvia == seconds.end())
            continue;
        std::printf("  %-8s norvia %6.2f GB/s", kind, gigabytes / norvia->second);
        for (const char* other : {"grep", "rg"}) {
            const auto it = seconds.find(std::string(other) + " " + kind);
            if (it != seconds.end())
                std::printf("   %s %6.2f GB/s (norvia/%s %.2f)", other, gigabytes / it->second, other, it->second / norvia->second);
            else
                std::printf("   %s not run", other);
        }
        std::printf("\n");
    }
}

} // namespace
} // namespace norvia

int main(int argc, char** argv)
{
    norvia::registerPrograms();
    const int status = norvia::bench::runBenchmarks(argc, argv);
    norvia::printRatios();
    return status;
}
